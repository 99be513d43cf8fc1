// "hasura", "material", "compozit": another fill, building material or composite for one existing
// element.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari::atribut_element {

// The element's type must take the change; the attribute is looked up by name.
std::string Pregateste(const rapidjson::Value& op, const API_Element& element, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                                              // fir principal

}  // namespace modificari::atribut_element
