// "sterge": deletes one existing element.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari::sterge {

// The element named by "guid", deleted.
std::string Pregateste(const rapidjson::Value& operatie, const API_Element& element, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                                                    // fir principal

}  // namespace modificari::sterge
