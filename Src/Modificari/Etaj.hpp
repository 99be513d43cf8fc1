// "etaj_nou": a story inserted above or below another; "etaj": a story renamed, its height or its
// level changed.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modificari/Operatie.hpp"

namespace modificari::etaj {

// "nume" (1 to 200 bytes), "inaltime" (1 to 30 m), "sub", "fata_de".
std::string PregatesteNou(const rapidjson::Value& op, Operatie* rec);  // fir principal
std::string AplicaNou(Operatie& rec);                                  // fir principal
// "index", and at least one of "nume", "inaltime" (1 to 30 m), "cota" (at most 1000 m away).
std::string Pregateste(const rapidjson::Value& op, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                  // fir principal

}  // namespace modificari::etaj
