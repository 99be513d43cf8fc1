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

// The layers' states the request gives, by the layer's name now lower-cased; kept while it is prepared.
std::map<GS::UniString, StareStrat> stari;

// What is known of a name beside it, by key and the name now lower-cased; kept for the request.
std::map<Cheie, std::map<GS::UniString, std::string>> detalii;
// The layers new elements of an earlier operation go on, by their names now lower-cased.
std::map<GS::UniString, bool> cuElemente;

// The stories as the earlier operations leave them, from the lowest up, and the index of the first;
// read from the project at the first story added. A story added has its name, the project's its index.
struct EtajCerere {
    bool facut = false;
    Int16 dinProiect = 0;
    std::string nume;
};
std::vector<EtajCerere> etajele;
Int16 primulEtaj = 0;
bool etajeCitite = false;
bool etajeNecunoscute = false;

// What is kept by a name follows it when renamed and goes when it is deleted.
template <typename Harta>
void Muta(Harta& harta, const std::string& vechi, const std::optional<std::string>& nou) {
    auto it = harta.find(Mici(Uni(vechi)));
    if (it == harta.end()) return;
    auto valoare = it->second;
    harta.erase(it);
    if (nou) harta[Mici(Uni(*nou))] = valoare;
}

void MutaStarea(Cheie cheie, const std::string& vechi, const std::optional<std::string>& nou) {
    Muta(detalii[cheie], vechi, nou);
    if (cheie != Straturi) return;
    Muta(stari, vechi, nou);
    Muta(cuElemente, vechi, nou);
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

// What is kept only while the request is prepared.
void UitaPregatirea(bool pePregatire) {
    schimbate.clear();
    stari.clear();
    cuElemente.clear();
    etajele.clear();
    etajeCitite = false;
    etajeNecunoscute = false;
    mutari.clear();
    peCerere = pePregatire;
}

}  // namespace

void Incepe() {
    nume.clear();
    detalii.clear();
    UitaPregatirea(true);
}

void Incheie() { UitaPregatirea(false); }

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

void Detaliu(Cheie cheie, const std::string& numele, const std::string& detaliu) { detalii[cheie][Mici(Uni(numele))] = detaliu; }

std::optional<std::string> Detaliu(Cheie cheie, const std::string& numele) {
    auto harta = detalii.find(cheie);
    if (harta == detalii.end()) return std::nullopt;
    auto it = harta->second.find(Mici(Uni(numele)));
    return it == harta->second.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<GS::UniString> Facut(Cheie cheie, const std::string& numele) {
    auto it = nume.find(cheie);
    if (it == nume.end()) return std::nullopt;
    auto gasit = Facut(it->second, Uni(numele));
    return gasit == it->second.end() ? std::nullopt : std::optional<GS::UniString>(*gasit);
}

// Story 0 keeps its index: a story added at or below its place moves the lower ones one down, any
// other the higher ones one up (as the host numbers them).
void EtajNou(Int16 fata, bool fataFacut, bool dedesubt, const std::string& numele, const std::vector<Int16>& dinProiect) {
    if (!etajeCitite) {
        etajeCitite = true;
        primulEtaj = dinProiect.empty() ? 0 : dinProiect.front();
        for (Int16 i : dinProiect) etajele.push_back(EtajCerere{false, i, {}});
    }
    const long long zero = -static_cast<long long>(primulEtaj);
    for (std::size_t k = 0; k < etajele.size(); ++k) {
        const bool el = fataFacut ? etajele[k].facut && primulEtaj + static_cast<long long>(k) == fata
                                  : !etajele[k].facut && etajele[k].dinProiect == fata;
        if (!el) continue;
        const std::size_t loc = dedesubt ? k : k + 1;
        etajele.insert(etajele.begin() + static_cast<std::ptrdiff_t>(loc), EtajCerere{true, 0, numele});
        if (static_cast<long long>(loc) <= zero) --primulEtaj;
        return;
    }
    etajeNecunoscute = true;
}

void EtajeNecunoscute() { etajeNecunoscute = true; }

std::optional<std::string> EtajFacut(Int16 index) {
    const long long k = static_cast<long long>(index) - primulEtaj;
    if (etajeNecunoscute || k < 0 || k >= static_cast<long long>(etajele.size()) || !etajele[k].facut) return std::nullopt;
    return etajele[k].nume;
}

void ElementePe(const std::string& numele) { cuElemente[Mici(Uni(numele))] = true; }

bool AreElementePe(const std::string& numele) { return cuElemente.count(Mici(Uni(numele))) > 0; }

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
