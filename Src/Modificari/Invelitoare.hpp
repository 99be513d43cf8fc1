// "invelitoare": a new shell, made from the Shell tool's defaults.
#pragma once

#include <string>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari {

// Archicad's code; on success the new shell's GUID is in the record.
GSErrCode CreeazaInvelitoare(Operatie& rec);  // fir principal

namespace invelitoare {
std::string Aplica(Operatie& rec);  // fir principal
}  // namespace invelitoare

}  // namespace modificari
