/*
 * Routes settings requests to their domains through one table, whose rows hold a name, a
 * description and the functions that read, prepare and apply. Citeste parses the request, picks
 * the rows and lets each write its part of a single JSON object. A change goes first through
 * Pregateste, which fills the Op and checks the names, then through Aplica with the same operation
 * and Op; rows that use AplicaAtribut depend on what their prepare step left there. An unknown
 * domain throws in a read, but comes back as a sentence in a change.
 */
#include "Setari/Cadru/Setari.hpp"

#include <rapidjson/stringbuffer.h>

#include "Atribute/Atribute.hpp"
#include "Etaje.hpp"
#include "Jurnal.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Biblioteci.hpp"
#include "Setari/Cadru/Atribut.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/CalculZone.hpp"
#include "Setari/CategoriiZone.hpp"
#include "Setari/Clasificari.hpp"
#include "Setari/Combinatii.hpp"
#include "Setari/Compozite.hpp"
#include "Setari/CoteNivel.hpp"
#include "Setari/Creioane.hpp"
#include "Setari/Etajele.hpp"
#include "Setari/ExportIfc.hpp"
#include "Setari/Favorite.hpp"
#include "Setari/Hasuri.hpp"
#include "Setari/Implicite.hpp"
#include "Setari/ImportAtribute.hpp"
#include "Setari/InfoProiect.hpp"
#include "Setari/Linii.hpp"
#include "Setari/Locatie.hpp"
#include "Setari/Materiale.hpp"
#include "Setari/Profile.hpp"
#include "Setari/Proprietati.hpp"
#include "Setari/Renovare.hpp"
#include "Setari/Sablon.hpp"
#include "Setari/Straturi.hpp"
#include "Setari/Suprafete.hpp"
#include "Setari/Suprascrieri.hpp"
#include "Setari/Transfer.hpp"
#include "Setari/Unitati.hpp"
#include "Setari/VederiModel.hpp"
#include "Setari/VersiuneVeche.hpp"
#include "Setari/ViewMap.hpp"

namespace setari {

using raspuns::Cheie;

// One row per domain, in this order, added with the domain's own file.
// clang-format off
registru::Tabel<Sectiune> Sectiuni(std::vector<Sectiune>{
    {"etaje", "etajele: nume, cotă, înălțime", etaje::Citeste, etaje::Pregateste, etaje::Aplica},
    {"straturi", "straturile: ascuns, blocat, wireframe, grup de intersecție", straturi::Citeste, straturi::Pregateste, straturi::Aplica},
    {"combinatii_straturi", "combinațiile de straturi, cu starea fiecărui strat", combinatii::Citeste, combinatii::Pregateste, combinatii::Aplica},
    {"unitati", "unitățile de lucru, de calcul și ale cotelor", unitati::Citeste, unitati::Pregateste, unitati::Aplica},
    {"calcul_zone", "calculul ariei zonelor: reducerea sub o înălțime, scăderea pereților și stâlpilor", calcul_zone::Citeste, calcul_zone::Pregateste, calcul_zone::Aplica},
    {"cote_nivel", "cotele de referință (±0,00 față de nivelul mării)", cote_nivel::Citeste, cote_nivel::Pregateste, cote_nivel::Aplica},
    {"info_proiect", "Project Info: câmpurile proiectului și cele proprii", info_proiect::Citeste, info_proiect::Pregateste, info_proiect::Aplica},
    {"locatie", "locul proiectului: latitudine, longitudine, altitudine, nordul, fusul orar", locatie::Citeste, locatie::Pregateste, locatie::Aplica},
    {"categorii_zone", "categoriile de zone: nume, cod, culoare", categorii_zone::Citeste, categorii_zone::Pregateste, AplicaAtribut},
    {"implicite", "setările implicite ale uneltelor (perete, placă, zonă...)", implicite::Citeste, implicite::Pregateste, implicite::Aplica},
    {"creioane", "seturile de creioane: culoarea și grosimea fiecărui creion", creioane::Citeste, creioane::Pregateste, creioane::Aplica},
    {"linii", "tipurile de linie: plină, întreruptă, simbol", linii::Citeste, linii::Pregateste, AplicaAtribut},
    {"hasuri", "hașurile: tip, unde se pot folosi", hasuri::Citeste, hasuri::Pregateste, AplicaAtribut},
    {"suprafete", "suprafețele: culoare, transparență, luciu", suprafete::Citeste, suprafete::Pregateste, AplicaAtribut},
    {"materiale", "materialele de construcție: hașura, prioritatea, λ, densitatea, căldura specifică", materiale::Citeste, materiale::Pregateste, AplicaAtribut},
    {"compozite", "compozitele: straturile (material, grosime, miez)", compozite::Citeste, compozite::Pregateste, AplicaAtribut},
    {"profile", "profilele: unde se pot folosi", profile::Citeste, profile::Pregateste, AplicaAtribut},
    {"vederi_model", "opțiunile de vedere a modelului: combinațiile și cea activă", vederi_model::Citeste, vederi_model::Pregateste, vederi_model::Aplica},
    {"suprascrieri", "suprascrierile grafice: combinații și reguli (Archicad 27+)", suprascrieri::Citeste, suprascrieri::Pregateste, suprascrieri::Aplica},
    {"renovare", "renovarea: filtrele și statutul elementelor", renovare::Citeste, renovare::Pregateste, renovare::Aplica},
    {"favorite", "favoritele, pe unelte", favorite::Citeste, favorite::Pregateste, favorite::Aplica},
    {"proprietati", "proprietățile biroului: grupuri și definiții", proprietati::Citeste, proprietati::Pregateste, proprietati::Aplica},
    {"clasificari", "clasificările: sistemele și clasele", clasificari::Citeste, clasificari::Pregateste, clasificari::Aplica},
    {"biblioteci", "bibliotecile proiectului, obiectele lipsă și bibliotecile găsite pe calculator", biblioteci::Citeste, biblioteci::Pregateste, biblioteci::Aplica},
    {"import_atribute", "importul de hașuri, materiale, compozite, straturi... din alt proiect sau șablon", import_atribute::Citeste, import_atribute::Pregateste, import_atribute::Aplica},
    {"sablon", "șabloanele (.tpl) și salvarea proiectului configurat ca șablon", sablon::Citeste, sablon::Pregateste, sablon::Aplica},
    {"view_map", "View Map: dosarele și vederile, cu setările salvate ale fiecăreia (straturi, creioane, Model View Options, cote, renovare, suprascrieri, scară)", view_map::Citeste, view_map::Pregateste, view_map::Aplica},
    {"versiune_veche", "proiectul salvat pentru un Archicad mai vechi (.pln sau .pla)", versiune_veche::Citeste, versiune_veche::Pregateste, versiune_veche::Aplica},
    {"export_ifc", "proiectul ca IFC, pentru un colaborator cu alt Archicad sau alt program", export_ifc::Citeste, export_ifc::Pregateste, export_ifc::Aplica},
    {"transfer", "transferul Velto: proiectul scris ca fisier .velto si construit in alt Archicad, si mai vechi", transfer::Citeste, transfer::Pregateste, transfer::Aplica},
});
// clang-format on

namespace {

using raspuns::TextPanaLaZero;

// Gives a pointer to the table's own row, or null for a name that no row has; the callers test for
// null before using it.
const Sectiune* Gaseste(const std::string& nume) { return Sectiuni.Gaseste(nume); }

// The actions whose `nume` is the name of what they make.
bool Face(const std::string& actiune) {
    // An action that creates or copies something under `nume` has to be listed here, otherwise its
    // new name skips the check in NumeleDate. For actions not listed, `nume` is taken to point at
    // something that already exists, which must stay reachable even if its name would be refused
    // as a new one.
    return actiune == "nou" || actiune == "creeaza" || actiune == "creeaza_grup" || actiune == "creeaza_combinatie" ||
           actiune == "copiaza" || actiune == "copiaza_regula";
}

// The names a change gives, refused when a dialog could not show them as they are: `nume_nou`
// wherever it comes, `nume` where the action makes what it names. A domain that renames through
// `nume` checks it where it reads it.
std::string NumeleDate(const rapidjson::Value& operatie, const std::string& actiune) {
    using raspuns::TextIntreg;
    // The new name is checked first whatever the action, so when both names are bad the refusal
    // speaks of `nume_nou`.
    if (std::string r = raspuns::NumeNou(TextIntreg(operatie, "nume_nou"), "`nume_nou`"); !r.empty()) return r;
    return Face(actiune) ? raspuns::NumeNou(TextIntreg(operatie, "nume"), "`nume`") : std::string();
}

// The domains to read: one "sectiune", else the list "sectiuni" in its order, else none.
std::vector<const Sectiune*> Cerute(const rapidjson::Document& d) {
    // A single "sectiune" wins: when it is present and not empty, the list "sectiuni" is not
    // looked at.
    std::string una = TextPanaLaZero(d, "sectiune");
    if (!una.empty()) {
        const Sectiune* s = Gaseste(una);
        if (s == nullptr) throw raspuns::Eroare("secțiune necunoscută: " + una + "; cunosc: " + Cunoscute());
        return {s};
    }
    std::vector<const Sectiune*> r;
    auto lista = d.FindMember("sectiuni");
    // A missing list, or a value that is not an array, gives an empty result rather than an error,
    // and Citeste answers that with the catalogue of domains.
    if (lista == d.MemberEnd() || !lista->value.IsArray()) return r;
    for (const auto& v : lista->value.GetArray()) {
        const Sectiune* s = v.IsString() ? Gaseste(std::string(v.GetString(), v.GetStringLength())) : nullptr;
        // One bad entry stops the whole read before any domain has run, so the caller never gets a
        // partial answer. The entry is not quoted, since it may not be a string at all.
        if (s == nullptr) throw raspuns::Eroare("secțiune necunoscută; cunosc: " + Cunoscute());
        r.push_back(s);
    }
    return r;
}

}  // namespace

// The domains are resolved before the writer starts, so an unknown name throws while nothing has
// been written yet.
std::string Citeste(const std::string& parametri) {
    rapidjson::Document d = raspuns::Parametri(parametri);
    std::vector<const Sectiune*> cerute = Cerute(d);
    rapidjson::StringBuffer b;
    Scriitor w(b);
    // RapidJSON cuts the decimals beyond this count instead of rounding them: one third is written
    // as 0.3333333333.
    w.SetMaxDecimalPlaces(10);
    w.StartObject();
    // With no domain asked for, the answer lists the table as name and description pairs, from
    // which the next request can choose.
    if (cerute.empty()) {
        w.Key("sectiuni");
        w.StartObject();
        for (const Sectiune* s : Sectiuni.Toate()) Cheie(w, s->nume, s->descriere);
        w.EndObject();
    }
    for (const Sectiune* s : cerute) {
        w.Key(s->nume);
        // The key is already written, so the domain must write exactly one complete JSON value
        // here; none or two would break the object for the domains after it.
        s->citeste(w);
        // Logged after the domain returns, so a read that throws leaves no line saying it was
        // done.
        jurnal::Scrie(std::string("setari: citit ") + s->nume);
    }
    Cheie(w, "preferintele_se_scriu", true);
    w.EndObject();
    return std::string(b.GetString(), b.GetSize());
}

std::string Cunoscute() {
    std::string r;
    // The separator goes before each name but the first, giving "etaje, straturi, ..." in table
    // order. The std::string around the name is needed because two plain C strings cannot be
    // joined with +.
    for (const Sectiune* s : Sectiuni.Toate()) r += (r.empty() ? "" : ", ") + std::string(s->nume);
    return r;
}

// The checks run from general to specific: the domain must exist, the given names must pass, and
// only then does the domain's own prepare see the operation. Its answer is returned unchanged.
std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    // Both fields are filled before anything can be refused, so the Op carries them even when this
    // returns early.
    op->sectiune = TextPanaLaZero(operatie, "sectiune");
    op->actiune = TextPanaLaZero(operatie, "actiune");
    const Sectiune* s = Gaseste(op->sectiune);
    if (s == nullptr) return "la setare, `sectiune` e una din: " + Cunoscute();
    // The leading :: is needed because setari has an `etaje` namespace of its own. Without an
    // active story, the value already in the Op stays.
    op->etaj = ::etaje::Activ().value_or(op->etaj);
    // A refused name ends here, before the domain has done any work on the operation.
    if (std::string r = NumeleDate(operatie, op->actiune); !r.empty()) return r;
    return s->pregateste(operatie, op);
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    // The domain is looked up again from the operation, not from op->sectiune, so the operation
    // passed here must be the one that was prepared.
    const Sectiune* s = Gaseste(TextPanaLaZero(operatie, "sectiune"));
    // Neither the names nor the active story are looked at again here; the domain works with what
    // prepare left in the Op.
    return s == nullptr ? "secțiune necunoscută" : s->aplica(operatie, op);
}

}  // namespace setari
