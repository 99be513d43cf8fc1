// A filled area on a story ("umplere"): a rectangle or an outline, with a named fill or the Fill tool's.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modelare/Cadru/Op.hpp"

namespace modelare::umplere {

std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace modelare::umplere
