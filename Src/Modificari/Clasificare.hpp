// "clasificare": adds one classification item to an existing element.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari::clasificare {

// "clasa" (its ID or name), in "sistem" when the project has several.
std::string Pregateste(const rapidjson::Value& operatie, const API_Element& element, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                                                    // fir principal

}  // namespace modificari::clasificare
