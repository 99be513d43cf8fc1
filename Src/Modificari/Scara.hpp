// "scara": a new straight stair, made from the Stair tool's defaults.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari::scara {

// A straight stair along a base line on the middle of its flight ("x1", "y1", "x2", "y2"), with
// "latime" and "etaj": empty text, or the refusal.
std::string Pregateste(const rapidjson::Value& op, Operatie* rec);  // fir principal

// The record's fields on an element read from the tool's defaults, before it is created.
GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla);  // fir principal

}  // namespace modificari::scara
