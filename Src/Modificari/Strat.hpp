// "strat": an existing layer hidden or shown, locked or unlocked, or a new layer made with those
// two states.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modificari/Operatie.hpp"

namespace modificari::strat {

// "nume" (1 to 200 bytes), "ascuns", "blocat", "creeaza".
std::string Pregateste(const rapidjson::Value& op, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                  // fir principal

}  // namespace modificari::strat
