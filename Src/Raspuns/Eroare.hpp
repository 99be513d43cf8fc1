// A refusal or failure of a command: one Romanian sentence for the assistant. Every handler
// throws it; the dispatcher's caller turns it into the command's error answer.
#pragma once

#include <stdexcept>
#include <string>

namespace raspuns {

class Eroare : public std::runtime_error {
public:
    explicit Eroare(const std::string& mesaj) : std::runtime_error(mesaj) {}  // orice fir
};

}  // namespace raspuns
