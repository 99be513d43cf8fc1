// "roteste": elements turned about a centre, in place or as copies.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modelare/Cadru/Op.hpp"

namespace modelare::roteste {

std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace modelare::roteste
