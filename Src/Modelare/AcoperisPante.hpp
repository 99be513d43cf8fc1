// The modelling operation of a new multi-plane roof over a contour given in plan, with courtyards, one slope and overhang, and
// edges set one by one ("acoperis_pante").
#pragma once

#include <string>

#include "Modelare/Cadru/Op.hpp"

namespace modelare::acoperis_pante {

std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace modelare::acoperis_pante
