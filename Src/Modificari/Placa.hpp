// "placa": a new slab, made from the Slab tool's defaults.
#pragma once

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari::placa {

// The record's fields on an element read from the tool's defaults, before it is created.
GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla);  // fir principal

}  // namespace modificari::placa
