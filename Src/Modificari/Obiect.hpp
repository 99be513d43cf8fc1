// "obiect": a new object or lamp from the library, placed by its corner, centre or back.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari {

// Archicad's code; on success the new object's GUID is in the record.
GSErrCode CreeazaObiect(Operatie& rec);  // fir principal

namespace obiect {
// "obiect", "clic", "ancora", "x", "y", "rotire_grade", "latime", "adancime", "nivel", "etaj".
std::string Pregateste(const rapidjson::Value& op, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                  // fir principal
}  // namespace obiect

}  // namespace modificari
