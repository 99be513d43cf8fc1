/*
 * Routes each settings request to the domain it names, through the function pointers of a table
 * row. `Citeste` answers the read command as one JSON object, while `Pregateste` and `Aplica` pass
 * an operation to its domain's own steps. All three find the row through `Gaseste`, which looks at
 * the rows tests have pushed before the fixed table. The pointers it hands out lead into those
 * vectors, so they must not be kept while test rows come or go.
 */
#include "Setari/Setari.hpp"

#include <algorithm>
#include <cstring>

#include <rapidjson/stringbuffer.h>

#include "Actiuni.hpp"
#include "Jurnal.hpp"
#include "Setari/Comun.hpp"

namespace setari {

// One row per domain, in this order, added with the domain's own file.
const std::vector<Sectiune> Sectiuni = {};

namespace {

// A function-local static is built at the first call, so a test row can register whatever the
// order of static initialisation.
std::vector<Sectiune>& DeProba() {
    static std::vector<Sectiune> randuri;
    return randuri;
}

// The table's rows, then those of the tests.
std::vector<const Sectiune*> Toate() {
    std::vector<const Sectiune*> r;
    for (const auto& s : Sectiuni) r.push_back(&s);
    for (const auto& s : DeProba()) r.push_back(&s);
    return r;
}

const Sectiune* Gaseste(const std::string& nume) {
    auto acelasi = [&](const Sectiune& s) { return std::strlen(s.nume) == nume.size() && nume == s.nume; };
    const auto& proba = DeProba();
    // Searched from the back: of two test rows with one name, the newer wins.
    if (auto it = std::find_if(proba.rbegin(), proba.rend(), acelasi); it != proba.rend()) return &*it;
    auto it = std::find_if(Sectiuni.begin(), Sectiuni.end(), acelasi);
    return it == Sectiuni.end() ? nullptr : &*it;
}

// The domains to read: one "sectiune", else the list "sectiuni" in its order, else none.
std::vector<const Sectiune*> Cerute(const rapidjson::Document& d) {
    std::string una = Text(d, "sectiune");
    if (!una.empty()) {
        const Sectiune* s = Gaseste(una);
        if (s == nullptr) throw comenzi::Eroare("secțiune necunoscută: " + una + "; cunosc: " + Cunoscute());
        return {s};
    }
    std::vector<const Sectiune*> r;
    auto lista = d.FindMember("sectiuni");
    // A missing or non-array list gives an empty result, which `Citeste` answers with the names
    // and descriptions of the domains.
    if (lista == d.MemberEnd() || !lista->value.IsArray()) return r;
    for (const auto& v : lista->value.GetArray()) {
        const Sectiune* s = v.IsString() ? Gaseste(std::string(v.GetString(), v.GetStringLength())) : nullptr;
        if (s == nullptr) throw comenzi::Eroare("secțiune necunoscută; cunosc: " + Cunoscute());
        r.push_back(s);
    }
    return r;
}

}  // namespace

std::string Citeste(const std::string& parametri) {
    rapidjson::Document d;
    actiuni::Parametri(parametri, d);
    // Resolved before any writing starts, so an unknown name throws before any domain is read.
    std::vector<const Sectiune*> cerute = Cerute(d);
    rapidjson::StringBuffer b;
    Scriitor w(b);
    w.SetMaxDecimalPlaces(10);
    w.StartObject();
    if (cerute.empty()) {
        w.Key("sectiuni");
        w.StartObject();
        for (const Sectiune* s : Toate()) Cheie(w, s->nume, s->descriere);
        w.EndObject();
    }
    for (const Sectiune* s : cerute) {
        w.Key(s->nume);
        s->citeste(w);
        jurnal::Scrie(std::string("setari: citit ") + s->nume);
    }
    Cheie(w, "preferintele_se_scriu", true);
    w.EndObject();
    return std::string(b.GetString(), b.GetSize());
}

std::string Cunoscute() {
    std::string r;
    for (const Sectiune* s : Toate()) r += (r.empty() ? "" : ", ") + std::string(s->nume);
    return r;
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    op->sectiune = Text(operatie, "sectiune");
    op->actiune = Text(operatie, "actiune");
    const Sectiune* s = Gaseste(op->sectiune);
    if (s == nullptr) return "la setare, `sectiune` e una din: " + Cunoscute();
    API_StoryInfo info{};
    // If the host gives no story settings, `etaj` keeps the value it had. On success the handle in
    // `info.data` is ours to free.
    if (ACAPI_ProjectSetting_GetStorySettings(&info, 0) == NoError) {
        op->etaj = info.actStory;
        if (info.data != nullptr) BMKillTypedHandle(info.data);
    }
    return s->pregateste(operatie, op);
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    const Sectiune* s = Gaseste(Text(operatie, "sectiune"));
    return s == nullptr ? "secțiune necunoscută" : s->aplica(operatie, op);
}

// The row is copied but its strings are only pointed to, so they must outlive it. The destructor
// pops the last row, whichever it is: nested objects must end in reverse order of creation.
SectiuneDeProba::SectiuneDeProba(const Sectiune& rind) { DeProba().push_back(rind); }
SectiuneDeProba::~SectiuneDeProba() { DeProba().pop_back(); }

}  // namespace setari
