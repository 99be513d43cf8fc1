// "perete": a new straight wall from the Wall tool's defaults.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modificari/Operatie.hpp"

namespace modificari::perete {

// Empty text, or the refusal; the record holds the reference line, the sizes, the story and the
// sentence.
std::string Pregateste(const rapidjson::Value& op, Operatie* rec);  // fir principal

std::string Aplica(Operatie& rec);  // fir principal

}  // namespace modificari::perete
