/*
 * Ends the plan named in a JSON request through Termina and answers with what was used under it,
 * or with a fixed refusal.
 */
#include "Plan/Incheiere.hpp"

#include <rapidjson/document.h>

#include "Plan/Plan.hpp"
#include "Plan/Propunere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace plan {

std::string Incheie(const std::string& parametri) {
    rapidjson::Document d;
    d.Parse(parametri.c_str(), parametri.size());
    // Text is called only on a parsed object; other input goes on without an id.
    const std::string id = !d.HasParseError() && d.IsObject() ? Text(d, "plan", 40) : std::string();
    Int32 folosite = 0, pasi = 0;
    if (!Termina(id, &folosite, &pasi))
        return R"~({"incheiat":false,"motiv":"planul nu mai e activ (s-a incheiat, a expirat sau omul l-a oprit)"})~";
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        w.Key("incheiat"), w.Bool(true);
        w.Key("elemente_folosite"), w.Int(folosite);
        w.Key("pasi_facuti"), w.Int(pasi);
    });
}

}  // namespace plan
