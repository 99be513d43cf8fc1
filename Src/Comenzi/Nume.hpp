// The names the read answers give attributes and library parts, read as they are needed.
#pragma once

#include <string>

#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"

namespace comenzi {

// The attribute's name; empty when it cannot be read.
std::string NumeAtribut(API_AttrTypeID tip, const API_AttributeIndex& index);  // fir principal
// The library part's name as "obiect", when the part can be read.
void NumePiesa(raspuns::Scriitor& w, Int32 libInd);  // fir principal

}  // namespace comenzi
