// Composites ("compozite"): their skins face to back and where each may be used. A new composite
// is a copy of one that exists, its skins replaced when the request lists new ones.
#pragma once

#include <string>
#include <vector>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::compozite {

// One requested skin. The index stays 0 while the material is only a name an earlier item creates.
struct Strat {
    API_AttributeIndex material{};
    std::string numeMaterial;
    double grosime = 0;  // m
    bool miez = false;
    bool finisaj = false;
};

// The change one item asks for, with the words that describe it (empty or ", …").
struct Cerere {
    std::vector<Strat> straturi;
    bool areStraturi = false;
    bool arePerete = false, perete = false;
    bool arePlaca = false, placa = false;
    bool areAcoperis = false, acoperis = false;
    bool areInvelitoare = false, invelitoare = false;
    std::string descriere;
};

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal

}  // namespace setari::compozite
