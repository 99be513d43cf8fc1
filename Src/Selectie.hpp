// The elements the user has selected in Archicad: the list the commands work on, and the short
// summary the palette's page shows.
#pragma once

#include <string>
#include <vector>

#include "Gazda.hpp"

namespace selectie {

// The selected elements, each once, in selection order; empty when nothing is selected. While an
// effect is recorded the selection is part of its context (a stored proposal gets back its own).
std::vector<API_Guid> Elementele();  // fir principal
// "2 pereți, 1 ușă": the selection counted by kind, kinds in alphabetical order of their names.
std::string Rezumat();  // fir principal

}  // namespace selectie
