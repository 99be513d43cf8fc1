#include "Modelare/Cadru/Modelare.hpp"

#include "Etaje.hpp"
#include "Modelare/AcoperisModifica.hpp"
#include "Modelare/AcoperisPante.hpp"
#include "Modelare/Cadru/Paza.hpp"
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
#include "Raspuns/Raspuns.hpp"

namespace modelare {

// One row per operation, in this order, added with the operation's own file: its name, its steps,
// the phrase a work plan shows the user for it, and whether it makes new elements (false for those
// that change elements in place or work in another database than the floor plan's).
// clang-format off
registru::Tabel<Intrare> Intrari(std::vector<Intrare>{
    {"pereti", pereti::Pregateste, pereti::Aplica, "pereți noi pe contur sau pe axe"},
    {"gol_placa", gol_placa::Pregateste, gol_placa::Aplica, "goluri în plăci", false},
    {"acoperis_pante", acoperis_pante::Pregateste, acoperis_pante::Aplica, "acoperișuri în ape"},
    {"copiaza", copiaza::Pregateste, copiaza::Aplica, "copii (și pe alte etaje)"},
    {"multiplica", multiplica::Pregateste, multiplica::Aplica, "multiplicări"},
    {"oglindeste", oglindeste::Pregateste, oglindeste::Aplica, "oglindiri"},
    {"roteste", roteste::Pregateste, roteste::Aplica, "rotiri"},
    {"scara_forma", scara_forma::Pregateste, scara_forma::Aplica, "scări (drepte, în L, în U)"},
    {"scara_spirala", scara_spirala::Pregateste, scara_spirala::Aplica, "scări elicoidale"},
    {"balustrada", balustrada::Pregateste, balustrada::Aplica, "balustrade"},
    {"cota", cota::Pregateste, cota::Aplica, "lanțuri de cote"},
    {"cota_grosime", cota_grosime::Pregateste, cota_grosime::Aplica, "cote pe grosimea pereților"},
    {"cota_nivel", cota_nivel::Pregateste, cota_nivel::Aplica, "cote de nivel"},
    {"text", text::Pregateste, text::Aplica, "texte"},
    {"eticheta", eticheta::Pregateste, eticheta::Aplica, "etichete"},
    {"sectiune", sectiune::Pregateste, sectiune::Aplica, "secțiuni"},
    {"fatada", fatada::Pregateste, fatada::Aplica, "fațade"},
    {"fatade", fatade::Pregateste, fatade::Aplica, "fațade"},
    {"teren", teren::Pregateste, teren::Aplica, "terenul (din punctele topo)"},
    {"perete_cortina", perete_cortina::Pregateste, perete_cortina::Aplica, "pereți-cortină"},
    {"muta_perete", muta_perete::Pregateste, muta_perete::Aplica, "mutarea pereților (și a celor legați de ei)", false},
    {"uneste_incaperi", uneste_incaperi::Pregateste, uneste_incaperi::Aplica, "unirea încăperilor (scoate pereții dintre ele)", false},
    {"desparte_incapere", desparte_incapere::Pregateste, desparte_incapere::Aplica, "despărțirea încăperilor"},
    {"reface_incaperi", reface_incaperi::Pregateste, reface_incaperi::Aplica, "refacerea încăperilor după pereți"},
    {"cartus", cartus::Pregateste, cartus::Aplica, "mastere cu cartușul RO", false},
    {"plansa", plansa::Pregateste, plansa::Aplica, "planșe noi în Layout Book", false},
    {"desen", desen::Pregateste, desen::Aplica, "desene puse pe planșe", false},
    {"cotare_plan", cotare_plan::Pregateste, cotare_plan::Aplica, "cotarea planurilor (lanțuri exterioare și interioare, încăperi, cote de nivel)"},
    {"cotare_vedere", cotare_vedere::Pregateste, cotare_vedere::Aplica, "cote de nivel pe secțiuni și fațade", false},
    {"acoperis_modifica", acoperis_modifica::Pregateste, acoperis_modifica::Aplica, "schimbări la acoperișuri (pante, frontoane, streașini)", false},
    {"vedere_noua", vedere_noua::Pregateste, vedere_noua::Aplica, nullptr, false},
    {"umplere", umplere::Pregateste, umplere::Aplica, "suprafețe hașurate noi (Fill)"},
    {"foaie_lucru", foaie_lucru::Pregateste, foaie_lucru::Aplica, "foi de lucru noi și desenul din ele (linii, texte, axe)", false},
    {"axe", axe::Pregateste, axe::Aplica, "axe (linie de ax, bulină, etichetă)"},
});
// clang-format on

namespace {

constexpr const char* kNecunoscuta = "operație necunoscută";

const Intrare* Gaseste(const std::string& nume) { return Intrari.Gaseste(nume); }

}  // namespace

bool EOperatie(const std::string& nume) { return Gaseste(nume) != nullptr; }

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    op->nume = raspuns::TextPanaLaZero(operatie, "tip");
    op->rand = Gaseste(op->nume);
    op->propriu.reset();
    return op->rand == nullptr ? kNecunoscuta : op->rand->pregateste(operatie, op);
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    const Intrare* r = op->rand;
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
