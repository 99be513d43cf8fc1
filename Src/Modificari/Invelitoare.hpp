// "invelitoare": a new shell, made from the Shell tool's defaults.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari {

// Archicad's code; on success the new shell's GUID is in the record.
GSErrCode CreeazaInvelitoare(Operatie& rec);  // fir principal

namespace invelitoare {
// Empty text, or the refusal; the record holds the axis, the span, the story and the sentence.
std::string Pregateste(const rapidjson::Value& op, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                  // fir principal
}  // namespace invelitoare

}  // namespace modificari
