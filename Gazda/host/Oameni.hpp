// The person in front of the host program: answers from a file given on the command line, or
// else asked on the terminal (the question on stderr, the answer from stdin).
#pragma once

#include <string>

namespace oameni {

// Empty text on success, else why the answers file was refused.
std::string Pregateste(const std::string& fisierRaspunsuri);

}  // namespace oameni
