// Drawings on layouts inside the host (Drawing.cpp).
#pragma once

#include "Model.hpp"

namespace gazda {

// A drawing's box on its layout, metres: its source view's extent times its magnification, laid
// around its position; a drawing cut by its frame shows what the frame encloses. A view's extent
// is what a test set for it, else what it shows of the model at its own scale.
API_Box CutieDesen(const Element& desen);

}  // namespace gazda
