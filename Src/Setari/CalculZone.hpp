// The settings domain "calcul_zone": how Archicad computes zone areas (the reduction under low
// ceilings, the deduction of walls and columns).
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::calcul_zone {

void Citeste(raspuns::Scriitor& w);                              // fir principal
std::string Pregateste(const rapidjson::Value& cerere, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& cerere, Op* op);      // fir principal
// The request over the host's preferences; "" or the refusal.
std::string Calculeaza(const rapidjson::Value& cerere, API_ZonePrefs* z, std::string* fraza);  // fir principal

}  // namespace setari::calcul_zone
