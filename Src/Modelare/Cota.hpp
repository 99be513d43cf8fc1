// Dimensions on the plan: a chain through points or tied to the ends of walls ("cota"), one
// across each wall's thickness ("cota_grosime"), level marks at points ("cota_nivel"), and the two
// pieces the automatic dimensioning of a story places with.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modelare/Cadru/Op.hpp"

namespace modelare {

// A static chain through `puncte` along the unit vector `directie`, its line through `origine`:
// points ordered along it and those within 1 mm of the last kept one dropped. "" and the new
// dimension's GUID in `*creat` (when given), or the error.
std::string LantStatic(std::vector<API_Coord> puncte, const API_Coord& origine, const API_Coord& directie, Int16 etaj,
                       API_Guid* creat);  // fir principal
// A level mark at the point, measured by Archicad. "" and its GUID in `*creat`, or the error.
std::string CotaDeNivel(const API_Coord& punct, Int16 etaj, API_Guid* creat);  // fir principal

namespace cota {
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal
}  // namespace cota

namespace cota_grosime {
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal
}  // namespace cota_grosime

namespace cota_nivel {
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal
}  // namespace cota_nivel

}  // namespace modelare
