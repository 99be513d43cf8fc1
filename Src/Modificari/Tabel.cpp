#include "Modificari/Tabel.hpp"

#include <algorithm>
#include <vector>

#include "Efect.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modificari/Acoperis.hpp"
#include "Modificari/AtributElement.hpp"
#include "Modificari/Clasificare.hpp"
#include "Modificari/CombinatieStraturi.hpp"
#include "Modificari/Creare.hpp"
#include "Modificari/Dimensiuni.hpp"
#include "Modificari/Etaj.hpp"
#include "Modificari/Georeferentiere.hpp"
#include "Modificari/Grinda.hpp"
#include "Modificari/HasuraImplicita.hpp"
#include "Modificari/Incapere.hpp"
#include "Modificari/Invelitoare.hpp"
#include "Modificari/Modelari.hpp"
#include "Modificari/Muta.hpp"
#include "Modificari/Obiect.hpp"
#include "Modificari/Perete.hpp"
#include "Modificari/Placa.hpp"
#include "Modificari/Proprietate.hpp"
#include "Modificari/Scara.hpp"
#include "Modificari/Setare.hpp"
#include "Modificari/Stalp.hpp"
#include "Modificari/Sterge.hpp"
#include "Modificari/Strat.hpp"
#include "Modificari/UnitatiLucru.hpp"
#include "Modificari/Usi.hpp"
#include "Modificari/Zona.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modificari {

// One row per kind (one line each), in this order; the modelling operations are the rows of
// modelare::Intrari. A kind without a prepare step is refused as unknown; one without an apply step
// is reported as not applied by this version.
// clang-format off
registru::Tabel<Tip> Tipuri(std::vector<Tip>{
    // the pipeline's own kinds
    {.nume = "perete", .fraza = "pereți noi", .pregateste = perete::Pregateste, .aplica = perete::Aplica, .noi = true, .verificaGrosimea = true, .inMesaj = 1},
    {.nume = "usa", .fraza = "uși noi", .pregateste = usi::Pregateste, .aplica = AplicaDinImplicite, .noi = true, .dinImplicite = API_DoorID, .completeaza = usi::Completeaza, .inMesaj = 2},
    {.nume = "fereastra", .fraza = "ferestre noi", .pregateste = usi::Pregateste, .aplica = AplicaDinImplicite, .noi = true, .dinImplicite = API_WindowID, .completeaza = usi::Completeaza, .inMesaj = 3},
    {.nume = "stalp", .fraza = "stâlpi noi", .pregateste = stalp::Pregateste, .aplica = AplicaDinImplicite, .noi = true, .dinImplicite = API_ColumnID, .completeaza = stalp::Completeaza, .inMesaj = 5},
    {.nume = "scara", .fraza = "scări noi", .pregateste = scara::Pregateste, .aplica = AplicaDinImplicite, .noi = true, .dinImplicite = API_StairID, .completeaza = scara::Completeaza, .inMesaj = 6},
    {.nume = "placa", .fraza = "plăci noi", .pregateste = placa::Pregateste, .aplica = AplicaDinImplicite, .noi = true, .verificaGrosimea = true, .dinImplicite = API_SlabID, .completeaza = placa::Completeaza, .inMesaj = 7},
    {.nume = "incapere", .fraza = "încăperi (zone) noi", .pregateste = incapere::Pregateste, .aplica = incapere::Aplica, .noi = true, .inMesaj = 8},
    {.nume = "zona", .fraza = "numele și numărul încăperilor", .pregatesteElement = zona::Pregateste, .aplica = zona::Aplica, .inMesaj = 9},
    {.nume = "proprietate", .fraza = "proprietăți ale elementelor", .pregatesteElement = proprietate::Pregateste, .aplica = proprietate::Aplica, .inMesaj = 10},
    {.nume = "muta", .fraza = "mutarea și rotirea elementelor", .pregatesteElement = muta::Pregateste, .aplica = muta::Aplica, .inMesaj = 11},
    {.nume = "dimensiuni", .fraza = "grosimi și înălțimi", .pregatesteElement = dimensiuni::Pregateste, .aplica = dimensiuni::Aplica, .verificaGrosimea = true, .inMesaj = 12},
    {.nume = "etaj", .fraza = "numele și înălțimea etajelor", .pregateste = etaj::Pregateste, .aplica = etaj::Aplica},
    {.nume = "etaj_nou", .fraza = "etaje noi", .pregateste = etaj::PregatesteNou, .aplica = etaj::AplicaNou},
    {.nume = "strat", .fraza = "straturi (noi, ascunse, blocate)", .pregateste = strat::Pregateste, .aplica = strat::Aplica, .global = true},
    {.nume = "combinatie_straturi", .fraza = "combinația de straturi activă", .pregateste = combinatie_straturi::Pregateste, .aplica = combinatie_straturi::Aplica, .global = true},
    {.nume = "hasura_implicita", .fraza = "hașura implicită a uneltei Fill", .pregateste = hasura_implicita::Pregateste, .aplica = hasura_implicita::Aplica, .global = true},
    {.nume = "hasura", .fraza = "hașura elementelor", .pregatesteElement = atribut_element::Pregateste, .aplica = atribut_element::Aplica},
    {.nume = "material", .fraza = "materialul de construcție al elementelor", .pregatesteElement = atribut_element::Pregateste, .aplica = atribut_element::Aplica},
    {.nume = "compozit", .fraza = "compozitul pereților și plăcilor", .pregatesteElement = atribut_element::Pregateste, .aplica = atribut_element::Aplica},
    {.nume = "clasificare", .fraza = "clasificarea elementelor", .pregatesteElement = clasificare::Pregateste, .aplica = clasificare::Aplica},
    {.nume = "unitati", .fraza = "unitățile de lucru", .pregateste = unitati_lucru::Pregateste, .aplica = unitati_lucru::Aplica, .global = true},
    {.nume = "grinda", .fraza = "grinzi noi", .pregateste = grinda::Pregateste, .aplica = AplicaDinImplicite, .noi = true, .dinImplicite = API_BeamID, .completeaza = grinda::Completeaza},
    {.nume = "acoperis", .fraza = "acoperișuri noi", .pregateste = acoperis::Pregateste, .aplica = AplicaDinImplicite, .noi = true, .dinImplicite = API_RoofID, .completeaza = acoperis::Completeaza},
    {.nume = "invelitoare", .fraza = "învelitori (bolți) noi", .pregateste = invelitoare::Pregateste, .aplica = invelitoare::Aplica, .noi = true},
    {.nume = "georeferentiere", .fraza = "georeferențierea proiectului (Survey Point)", .pregateste = georeferentiere::Pregateste, .aplica = georeferentiere::Aplica, .global = true},
    {.nume = "obiect", .fraza = "obiecte noi din bibliotecă (mobilier, echipamente, lămpi)", .pregateste = obiect::Pregateste, .aplica = obiect::Aplica, .noi = true, .inMesaj = 4},
    // the settings domains
    {.nume = "setare", .fraza = "setările proiectului (etaje, straturi, combinații, unități, Project Info, locație, implicite)", .pregateste = setare::Pregateste, .aplica = setare::Aplica, .cheiProprii = true},
    // listed after the modelling operations; never covered by a plan: a deletion is always asked for
    {.nume = "sterge", .fraza = "ștergeri", .pregatesteElement = sterge::Pregateste, .aplica = sterge::Aplica, .stergere = true, .inMesaj = 13},
});
// clang-format on

std::optional<Tip> Gaseste(const std::string& tip) {
    if (const Tip* t = Tipuri.Gaseste(tip)) return *t;
    if (const modelare::Intrare* r = modelare::Intrari.Gaseste(tip)) return modelari::Tipul(*r);
    return std::nullopt;
}

std::vector<Tip> Toate() {
    std::vector<Tip> toate;
    const std::vector<const Tip*> proprii = Tipuri.Toate();
    for (const Tip* t : proprii)
        if (!t->stergere) toate.push_back(*t);
    for (const modelare::Intrare* r : modelare::Intrari.Toate()) toate.push_back(modelari::Tipul(*r));
    for (const Tip* t : proprii)
        if (t->stergere) toate.push_back(*t);
    return toate;
}

bool Are(const std::string& tip, bool Tip::*coloana) {
    const std::optional<Tip> t = Gaseste(tip);
    return t.has_value() && (*t).*coloana;
}

bool Cunoscut(const std::string& tip) { return Gaseste(tip).has_value(); }

std::string Fraza(const std::string& tip) {
    const std::optional<Tip> t = Gaseste(tip);
    return t.has_value() ? FrazaRandului(*t) : tip;
}

bool PeElement(const std::string& tip) {
    const std::optional<Tip> t = Gaseste(tip);
    return t.has_value() && t->pregatesteElement != nullptr;
}

bool FaceElementeNoi(const std::string& tip) { return Are(tip, &Tip::noi); }

std::string TipulStergerii() {
    for (const Tip& t : Tipuri)
        if (t.stergere) return t.nume;
    return {};
}

std::string Necunoscut(const std::string& tip) {
    std::vector<Tip> numite;
    for (const Tip& t : Toate())
        if (t.inMesaj > 0) numite.push_back(t);
    std::stable_sort(numite.begin(), numite.end(), [](const Tip& a, const Tip& b) { return a.inMesaj < b.inMesaj; });
    std::string lista;
    for (const Tip& t : numite) lista += (lista.empty() ? "" : ", ") + std::string(t.nume);
    return "operație necunoscută: " + raspuns::Vizibil(tip) + " (merg: " + lista + ")";
}

namespace {

// The element named by "guid", read for the prepare step of a kind that works on it.
std::string PeUnElement(const rapidjson::Value& op, const Tip& tip, Operatie* rec) {
    auto g = op.FindMember("guid");
    if (g == op.MemberEnd() || !g->value.IsString()) return "operația " + rec->tip + " cere `guid`-ul elementului";
    std::string text(g->value.GetString(), g->value.GetStringLength());
    rec->guid = raspuns::GuidDinText(text.c_str());
    API_Element e{};
    e.header.guid = rec->guid;
    if (ACAPI_Element_Get(&e) != NoError) return "elementul " + text + " nu mai e în model";
    efect::Element(rec->guid, &e.header);
    rec->etaj = e.header.floorInd;
    return tip.pregatesteElement(op, e, rec);
}

}  // namespace

std::string PregatesteTip(const rapidjson::Value& operatie, Operatie* rec) {
    if (!operatie.IsObject() || !operatie.HasMember("tip") || !operatie["tip"].IsString()) return "operație fără `tip`";
    rec->tip.assign(operatie["tip"].GetString(), operatie["tip"].GetStringLength());
    const std::optional<Tip> t = Gaseste(rec->tip);
    if (!t.has_value()) return Necunoscut(rec->tip);
    rec->rand = std::make_shared<const Tip>(*t);
    if (t->pregatesteElement != nullptr) return PeUnElement(operatie, *t, rec);
    if (t->pregateste != nullptr) return t->pregateste(operatie, rec);
    return Necunoscut(rec->tip);
}

std::string Aplica(Operatie& rec) {
    if (rec.rand == nullptr || rec.rand->aplica == nullptr)
        return "operatia " + rec.tip + " nu se poate aplica in aceasta versiune a add-on-ului";
    return rec.rand->aplica(rec);
}

bool Are(const Operatie& rec, bool Tip::*coloana) { return rec.rand != nullptr && (*rec.rand).*coloana; }

}  // namespace modificari
