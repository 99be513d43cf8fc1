// "hasura_implicita": the fill named by the request becomes the Fill tool's default, and the tool the active one.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modificari/Operatie.hpp"

namespace modificari::hasura_implicita {

// "hasura": an existing fill, or one an earlier operation of the request makes.
std::string Pregateste(const rapidjson::Value& op, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                  // fir principal

}  // namespace modificari::hasura_implicita
