// Level marks beside the drawing of a section or an elevation ("cotare_vedere"): the project
// zero, the stories with walls, the cornice and the ridge, in the view's own database.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modelare/Cadru/Op.hpp"

namespace modelare::cotare_vedere {

std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace modelare::cotare_vedere
