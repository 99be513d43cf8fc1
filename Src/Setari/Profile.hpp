// Profiles ("profile"): which tools may use each. A new profile is always a copy of one that
// exists, its outline kept: the domain draws no shapes. The fifth flag, other objects, is never
// asked for.
#pragma once

#include <string>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::profile {

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal

}  // namespace setari::profile
