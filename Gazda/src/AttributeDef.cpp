// Definitions of line types and fills in the older form: a dashed line type's dashes, a vector
// fill's line families and part lengths, a symbol fill's motif.
#include <cstring>

#include "AttributeEdit.hpp"
#include "ElementTypes.hpp"
#include "Memory.hpp"
#include "Model.hpp"

using namespace gazda;

namespace {

// An empty list gives null without an error, unlike an allocation that fails. err is written only
// on failure, so after a run of calls it still shows that one of them failed.
template <class T>
T** Copie(const std::vector<T>& v, GSErrCode& err) {
    if (v.empty()) return nullptr;
    T** h = BMAllocateTypedHandle<T>(v.size());
    if (h == nullptr) {
        err = APIERR_OUTOFMEMORY;
        return nullptr;
    }
    std::memcpy(*h, v.data(), v.size() * sizeof(T));
    return h;
}

// A null handle leaves v as it was, while an empty one clears it. The count comes from the
// handle's size in bytes: 40 bytes of 8-byte items give 5.
template <class T>
void DinHandle(T** h, std::vector<T>& v) {
    if (h == nullptr) return;
    std::size_t n = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(h))) / sizeof(T);
    v.assign(*h, *h + n);
}

template <class T>
void Elibereaza(T**& h) {
    if (h != nullptr) BMKillTypedHandle(h);
}

}  // namespace

// ACAPI_Attribute_Create calls this once the attribute is in the model, so the type and subtype
// tested are those of the stored record.
void gazda::PuneDefinitiaVeche(Atribut& a, const API_AttributeDef& d) {
    if (a.rec.header.typeID == API_LinetypeID) {
        DinHandle(d.ltype_dashItems, a.liniute);
        // Counted from the stored list, whatever number the record brought: three dashes give 3.
        a.rec.linetype.nItems = static_cast<Int32>(a.liniute.size());
    }
    // Vector fills stop here; their lists arrive through PuneDefinitii during creation.
    if (a.rec.header.typeID != API_FilltypeID || a.rec.filltype.subType != APIFill_Symbol) return;
    Atribut::Motiv& m = a.motiv;
    DinHandle(d.sfill_HotSpots, m.puncte);
    DinHandle(d.sfill_Lines, m.segmente);
    DinHandle(d.sfill_Arcs, m.arce);
    DinHandle(d.sfill_SolidFills, m.suprafete);
    DinHandle(d.sfill_SolidFill_Vertices, m.virfuri);
    DinHandle(d.sfill_SolidFill_SubPolyEnds, m.inele);
    DinHandle(d.sfill_SolidFill_Arcs, m.arceInele);
}

GSErrCode ACAPI_Attribute_GetDef(API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDef* defs) {
    if (defs == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Attribute_GetDef"); err != NoError) return err;
    *defs = API_AttributeDef{};
    // Tested after defs is cleared, so a refused type also leaves every pointer null. Other types
    // are served by ACAPI_Attribute_GetDefExt.
    if (typeID != API_LinetypeID && typeID != API_FilltypeID) return APIERR_BADPARAMETERS;
    const Atribut* a = GasesteAtribut(typeID, index);
    if (a == nullptr) return APIERR_NOTFOUND;
    GSErrCode err = NoError;
    // A line type that is not dashed succeeds with a null list.
    if (typeID == API_LinetypeID) {
        if (a->rec.linetype.type == APILine_DashedLine) defs->ltype_dashItems = Copie(a->liniute, err);
    } else if (a->rec.filltype.subType == APIFill_Vector) {
        defs->fill_lineItems = Copie(a->model, err);
        defs->fill_lineLength = Copie(a->lungimiModel, err);
    } else if (a->rec.filltype.subType == APIFill_Symbol) {
        // Motif lists that are empty stay null, so a reader must test each pointer before using
        // it.
        const Atribut::Motiv& m = a->motiv;
        defs->sfill_HotSpots = Copie(m.puncte, err);
        defs->sfill_Lines = Copie(m.segmente, err);
        defs->sfill_Arcs = Copie(m.arce, err);
        defs->sfill_SolidFills = Copie(m.suprafete, err);
        defs->sfill_SolidFill_Vertices = Copie(m.virfuri, err);
        defs->sfill_SolidFill_SubPolyEnds = Copie(m.inele, err);
        defs->sfill_SolidFill_Arcs = Copie(m.arceInele, err);
    }
    // The copies are all tried before err is looked at; if one failed, those that succeeded are
    // released here rather than left to the caller.
    if (err != NoError) ACAPI_DisposeAttrDefsHdls(defs);
    return err;
}

// Passes over null fields, so it also takes a partly filled definition. It releases
// cwall_compItems too, which ACAPI_Attribute_GetDef never fills but a caller may have set for
// ACAPI_Attribute_Create.
GSErrCode ACAPI_DisposeAttrDefsHdls(API_AttributeDef* defs) {
    if (defs == nullptr) return NoError;
    Elibereaza(defs->cwall_compItems);
    Elibereaza(defs->fill_lineItems);
    Elibereaza(defs->fill_lineLength);
    Elibereaza(defs->ltype_dashItems);
    Elibereaza(defs->sfill_HotSpots);
    Elibereaza(defs->sfill_Lines);
    Elibereaza(defs->sfill_Arcs);
    Elibereaza(defs->sfill_SolidFills);
    Elibereaza(defs->sfill_SolidFill_Vertices);
    Elibereaza(defs->sfill_SolidFill_SubPolyEnds);
    Elibereaza(defs->sfill_SolidFill_Arcs);
    return NoError;
}
