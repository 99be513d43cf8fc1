// The control side of the call rules (Model.cpp): work a test has run inside one of Archicad's calls.
#pragma once

#include <functional>
#include <string>

namespace gazda::control {

// The next call of `functie` runs `lucru` first (a test stops the process there, or changes what
// the call will meet), then goes on as usual.
void LaApel(const std::string& functie, std::function<void()> lucru);

}  // namespace gazda::control
