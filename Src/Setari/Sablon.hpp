// The settings domain "sablon": the user's templates (.tpl) and saving the open project, as it is
// configured, as a new template. The save is no change Undo can take back: it runs outside the
// request's undoable step, and Archicad goes on with the template as the open project.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::sablon {

// The most templates listed from one folder.
inline constexpr std::size_t MaximPeDosar = 100;

void Citeste(raspuns::Scriitor& w);                              // fir principal
std::string Pregateste(const rapidjson::Value& cerere, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& cerere, Op* op);      // fir principal

}  // namespace setari::sablon
