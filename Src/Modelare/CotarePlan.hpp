// The automatic dimensioning of a story plan ("cotare_plan"): static chains on every side of the
// building and across its rooms, level marks on the floors, leaving out what the story already has.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modelare/Cadru/Op.hpp"

namespace modelare::cotare_plan {

// Counts and describes what applying would place on the model as it is now.
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
// Works it out again on the model as it is then, and places it.
std::string Aplica(const rapidjson::Value& operatie, Op* op);  // fir principal

}  // namespace modelare::cotare_plan
