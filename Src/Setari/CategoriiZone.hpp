// Zone categories ("categorii_zone"): name, code and colour. A category carries a zone stamp
// whose parameters live in its definitions, so a new one starts as the project's first category,
// stamp included, with the requested name, code and colour written over it.
#pragma once

#include <string>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::categorii_zone {

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal

// The code into the record's field: at most 255 UTF-16 units, never half a surrogate pair.
void PuneCod(API_ZoneCatType& categorie, const std::string& cod);  // orice fir

}  // namespace setari::categorii_zone
