// What the host's element checks take from its polygon code (Polygon.cpp).
#pragma once

#include <vector>

#include "Types.hpp"

namespace gazda {

// A fill's rings are a regular polygon: the first ring simple and of some area, the others holes
// inside it that cross neither it nor each other.
bool InelePlane(const std::vector<API_Coord>& coords, const std::vector<Int32>& pends);

}  // namespace gazda
