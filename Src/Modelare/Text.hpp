// Texts on the plan: the "text" and "eticheta" operations (a multi-line text at a point, a label
// tied to an element of the model).
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modelare/Cadru/Op.hpp"

namespace modelare {

namespace text {
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal
}  // namespace text

namespace eticheta {
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal
}  // namespace eticheta

}  // namespace modelare
