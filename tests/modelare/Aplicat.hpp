// Test helper: a modelling operation's apply step run inside one undoable command, as the
// "modifica" pipeline runs it.
#pragma once

#include <string>

#include "comun/Proiect.hpp"
#include "Modelare/Cadru/Modelare.hpp"

namespace proba {

inline std::string Aplicat(const std::string& operatie, modelare::Op* op) {
    std::string r;
    ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] {
        r = modelare::Aplica(Json(operatie), op);
        return NoError;
    });
    return r;
}

}  // namespace proba
