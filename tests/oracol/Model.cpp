// The model, whole, as the oracle compares it: every element of every database, every named thing
// (attributes of every kind, stories, navigator items, favourites, property groups and definitions,
// classification systems and items, override rules and combinations, libraries, layouts, masters
// and worksheets) and the tools' defaults.
#include <algorithm>
#include <cstring>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Control.hpp"
#include "ElementEdit.hpp"
#include "Gazda.hpp"
#include "Tipuri.hpp"
#include "oracol/Oracol.hpp"

namespace oracol {

namespace {

using Valoare = rapidjson::Value;

std::string Scris(const Valoare& v) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    v.Accept(w);
    return std::string(b.GetString(), b.GetSize());
}

std::string Text(const Valoare& o, const char* cheie) {
    if (!o.IsObject()) return {};
    auto m = o.FindMember(cheie);
    return m != o.MemberEnd() && m->value.IsString() ? std::string(m->value.GetString(), m->value.GetStringLength())
                                                     : std::string();
}

int Intreg(const Valoare& o, const char* cheie, int altfel = 0) {
    if (!o.IsObject()) return altfel;
    auto m = o.FindMember(cheie);
    return m != o.MemberEnd() && m->value.IsInt() ? m->value.GetInt() : altfel;
}

const Valoare* Membru(const Valoare& o, const char* cheie) {
    if (!o.IsObject()) return nullptr;
    auto m = o.FindMember(cheie);
    return m != o.MemberEnd() ? &m->value : nullptr;
}

template <typename F>
void Fiecare(const Valoare& o, const char* cheie, F f) {
    const Valoare* v = Membru(o, cheie);
    if (v == nullptr || !v->IsArray()) return;
    for (const auto& e : v->GetArray()) f(e);
}

// The words a kind of attribute is named by, by its type code.
std::string FelAtribut(const std::string& tip) {
    static const std::map<std::string, std::string> fel = {
        {"1", "stratul"},           {"2", "tipul de linie"}, {"3", "hașura"},
        {"4", "compozitul"},        {"5", "suprafața"},      {"6", "combinația de straturi"},
        {"7", "categoria de zonă"}, {"8", "profilul"},       {"9", "setul de creioane"},
        {"12", "materialul"},
    };
    auto it = fel.find(tip);
    return it != fel.end() ? it->second : "atributul de tip " + tip;
}

// An element's record without its story: a story deleted or added below it renumbers the stories,
// and a story renamed or raised keeps its elements; the element itself stays as it was.
void Element(Instantaneu& i, const Valoare& e, const std::map<int, std::string>& straturi) {
    ElementVazut v;
    rapidjson::Document copie;
    copie.CopyFrom(e, copie.GetAllocator());
    if (copie.IsObject()) copie.RemoveMember("etaj");
    v.text = Scris(copie);
    v.tip = Text(e, "tip");
    const int strat = Intreg(e, "strat", 1);
    auto s = straturi.find(strat);
    // The built-in layer has no name of its own in the project; the add-on names it.
    v.strat = s != straturi.end() && !s->second.empty() ? s->second : strat == 1 ? "ARCHICAD Layer" : "#" + std::to_string(strat);
    v.renovare = Intreg(e, "renovare");
    if (const Valoare* c = Membru(e, "clasificari")) v.clasificari = Scris(*c);
    if (const Valoare* p = Membru(e, "proprietati")) v.proprietati = Scris(*p);
    v.proprietar = Text(e, "owner");
    v.nume = Text(e, "roomName");
    i.elemente[Text(e, "guid")] = std::move(v);
}

void Articole(Instantaneu& i, const Valoare& lista) {
    if (!lista.IsArray()) return;
    for (const auto& a : lista.GetArray()) {
        // A class is shown by its id, and its name after it when it has one.
        i.numite.insert({"clasa", Text(a, "id")});
        if (const Valoare* copii = Membru(a, "copii")) Articole(i, *copii);
    }
}

// The tools' defaults, each as the bytes of its record.
void Implicite(Instantaneu& i) {
    for (const tipuri::Tip* t : tipuri::Unelte()) {
        API_Element e{};
        e.header.type = ElemType(t->api);
        if (ACAPI_Element_GetDefaults(&e, nullptr) != NoError) continue;
        // The story a tool places on is the one in front, which showing elements may change.
        e.header.floorInd = 0;
        i.implicite[static_cast<int>(t->api)] = std::string(reinterpret_cast<const char*>(&e), sizeof e);
    }
}

}  // namespace

Instantaneu Ia() {
    Instantaneu i;
    i.text = gazda::control::ProiectCaText();
    rapidjson::Document d;
    d.Parse(i.text.c_str(), i.text.size());
    // The active story is where the user looks, not what the model holds.
    if (d.IsObject()) d.RemoveMember("etaj_activ");
    i.text = Scris(d);
    std::map<int, std::string> straturi;
    if (const Valoare* atribute = Membru(d, "atribute"); atribute != nullptr && atribute->IsObject())
        for (const auto& [tip, lista] : atribute->GetObject()) {
            if (!lista.IsArray()) continue;
            const std::string t(tip.GetString(), tip.GetStringLength());
            for (const auto& a : lista.GetArray()) {
                i.numite.insert({FelAtribut(t), Text(a, "nume")});
                if (t == "1") {
                    straturi[Intreg(a, "index")] = Text(a, "nume");
                    i.straturi.push_back(Text(a, "nume"));
                }
            }
        }
    Fiecare(d, "etaje", [&](const Valoare& e) {
        i.numite.insert({"etajul", Text(e, "nume")});
        i.etaje.push_back(Text(e, "nume"));
    });
    Fiecare(d, "elemente", [&](const Valoare& e) { Element(i, e, straturi); });
    // The other databases are named things; what a section or elevation shows in its own is drawn
    // from the model, not made.
    Fiecare(d, "baze", [&](const Valoare& b) { i.numite.insert({"baza " + std::to_string(Intreg(b, "tip")), Text(b, "nume")}); });
    Fiecare(d, "navigator", [&](const Valoare& n) {
        if (Membru(n, "parinte") != nullptr) i.numite.insert({"vederea", Text(n, "nume")});
    });
    Fiecare(d, "favorite", [&](const Valoare& f) {
        i.numite.insert({"favoritul", Text(f, "nume")});
        if (const Valoare* e = Membru(f, "element")) i.favorite[Text(f, "nume")] = Scris(*e);
    });
    Fiecare(d, "grupuri_proprietati", [&](const Valoare& g) { i.numite.insert({"grupul de proprietăți", Text(g, "nume")}); });
    Fiecare(d, "proprietati", [&](const Valoare& p) { i.numite.insert({"proprietatea", Text(p, "nume")}); });
    Fiecare(d, "clasificari", [&](const Valoare& s) {
        i.numite.insert({"sistemul de clasificare", Text(s, "nume")});
        if (const Valoare* a = Membru(s, "articole")) Articole(i, *a);
    });
    if (const Valoare* s = Membru(d, "suprascrieri")) {
        Fiecare(*s, "grupuri", [&](const Valoare& g) { i.numite.insert({"grupul de reguli", Text(g, "nume")}); });
        Fiecare(*s, "reguli", [&](const Valoare& r) { i.numite.insert({"regula", Text(r, "nume")}); });
        Fiecare(*s, "combinatii", [&](const Valoare& c) { i.numite.insert({"combinația de reguli", Text(c, "nume")}); });
    }
    Fiecare(d, "biblioteci", [&](const Valoare& b) { i.numite.insert({"biblioteca", Text(b, "nume")}); });
    Implicite(i);
    return i;
}

Diferenta Compara(const Instantaneu& a, const Instantaneu& b) {
    Diferenta d;
    for (const auto& [g, e] : a.elemente) {
        auto dupa = b.elemente.find(g);
        if (dupa == b.elemente.end()) {
            d.sterse.push_back(g);
            continue;
        }
        if (dupa->second.text == e.text) continue;
        d.schimbate.push_back(g);
        const ElementVazut& f = dupa->second;
        if (f.strat != e.strat || f.renovare != e.renovare || f.clasificari != e.clasificari || f.proprietati != e.proprietati)
            d.mutate.push_back(g);
    }
    for (const auto& [g, e] : b.elemente)
        if (a.elemente.count(g) == 0) d.facute.push_back(g);
    std::set_difference(a.numite.begin(), a.numite.end(), b.numite.begin(), b.numite.end(), std::back_inserter(d.numiteSterse));
    std::set_difference(b.numite.begin(), b.numite.end(), a.numite.begin(), a.numite.end(), std::back_inserter(d.numiteFacute));
    for (const auto& [tip, r] : a.implicite)
        if (auto it = b.implicite.find(tip); it != b.implicite.end() && it->second != r) d.impliciteSchimbate.push_back(tip);
    for (const auto& [nume, r] : a.favorite)
        if (auto it = b.favorite.find(nume); it != b.favorite.end() && it->second != r) d.favoriteSchimbate.push_back(nume);
    return d;
}

}  // namespace oracol
