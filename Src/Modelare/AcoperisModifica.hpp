// The modelling operation of the slopes, gables and overhangs of a multi-plane roof of the model ("acoperis_modifica").
#pragma once

#include <string>

#include "Modelare/Cadru/Op.hpp"

namespace modelare::acoperis_modifica {

std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace modelare::acoperis_modifica
