// Running one modelling operation in a test as the "modifica" pipeline does.
#pragma once

#include <string>

#include "comun/Proiect.hpp"
#include "Modelare/Cadru/Modelare.hpp"

namespace proba {

// Prepares, then applies: inside one undoable step, unless the operation runs apart in its own.
// "pregatire: " + the refusal when the prepare step refuses.
inline std::string RuleazaOperatia(const std::string& json, modelare::Op* op) {
    auto d = Json(json);
    if (std::string r = modelare::Pregateste(d, op); !r.empty()) return "pregatire: " + r;
    if (op->inAfaraPasului) return modelare::Aplica(d, op);
    std::string r;
    ACAPI_CallUndoableCommand("VELTO: 1 modificări", [&] {
        r = modelare::Aplica(d, op);
        return NoError;
    });
    return r;
}

}  // namespace proba
