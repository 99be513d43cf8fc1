// Fill types ("hasuri"): where each may be used. A new fill is always a copy of one that exists.
#pragma once

#include <string>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::hasuri {

// The requested usage; a usage is given when the request carries it as a JSON boolean.
struct Utilizari {
    bool areTaietura = false;
    bool taietura = false;
    bool areDesen = false;
    bool desen = false;
    bool areAcoperire = false;
    bool acoperire = false;
};

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

// ", tăietură: da, desen: nu…"; empty when nothing is given.
std::string Descrie(const Utilizari& u);  // orice fir

}  // namespace setari::hasuri
