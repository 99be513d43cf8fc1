// "unitati": the working units (length unit, decimals of lengths).
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari::unitati_lucru {

// "lungime" (m, dm, cm, mm) and/or "zecimale" (0 to 4).
std::string Pregateste(const rapidjson::Value& operatie, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                        // fir principal

}  // namespace modificari::unitati_lucru
