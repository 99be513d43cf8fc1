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

// The layers' states the request gives, by the layer's name now lower-cased; kept while it is prepared.
std::map<GS::UniString, StareStrat> stari;

// A layer renamed or deleted takes its noted states along, or away.
void MutaStarea(Cheie cheie, const std::string& vechi, const std::optional<std::string>& nou) {
    if (cheie != Straturi) return;
    auto it = stari.find(Mici(Uni(vechi)));
    if (it == stari.end()) return;
    StareStrat s = it->second;
    stari.erase(it);
    if (nou) stari[Mici(Uni(*nou))] = s;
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
    stari.clear();
}

void Incheie() {
    schimbate.clear();
    stari.clear();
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
    MutaStarea(cheie, vechi, nou);
    std::vector<GS::UniString>& facute = nume[cheie];
    if (auto it = Facut(facute, Uni(vechi)); it != facute.end()) {
        *it = Uni(nou);
        return;
    }
    if (Schimbat* s = DinProiectul(cheie, Uni(vechi)); s != nullptr) s->acum = Uni(nou);
}

void Sterge(Cheie cheie, const std::string& numele) {
    MutaStarea(cheie, numele, std::nullopt);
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

std::optional<GS::UniString> DinProiect(Cheie cheie, const GS::UniString& numele) {
    auto harta = schimbate.find(cheie);
    if (harta == schimbate.end()) return std::nullopt;
    const GS::UniString cautat = Mici(numele);
    for (const auto& [cheieMica, s] : harta->second)
        if (s.acum && Mici(*s.acum) == cautat) return s.inProiect;
    return std::nullopt;
}

void Stare(const std::string& numele, std::optional<bool> ascuns, std::optional<bool> blocat) {
    StareStrat& s = stari[Mici(Uni(numele))];
    if (ascuns) s.ascuns = ascuns;
    if (blocat) s.blocat = blocat;
}

StareStrat Stare(const std::string& numele) {
    auto it = stari.find(Mici(Uni(numele)));
    return it == stari.end() ? StareStrat{} : it->second;
}

}  // namespace lot
