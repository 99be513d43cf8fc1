// What the files of the platform's folder share and nobody else reads.
#pragma once

#include <cstddef>
#include <string>

namespace platforma {

// Whether every element is a Unicode scalar value (a code point that is no surrogate).
bool TotiScalari(const std::wstring& w);  // orice fir
// Two lower-case hexadecimal digits per byte.
std::string Hex(const unsigned char* octeti, std::size_t n);  // orice fir

}  // namespace platforma
