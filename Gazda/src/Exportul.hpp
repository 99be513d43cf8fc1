// Inside the host: what the writers of PDF and PNG files draw (Export.cpp), kept by the views.
#pragma once

#include <string>
#include <vector>

#include "Types.hpp"

namespace gazda::exportul {

// The boxes of what the window in front shows: its database's elements (the floor plan's on the
// current story; every story's in the 3D window), in creation order (View.cpp).
std::vector<API_Box3D> CutiileFerestrei();

}  // namespace gazda::exportul
