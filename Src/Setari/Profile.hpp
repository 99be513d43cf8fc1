// Profiles ("profile"): which tools may use each. A new profile is always a copy of one that
// exists, its outline kept: the domain draws no shapes.
#pragma once

#include <string>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::profile {

// The requested usage; a usage is given when the request carries it as a JSON boolean. The
// fifth flag, other objects, is never asked for.
struct Utilizari {
    bool arePerete = false;
    bool perete = false;
    bool areGrinda = false;
    bool grinda = false;
    bool areStalp = false;
    bool stalp = false;
    bool areManaCurenta = false;
    bool manaCurenta = false;
};

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

// ", pereți: da, grinzi: nu…"; empty when nothing is given.
std::string Descrie(const Utilizari& u);  // orice fir

}  // namespace setari::profile
