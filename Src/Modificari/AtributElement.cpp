/*
 * Changes the fill, building material or composite of one existing element. Preparation checks
 * that the element's type can take the change, resolves the attribute by name and writes the
 * description; applying settles the index and picks the fields by the operation and the element
 * type recorded earlier. Walls, slabs, roofs and shells hold their structure in the element
 * itself, while columns and beams hold it per segment in the memo, so a material change on those
 * takes its own path.
 */
#include "Modificari/AtributElement.hpp"

#include "Memo.hpp"
#include "Modificari/Atribut.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/Creare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::atribut_element {

namespace {

constexpr const char* kHasuraTaiata =
    "hașura la tăietură a pereților, plăcilor și stâlpilor vine din MATERIALUL lor de construcție: schimbă `material` (sau "
    "alege un material care are hașura dorită). Direct se schimbă hașura elementelor Fill (Hașură) și hașura de acoperire a "
    "plăcilor";
constexpr const char* kTipuri = "materialul și compozitul se schimbă la pereți, plăci, acoperișuri, învelitori, stâlpi și grinzi";
constexpr const char* kFaraCompozit = "stâlpii și grinzile n-au compozit: se schimbă `material` (pe toate segmentele)";

// The label that opens the sentence, for the types that take a building material or a composite.
const char* Eticheta(API_ElemTypeID tip) {
    // A null label doubles as the refusal: Structura treats a type missing here as one that has no
    // structure to change.
    switch (tip) {
        case API_WallID:
            return "Peretele ";
        case API_ColumnID:
            return "Stâlpul ";
        case API_BeamID:
            return "Grinda ";
        case API_SlabID:
            return "Placa ";
        case API_RoofID:
            return "Acoperișul ";
        case API_ShellID:
            return "Învelitoarea ";
        default:
            return nullptr;
    }
}

bool CuSegmente(API_ElemTypeID tip) { return tip == API_ColumnID || tip == API_BeamID; }

std::string Hasura(const rapidjson::Value& op, const API_Element& e, Operatie* rec) {
    // The name is looked up before the element type is considered, so an unknown fill is reported
    // first even on an element that could not take it.
    if (std::string m = PregatesteAtribut(op, rec, API_FilltypeID, "hasura", "hașura", "hasuri"); !m.empty()) return m;
    std::string nume = "„" + raspuns::Utf8(rec->nume) + "”";
    if (rec->tipElement == API_SlabID) {
        // On a slab only the exact value "taietura" asks for the cut fill and is refused; a
        // missing or different `unde` means the cover fill.
        if (raspuns::TextIntreg(op, "unde") == "taietura") return kHasuraTaiata;
        rec->descriere = "Placa " + Scurt(e.header.guid) + ": hașura de acoperire → " + nume;
        return {};
    }
    if (rec->tipElement == API_HatchID) {
        rec->descriere = "Hașura " + Scurt(e.header.guid) + ": → " + nume;
        return {};
    }
    return kHasuraTaiata;
}

std::string Structura(const rapidjson::Value& op, const API_Element& e, Operatie* rec) {
    const char* eticheta = Eticheta(rec->tipElement);
    // The type is settled before any attribute look-up, so an unsuitable element is refused
    // whatever name was given.
    if (eticheta == nullptr) return kTipuri;
    std::string inceput = eticheta + Scurt(e.header.guid);
    if (rec->tip == "compozit") {
        // Refusing composites here is also what keeps columns and beams out of the wall branch at
        // the end of Aplica.
        if (CuSegmente(rec->tipElement)) return kFaraCompozit;
        if (std::string m = PregatesteAtribut(op, rec, API_CompWallID, "compozit", "compozitul", "compozite"); !m.empty())
            return m;
        rec->descriere = inceput + ": compozit → „" + raspuns::Utf8(rec->nume) + "”";
        return {};
    }
    if (std::string m = PregatesteAtribut(op, rec, API_BuildingMaterialID, "material", "materialul", "materiale"); !m.empty())
        return m;
    rec->descriere = inceput + ": material de construcție → „" + raspuns::Utf8(rec->nume) + "” (structură simplă" +
                     (CuSegmente(rec->tipElement) ? ", toate segmentele)" : ")");
    return {};
}

// Every segment of a column or beam gets a basic structure of the building material.
std::string Segmente(const Operatie& rec) {
    const bool stalp = rec.tipElement == API_ColumnID;
    const UInt64 masca = stalp ? APIMemoMask_ColumnSegment : APIMemoMask_BeamSegment;
    API_Element e{};
    e.header.guid = rec.guid;
    if (GSErrCode err = ACAPI_Element_Get(&e); err != NoError) return Cod(err);
    memo::Memo memo;
    if (GSErrCode err = ACAPI_Element_GetMemo(rec.guid, &memo.m, masca); err != NoError) return Cod(err);
    // The segment array carries no count of its own here, so the number comes from the block's
    // byte size divided by the size of one segment: a block of three segments' bytes gives 3, and
    // a null block gives 0.
    GSPtr bloc = stalp ? reinterpret_cast<GSPtr>(memo.m.columnSegments) : reinterpret_cast<GSPtr>(memo.m.beamSegments);
    const std::size_t n = bloc == nullptr ? 0
                                          : static_cast<std::size_t>(BMGetPtrSize(bloc)) /
                                                (stalp ? sizeof(API_ColumnSegmentType) : sizeof(API_BeamSegmentType));
    for (std::size_t i = 0; i < n; ++i) {
        API_AssemblySegmentData& s =
            stalp ? memo.m.columnSegments[i].assemblySegmentData : memo.m.beamSegments[i].assemblySegmentData;
        // Structure type and material are set together, because the material belongs to a basic
        // structure; a segment that had another structure type would otherwise keep it.
        s.modelElemStructureType = API_BasicStructure;
        s.buildingMaterial = rec.atribut;
    }
    // The same mask that fetched the memo is passed back, so the edited column or beam segments
    // are the memo part being written.
    return Rezultat(ACAPI_Element_Change(&e, nullptr, &memo.m, masca, true));
}

// The fields of one structure (wall, slab, roof, shell) set to the record's attribute.
template <class T>
void PuneStructura(T& t, T& m, bool compozit, API_AttributeIndex index) {
    // The structure type decides which attribute field counts, so both are written and both are
    // marked in the mask. A field set in the element but not marked would be ignored by the
    // change.
    t.modelElemStructureType = compozit ? API_CompositeStructure : API_BasicStructure;
    ACAPI_SetMaskField(m.modelElemStructureType);
    if (compozit) {
        t.composite = index;
        ACAPI_SetMaskField(m.composite);
    } else {
        t.buildingMaterial = index;
        ACAPI_SetMaskField(m.buildingMaterial);
    }
}

}  // namespace

std::string Pregateste(const rapidjson::Value& op, const API_Element& element, Operatie* rec) {
    // Aplica branches on this type later without asking the model again, so it has to be stored
    // before either preparation runs.
    rec->tipElement = element.header.type.typeID;
    if (rec->tip == "hasura") return Hasura(op, element, rec);
    return Structura(op, element, rec);
}

std::string Aplica(Operatie& rec) {
    // These attribute kinds must match the ones used in Hasura and Structura, since a name
    // deferred to this point is searched under the kind given here.
    const API_AttrTypeID tip = rec.tip == "hasura"     ? API_FilltypeID
                               : rec.tip == "compozit" ? API_CompWallID
                                                       : API_BuildingMaterialID;
    // The index must be settled before any branch copies it, as it may still be 0 when an earlier
    // operation was to make the attribute.
    if (std::string r = Atributul(rec, tip); !r.empty()) return r;
    if (rec.tip == "material" && CuSegmente(rec.tipElement)) return Segmente(rec);
    API_Element e{};
    e.header.guid = rec.guid;
    if (GSErrCode err = ACAPI_Element_Get(&e); err != NoError) return Cod(err);
    // The mask starts zeroed, meaning no field is selected; each branch marks just what it sets,
    // and the rest of the element stays as read.
    API_Element m{};
    const bool compozit = rec.tip == "compozit";
    if (rec.tip == "hasura" && rec.tipElement == API_HatchID) {
        e.hatch.fillInd = rec.atribut;
        ACAPI_SetMaskField(m.hatch.fillInd);
    } else if (rec.tip == "hasura") {
        // The cover fill is switched on along with its index, so the new fill takes effect on a
        // slab that had none. Only slabs get here, since Hasura refuses the types other than slab
        // and fill.
        e.slab.useFloorFill = true;
        e.slab.floorFillInd = rec.atribut;
        ACAPI_SetMaskField(m.slab.useFloorFill);
        ACAPI_SetMaskField(m.slab.floorFillInd);
    } else if (rec.tipElement == API_RoofID) {
        PuneStructura(e.roof, m.roof, compozit, rec.atribut);
    } else if (rec.tipElement == API_ShellID) {
        PuneStructura(e.shell, m.shell, compozit, rec.atribut);
    } else if (rec.tipElement == API_SlabID) {
        PuneStructura(e.slab, m.slab, compozit, rec.atribut);
    } else {
        // Only walls are left here: Structura refuses other types, and columns and beams were
        // either sent to Segmente or refused a composite.
        PuneStructura(e.wall, m.wall, compozit, rec.atribut);
    }
    return Rezultat(ACAPI_Element_Change(&e, &m, nullptr, 0, true));
}

}  // namespace modificari::atribut_element
