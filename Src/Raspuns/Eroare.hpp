// A refusal or failure of a command: one Romanian sentence for the assistant. Every handler
// throws it; the dispatcher's caller turns it into the command's error answer.
#pragma once

#include <stdexcept>
#include <string>

namespace raspuns {

// Outside text made to stand on one line (Text.hpp).
std::string PeUnRand(const std::string& text);  // orice fir

// The sentence stands on one line whatever names from the model or the request it quotes.
class Eroare : public std::runtime_error {
public:
    explicit Eroare(const std::string& mesaj) : std::runtime_error(PeUnRand(mesaj)) {}  // orice fir
};

}  // namespace raspuns
