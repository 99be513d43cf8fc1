// The settings domain "info_proiect": the Project Info fields (Archicad's auto-texts, built-in
// and custom); values are written into existing fields and new custom fields are added. Fields
// are never deleted or relabelled here.
#pragma once

#include <string>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::info_proiect {

constexpr std::size_t kMaxValoare = 400;  // bytes of a value the read writes

using Campuri = GS::Array<GS::ArrayFB<GS::UniString, 3>>;  // label, key, value

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

// The first field whose key is `nume` exactly or, failing that for the same field, whose label
// equals it ignoring case.
bool Gaseste(const Campuri& campuri, const std::string& nume, GS::UniString* cheie, GS::UniString* eticheta,
             GS::UniString* valoare);  // orice fir

}  // namespace setari::info_proiect
