// A settings domain driven as "modifica" drives it: prepare, then apply inside an undoable step.
#pragma once

#include <string>

#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "comun/Proiect.hpp"

namespace proba {

struct Pas {
    std::string refuz;  // of prepare, else of apply
    setari::Op op;
};

inline Pas Pregatit(const std::string& sectiune, const std::string& membri, const char* actiune = "modifica") {
    Pas p;
    auto d = Json(R"({"tip":"setare","sectiune":")" + sectiune + R"(","actiune":")" + actiune + "\"" +
                  (membri.empty() ? "" : "," + membri) + "}");
    p.refuz = setari::Pregateste(d, &p.op);
    return p;
}

inline std::string Aplicat(const std::string& sectiune, const std::string& membri, Pas& p) {
    auto d = Json(R"({"tip":"setare","sectiune":")" + sectiune + R"(","actiune":"modifica")" +
                  (membri.empty() ? "" : "," + membri) + "}");
    std::string refuz;
    GSErrCode err = ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] {
        refuz = setari::Aplica(d, &p.op);
        return refuz.empty() ? NoError : APIERR_CANCEL;
    });
    EXPECT_TRUE(err == NoError || !refuz.empty());
    return refuz;
}

// Prepare and, when it agrees, apply: the first refusal, or "".
inline Pas Schimba(const std::string& sectiune, const std::string& membri) {
    Pas p = Pregatit(sectiune, membri);
    if (p.refuz.empty()) p.refuz = Aplicat(sectiune, membri, p);
    return p;
}

// The domain's read object, as text.
inline std::string Citit(const std::string& sectiune) {
    auto d = Raspuns("setari", R"({"sectiune":")" + sectiune + "\"}");
    return Text(d[sectiune.c_str()]);
}

}  // namespace proba
