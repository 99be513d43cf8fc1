/*
 * Turns a prepared record into a new element: the tool's defaults are read into an element and its
 * memo, the kind's row fills in its own fields, and the result is created and its GUID written
 * back to the record. The polygon builder works on a memo that may already hold arrays from the
 * defaults, so it frees them before it puts in its own. Archicad's codes travel up unchanged and
 * become text only in the apply step.
 */
#include "Modificari/Creare.hpp"

#include "Jurnal.hpp"
#include "Memo.hpp"
#include "Modificari/Comun.hpp"

namespace modificari {

namespace {

// The edge trims, zeroed, and the side materials, each `lateral`: `n` entries each.
GSErrCode Laturi(std::size_t n, const API_OverriddenAttribute& lateral, API_ElementMemo& memo) {
    // Both fields are overwritten right after the old arrays are freed, with null if an allocation
    // fails, so no freed address stays in the memo.
    Elibereaza(reinterpret_cast<GSHandle>(memo.edgeTrims));
    GSPtr p = reinterpret_cast<GSPtr>(memo.sideMaterials);
    BMKillPtr(&p);
    memo.edgeTrims = BMAllocateTypedHandle<API_EdgeTrim>(n);
    memo.sideMaterials = reinterpret_cast<API_OverriddenAttribute*>(
        BMAllocatePtr(static_cast<Int32>(n * sizeof(API_OverriddenAttribute)), ALLOCATE_CLEAR, 0));
    if (memo.edgeTrims == nullptr || memo.sideMaterials == nullptr) return APIERR_OUTOFMEMORY;
    for (std::size_t i = 0; i < n; ++i) {
        (*memo.edgeTrims)[i] = API_EdgeTrim{};
        memo.sideMaterials[i] = lateral;
    }
    return NoError;
}

}  // namespace

GSErrCode PoligonInMemo(const std::vector<API_Coord>& colturi, API_Polygon& poligon, API_ElementMemo& memo,
                        const API_OverriddenAttribute* lateral) {
    // Refused before the memo is touched: with fewer than three corners the caller keeps the
    // arrays it had.
    if (colturi.size() < 3) return APIERR_IRREGULARPOLYGON;
    Elibereaza(reinterpret_cast<GSHandle>(memo.coords));
    Elibereaza(reinterpret_cast<GSHandle>(memo.pends));
    Elibereaza(reinterpret_cast<GSHandle>(memo.parcs));
    Elibereaza(reinterpret_cast<GSHandle>(memo.vertexIDs));
    // The helper gets each handle by value and cannot clear the field, so the fields are set to
    // null here; an early return below then leaves no dangling handle.
    memo.coords = nullptr;
    memo.pends = nullptr;
    memo.parcs = nullptr;
    memo.vertexIDs = nullptr;
    auto n = static_cast<Int32>(colturi.size());
    // Four corners give nCoords 5 and six slots: slot 0 unused, 1 to 4 the corners, 5 the first
    // corner again. The outline's end index is then 5, and there are no arcs.
    poligon = API_Polygon{n + 1, 1, 0};
    memo.coords = BMAllocateTypedHandle<API_Coord>(static_cast<std::size_t>(n) + 2);
    memo.pends = BMAllocateTypedHandle<Int32>(2);
    if (memo.coords == nullptr || memo.pends == nullptr) return APIERR_OUTOFMEMORY;
    for (Int32 i = 0; i < n; ++i) (*memo.coords)[i + 1] = colturi[static_cast<std::size_t>(i)];
    (*memo.coords)[n + 1] = colturi.front();
    (*memo.pends)[0] = 0;
    (*memo.pends)[1] = n + 1;
    return lateral != nullptr ? Laturi(static_cast<std::size_t>(n) + 2, *lateral, memo) : NoError;
}

GSErrCode CreeazaDinImplicite(const Tip& rand, Operatie& rec) {
    const API_ElemTypeID tip = rand.dinImplicite;
    API_Element e{};
    e.header.type = ElemType(tip);
    memo::Memo memo;
    // Failing to read the defaults is returned without a report; later failures, from the kind's
    // own step or from the creation, are logged below.
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, &memo.m); err != NoError) return err;
    e.header.floorInd = rec.etaj;
    bool simpla = false;
    GSErrCode err = NoError;
    if (rand.completeaza != nullptr) err = rand.completeaza(e, memo.m, rec, simpla);
    if (err == NoError) {
        err = ACAPI_Element_Create(&e, &memo.m);
        // A slab refused with a simple structure is tried once more as a composite. The flag is
        // cleared first, so the note about the simple structure is given only when that form was
        // really created. The retry writes the slab fields, so only a slab's own step may set the
        // flag.
        if (err != NoError && simpla) {
            e.slab.modelElemStructureType = API_CompositeStructure;
            simpla = false;
            err = ACAPI_Element_Create(&e, &memo.m);
        }
    }
    if (err != NoError) {
        EroareCreare("modifica.element_nou", err,
                     "element nou (tip " + std::to_string(tip) + "), etaj " + std::to_string(rec.etaj) + ", colturi " +
                         std::to_string(rec.contur.size()));
        return err;
    }
    rec.guid = e.header.guid;
    if (simpla)
        rec.atentie = "placa are structură simplă (materialul " + NumeAtribut(API_BuildingMaterialID, e.slab.buildingMaterial) +
                      "), nu compozitul uneltei, ca să aibă grosimea cerută; compozitul îl pui cu operația `compozit`";
    return NoError;
}

std::string AplicaDinImplicite(Operatie& rec) {
    if (rec.rand == nullptr) return Rezultat(APIERR_BADPARAMETERS);
    return Rezultat(CreeazaDinImplicite(*rec.rand, rec));
}

void Elibereaza(GSHandle h) {
    if (h != nullptr) BMKillHandle(&h);
}

void DoarParametrii(API_ElementMemo& m) {
    // The parameters are detached while the memo is disposed of, then put back; otherwise they
    // would be freed with the rest.
    API_AddParType** p = m.params;
    m.params = nullptr;
    ACAPI_DisposeElemMemoHdls(&m);
    m.params = p;
}

void EroareCreare(const char* unde, GSErrCode err, const std::string& mesaj) {
    jurnal::Eroare(unde, "GSErrCode " + std::to_string(err), mesaj, "");
}

}  // namespace modificari
