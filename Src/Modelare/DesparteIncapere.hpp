// "desparte_incapere": a room divided in two by a new wall parallel to an axis of the plan.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modelare/Cadru/Op.hpp"

namespace modelare::desparte_incapere {

std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace modelare::desparte_incapere
