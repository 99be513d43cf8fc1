// "perete": a new straight wall from the Wall tool's defaults.
#pragma once

#include <string>

#include "Modificari/Operatie.hpp"

namespace modificari::perete {

std::string Aplica(Operatie& rec);  // fir principal

}  // namespace modificari::perete
