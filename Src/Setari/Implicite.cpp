/*
 * Reads and changes the defaults that Archicad gives to newly placed elements, tool by tool.
 * Citeste prints the current defaults of the tools in Unelte. A change goes through Calculeaza
 * twice: Pregateste runs it to check the request and build the sentence shown to the user, and
 * Aplica runs it again in its strict form before writing. Nothing computed at prepare is reused at
 * apply, so both see the same rules but each looks the attributes up afresh. The write sends a
 * full element together with a mask, and the mask decides which fields count.
 */
#include "Setari/Implicite.hpp"

#include "Atribute/Atribute.hpp"
#include "Lot.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/UnVerb.hpp"

namespace setari::implicite {

using atribute::DupaNumeAfisat;
using atribute::NumeAtributUtf8;
using raspuns::Are;
using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::NumarFinit;
using raspuns::Refuzat;

// The order here is the order of the keys in the read and of the names in the refusal that lists
// the tools. Calculeaza finds a tool by its exact name, so names must stay unique.
const Unealta Unelte[20] = {
    {"perete", API_WallID},    {"placa", API_SlabID},         {"acoperis", API_RoofID},
    {"zona", API_ZoneID},      {"stalp", API_ColumnID},       {"grinda", API_BeamID},
    {"usa", API_DoorID},       {"fereastra", API_WindowID},   {"obiect", API_ObjectID},
    {"lampa", API_LampID},     {"hasura", API_HatchID},       {"text", API_TextID},
    {"eticheta", API_LabelID}, {"cota", API_DimensionID},     {"cota_nivel", API_LevelDimensionID},
    {"scara", API_StairID},    {"balustrada", API_RailingID}, {"perete_cortina", API_CurtainWallID},
    {"linie", API_LineID},     {"polilinie", API_PolyLineID},
};

namespace {

// The element is cleared first, so that Archicad receives nothing but the tool type and no field
// survives from an earlier use. The null argument means that no memo data is asked for, hence none
// has to be freed.
GSErrCode Implicitele(API_ElemTypeID tip, API_Element* e) {
    *e = API_Element{};
    e->header.type = ElemType(tip);
    return ACAPI_Element_GetDefaults(e, nullptr);
}

// The attribute named by the member, when it names one; "" or the refusal.
std::string Atribut(const rapidjson::Value& cerere, const char* cheie, API_AttrTypeID tip, const char* eticheta, bool laAplicare,
                    bool* dat, API_AttributeIndex* index, std::vector<std::string>* parti) {
    std::string nume = raspuns::TextIntreg(cerere, cheie);
    // No name means nothing to do: the answer is "" and *dat stays false, so the caller moves on
    // to the next key.
    if (nume.empty()) return {};
    API_Attribute a{};
    if (DupaNumeAfisat(tip, nume, a)) {
        *index = a.header.index;
    } else if (lot::Are(lot::DeAtribut(tip), nume)) {
        // Named by an earlier operation of the request; by apply it must exist, never index 0.
        if (laAplicare) return std::string("nu există ") + eticheta + " " + Ghilimele(nume) + " (nu s-a creat)";
    } else {
        return std::string("nu există ") + eticheta + " " + Ghilimele(nume) + " (numele exact din velto_archicad_atribute)";
    }
    *dat = true;
    // Also reached for a name that only an earlier operation promises. Then *dat is true while
    // *index still has its initial value, so the index may be used only after a run with
    // laAplicare set.
    parti->push_back(std::string(eticheta) + " " + Ghilimele(nume));
    return {};
}

bool Este(const Unealta* u, std::initializer_list<API_ElemTypeID> tipuri) {
    for (API_ElemTypeID t : tipuri)
        if (u->tip == t) return true;
    return false;
}

// A length in (0, max] when present and not null: 1 taken, 0 absent, -1 refused.
int Lungime(const rapidjson::Value& cerere, const char* cheie, double max, double* out) {
    if (!Are(cerere, cheie)) return 0;
    // Callers test for a negative answer: with max 5, a thickness of 0 gives -1 and one of 0.3
    // gives 1.
    return raspuns::NumarIntre(cerere, cheie, 0, max, out, raspuns::Capete::FaraMinim) ? 1 : -1;
}

std::string Lista() {
    std::string r;
    for (const Unealta& u : Unelte) r += std::string(r.empty() ? "" : ", ") + u.nume;
    return r;
}

}  // namespace

// Whatever is neither basic nor composite is reported as "profil", without an attribute name. Only
// the index that belongs to the structure type is looked up; the other is ignored, since it may be
// left from an earlier setting.
void Structura(raspuns::Scriitor& w, API_ModelElemStructureType tip, API_AttributeIndex material, API_AttributeIndex compozit) {
    if (tip == API_BasicStructure) {
        Cheie(w, "structura", "simpla");
        Cheie(w, "material", NumeAtributUtf8(API_BuildingMaterialID, material));
    } else if (tip == API_CompositeStructure) {
        Cheie(w, "structura", "compozit");
        Cheie(w, "compozit", NumeAtributUtf8(API_CompWallID, compozit));
    } else {
        Cheie(w, "structura", "profil");
    }
}

void Citeste(raspuns::Scriitor& w) {
    w.StartObject();
    for (const Unealta& u : Unelte) {
        API_Element e{};
        // The check comes before the key is written, so a tool whose defaults cannot be read is
        // left out whole and the JSON never holds a key without a value.
        if (Implicitele(u.tip, &e) != NoError) continue;
        w.Key(u.nume);
        w.StartObject();
        Cheie(w, "strat", NumeAtributUtf8(API_LayerID, e.header.layer));
        switch (u.tip) {
            case API_WallID:
                Cheie(w, "grosime_m", e.wall.thickness);
                Cheie(w, "inaltime_m", e.wall.height);
                Structura(w, e.wall.modelElemStructureType, e.wall.buildingMaterial, e.wall.composite);
                break;
            case API_ColumnID:
                Cheie(w, "inaltime_m", e.column.height);
                break;
            case API_SlabID:
                Cheie(w, "grosime_m", e.slab.thickness);
                Structura(w, e.slab.modelElemStructureType, e.slab.buildingMaterial, e.slab.composite);
                break;
            case API_RoofID:
                Structura(w, e.roof.modelElemStructureType, e.roof.buildingMaterial, e.roof.composite);
                break;
            case API_ZoneID:
                Cheie(w, "categorie", NumeAtributUtf8(API_ZoneCatID, e.zone.catInd));
                Cheie(w, "inaltime_m", e.zone.roomHeight);
                break;
            case API_HatchID:
                Cheie(w, "hasura", NumeAtributUtf8(API_FilltypeID, e.hatch.fillInd));
                break;
            // The other tools report their layer alone.
            default:
                break;
        }
        w.EndObject();
    }
    w.EndObject();
}

// Checks run in a fixed order and the first failure is returned at once, so *c may be partly
// filled after a refusal and must not be used then. Each accepted value sets its flag in *c and
// adds a piece to `parti`, from which the sentence is built at the end. An `unealta` that is
// missing or unknown is refused first, because the later checks depend on the tool's type.
std::string Calculeaza(const rapidjson::Value& cerere, Cerere* c, bool laAplicare) {
    *c = Cerere{};
    std::string nume = raspuns::TextIntreg(cerere, "unealta");
    for (const Unealta& u : Unelte)
        if (nume == u.nume) c->unealta = &u;
    if (c->unealta == nullptr) return "la implicite dai `unealta`: " + Lista();
    const Unealta* u = c->unealta;
    std::vector<std::string> parti;
    if (std::string r = Atribut(cerere, "strat", API_LayerID, "stratul", laAplicare, &c->strat, &c->indexStrat, &parti);
        !r.empty())
        return r;
    // The read gives `grosime_m` and `inaltime_m`: either spelling is taken, one at a time.
    const char* grosime = Are(cerere, "grosime_m") ? "grosime_m" : "grosime";
    const char* inaltime = Are(cerere, "inaltime_m") ? "inaltime_m" : "inaltime";
    if (Are(cerere, "grosime_m") && Are(cerere, "grosime")) return "dai `grosime` sau `grosime_m`, nu amândouă";
    if (Are(cerere, "inaltime_m") && Are(cerere, "inaltime")) return "dai `inaltime` sau `inaltime_m`, nu amândouă";
    if (Are(cerere, grosime)) {
        if (!Este(u, {API_WallID, API_SlabID})) return "`grosime` merge la perete și placă";
        // The key is known to be present here, so Lungime cannot answer 0; the flag is set only
        // after the value has passed.
        if (Lungime(cerere, grosime, 5, &c->valoareGrosime) < 0) return "`grosime` e în metri";
        c->grosime = true;
        parti.push_back("grosimea " + raspuns::MetriCuVirgula(c->valoareGrosime, 2) + " m");
    }
    if (Are(cerere, inaltime)) {
        if (!Este(u, {API_WallID, API_ColumnID, API_ZoneID})) return "`inaltime` merge la perete, stâlp și zonă";
        // The limit is 100 m, against 5 m for a thickness: a height of 2.8 passes, while 280, as
        // if typed in centimetres, is refused.
        if (Lungime(cerere, inaltime, 100, &c->valoareInaltime) < 0) return "`inaltime` e în metri";
        c->inaltime = true;
        parti.push_back("înălțimea " + raspuns::MetriCuVirgula(c->valoareInaltime, 2) + " m");
    }
    bool material = Are(cerere, "material"), compozit = Are(cerere, "compozit");
    if (material || compozit) {
        // The tool is checked before the names are looked up, so `material` on a door gets this
        // answer even when the name does not exist either.
        if (!Este(u, {API_WallID, API_SlabID, API_RoofID})) return "`material` / `compozit` merg la perete, placă și acoperiș";
        // Structuri relies on this: it tests the material first and would silently ignore a
        // composite given with it.
        if (material && compozit) return "dai `material` (structură simplă) SAU `compozit`, nu amândouă";
    }
    if (std::string r = Atribut(cerere, "material", API_BuildingMaterialID, "materialul", laAplicare, &c->material,
                                &c->indexMaterial, &parti);
        !r.empty())
        return r;
    if (std::string r =
            Atribut(cerere, "compozit", API_CompWallID, "compozitul", laAplicare, &c->compozit, &c->indexCompozit, &parti);
        !r.empty())
        return r;
    // The key's presence is tested apart from its lookup, because Atribut knows nothing of tools
    // and would accept a valid category for a wall.
    if (Are(cerere, "categorie") && u->tip != API_ZoneID) return "`categorie` merge la zonă";
    if (std::string r =
            Atribut(cerere, "categorie", API_ZoneCatID, "categoria", laAplicare, &c->categorie, &c->indexCategorie, &parti);
        !r.empty())
        return r;
    if (Are(cerere, "hasura") && u->tip != API_HatchID) return "`hasura` merge la unealta hasura (Fill)";
    if (std::string r = Atribut(cerere, "hasura", API_FilltypeID, "hașura", laAplicare, &c->hasura, &c->indexHasura, &parti);
        !r.empty())
        return r;
    // Catches a request that names only the tool, and also one whose attribute names are all
    // empty, since those add nothing to `parti`.
    if (parti.empty()) return "la implicite dai măcar unul din: strat, grosime, inaltime, material, compozit, categorie, hasura";
    c->fraza = std::string("Unealta ") + u->nume + ", implicit: ";
    for (std::size_t i = 0; i < parti.size(); ++i) c->fraza += (i ? ", " : "") + parti[i];
    return {};
}

namespace {

// A thickness alone on a tool whose default is a composite makes the structure basic: the user is
// told before agreeing.
bool CompozitulSePierde(const Cerere& c) {
    // A material or composite in the request states the new structure openly, so only a lone
    // thickness needs the warning. Roofs are not asked about because Calculeaza refuses a
    // thickness for them.
    if (!c.grosime || c.material || c.compozit || !Este(c.unealta, {API_WallID, API_SlabID})) return false;
    API_Element e{};
    // If the defaults cannot be read, the sentence goes without the warning; Aplica reads them
    // again and refuses on the same error.
    if (Implicitele(c.unealta->tip, &e) != NoError) return false;
    auto tip = c.unealta->tip == API_WallID ? e.wall.modelElemStructureType : e.slab.modelElemStructureType;
    return tip == API_CompositeStructure;
}

// Structure of a wall or slab: a material makes it basic, a composite composite, a thickness alone
// takes a composite back to basic (its building material kept).
template <class T, class M>
void Structuri(const Cerere& c, T& rec, M& masca) {
    // `rec` must already hold the current defaults, because the last branch decides by the
    // structure type found there. For a roof that branch cannot run, as `grosime` is refused for
    // it.
    if (c.material) {
        rec.modelElemStructureType = API_BasicStructure;
        rec.buildingMaterial = c.indexMaterial;
        ACAPI_SetMaskField(masca.buildingMaterial);
    } else if (c.compozit) {
        rec.modelElemStructureType = API_CompositeStructure;
        rec.composite = c.indexCompozit;
        ACAPI_SetMaskField(masca.composite);
    } else if (c.grosime && rec.modelElemStructureType == API_CompositeStructure) {
        rec.modelElemStructureType = API_BasicStructure;
    }
    // Marked even when no branch ran. A request that changes only the layer thus writes back the
    // type just read, which leaves it as it was.
    ACAPI_SetMaskField(masca.modelElemStructureType);
}

// A field the request gives, written and marked in the mask.
template <class T>
void Pune(bool dat, T& camp, T& masca, const T& valoare) {
    // With the mask bit left clear, the value in the element is not applied, so fields the request
    // does not mention keep their defaults.
    if (!dat) return;
    camp = valoare;
    ACAPI_SetMaskField(masca);
}

}  // namespace

std::string Pregateste(const rapidjson::Value& cerere, Op* op) {
    Cerere c;
    return PregatesteUnVerb(
        "implicite", op,
        [&](std::string* fraza) {
            std::string r = Calculeaza(cerere, &c);
            *fraza = c.fraza;
            // Defaults are read for the warning only once the request is accepted; before that
            // c.unealta may still be null, and CompozitulSePierde follows that pointer.
            if (r.empty() && CompozitulSePierde(c)) *fraza += "; structura devine simplă";
            return r;
        },
        "");
}

std::string Aplica(const rapidjson::Value& cerere, Op*) {
    Cerere c;
    // The strict run: names that were taken on trust at prepare must now be found, which also
    // gives every index used below a real value.
    if (std::string refuz = Calculeaza(cerere, &c, true); !refuz.empty()) return refuz;
    // The element starts from the present defaults rather than from zeros, because Structuri reads
    // the structure type and some masked fields are sent back unchanged.
    API_Element e{};
    if (GSErrCode err = Implicitele(c.unealta->tip, &e); err != NoError)
        return "Archicad n-a dat implicitele uneltei (cod " + std::to_string(err) + ")";
    // An empty mask selects nothing; each field to be written has to be marked in it.
    API_Element masca{};
    // The layer sits in the common header, so it is handled once for every tool, before the fields
    // that differ by type.
    Pune(c.strat, e.header.layer, masca.header.layer, c.indexStrat);
    switch (c.unealta->tip) {
        case API_WallID:
            Pune(c.grosime, e.wall.thickness, masca.wall.thickness, c.valoareGrosime);
            Pune(c.inaltime, e.wall.height, masca.wall.height, c.valoareInaltime);
            Structuri(c, e.wall, masca.wall);
            break;
        case API_SlabID:
            Pune(c.grosime, e.slab.thickness, masca.slab.thickness, c.valoareGrosime);
            Structuri(c, e.slab, masca.slab);
            break;
        case API_ColumnID:
            Pune(c.inaltime, e.column.height, masca.column.height, c.valoareInaltime);
            break;
        case API_RoofID:
            Structuri(c, e.roof, masca.roof);
            // Both indexes are marked for a roof, whichever the request gives. The one not asked
            // for carries the value read above, so it stays the same.
            ACAPI_SetMaskField(masca.roof.buildingMaterial);
            ACAPI_SetMaskField(masca.roof.composite);
            break;
        case API_ZoneID:
            Pune(c.categorie, e.zone.catInd, masca.zone.catInd, c.indexCategorie);
            Pune(c.inaltime, e.zone.roomHeight, masca.zone.roomHeight, c.valoareInaltime);
            break;
        case API_HatchID:
            Pune(c.hasura, e.hatch.fillInd, masca.hatch.fillInd, c.indexHasura);
            break;
        // Tools without a case can change only their layer: Calculeaza has already refused the
        // other keys for them.
        default:
            break;
    }
    return Refuzat(ACAPI_Element_ChangeDefaults(&e, nullptr, &masca));
}

}  // namespace setari::implicite
