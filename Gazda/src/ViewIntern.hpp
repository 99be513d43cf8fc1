// What the views keep for the writers of PDF and PNG files (Export.cpp) to draw (View.cpp).
#pragma once

#include <string>
#include <vector>

#include "Types.hpp"

namespace gazda {

// The boxes of what the window in front shows: its database's elements (the floor plan's on the
// current story; every story's in the 3D window), in creation order.
std::vector<API_Box3D> CutiileFerestrei();

}  // namespace gazda
