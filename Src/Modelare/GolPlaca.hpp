// The modelling operation of a polygonal hole cut into a slab found by GUID or by a point inside it ("gol_placa").
#pragma once

#include <string>

#include "Modelare/Cadru/Op.hpp"

namespace modelare::gol_placa {

std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace modelare::gol_placa
