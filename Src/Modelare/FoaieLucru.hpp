// Drawings of lines, texts and grid axes: "foaie_lucru" into a worksheet (found by name, or made),
// "axe" on a story's floor plan.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modelare/Cadru/Op.hpp"

namespace modelare {

// After an own undoable command: the GUIDs of elements that no longer exist (the host rolled the
// failed command back) leave the operation's list.
void PastreazaCeleCareExista(Op* op, std::size_t dela);  // fir principal

namespace foaie_lucru {
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal
}  // namespace foaie_lucru

namespace axe {
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal
}  // namespace axe

}  // namespace modelare
