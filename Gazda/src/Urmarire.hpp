// Tracing a room around a point, as the Zone tool does: the free region that the story's wall
// bodies close around the point.
#pragma once

#include <vector>

#include "Model.hpp"

namespace gazda::urmarire {

// The region around `punct` on story `etaj` in Archicad's polygon form: `coords` from entry 1,
// the outer contour counter-clockwise first, then each hole clockwise, each closed by repeating
// its first point; `pends` with entry 0 = 0. False when the point lies in a wall body or in a
// region the walls leave open.
bool Contur(Int16 etaj, API_Coord punct, std::vector<API_Coord>* coords, std::vector<Int32>* pends);

}  // namespace gazda::urmarire
