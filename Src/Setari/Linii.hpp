// Line types ("linii"): solid, dashed from a list of dashes, or symbol lines (read only).
#pragma once

#include <string>
#include <vector>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::linii {

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal

// Reads `liniute` (absent: none) in request order, as mm on paper.
std::string Liniute(const rapidjson::Value& operatie, std::vector<API_DashItems>& liniute);  // orice fir
// "2,0-1,0 / 0,5-1,0 mm"
std::string Descrie(const std::vector<API_DashItems>& liniute);  // orice fir

}  // namespace setari::linii
