/*
 * Maps operation kinds to the functions that prepare and apply them, and answers questions about a
 * kind from the same table. An operation enters at PregatesteTip, which finds its row by "tip",
 * stores a copy of that row in the record and calls the row's prepare step, first reading the
 * element when the kind works on one. Aplica later takes its step from the stored copy, so a
 * record has to be prepared before it can be applied. Helpers given a kind's name look it up
 * again; those given a record read the stored row.
 */
#include "Modificari/Tabel.hpp"

#include <algorithm>
#include <vector>

#include "Efect.hpp"
#include "Modelare/AcoperisModifica.hpp"
#include "Modelare/AcoperisPante.hpp"
#include "Modelare/Cadru/Modelare.hpp"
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

// One row per kind (one line each), in this order. A kind without a prepare step is refused as
// unknown; one without an apply step is reported as not applied by this version.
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
    // the modelling operations, each its own record of Modelare/Cadru/Op.hpp
    modelari::Rand("pereti", modelare::pereti::Pregateste, modelare::pereti::Aplica, "pereți noi pe contur sau pe axe"),
    modelari::Rand("gol_placa", modelare::gol_placa::Pregateste, modelare::gol_placa::Aplica, "goluri în plăci", false),
    modelari::Rand("acoperis_pante", modelare::acoperis_pante::Pregateste, modelare::acoperis_pante::Aplica, "acoperișuri în ape"),
    modelari::Rand("copiaza", modelare::copiaza::Pregateste, modelare::copiaza::Aplica, "copii (și pe alte etaje)"),
    modelari::Rand("multiplica", modelare::multiplica::Pregateste, modelare::multiplica::Aplica, "multiplicări"),
    modelari::Rand("oglindeste", modelare::oglindeste::Pregateste, modelare::oglindeste::Aplica, "oglindiri"),
    modelari::Rand("roteste", modelare::roteste::Pregateste, modelare::roteste::Aplica, "rotiri"),
    modelari::Rand("scara_forma", modelare::scara_forma::Pregateste, modelare::scara_forma::Aplica, "scări (drepte, în L, în U)"),
    modelari::Rand("scara_spirala", modelare::scara_spirala::Pregateste, modelare::scara_spirala::Aplica, "scări elicoidale"),
    modelari::Rand("balustrada", modelare::balustrada::Pregateste, modelare::balustrada::Aplica, "balustrade"),
    modelari::Rand("cota", modelare::cota::Pregateste, modelare::cota::Aplica, "lanțuri de cote"),
    modelari::Rand("cota_grosime", modelare::cota_grosime::Pregateste, modelare::cota_grosime::Aplica, "cote pe grosimea pereților"),
    modelari::Rand("cota_nivel", modelare::cota_nivel::Pregateste, modelare::cota_nivel::Aplica, "cote de nivel"),
    modelari::Rand("text", modelare::text::Pregateste, modelare::text::Aplica, "texte"),
    modelari::Rand("eticheta", modelare::eticheta::Pregateste, modelare::eticheta::Aplica, "etichete"),
    modelari::Rand("sectiune", modelare::sectiune::Pregateste, modelare::sectiune::Aplica, "secțiuni"),
    modelari::Rand("fatada", modelare::fatada::Pregateste, modelare::fatada::Aplica, "fațade"),
    modelari::Rand("fatade", modelare::fatade::Pregateste, modelare::fatade::Aplica, "fațade"),
    modelari::Rand("teren", modelare::teren::Pregateste, modelare::teren::Aplica, "terenul (din punctele topo)"),
    modelari::Rand("perete_cortina", modelare::perete_cortina::Pregateste, modelare::perete_cortina::Aplica, "pereți-cortină"),
    modelari::Rand("muta_perete", modelare::muta_perete::Pregateste, modelare::muta_perete::Aplica, "mutarea pereților (și a celor legați de ei)", false),
    modelari::Rand("uneste_incaperi", modelare::uneste_incaperi::Pregateste, modelare::uneste_incaperi::Aplica, "unirea încăperilor (scoate pereții dintre ele)", false),
    modelari::Rand("desparte_incapere", modelare::desparte_incapere::Pregateste, modelare::desparte_incapere::Aplica, "despărțirea încăperilor"),
    modelari::Rand("reface_incaperi", modelare::reface_incaperi::Pregateste, modelare::reface_incaperi::Aplica, "refacerea încăperilor după pereți"),
    modelari::Rand("cartus", modelare::cartus::Pregateste, modelare::cartus::Aplica, "mastere cu cartușul RO", false),
    modelari::Rand("plansa", modelare::plansa::Pregateste, modelare::plansa::Aplica, "planșe noi în Layout Book", false),
    modelari::Rand("desen", modelare::desen::Pregateste, modelare::desen::Aplica, "desene puse pe planșe", false),
    modelari::Rand("cotare_plan", modelare::cotare_plan::Pregateste, modelare::cotare_plan::Aplica, "cotarea planurilor (lanțuri exterioare și interioare, încăperi, cote de nivel)"),
    modelari::Rand("cotare_vedere", modelare::cotare_vedere::Pregateste, modelare::cotare_vedere::Aplica, "cote de nivel pe secțiuni și fațade", false),
    modelari::Rand("acoperis_modifica", modelare::acoperis_modifica::Pregateste, modelare::acoperis_modifica::Aplica, "schimbări la acoperișuri (pante, frontoane, streașini)", false),
    modelari::Rand("vedere_noua", modelare::vedere_noua::Pregateste, modelare::vedere_noua::Aplica, nullptr, false),
    modelari::Rand("umplere", modelare::umplere::Pregateste, modelare::umplere::Aplica, "suprafețe hașurate noi (Fill)"),
    modelari::Rand("foaie_lucru", modelare::foaie_lucru::Pregateste, modelare::foaie_lucru::Aplica, "foi de lucru noi și desenul din ele (linii, texte, axe)", false),
    modelari::Rand("axe", modelare::axe::Pregateste, modelare::axe::Aplica, "axe (linie de ax, bulină, etichetă)"),
    // listed after the modelling operations; never covered by a plan: a deletion is always asked for
    {.nume = "sterge", .fraza = "ștergeri", .pregatesteElement = sterge::Pregateste, .aplica = sterge::Aplica, .stergere = true, .inMesaj = 13},
});
// clang-format on

std::optional<Tip> Gaseste(const std::string& tip) {
    // Copies the row, so the caller holds a Tip of its own and not a pointer into the table;
    // nullopt is how the helpers below recognise an unknown kind.
    if (const Tip* t = Tipuri.Gaseste(tip)) return *t;
    return std::nullopt;
}

// Lists the rows with deletions last, wherever they stand in the table: a row added after "sterge"
// would still come out before it. Two passes over the same rows keep the order within each group.
std::vector<Tip> Toate() {
    std::vector<Tip> toate;
    const std::vector<const Tip*> randuri = Tipuri.Toate();
    for (const Tip* t : randuri)
        if (!t->stergere) toate.push_back(*t);
    for (const Tip* t : randuri)
        if (t->stergere) toate.push_back(*t);
    return toate;
}

// Tells a modelling kind by its row having a modelling prepare step. An unknown name also gives
// false, so this cannot tell an unknown kind from an ordinary one; Cunoscut does that.
bool EModelare(const std::string& tip) {
    const std::optional<Tip> t = Gaseste(tip);
    return t.has_value() && t->modelarePregateste != nullptr;
}

// The same test on the row stored in the record, with no lookup by name. A record that
// PregatesteTip has not matched to a row counts as not modelling.
bool EModelare(const Operatie& rec) { return rec.rand != nullptr && rec.rand->modelarePregateste != nullptr; }

// Prepares a modelling operation straight into a modelare::Op, with no Operatie involved; the
// row's prepare and apply functions are both handed on together. A kind that is known but has no
// modelling step, such as "perete", is refused in the same words as an unknown one.
std::string PregatesteModelare(const rapidjson::Value& operatie, modelare::Op* op) {
    const std::optional<Tip> t = Gaseste(raspuns::TextIntreg(operatie, "tip"));
    if (!t.has_value() || t->modelarePregateste == nullptr) {
        // modelare::Pregateste does not run on this path, so the name has to be put on the Op
        // here.
        op->nume = raspuns::TextIntreg(operatie, "tip");
        return "operație necunoscută";
    }
    return modelare::Pregateste(operatie, op, t->modelarePregateste, t->modelareAplica);
}

// Reads one yes/no column, picked by member pointer: "strat" with &Tip::global gives true. An
// unknown kind reads as false whatever the column, so callers need not check the name first.
bool Are(const std::string& tip, bool Tip::*coloana) {
    const std::optional<Tip> t = Gaseste(tip);
    return t.has_value() && (*t).*coloana;
}

bool Cunoscut(const std::string& tip) { return Gaseste(tip).has_value(); }

// An unknown kind comes back as its own name, so there is a text to show either way.
std::string Fraza(const std::string& tip) {
    const std::optional<Tip> t = Gaseste(tip);
    return t.has_value() ? FrazaRandului(*t) : tip;
}

// True for kinds prepared from an element already read, such as "muta" or "sterge"; their
// operations must carry a "guid", which PeUnElement checks.
bool PeElement(const std::string& tip) {
    const std::optional<Tip> t = Gaseste(tip);
    return t.has_value() && t->pregatesteElement != nullptr;
}

bool FaceElementeNoi(const std::string& tip) { return Are(tip, &Tip::noi); }

// Finds the deletion kind by its `stergere` mark and not by name. The first marked row wins, and
// the text is empty when no row is marked.
std::string TipulStergerii() {
    for (const Tip& t : Tipuri)
        if (t.stergere) return t.nume;
    return {};
}

// Builds the refusal for a kind that cannot be prepared, with kinds to use in its place. Only rows
// with a positive `inMesaj` are named, in the order of that number and not of the table: "obiect"
// has 4, so it stands between "fereastra" (3) and "stalp" (5) although its row comes much later.
std::string Necunoscut(const std::string& tip) {
    std::vector<Tip> numite;
    for (const Tip& t : Toate())
        if (t.inMesaj > 0) numite.push_back(t);
    // Stable, so two rows given the same number would keep the order Toate gave them.
    std::stable_sort(numite.begin(), numite.end(), [](const Tip& a, const Tip& b) { return a.inMesaj < b.inMesaj; });
    std::string lista;
    for (const Tip& t : numite) lista += (lista.empty() ? "" : ", ") + std::string(t.nume);
    return "operație necunoscută: " + raspuns::Vizibil(tip) + " (merg: " + lista + ")";
}

namespace {

// The element named by "guid", read for the prepare step of a kind that works on it.
std::string PeUnElement(const rapidjson::Value& op, const Tip& tip, Operatie* rec) {
    auto g = op.FindMember("guid");
    // A missing "guid" and one that is not text get the same refusal. The type is checked before
    // GetString, which rapidjson allows only on a string.
    if (g == op.MemberEnd() || !g->value.IsString()) return "operația " + rec->tip + " cere `guid`-ul elementului";
    std::string text(g->value.GetString(), g->value.GetStringLength());
    rec->guid = raspuns::GuidDinText(text);
    API_Element e{};
    e.header.guid = rec->guid;
    // The guid in the header is enough to find the element. Whatever the failure, it is reported
    // as an element gone from the model, quoting the text the request gave and not the parsed
    // guid.
    if (ACAPI_Element_Get(&e) != NoError) return "elementul " + text + " nu mai e în model";
    // Noted only after the read succeeded, since the header passed on is the one it filled in.
    efect::Element(rec->guid, &e.header);
    // Set before the kind's own prepare step, which gets the same record and may replace this
    // storey.
    rec->etaj = e.header.floorInd;
    // PregatesteTip has already checked that this step is not null; its text goes back unchanged.
    return tip.pregatesteElement(op, e, rec);
}

}  // namespace

// Fills in `tip`, then `rand`, then lets the kind do the rest. A refusal can come after both are
// set, so a record with a `rand` had its kind found but was not necessarily accepted.
std::string PregatesteTip(const rapidjson::Value& operatie, Operatie* rec) {
    // The order of the tests matters: HasMember needs an object and operator[] needs the member to
    // exist, so each test guards the next.
    if (!operatie.IsObject() || !operatie.HasMember("tip") || !operatie["tip"].IsString()) return "operație fără `tip`";
    rec->tip.assign(operatie["tip"].GetString(), operatie["tip"].GetStringLength());
    const std::optional<Tip> t = Gaseste(rec->tip);
    if (!t.has_value()) return Necunoscut(rec->tip);
    // A copy of the row that lives as long as some record shares it. CheiComune and Aplica learn
    // the kind from here; without it Aplica refuses the record and Are answers false for it.
    rec->rand = std::make_shared<const Tip>(*t);
    // Tried first, so a row that had both prepare steps would use the one that reads the element.
    if (t->pregatesteElement != nullptr) return PeUnElement(operatie, *t, rec);
    if (t->pregateste != nullptr) return t->pregateste(operatie, rec);
    return Necunoscut(rec->tip);
}

// Runs the apply step of the row found when the record was prepared. A null `rand` (no kind
// matched) and a null `aplica` (nothing to run) end in the same refusal. The step gets the record
// itself and can write to it, as setare::Aplica does with `atentie`.
std::string Aplica(Operatie& rec) {
    if (rec.rand == nullptr || rec.rand->aplica == nullptr)
        return "operatia " + rec.tip + " nu se poate aplica in aceasta versiune a add-on-ului";
    return rec.rand->aplica(rec);
}

// Reads the column from the record's stored row. A record without one answers false, so CheiComune
// refuses "strat" and "renovare" on it just as on a kind that makes no new elements.
bool Are(const Operatie& rec, bool Tip::*coloana) { return rec.rand != nullptr && (*rec.rand).*coloana; }

}  // namespace modificari
