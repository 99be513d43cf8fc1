// The badge's logo (Sigla.png: 96 × 96, 8-bit RGB, on the badge's disk colour), built into the
// add-on as its bytes.
#pragma once

#include <cstddef>

extern const unsigned char SiglaPng[];
extern const std::size_t SiglaPngOcteti;
