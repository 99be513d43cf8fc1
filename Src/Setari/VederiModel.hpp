// Settings domain "vederi_model": the model view options combinations (listed as a view's saved
// settings list them, navigator::Combinatiile), the one the current view uses, and the current
// view's zone stamps.
#pragma once

#include <string>
#include <vector>

#include "Navigator/SetariSalvate.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::vederi_model {

using navigator::Combinatie;

// Ignoring case, the lowest index first.
bool Gaseste(const std::string& nume, Combinatie* out);  // fir principal

void Citeste(raspuns::Scriitor& w);                                // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace setari::vederi_model
