// "grinda": a new beam, made from the Beam tool's defaults.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari::grinda {

// Empty text, or the refusal; the record holds the two ends, the level, the story and the sentence.
std::string Pregateste(const rapidjson::Value& op, Operatie* rec);  // fir principal

// The record's fields on an element read from the tool's defaults, before it is created.
GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla);  // fir principal

}  // namespace modificari::grinda
