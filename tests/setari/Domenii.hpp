// Helpers for the tests of the attribute domains: a request of "setare" items prepared and
// applied the way "modifica" does it, and one domain read through the "setari" command.
#pragma once

#include <string>
#include <vector>

#include "Lot.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "comun/Proiect.hpp"

namespace proba {

struct Cererea {
    int refuzataLa = 0;  // 1-based item of the first refusal at prepare, 0 when none
    std::string refuz;
    std::vector<setari::Op> ops;
    std::vector<std::string> aplicate;  // what each apply step answered
};

// Prepares every item (stopping at the first refusal); when all pass, applies them in item order
// inside one undoable command. `itemi` is a JSON array of items without "tip".
inline Cererea Cere(const std::string& itemi) {
    Cererea c;
    rapidjson::Document d = Json(itemi);
    lot::Incepe();
    for (rapidjson::SizeType i = 0; i < d.Size(); ++i) {
        setari::Op op;
        std::string r = setari::Pregateste(d[i], &op);
        c.ops.push_back(op);
        if (!r.empty()) {
            c.refuzataLa = static_cast<int>(i) + 1;
            c.refuz = r;
            return c;
        }
    }
    ACAPI_CallUndoableCommand("VELTO: proba", [&]() -> GSErrCode {
        for (rapidjson::SizeType i = 0; i < d.Size(); ++i) c.aplicate.push_back(setari::Aplica(d[i], &c.ops[i]));
        return NoError;
    });
    return c;
}

// Prepares one item alone, applying nothing: its refusal, or "= " + its proposal.
inline std::string Propune(const std::string& item) {
    lot::Incepe();
    setari::Op op;
    std::string r = setari::Pregateste(Json(item), &op);
    return !r.empty() ? r : "= " + op.propunere;
}

// What the domain's read writes, as JSON text.
inline std::string Citeste(const std::string& sectiune) {
    rapidjson::Document d = Raspuns("setari", R"({"sectiune":")" + sectiune + R"("})");
    return Text(d[sectiune.c_str()]);
}

}  // namespace proba
