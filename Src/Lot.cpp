#include "Lot.hpp"

#include <algorithm>

#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace lot {

using raspuns::Mici;
using raspuns::Uni;

std::map<Cheie, std::vector<GS::UniString>> nume;

namespace {

// A project's attribute that earlier operations rename or delete: its name in the project, and
// its name now (none: deleted).
struct Schimbat {
    GS::UniString inProiect;
    std::optional<GS::UniString> acum;
};

// By key and the project's name lower-cased; kept while the request is prepared.
std::map<Cheie, std::map<GS::UniString, Schimbat>> schimbate;

// A project's attribute deleted by an earlier operation, and where what used it is now: on the
// project's `pe`, or (`pe` 0) on the one the request makes under `numePe` (lower-cased).
struct Mutare {
    API_AttributeIndex sters;
    API_AttributeIndex pe;
    GS::UniString numePe;
};

// By key; kept while the request is prepared, and only then.
std::map<Cheie, std::vector<Mutare>> mutari;
bool peCerere = false;

bool PeAcesta(const Mutare& m, API_AttributeIndex index, const GS::UniString& mic) {
    const API_AttributeIndex niciunul = ACAPI_CreateAttributeIndex(0);
    return index != niciunul ? m.pe == index : m.pe == niciunul && m.numePe == mic;
}

std::vector<GS::UniString>::iterator Facut(std::vector<GS::UniString>& facute, const GS::UniString& numele) {
    const GS::UniString cautat = Mici(numele);
    return std::find_if(facute.begin(), facute.end(), [&](const GS::UniString& n) { return Mici(n) == cautat; });
}

// The project's attribute now called `numele`: one renamed to it, else its own unless that one is
// renamed or deleted already (none).
Schimbat* DinProiectul(Cheie cheie, const GS::UniString& numele) {
    auto& harta = schimbate[cheie];
    const GS::UniString cautat = Mici(numele);
    for (auto& [cheieMica, s] : harta)
        if (s.acum && Mici(*s.acum) == cautat) return &s;
    auto [it, nou] = harta.try_emplace(cautat, Schimbat{numele, numele});
    return nou ? &it->second : nullptr;
}

}  // namespace

void Incepe() {
    nume.clear();
    schimbate.clear();
    mutari.clear();
    peCerere = true;
}

void Incheie() {
    schimbate.clear();
    mutari.clear();
    peCerere = false;
}

void Noteaza(Cheie cheie, const std::string& numele) { nume[cheie].push_back(Uni(numele)); }

bool Are(Cheie cheie, const std::string& numele) {
    auto it = nume.find(cheie);
    return it != nume.end() && Facut(it->second, Uni(numele)) != it->second.end();
}

int Potriveste(Cheie cheie, const GS::UniString& tipar) {
    auto it = nume.find(cheie);
    if (it == nume.end()) return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [&](const GS::UniString& n) { return raspuns::Potriveste(tipar, n); }));
}

void Redenumeste(Cheie cheie, const std::string& vechi, const std::string& nou) {
    std::vector<GS::UniString>& facute = nume[cheie];
    if (auto it = Facut(facute, Uni(vechi)); it != facute.end()) {
        *it = Uni(nou);
        return;
    }
    if (Schimbat* s = DinProiectul(cheie, Uni(vechi)); s != nullptr) s->acum = Uni(nou);
}

void Sterge(Cheie cheie, const std::string& numele) {
    std::vector<GS::UniString>& facute = nume[cheie];
    if (auto it = Facut(facute, Uni(numele)); it != facute.end()) {
        facute.erase(it);
        return;
    }
    if (Schimbat* s = DinProiectul(cheie, Uni(numele)); s != nullptr) s->acum.reset();
}

std::optional<GS::UniString> Acum(Cheie cheie, const GS::UniString& numele) {
    auto harta = schimbate.find(cheie);
    if (harta == schimbate.end()) return numele;
    auto it = harta->second.find(Mici(numele));
    return it == harta->second.end() ? std::optional<GS::UniString>(numele) : it->second.acum;
}

bool Schimbate(Cheie cheie) {
    auto harta = schimbate.find(cheie);
    return harta != schimbate.end() && !harta->second.empty();
}

std::optional<GS::UniString> DinProiect(Cheie cheie, const GS::UniString& numele) {
    auto harta = schimbate.find(cheie);
    if (harta == schimbate.end()) return std::nullopt;
    const GS::UniString cautat = Mici(numele);
    for (const auto& [cheieMica, s] : harta->second)
        if (s.acum && Mici(*s.acum) == cautat) return s.inProiect;
    return std::nullopt;
}

void Muta(Cheie cheie, API_AttributeIndex index, const GS::UniString& numele, API_AttributeIndex pe,
          const GS::UniString& numelePe) {
    if (!peCerere) return;
    std::vector<Mutare>& lista = mutari[cheie];
    const GS::UniString mic = Mici(numele);
    for (Mutare& m : lista)
        if (PeAcesta(m, index, mic)) {
            m.pe = pe;
            m.numePe = Mici(numelePe);
        }
    if (index != ACAPI_CreateAttributeIndex(0)) lista.push_back({index, pe, Mici(numelePe)});
}

std::vector<API_AttributeIndex> MutatePe(Cheie cheie, API_AttributeIndex index, const GS::UniString& numele) {
    std::vector<API_AttributeIndex> r;
    auto it = mutari.find(cheie);
    if (it == mutari.end()) return r;
    const GS::UniString mic = Mici(numele);
    for (const Mutare& m : it->second)
        if (PeAcesta(m, index, mic)) r.push_back(m.sters);
    return r;
}

}  // namespace lot
