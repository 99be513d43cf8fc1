// Test helpers that run one modelling operation, side by side: the apply step alone of an operation
// the test prepared itself, the whole operation as the "modifica" pipeline runs it, and the whole
// operation always inside one undoable step.
#pragma once

#include <string>

#include "Modelare/Cadru/Modelare.hpp"
#include "Modificari/Tabel.hpp"
#include "comun/Proiect.hpp"

namespace proba {

// The apply step alone, of `op` already prepared, inside one undoable command.
inline std::string AplicaPregatit(const std::string& operatie, modelare::Op* op) {
    std::string r;
    ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] {
        r = modelare::Aplica(Json(operatie), op);
        return NoError;
    });
    return r;
}

// Prepares, then applies as the pipeline does: inside one undoable step, unless the operation runs
// apart in its own. "pregatire: " + the refusal when the prepare step refuses.
inline std::string RuleazaOperatia(const std::string& json, modelare::Op* op) {
    auto d = Json(json);
    if (std::string r = modificari::PregatesteModelare(d, op); !r.empty()) return "pregatire: " + r;
    if (op->inAfaraPasului) return modelare::Aplica(d, op);
    std::string r;
    ACAPI_CallUndoableCommand("VELTO: 1 modificări", [&] {
        r = modelare::Aplica(d, op);
        return NoError;
    });
    return r;
}

// Prepares, then applies inside one undoable step that must succeed: the prepare step's refusal as
// it is, or the apply step's result ("" when both went well).
inline std::string PregatesteSiAplica(const std::string& json, modelare::Op* op) {
    rapidjson::Document d = Json(json);
    if (std::string r = modificari::PregatesteModelare(d, op); !r.empty()) return r;
    std::string a;
    EXPECT_EQ(ACAPI_CallUndoableCommand(GS::UniString("VELTO: proba"),
                                        [&] {
                                            a = modelare::Aplica(d, op);
                                            return NoError;
                                        }),
              NoError);
    return a;
}

}  // namespace proba
