/*
 * Checks the action, runs the caller's merge and stores its sentence as the proposal, which stays
 * untouched when either the action or the merge is refused.
 */
#include "Setari/Cadru/UnVerb.hpp"

namespace setari {

std::string PregatesteUnVerb(const char* domeniu, Op* op, const Imbinare& imbina, const std::string& inceput,
                             const std::string& sfarsit) {
    if (op->actiune != "modifica") return std::string("la ") + domeniu + ", `actiune` e modifica";
    std::string fraza;
    if (std::string refuz = imbina(&fraza); !refuz.empty()) return refuz;
    op->propunere = inceput + fraza + sfarsit;
    return {};
}

}  // namespace setari
