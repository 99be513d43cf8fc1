// "usa" and "fereastra": a new door or window in a wall, made from its tool's defaults.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari::usi {

// "usa" and "fereastra": empty text, or the refusal; the record holds the library part, the host
// wall, the position along it, the sizes, the host's story and the sentence.
std::string Pregateste(const rapidjson::Value& op, Operatie* rec);  // fir principal

// The record's fields on an element read from the tool's defaults, before it is created.
GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla);  // fir principal

}  // namespace modificari::usi
