// "proprietate": writes one value of one user-defined property of an existing element.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari::proprietate {

// "proprietate" (its name, A-Z in any case) and "valoare", by the property's type.
std::string Pregateste(const rapidjson::Value& operatie, const API_Element& element, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                                                    // fir principal

}  // namespace modificari::proprietate
