#include "Lot.hpp"

#include <algorithm>

#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace lot {

using raspuns::Mici;
using raspuns::Uni;

std::map<Cheie, std::vector<GS::UniString>> nume;

void Incepe() { nume.clear(); }

void Noteaza(Cheie cheie, const std::string& numele) { nume[cheie].push_back(Uni(numele)); }

bool Are(Cheie cheie, const std::string& numele) {
    auto it = nume.find(cheie);
    if (it == nume.end()) return false;
    GS::UniString cautat = Mici(Uni(numele));
    return std::any_of(it->second.begin(), it->second.end(), [&](const GS::UniString& n) { return Mici(n) == cautat; });
}

int Potriveste(Cheie cheie, const GS::UniString& tipar) {
    auto it = nume.find(cheie);
    if (it == nume.end()) return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [&](const GS::UniString& n) { return raspuns::Potriveste(tipar, n); }));
}

}  // namespace lot
