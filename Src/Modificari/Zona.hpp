// "zona": renames or renumbers an existing zone.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari::zona {

// "nume" and/or "numar".
std::string Pregateste(const rapidjson::Value& operatie, const API_Element& element, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                                                    // fir principal

}  // namespace modificari::zona
