#include "Modelare/Cadru/Modelare.hpp"

#include "Modelare/AcoperisModifica.hpp"
#include "Modelare/AcoperisPante.hpp"
#include "Modelare/Cartus.hpp"
#include "Modelare/Copiaza.hpp"
#include "Modelare/Cota.hpp"
#include "Modelare/CotarePlan.hpp"
#include "Modelare/CotareVedere.hpp"
#include "Modelare/Desen.hpp"
#include "Modelare/DesparteIncapere.hpp"
#include "Modelare/FoaieLucru.hpp"
#include "Modelare/GolPlaca.hpp"
#include "Modelare/Multiplica.hpp"
#include "Modelare/MutaPerete.hpp"
#include "Modelare/Oglindeste.hpp"
#include "Modelare/Cadru/Paza.hpp"
#include "Modelare/PereteCortina.hpp"
#include "Modelare/Pereti.hpp"
#include "Modelare/Plansa.hpp"
#include "Modelare/RefaceIncaperi.hpp"
#include "Modelare/Roteste.hpp"
#include "Modelare/Scari.hpp"
#include "Modelare/Sectiuni.hpp"
#include "Modelare/Teren.hpp"
#include "Modelare/Text.hpp"
#include "Modelare/Umplere.hpp"
#include "Modelare/UnesteIncaperi.hpp"
#include "Modelare/VedereNoua.hpp"
#include "Etaje.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modelare {

// One row per operation, in this order, added with the operation's own file.
// clang-format off
registru::Tabel<Intrare> Intrari(std::vector<Intrare>{
    {"pereti", pereti::Pregateste, pereti::Aplica},
    {"gol_placa", gol_placa::Pregateste, gol_placa::Aplica},
    {"acoperis_pante", acoperis_pante::Pregateste, acoperis_pante::Aplica},
    {"copiaza", copiaza::Pregateste, copiaza::Aplica},
    {"multiplica", multiplica::Pregateste, multiplica::Aplica},
    {"oglindeste", oglindeste::Pregateste, oglindeste::Aplica},
    {"roteste", roteste::Pregateste, roteste::Aplica},
    {"scara_forma", scara_forma::Pregateste, scara_forma::Aplica},
    {"scara_spirala", scara_spirala::Pregateste, scara_spirala::Aplica},
    {"balustrada", balustrada::Pregateste, balustrada::Aplica},
    {"cota", cota::Pregateste, cota::Aplica},
    {"cota_grosime", cota_grosime::Pregateste, cota_grosime::Aplica},
    {"cota_nivel", cota_nivel::Pregateste, cota_nivel::Aplica},
    {"text", text::Pregateste, text::Aplica},
    {"eticheta", eticheta::Pregateste, eticheta::Aplica},
    {"sectiune", sectiune::Pregateste, sectiune::Aplica},
    {"fatada", fatada::Pregateste, fatada::Aplica},
    {"fatade", fatade::Pregateste, fatade::Aplica},
    {"teren", teren::Pregateste, teren::Aplica},
    {"perete_cortina", perete_cortina::Pregateste, perete_cortina::Aplica},
    {"muta_perete", muta_perete::Pregateste, muta_perete::Aplica},
    {"uneste_incaperi", uneste_incaperi::Pregateste, uneste_incaperi::Aplica},
    {"desparte_incapere", desparte_incapere::Pregateste, desparte_incapere::Aplica},
    {"reface_incaperi", reface_incaperi::Pregateste, reface_incaperi::Aplica},
    {"cartus", cartus::Pregateste, cartus::Aplica},
    {"plansa", plansa::Pregateste, plansa::Aplica},
    {"desen", desen::Pregateste, desen::Aplica},
    {"cotare_plan", cotare_plan::Pregateste, cotare_plan::Aplica},
    {"cotare_vedere", cotare_vedere::Pregateste, cotare_vedere::Aplica},
    {"acoperis_modifica", acoperis_modifica::Pregateste, acoperis_modifica::Aplica},
    {"vedere_noua", vedere_noua::Pregateste, vedere_noua::Aplica},
    {"umplere", umplere::Pregateste, umplere::Aplica},
    {"foaie_lucru", foaie_lucru::Pregateste, foaie_lucru::Aplica},
    {"axe", axe::Pregateste, axe::Aplica},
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
