// Arbitrary bytes as the service's answers: to the long poll (the command read from it) and to the
// hello (session, folder, refusal reason).
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "Intrare.hpp"
#include "Legatura/Corpuri.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    const std::string corp(reinterpret_cast<const char*>(date), marime);
    legatura::ComandaPrimita c = legatura::CitesteComanda(corp);
    // What is run or answered has a usable id; refusals quote valid UTF-8 only when echoed.
    if (c.comanda && c.id.empty()) std::abort();
    if (!c.comanda && !c.refuz.empty()) std::abort();
    if (c.comanda && c.refuz.empty() && intrare::PreaAdanc(c.parametri)) std::abort();
    // The parameters handed on are the body's own object, whole.
    if (c.comanda && c.refuz.empty()) {
        rapidjson::Document d;
        d.Parse(c.parametri.c_str(), c.parametri.size());
        if (d.HasParseError() || !d.IsObject()) std::abort();
    }
    (void)legatura::CampText(corp, "sesiune");
    http::Raspuns r;
    r.status = 409;
    r.corp = corp;
    (void)legatura::MotivRefuz(r);
    (void)legatura::Permis(corp);
    legatura::DosarDinRaspuns(corp);
    return 0;
}
