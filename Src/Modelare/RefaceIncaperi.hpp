// "reface_incaperi": the automatic rooms of a story (or those named) traced again from the walls
// as they now stand; names, numbers and categories stay.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modelare/Cadru/Op.hpp"

namespace modelare::reface_incaperi {

std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace modelare::reface_incaperi
