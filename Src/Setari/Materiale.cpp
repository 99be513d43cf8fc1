/*
 * Lists the building materials and prepares the items that create, modify or delete one. Cererea
 * reads an item into a Cerere, where values outside the valid range stand for "not requested", and
 * builds the wording along the way. At apply time Referintele settles the fill and the surface, a
 * Material is read whole from the host, and Pune lays the requested fields over it, so the other
 * fields keep their values. The record only points to the texts held in Material, so Leaga has to
 * run before the record goes to the host.
 */
#include "Setari/Materiale.hpp"

#include "Atribute/Atribute.hpp"
#include "Lot.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Atribut.hpp"

namespace setari::materiale {

using atribute::Atribut;
using atribute::Atributele;
using atribute::DupaNumeAfisat;
using atribute::NumeAtributUtf8;
using raspuns::Are;
using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::NumarFinit;
using raspuns::Refuzat;

namespace {

using raspuns::MetriCuVirgula;
using raspuns::TextPanaLaZero;
using raspuns::Uni;
using raspuns::Utf8;

// One physical value: its key, its field, its upper bound and its word in the proposal.
struct Fizic {
    const char* cheie;
    // Pointers to members let one loop move each value from the request to the record without
    // naming the fields.
    double Cerere::*camp;
    double API_BuildingMaterialType::*inRecord;
    // The bound itself is still accepted.
    double maxim;
    const char* eticheta;
};

// Cererea and Pune both walk this table, so a row is enough for a value to be read, checked and
// written. Scrie names its keys one by one and needs its own line. The order here is also the
// order in the proposal.
const Fizic kFizice[] = {
    {"conductivitate_W_mK", &Cerere::conductivitate, &API_BuildingMaterialType::thermalConductivity, 1000, "λ"},
    {"densitate_kg_m3", &Cerere::densitate, &API_BuildingMaterialType::density, 30000, "densitatea"},
    {"caldura_specifica_J_kgK", &Cerere::caldura, &API_BuildingMaterialType::heatCapacity, 100000, "căldura specifică"},
    {"energie_inglobata", &Cerere::energie, &API_BuildingMaterialType::embodiedEnergy, 1000000000, "energia înglobată"},
    {"carbon_inglobat", &Cerere::carbon, &API_BuildingMaterialType::embodiedCarbon, 1000000000, "carbonul înglobat"},
};

// A text field: present and not null sets it (a value that is no string sets it empty).
void CitesteText(const rapidjson::Value& operatie, const char* cheie, const char* eticheta, std::string& text, bool& are,
                 std::string& lista) {
    if (!Are(operatie, cheie)) return;
    // The flag is kept apart from the text so that an empty text can be requested, which clears
    // the field in Pune.
    are = true;
    text = TextPanaLaZero(operatie, cheie);
    lista += std::string(", ") + eticheta + " " + Ghilimele(text);
}

// A fill or surface named by the item: found in the project, or one that an earlier item creates,
// its index left 0 until apply (Referintele).
std::string Atributul(const rapidjson::Value& operatie, const char* cheie, API_AttrTypeID tip, const char* refuz,
                      const char* eticheta, std::string& nume, API_AttributeIndex& index, std::string& lista) {
    // An absent or empty name is no error: the index and the list stay as they are, and Pune then
    // keeps the current fill or surface.
    nume = TextPanaLaZero(operatie, cheie);
    if (nume.empty()) return {};
    API_Attribute a{};
    if (DupaNumeAfisat(tip, nume, a))
        index = a.header.index;
    else if (!lot::Are(lot::DeAtribut(tip), nume))
        return refuz + Ghilimele(nume);
    lista += std::string(", ") + eticheta + " " + Ghilimele(nume);
    return {};
}

// Reads the item's fields into `c` in their order, appending ", …" to `lista` for each; "" or the
// refusal of the first bad one.
std::string Cererea(const rapidjson::Value& operatie, Cerere& c, std::string& lista) {
    CitesteText(operatie, "id", "ID", c.id, c.areId, lista);
    CitesteText(operatie, "producator", "producător", c.producator, c.areProducator, lista);
    CitesteText(operatie, "descriere", "descriere", c.descriere, c.areDescriere, lista);
    if (Are(operatie, "prioritate")) {
        if (!raspuns::Intreg32Intre(operatie, "prioritate", 0, 999, &c.prioritate))
            return "`prioritate` e de la 0 la 999 (ca în Archicad)";
        lista += ", prioritatea " + std::to_string(c.prioritate);
    }
    if (std::string r =
            Atributul(operatie, "hasura", API_FilltypeID, "nu există hașura ", "hașura", c.hasura, c.indexHasura, lista);
        !r.empty())
        return r;
    if (std::string r = Atributul(operatie, "suprafata", API_MaterialID, "nu există suprafața ", "suprafața", c.suprafata,
                                  c.indexSuprafata, lista);
        !r.empty())
        return r;
    if (Are(operatie, "creion_hasura")) {
        if (!raspuns::Intreg32Intre(operatie, "creion_hasura", 1, 255, &c.creionHasura))
            return "`creion_hasura` e de la 1 la 255";
        lista += ", creionul hașurii " + std::to_string(c.creionHasura);
    }
    if (Are(operatie, "creion_fundal")) {
        // Here -1 is a real value, transparent, so it is accepted and worded like a pen number.
        if (!raspuns::Intreg32Intre(operatie, "creion_fundal", -1, 255, &c.creionFundal))
            return "`creion_fundal` e de la 0 la 255 (-1 = transparent)";
        lista += ", creionul de fundal " + std::to_string(c.creionFundal);
    }
    for (const Fizic& f : kFizice) {
        if (!Are(operatie, f.cheie)) continue;
        // Negative numbers are refused because Pune takes a value below zero as not requested; the
        // starting -1 falls under the same test.
        double x = -1;
        if (!NumarFinit(operatie, f.cheie, &x) || x < 0 || x > f.maxim)
            return std::string("`") + f.cheie + "` e un număr pozitiv";
        if (x == 0) x = 0;  // -0 is stored and shown as 0
        c.*f.camp = x;
        // Three decimals are for the text only: 0.0354 is stored in full.
        lista += std::string(", ") + f.eticheta + " " + MetriCuVirgula(x, 3);
    }
    return {};
}

// The fill and surface the item names, as the host has them at apply: "" or the refusal. No index
// 0 is ever written.
std::string Referintele(Cerere& c) {
    // An index that Atributul left at 0, for a fill made by an earlier item, has to be settled
    // here before Pune copies it into the record.
    if (!c.hasura.empty() && !Inca(API_FilltypeID, c.hasura, c.indexHasura)) return "nu există hașura " + Ghilimele(c.hasura);
    if (!c.suprafata.empty() && !Inca(API_MaterialID, c.suprafata, c.indexSuprafata))
        return "nu există suprafața " + Ghilimele(c.suprafata);
    return {};
}

// Changes only what was requested. The indices must have gone through Referintele first, and `m`
// must already hold the material to start from.
void Pune(Material& m, const Cerere& c) {
    if (c.areId) m.id = Uni(c.id);
    if (c.areProducator) m.producator = Uni(c.producator);
    if (c.areDescriere) m.descriere = Uni(c.descriere);
    // Makes the record point to this Material's own name and texts before the caller hands it to
    // the host.
    m.Leaga();
    API_BuildingMaterialType& r = m.rec.buildingMaterial;
    // Priority 0 is valid, so only a negative number means that it was not requested.
    if (c.prioritate >= 0) r.connPriority = c.prioritate;
    if (!c.hasura.empty()) r.cutFill = c.indexHasura;
    if (!c.suprafata.empty()) r.cutMaterial = c.indexSuprafata;
    // Fill pens start at 1, so 0 and below leave the pen alone.
    if (c.creionHasura > 0) r.cutFillPen = static_cast<Int16>(c.creionHasura);
    // As -1 means transparent, "not requested" has to lie below it.
    if (c.creionFundal >= -1) r.cutFillBackgroundPen = static_cast<Int16>(c.creionFundal);
    // Zero is a value to write, so a density of 0 replaces the old one.
    for (const Fizic& f : kFizice)
        if (c.*f.camp >= 0) r.*f.inRecord = c.*f.camp;
}

void Scrie(Scriitor& w, const Material& m) {
    const API_BuildingMaterialType& r = m.rec.buildingMaterial;
    w.StartObject();
    Cheie(w, "nume", Utf8(m.nume));
    // Empty texts are left out of the answer, while the priority, pens and main physical values
    // are written even when zero.
    if (!m.id.IsEmpty()) Cheie(w, "id", Utf8(m.id));
    if (!m.producator.IsEmpty()) Cheie(w, "producator", Utf8(m.producator));
    if (!m.descriere.IsEmpty()) Cheie(w, "descriere", Utf8(m.descriere));
    Cheie(w, "prioritate", static_cast<int>(r.connPriority));
    // Fills and surfaces are given by name, the form in which a request refers to them.
    Cheie(w, "hasura", NumeAtributUtf8(API_FilltypeID, r.cutFill));
    Cheie(w, "creion_hasura", static_cast<int>(r.cutFillPen));
    Cheie(w, "creion_fundal", static_cast<int>(r.cutFillBackgroundPen));
    Cheie(w, "suprafata", NumeAtributUtf8(API_MaterialID, r.cutMaterial));
    Cheie(w, "conductivitate_W_mK", r.thermalConductivity);
    Cheie(w, "densitate_kg_m3", r.density);
    Cheie(w, "caldura_specifica_J_kgK", r.heatCapacity);
    // The two embodied values appear only when they are not zero.
    if (r.embodiedEnergy != 0) Cheie(w, "energie_inglobata", r.embodiedEnergy);
    if (r.embodiedCarbon != 0) Cheie(w, "carbon_inglobat", r.embodiedCarbon);
    w.EndObject();
}

// Campuri fills both `c` and `lista`, so it has to run before the overrides that word the item or
// copy the request.
class MaterialDeConstructie : public PregatireAtribut {
public:
    MaterialDeConstructie()
        : PregatireAtribut(API_BuildingMaterialID,
                           {.sectiune = "materiale",
                            .numit = "materialul",
                            .pronume = "îl",
                            .actiuni = "la materiale, `actiune` e creeaza, modifica sau sterge",
                            .unNou = "Material de construcție nou",
                            .deModificat = "la modificare dai nume_nou sau măcar un câmp (vezi secțiunea materiale)",
                            .folositori = "elementele și compozitele"}) {}

private:
    std::string Campuri() override { return Cererea(*operatie, c, lista); }
    std::string Descriere() const override { return lista; }
    std::string Nou() override {
        Atribut sursa;
        // A new material needs an existing one to start from; without it the item is refused
        // before any proposal is written.
        if (std::string r = DePornire(sursa); !r.empty()) return r;
        // Each piece of `lista` begins with a comma, so it can follow the name of the starting
        // material directly, as in ", prioritatea 500".
        op->propunere = cuvinte.unNou + (" " + Ghilimele(nume)) + ", pornind de la " + Ghilimele(Utf8(sursa.nume)) + lista;
        return {};
    }
    // The record and its four texts are written whole, the requested fields over them.
    AtributPregatit::Creare Creare() const override {
        // The request is captured by value because the function outlives this object, which is a
        // temporary in Pregateste.
        return [c = c](API_AttributeIndex sursa, const std::string& nou, API_Attr_Head* facut) {
            // A captured copy is constant inside the function, and Referintele needs one that it
            // can change.
            Cerere cerere = c;
            // Runs before the host is asked to create anything, so a missing fill or surface
            // leaves no half-made material behind.
            if (std::string r = Referintele(cerere); !r.empty()) return r;
            Material m;
            if (!m.Citeste(sursa)) return std::string("materialul de pornire nu mai există");
            m.nume = Uni(nou);
            // The record just read still carries the identity of the starting material. Index and
            // guid are cleared so that the new one does not pass for it.
            m.rec.header.index = ACAPI_CreateAttributeIndex(0);
            m.rec.header.guid = APINULLGuid;
            Pune(m, cerere);
            // The header is copied out after this call and not before, so it is the one the host
            // has worked on.
            const GSErrCode err = ACAPI_Attribute_Create(&m.rec, nullptr);
            *facut = m.rec.header;
            return Refuzat(err);
        };
    }
    AtributPregatit::Modificare Modificator() const override {
        return [c = c](const Atribut& acum, const std::string& altNume) {
            Cerere cerere = c;
            if (std::string r = Referintele(cerere); !r.empty()) return r;
            Material m;
            // Only the index is taken from `acum`; the record is read again because its texts need
            // the strings of this Material.
            if (!m.Citeste(acum.rec.header.index)) return std::string("materialul nu mai există");
            // An empty new name means no renaming, and the name just read is kept.
            if (!altNume.empty()) m.nume = Uni(altNume);
            Pune(m, cerere);
            return Refuzat(ACAPI_Attribute_Modify(&m.rec, nullptr));
        };
    }

    Cerere c;
    // Wording of the requested fields in the order Cererea reads them; empty when none was given.
    std::string lista;
};

}  // namespace

bool Material::Citeste(API_AttributeIndex index) {
    rec = API_Attribute{};
    rec.header.typeID = API_BuildingMaterialID;
    rec.header.index = index;
    // Must come after the reset, which wipes the pointers, and before the read, so that the host
    // has strings to put the name and texts into.
    Leaga();
    return ACAPI_Attribute_Get(&rec) == NoError;
}

// The pointers lead to this object's own strings and are good only as long as it lives and stays
// in place.
void Material::Leaga() {
    rec.header.uniStringNamePtr = &nume;
    rec.buildingMaterial.id = &id;
    rec.buildingMaterial.manufacturer = &producator;
    rec.buildingMaterial.description = &descriere;
}

void Citeste(Scriitor& w) {
    w.StartObject();
    w.Key("lista");
    w.StartArray();
    for (const Atribut& a : Atributele(API_BuildingMaterialID)) {
        Material m;
        // A material that cannot be read is left out of the list and the rest are still written.
        if (m.Citeste(a.rec.header.index)) Scrie(w, m);
    }
    w.EndArray();
    w.EndObject();
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) { return MaterialDeConstructie().Pregateste(operatie, op); }

}  // namespace setari::materiale
