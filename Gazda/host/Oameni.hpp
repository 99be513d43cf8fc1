// The person in front of the host program: answers from a file given on the command line, or
// else asked on the terminal (the question on stderr, the answer from stdin).
#pragma once

#include <functional>
#include <string>

namespace oameni {

// Empty text on success, else why the answers file was refused. While the terminal is asked,
// `opreste` is looked at: once it is true, an open alert or dialog is left unanswered (Cancel).
std::string Pregateste(const std::string& fisierRaspunsuri, std::function<bool()> opreste);

}  // namespace oameni
