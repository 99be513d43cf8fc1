// "setare": one change of a settings domain, handed to setari by its "sectiune".
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari::setare {

// The operation is kept as compact JSON for its apply step, which parses it again.
std::string Pregateste(const rapidjson::Value& operatie, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                        // fir principal

}  // namespace modificari::setare
