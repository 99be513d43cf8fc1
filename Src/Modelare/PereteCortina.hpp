// "perete_cortina": one curtain wall along a polyline, frames and panels from the tool, with the
// requested grid or, when Archicad refuses it, the tool's own.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modelare/Cadru/Op.hpp"

namespace modelare::perete_cortina {

std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace modelare::perete_cortina
