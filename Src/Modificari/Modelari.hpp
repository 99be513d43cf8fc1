// The modelling operations: each kind handed to the row of modelare::Intrari that bears its name.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari::modelari {

// Unknown while no row of modelare::Intrari bears the name. The operation is kept as compact JSON
// for its apply step, which parses it again.
std::string Pregateste(const rapidjson::Value& operatie, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                        // fir principal

}  // namespace modificari::modelari
