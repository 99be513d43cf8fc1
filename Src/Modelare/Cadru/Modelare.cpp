#include "Modelare/Cadru/Modelare.hpp"

#include "Etaje.hpp"
#include "Modelare/Cadru/Paza.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modelare {

std::string Pregateste(const rapidjson::Value& operatie, Op* op, Pas pregateste, Pas aplica) {
    op->nume = raspuns::TextIntreg(operatie, "tip");
    op->aplicarea = aplica;
    op->propriu.reset();
    return pregateste(operatie, op);
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    if (op->aplicarea == nullptr) return "operație necunoscută";
    // Archicad asks about stories not in view; the user agreed to the operation, so the watcher
    // answers for them while it runs (the pipeline disarms it when the operation ends).
    if (PeAltEtaj(operatie, *op)) ContinuaDupaEtajeAscunse();
    return op->aplicarea(operatie, op);
}

bool PeAltEtaj(const rapidjson::Value& operatie, const Op& op) {
    if (operatie.IsObject()) {
        auto e = operatie.FindMember("etaje");
        if (e != operatie.MemberEnd() && e->value.IsArray() && !e->value.Empty()) return true;
    }
    return etaje::Activ().value_or(0) != op.etaj;
}

}  // namespace modelare
