// Placing by clicks: the operations that leave their place to the user ("obiect" with "clic")
// get it in the floor plan, after consent and before the undoable step.
#pragma once

#include <vector>

#include "Modificari/Operatie.hpp"

namespace modificari::clic {

// For each record with the click flag, in order: the floor plan on the record's story, a click
// for the place, then one for the direction. Esc at the place skips the record (its skip reason
// is set); Esc at the direction keeps the prepared rotation. Asks nothing when no record has it.
void Alege(std::vector<Operatie>& lista);  // fir principal

}  // namespace modificari::clic
