// "muta": moves an existing element, rotates it, or both.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari::muta {

// "dx", "dy", "dz" in metres; "rotire_grade" around "centru_x", "centru_y".
std::string Pregateste(const rapidjson::Value& operatie, const API_Element& element, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                                                    // fir principal

}  // namespace modificari::muta
