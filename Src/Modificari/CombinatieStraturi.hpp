// "combinatie_straturi": makes the layer combination named by the request the active one.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modificari/Operatie.hpp"

namespace modificari::combinatie_straturi {

// "nume": an existing layer combination, or one an earlier operation of the request makes.
std::string Pregateste(const rapidjson::Value& op, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                  // fir principal

}  // namespace modificari::combinatie_straturi
