#include "Undo.hpp"

#include <string>
#include <vector>

#include "Control.hpp"
#include "Model.hpp"

namespace {

struct Pas {
    std::string nume;
    std::vector<std::function<void()>> inverse;
};

struct Jurnal {
    std::vector<Pas> pasi;
    bool deschis = false;
};

Jurnal& J() {
    static Jurnal j;
    return j;
}

}  // namespace

namespace gazda {

bool InPas() { return J().deschis; }

void Noteaza(std::function<void()> inversa, bool pereti) {
    ModelSchimbat(pereti);
    P().schimbat = true;
    if (J().deschis && !J().pasi.empty()) J().pasi.back().inverse.push_back(std::move(inversa));
}

void GolesteUndo() {
    if (!J().deschis) J().pasi.clear();
}

namespace control {

std::vector<std::string> PasiDeUndo() {
    std::vector<std::string> r;
    for (const auto& p : J().pasi) r.push_back(p.nume);
    return r;
}

void AnuleazaPasulEsuat(bool anuleaza) { P().anuleazaPasulEsuat = anuleaza; }

bool Undo() {
    if (J().pasi.empty() || J().deschis) return false;
    ModelSchimbat();
    Pas p = std::move(J().pasi.back());
    J().pasi.pop_back();
    P().schimbat = true;
    for (auto it = p.inverse.rbegin(); it != p.inverse.rend(); ++it) (*it)();
    return true;
}

}  // namespace control
}  // namespace gazda

namespace {

// Ends the open step as a failed one.
void InchideEsuat() {
    J().deschis = false;
    if (gazda::P().anuleazaPasulEsuat)
        gazda::control::Undo();
    else if (J().pasi.back().inverse.empty())
        J().pasi.pop_back();
}

}  // namespace

// A failing step keeps what it changed (the journal still holds it, so Undo takes it back), or,
// with the project's switch on, is rolled back at once and leaves nothing to undo. A call-back
// that throws fails its step the same way, and the exception goes on to the caller: the step is
// closed either way, so later steps are not refused as nested.
GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoString, const std::function<GSErrCode()>& command) {
    if (GSErrCode err = gazda::Intrare("ACAPI_CallUndoableCommand"); err != NoError) return err;
    if (J().deschis) return APIERR_NESTEDUNDO;
    J().pasi.push_back(Pas{undoString.ToUtf8(), {}});
    J().deschis = true;
    GSErrCode rez = NoError;
    try {
        rez = command ? command() : NoError;
    } catch (...) {
        InchideEsuat();
        throw;
    }
    if (rez != NoError) {
        InchideEsuat();
        return rez;
    }
    J().deschis = false;
    return rez;
}
