#include "Modelare/Modelare.hpp"

#include "Modelare/AcoperisModifica.hpp"
#include "Modelare/AcoperisPante.hpp"
#include "Modelare/GolPlaca.hpp"
#include "Modelare/Paza.hpp"
#include "Modelare/Teren.hpp"
#include "Setari/Comun.hpp"
#include "Etaje.hpp"

namespace modelare {

// One row per operation, in this order, added with the operation's own file.
// clang-format off
registru::Tabel<Intrare> Intrari(std::vector<Intrare>{
    {"gol_placa", gol_placa::Pregateste, gol_placa::Aplica},
    {"acoperis_pante", acoperis_pante::Pregateste, acoperis_pante::Aplica},
    {"teren", teren::Pregateste, teren::Aplica},
    {"acoperis_modifica", acoperis_modifica::Pregateste, acoperis_modifica::Aplica},
});
// clang-format on

namespace {

constexpr const char* kNecunoscuta = "operație necunoscută";

const Intrare* Gaseste(const std::string& nume) { return Intrari.Gaseste(nume); }

}  // namespace

bool EOperatie(const std::string& nume) { return Gaseste(nume) != nullptr; }

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    op->nume = raspuns::TextPanaLaZero(operatie, "tip");
    const Intrare* r = Gaseste(op->nume);
    return r == nullptr ? kNecunoscuta : r->pregateste(operatie, op);
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    const Intrare* r = Gaseste(raspuns::TextPanaLaZero(operatie, "tip"));
    if (r == nullptr) return kNecunoscuta;
    // Archicad asks about stories not in view; the user agreed to the operation, so the watcher
    // answers for them while it runs (the pipeline disarms it when the operation ends).
    if (PeAltEtaj(operatie, *op)) ContinuaDupaEtajeAscunse();
    return r->aplica(operatie, op);
}

bool PeAltEtaj(const rapidjson::Value& operatie, const Op& op) {
    if (operatie.IsObject()) {
        auto e = operatie.FindMember("etaje");
        if (e != operatie.MemberEnd() && e->value.IsArray() && !e->value.Empty()) return true;
    }
    return etaje::Activ().value_or(0) != op.etaj;
}

}  // namespace modelare
