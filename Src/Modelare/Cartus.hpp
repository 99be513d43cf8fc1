// "cartus": a master layout of a standard paper size with a frame and the Romanian title block,
// its cells tied to Project Info; empty Project Info fields filled from the request.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modelare/Cadru/Op.hpp"

namespace modelare::cartus {

std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace modelare::cartus
