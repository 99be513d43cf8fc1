// "dimensiuni": the thickness and/or the height of an existing wall, slab or column.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari::dimensiuni {

// Empty text, or the refusal; the record holds the element's type, the new sizes (0: unchanged)
// and the sentence with the current values beside the new ones.
std::string Pregateste(const rapidjson::Value& op, const API_Element& e, Operatie* rec);  // fir principal
// Writes only the sizes asked for; a new height unlinks the top from the story above.
std::string Aplica(Operatie& rec);  // fir principal

}  // namespace modificari::dimensiuni
