/*
 * Makes, changes, deletes and moves the elements of an in-memory project reached through P(),
 * answering the element calls of the Archicad API. A call passes through Intrare, which may refuse
 * it, and those that alter elements also need an open undo step (InPas). Input records and memos
 * are turned into an Element by DinMemo and judged by Schimbat or Valideaza before the project is
 * touched, so a refusal leaves the stored elements as they were. Each alteration hands Noteaza a
 * closure that reverts it and finds its element again by GUID. Outlines keep the API's layout
 * throughout: slot 0 of the coordinates is unused and points start at 1.
 */
#include "ElementEdit.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "Control.hpp"
#include "Geometrie.hpp"
#include "Memory.hpp"
#include "Model.hpp"
#include "PereteCortina.hpp"
#include "PolygonIntern.hpp"
#include "Urmarire.hpp"

using namespace gazda;

namespace {

// Types whose outline must be a proper polygon. Walls are left out although Poligonul knows their
// polygon, since a wall may have none; code that needs an outline asks both functions.
bool ArePoligon(API_ElemTypeID t) {
    return t == API_SlabID || t == API_RoofID || t == API_ZoneID || t == API_HatchID || t == API_PolyLineID || t == API_MeshID;
}

// Gives a pointer into the record's own union member, so writing through it changes the record. A
// shell gets nullptr here because its outline is in shapePoly, which DinMemo handles by itself.
API_Polygon* Poligonul(API_Element& r) {
    switch (r.header.type.typeID) {
        case API_SlabID:
            return &r.slab.poly;
        case API_RoofID:
            return &r.roof.poly;
        case API_ZoneID:
            return &r.zone.poly;
        case API_HatchID:
            return &r.hatch.poly;
        case API_PolyLineID:
            return &r.polyLine.poly;
        case API_MeshID:
            return &r.mesh.poly;
        case API_WallID:
            return &r.wall.poly;
        default:
            return nullptr;
    }
}

// Copies a memo handle into a vector, taking the count from the block's byte size: an 80-byte
// block of 16-byte coordinates gives 5. A null handle gives an empty vector, so callers that must
// tell "absent" from "empty" test the handle first.
template <class T>
std::vector<T> DinBloc(T** h) {
    if (h == nullptr) return {};
    std::size_t n = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(h))) / sizeof(T);
    return std::vector<T>(*h, *h + n);
}

Parametru DinApi(const API_AddParType& a) {
    Parametru p;
    // strnlen stops at the end of the fixed array, so a name that fills it without a terminating
    // zero is still read within bounds.
    p.nume.assign(a.name, strnlen(a.name, sizeof a.name));
    p.tip = a.typeID;
    p.mod = a.typeMod;
    p.dim1 = a.dim1;
    p.dim2 = a.dim2;
    p.real = a.value.real;
    p.text = GS::UniString(a.value.uStr);
    // An array parameter is read as a flat run of doubles. The element count comes from the
    // handle's size, while dim1 and dim2 keep the shape.
    if (a.value.array != nullptr) {
        auto* d = reinterpret_cast<double*>(*a.value.array);
        std::size_t n = static_cast<std::size_t>(BMGetHandleSize(a.value.array)) / sizeof(double);
        p.valori.assign(d, d + n);
    }
    return p;
}

}  // namespace

// The memo parts in `masca` onto the stored element; false when the polygon counts disagree.
bool gazda::DinMemo(const API_ElementMemo& m, UInt64 masca, Element& e) {
    // A multi-plane roof takes its outline with its edge records.
    bool ape = e.Tip() == API_RoofID && e.rec.roof.roofClass == API_PolyRoofID && (masca & APIMemoMask_RoofEdges);
    // On a false return e may already be partly overwritten, so a caller whose mask covers polygon
    // parts has to pass a scratch element and drop it on failure, as Schimbat and
    // ACAPI_Element_Create do.
    if ((masca & APIMemoMask_Polygon) || ape) {
        if (m.coords != nullptr) {
            e.coords = DinBloc(m.coords);
            e.pends = DinBloc(m.pends);
            e.arce = DinBloc(m.parcs);
            e.varfuri = DinBloc(m.vertexIDs);
        } else if (ArePoligon(e.Tip())) {
            // The outline was asked for but none came: the old one is dropped. Types outside
            // ArePoligon, walls among them, keep what they have.
            e.coords.clear();
            e.pends.clear();
            e.arce.clear();
        }
        // The counts come from the record, so e.rec must hold its new values before the memo is
        // read. Walls get no count check here.
        if (API_Polygon* p = Poligonul(e.rec); p != nullptr && ArePoligon(e.Tip()) && !e.coords.empty()) {
            // The counts must describe the blocks: every coordinate slot, ring end and arc there.
            if (static_cast<Int32>(e.coords.size()) < p->nCoords + 1 || p->nSubPolys < 0 || p->nArcs < 0 ||
                (m.pends != nullptr && static_cast<Int32>(e.pends.size()) < p->nSubPolys + 1) ||
                static_cast<Int32>(e.arce.size()) < p->nArcs)
                return false;
            // Handles may be longer than the counts say; the surplus is cut so that later size
            // comparisons are exact. A rectangle with its first point repeated has nCoords 5 and
            // keeps 6 slots.
            e.coords.resize(static_cast<std::size_t>(p->nCoords) + 1);
            if (m.pends != nullptr && p->nSubPolys > 0) e.pends.resize(static_cast<std::size_t>(p->nSubPolys) + 1);
            e.arce.resize(static_cast<std::size_t>(p->nArcs));
        }
    }
    // Replaces the whole parameter list instead of merging by name. A null params handle keeps the
    // old list even when the mask asks for it.
    if ((masca & APIMemoMask_AddPars) && m.params != nullptr) {
        e.parametri.clear();
        for (const auto& a : DinBloc(m.params)) e.parametri.push_back(DinApi(a));
    }
    // Segments arrive in a plain pointer block, not a handle, hence BMGetPtrSize. Columns and
    // beams share e.segmente, and just the assembly data of each segment is kept.
    if ((masca & APIMemoMask_ColumnSegment) && m.columnSegments != nullptr) {
        std::size_t n =
            static_cast<std::size_t>(BMGetPtrSize(reinterpret_cast<GSPtr>(m.columnSegments))) / sizeof(API_ColumnSegmentType);
        e.segmente.clear();
        for (std::size_t i = 0; i < n; ++i) e.segmente.push_back(m.columnSegments[i].assemblySegmentData);
    }
    if ((masca & APIMemoMask_BeamSegment) && m.beamSegments != nullptr) {
        std::size_t n =
            static_cast<std::size_t>(BMGetPtrSize(reinterpret_cast<GSPtr>(m.beamSegments))) / sizeof(API_BeamSegmentType);
        e.segmente.clear();
        for (std::size_t i = 0; i < n; ++i) e.segmente.push_back(m.beamSegments[i].assemblySegmentData);
    }
    if ((masca & APIMemoMask_StairBaseLine) && m.stairBaseLine.coords != nullptr) e.liniaBazei = DinBloc(m.stairBaseLine.coords);
    // A shell's shape goes into the same coords, pends and arce as other outlines, so Muta can
    // move it with the common loop over the coordinates.
    if ((masca & APIMemoMask_ShellShape) && e.Tip() == API_ShellID && m.shellShape.coords != nullptr) {
        e.coords = DinBloc(m.shellShape.coords);
        e.pends = DinBloc(m.shellShape.pends);
        e.arce = DinBloc(m.shellShape.parcs);
        e.steaguriForma = DinBloc(m.shellShape.bodyFlags);
        const API_Polygon& p = e.rec.shell.shapePoly;
        // The counts must describe the handles: every coordinate slot, contour end and arc there.
        if (static_cast<Int32>(e.coords.size()) < p.nCoords + 1 || static_cast<Int32>(e.pends.size()) < p.nSubPolys + 1 ||
            static_cast<Int32>(e.arce.size()) < p.nArcs || static_cast<Int32>(e.steaguriForma.size()) < p.nCoords + 1)
            return false;
        // Cuts the coordinates to the count, slot 0 included; the ring ends, arcs and body flags
        // keep the length they came with.
        e.coords.resize(static_cast<std::size_t>(p.nCoords) + 1);
    }
    // Per-edge parts of slabs and roofs: one entry per coordinate slot of the polygon.
    const API_Polygon* poligon = Poligonul(e.rec);
    // Tells whether a per-edge block of n entries covers the outline. With nCoords 5 it takes at
    // least 6 entries; for a type without a polygon in Poligonul nothing is compared and any size
    // passes.
    auto destule = [&](std::size_t n) { return poligon == nullptr || static_cast<Int32>(n) >= poligon->nCoords + 1; };
    if ((masca & APIMemoMask_RoofEdgeTypes) && m.roofEdgeTypes != nullptr) {
        e.tipuriMargini = DinBloc(m.roofEdgeTypes);
        if (!destule(e.tipuriMargini.size())) return false;
    }
    if ((masca & APIMemoMask_EdgeTrims) && m.edgeTrims != nullptr) {
        e.taieturi = DinBloc(m.edgeTrims);
        if (!destule(e.taieturi.size())) return false;
    }
    if ((masca & APIMemoMask_SideMaterials) && m.sideMaterials != nullptr) {
        std::size_t n =
            static_cast<std::size_t>(BMGetPtrSize(reinterpret_cast<GSPtr>(m.sideMaterials))) / sizeof(API_OverriddenAttribute);
        e.materialeLaterale.assign(m.sideMaterials, m.sideMaterials + n);
        if (!destule(n)) return false;
    }
    if ((masca & APIMemoMask_TextContent) && m.textContent != nullptr) e.text = *m.textContent;
    if ((masca & APIMemoMask_DimElems) && m.dimElems != nullptr) PuncteCotaDinMemo(m, e);
    // Edge records are trimmed or padded to the number of coordinate slots, which is the equality
    // CompleteazaLaturile looks for before it fills in defaults.
    if (ape && m.roofEdges != nullptr) {
        e.laturiAcoperis = DinBloc(m.roofEdges);
        if (!destule(e.laturiAcoperis.size())) return false;
        e.laturiAcoperis.resize(e.coords.size());
    }
    if ((masca & APIMemoMask_MeshLevel) && e.Tip() == API_MeshID) {
        const API_MeshLevelInfo& n = e.rec.mesh.levelLines;
        // Unlike the level points below, the outline heights are left as they were when the memo
        // has none.
        if (m.meshPolyZ != nullptr) {
            e.cotePoligon = DinBloc(m.meshPolyZ);
            if (!destule(e.cotePoligon.size())) return false;
        }
        // A null level handle becomes an empty vector, which passes the next test just when the
        // record's counts are zero. A mesh without level lines is therefore accepted, and one that
        // claims points without bringing them is refused.
        e.puncteNivel = DinBloc(m.meshLevelCoords);
        e.capeteNivel = DinBloc(m.meshLevelEnds);
        if (n.nCoords < 0 || n.nSubLines < 0 || static_cast<Int32>(e.puncteNivel.size()) < n.nCoords ||
            static_cast<Int32>(e.capeteNivel.size()) < n.nSubLines)
            return false;
        e.puncteNivel.resize(static_cast<std::size_t>(n.nCoords));
        e.capeteNivel.resize(static_cast<std::size_t>(n.nSubLines));
    }
    // The picture is kept as raw bytes; its format is not looked at.
    if ((masca & APIMemoMask_Picture) && m.pictHdl != nullptr)
        e.imagine.assign(*m.pictHdl, *m.pictHdl + BMGetHandleSize(m.pictHdl));
    return true;
}

namespace {

// The built-in defaults of a tool, until a test or the add-on changes them.
Element ImpliciteDeFabrica(API_ElemTypeID t) {
    // Sets the fields common to the tools first, then those of the one tool. Implicite calls this
    // once per type and stores the result, so later changes to the stored defaults are not undone
    // by it.
    Element e;
    e.rec.header.type = ElemType(t);
    e.rec.header.layer = APIApplicationLayerAttributeIndex;
    e.rec.header.renovationStatus = API_NewStatus;
    switch (t) {
        case API_WallID:
            e.rec.wall.thickness = e.rec.wall.thickness1 = 0.3;
            e.rec.wall.height = 3;
            e.rec.wall.referenceLineLocation = APIWallRefLine_Outside;
            e.rec.wall.relativeTopStory = 1;
            break;
        case API_ColumnID:
            e.rec.column.height = 3;
            e.rec.column.relativeTopStory = 1;
            break;
        case API_SlabID:
            e.rec.slab.thickness = 0.2;
            break;
        case API_RoofID:
            e.rec.roof.thickness = 0.25;
            e.rec.roof.slope = 0.5;
            break;
        case API_ShellID:
            e.rec.shell.thickness = 0.2;
            break;
        case API_ZoneID:
            e.rec.zone.roomHeight = 2.8;
            e.rec.zone.manual = true;
            // A manual zone brings its own outline. With this false, ACAPI_Element_Create traces
            // the outline around refPos instead.
            break;
        // Doors and windows share one record layout, so both are written through window here and
        // read through it in the rest of the code.
        case API_WindowID:
        case API_DoorID:
            e.rec.window.openingBase.width = t == API_DoorID ? 0.9 : 1.2;
            e.rec.window.openingBase.height = t == API_DoorID ? 2.1 : 1.4;
            e.rec.window.lower = t == API_DoorID ? 0 : 0.9;
            break;
        case API_StairID:
            e.rec.stair.flightWidth = 1.2;
            e.rec.stair.totalHeight = 3;
            e.rec.stair.relativeTopStory = 1;
            e.rec.stair.baseLineLocation = APIStairBaseLine_Center;
            e.rec.stair.rules = API_StairRulesType{0.10, 0.20, 0.20, 0.40, 0.59, 0.67, 0.44,  0.48,
                                                   true, true, true, true, true, true, false, false};
            break;
        case API_RailingID:
            e.rec.railing.height = 1.1;
            e.rec.railing.defaultNode = API_RailingNodeType{GS::Guid("0A11D0DE-0000-4000-8000-000000000001").ToAPIGuid(), 1.1};
            e.rec.railing.defaultSegment =
                API_RailingSegmentType{GS::Guid("0A11D0DE-0000-4000-8000-000000000002").ToAPIGuid(), 1.0};
            break;
        case API_ObjectID:
        case API_LampID:
            // Scale factors of 1 keep an object at its nominal size; left at zero they would
            // flatten it.
            e.rec.object.xRatio = e.rec.object.yRatio = 1;
            break;
        case API_CurtainWallID:
            cortina::ImpliciteDeFabrica(e);
            break;
        default:
            ImpliciteAdnotare(e);
            break;
    }
    return e;
}

// Makes the defaults of a type on first use and returns the stored element itself, not a copy, so
// ACAPI_Element_ChangeDefaults and SeteazaImplicite can write straight into it.
Element& Implicite(API_ElemTypeID t) {
    auto it = P().implicite.find(t);
    if (it == P().implicite.end()) it = P().implicite.emplace(t, ImpliciteDeFabrica(t)).first;
    return it->second;
}

// Copies each byte whose mask byte is not zero. The mask therefore has to cover a field
// completely: a double with half of its mask bytes set would come out as a mix of the old and the
// new value.
void CopiazaMarcat(void* dest, const void* src, const void* masca, std::size_t n) {
    auto* d = static_cast<unsigned char*>(dest);
    const auto* s = static_cast<const unsigned char*>(src);
    const auto* m = static_cast<const unsigned char*>(masca);
    for (std::size_t i = 0; i < n; ++i)
        if (m[i] != 0) d[i] = s[i];
}

// Layers that refuse changes: locked (and hidden, for changes).
GSErrCode StratulPermite(API_AttributeIndex strat, bool siAscuns) {
    // Returns why the layer refuses, with locked tested before hidden, so a layer that is both
    // reports APIERR_LAYERLOCKED. Change and edit pass siAscuns as true; create and delete pass
    // false and so work on hidden layers. An unknown layer index is APIERR_BADINDEX.
    const Atribut* a = GasesteAtribut(API_LayerID, strat);
    if (a == nullptr) return APIERR_BADINDEX;
    if (a->rec.header.flags & APILay_Locked) return APIERR_LAYERLOCKED;
    if (siAscuns && (a->rec.header.flags & APILay_Hidden)) return APIERR_LAYERHIDDEN;
    return NoError;
}

// Takes the element by value so that callers can move it in; the heap object made here becomes the
// database's.
void Pune(Baza* b, Element copie) { AdaugaElement(*b, std::make_unique<Element>(std::move(copie))); }

// The element as it is now, put back by Undo.
void NoteazaVechiul(const Element& e) {
    // Must run before the element is altered, as it copies the state at the moment of the call.
    // The closure keeps a GUID and not a pointer, because the element may have been removed and
    // put back by the time Undo runs; if it is not found, nothing is restored.
    Element vechi = e;
    Noteaza([vechi] {
        if (Element* x = GasesteElement(vechi.Guid())) {
            *x = vechi;
            ElementSchimbat(*x);
        }
    });
}

// A wall or slab built from a composite is as thick as the composite's skins.
void GrosimeaCompozitului(Element& e) {
    API_Element& r = e.rec;
    bool perete = e.Tip() == API_WallID && r.wall.modelElemStructureType == API_CompositeStructure;
    bool placa = e.Tip() == API_SlabID && r.slab.modelElemStructureType == API_CompositeStructure;
    if (!perete && !placa) return;
    // A composite that is unknown or has no skins leaves the given thickness in place.
    const Atribut* c = GasesteAtribut(API_CompWallID, perete ? r.wall.composite : r.slab.composite);
    if (c == nullptr || c->straturi.empty()) return;
    // Skins of 0.02, 0.25 and 0.08 give a thickness of 0.35, whatever the caller had set.
    // ACAPI_Element_Create does this after Valideaza, so a composite wall still has to arrive with
    // a positive thickness.
    double g = 0;
    for (const auto& s : c->straturi) g += s.fillThick;
    (perete ? r.wall.thickness : r.slab.thickness) = g;
}

// A multi-plane roof keeps one edge record per coordinate slot; slots without one take the
// roof's first level and its overhang.
void CompleteazaLaturile(Element& e) {
    // Does nothing when the sizes already agree, so edge records that came with a memo are kept.
    const API_RoofType& r = e.rec.roof;
    if (e.Tip() != API_RoofID || r.roofClass != API_PolyRoofID || e.laturiAcoperis.size() == e.coords.size()) return;
    API_RoofEdgeData d{};
    d.levelNum = 1;
    d.levels[0] = API_RoofPlaneLevel{r.levelNum > 0 ? r.levelData[0].levelAngle : 0, r.eavesOverhang, API_RoofPlane_Sloped};
    // resize writes the default into the new slots and leaves the present ones alone: 2 records on
    // an outline of 6 slots gain 4. When the outline has become shorter, the surplus records are
    // dropped.
    e.laturiAcoperis.resize(e.coords.size(), d);
}

// The types that must also pass geometrie::PoligonValid; zones and hatches get by with the count,
// area and ring tests of Valideaza.
bool PoligonVerificat(API_ElemTypeID t) { return t == API_SlabID || t == API_RoofID || t == API_MeshID; }

GSErrCode Valideaza(Element& e);

// The element as a change would leave it, or why the host refuses the change: a hidden or locked
// layer on either side of it, a module's element, a grouped element while groups are not suspended.
GSErrCode Schimbat(const Element& e, const API_Element& element, const API_Element* mask, const API_ElementMemo* memo,
                   UInt64 memoMask, Element* nou) {
    // Works on the copy nou and never on e, so the caller can give up on any error without having
    // to revert something. The order matters: the record is merged first, then the memo, then the
    // result is validated.
    if (GSErrCode err = StratulPermite(e.rec.header.layer, true); err != NoError) return err;
    if (e.rec.header.hotlinkGuid != APINULLGuid) return APIERR_REFUSED;
    // A grouped element can be changed just while groups are suspended; otherwise the call is
    // refused, not widened to the group.
    if (e.rec.header.groupGuid != APINULLGuid && !P().grupuriSuspendate) return APIERR_REFUSED;
    *nou = e;
    // Without a mask no field of the record is taken over, and the change consists of the memo
    // parts alone.
    if (mask != nullptr) CopiazaMarcat(&nou->rec, &element, mask, sizeof(API_Element));
    // The mask may cover the header too. Putting GUID and type back keeps the element's identity
    // and stops the record from being reread as another member of the union.
    nou->rec.header.guid = e.Guid();
    nou->rec.header.type = e.rec.header.type;
    // Moving an element to another layer needs the target to accept it as well, not just the layer
    // it leaves.
    if (nou->rec.header.layer != e.rec.header.layer)
        if (GSErrCode err = StratulPermite(nou->rec.header.layer, true); err != NoError) return err;
    // A status may not be taken away; an element that has none (a section's marker) keeps none.
    if (nou->rec.header.renovationStatus == API_UndefinedStatus && e.rec.header.renovationStatus != API_UndefinedStatus)
        return APIERR_BADPARAMETERS;
    // Comes after the record is merged, since DinMemo compares the blocks with the polygon counts
    // in nou. If the mask leaves those counts out, the new blocks are measured against the old
    // counts.
    if (memo != nullptr && memoMask != 0 && !DinMemo(*memo, memoMask, *nou)) return APIERR_IRREGULARPOLYGON;
    // A new outline can have more or fewer slots than before, so the roof's edge records are
    // brought to the same length again.
    CompleteazaLaturile(*nou);
    if (GSErrCode err = Valideaza(*nou); err != NoError && err != APIERR_LAYERLOCKED) return err;
    return NoError;
}

// Checks story, layer, the type's own demands and then the outline, and returns the first failure.
// It changes nothing in e. Outline checks rely on slot 0 being unused, so size() is one more than
// the number of points.
GSErrCode Valideaza(Element& e) {
    const API_Element& r = e.rec;
    if (GasesteEtaj(r.header.floorInd) == nullptr) return APIERR_BADINDEX;
    if (GSErrCode err = StratulPermite(r.header.layer, false); err != NoError) return err;
    switch (e.Tip()) {
        case API_WallID:
            // A wall without length has no direction, and PeLungulPeretelui divides by that
            // length, so anything under 1e-6 is refused.
            if (geometrie::Lungime(r.wall.begC, r.wall.endC) < 1e-6 || r.wall.thickness <= 0) return APIERR_BADPARAMETERS;
            break;
        case API_BeamID:
            if (geometrie::Lungime(r.beam.begC, r.beam.endC) < 1e-6) return APIERR_BADPARAMETERS;
            break;
        case API_WindowID:
        case API_DoorID: {
            // The wall must already be in the project, so a wall has to be created before its
            // doors and windows.
            const Element* perete = GasesteElement(r.window.owner);
            if (perete == nullptr || perete->Tip() != API_WallID) return APIERR_BADPARAMETERS;
            break;
        }
        case API_HotlinkID:
            if (GasesteNodHotlink(r.hotlink.hotlinkNodeGuid) == nullptr) return APIERR_BADPARAMETERS;
            break;
        default:
            break;
    }
    if (e.Tip() == API_PolyLineID) return e.coords.size() < 3 ? APIERR_BADPARAMETERS : NoError;  // at least two points
    if (e.Tip() == API_HatchID && !InelePlane(e.coords, e.pends)) return APIERR_IRREGULARPOLYGON;
    // A zone that is not manual is exempt: its outline is traced by the program and may be empty.
    if (ArePoligon(e.Tip()) && !(e.Tip() == API_ZoneID && !r.zone.manual)) {
        // Slot 0 plus three points is the least that can enclose an area.
        if (e.coords.size() < 4) return APIERR_IRREGULARPOLYGON;
        auto inele = geometrie::DinPoligon(e.coords, e.pends);
        // Three points on one line have area 0 and are refused. The absolute value makes the
        // running direction of the outline irrelevant.
        if (inele.inele.empty() || std::abs(geometrie::AriePoligon(inele)) < 1e-9) return APIERR_IRREGULARPOLYGON;
        if (PoligonVerificat(e.Tip()) && !geometrie::PoligonValid(e.coords, e.pends)) return APIERR_IRREGULARPOLYGON;
    }
    return NoError;
}

}  // namespace

// Only the type is read from element; the rest of it is overwritten by the stored defaults. The
// memo is reset without freeing what it held, so it should come in empty, and the handles
// allocated here are the caller's to dispose of.
GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo) {
    if (element == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Element_GetDefaults"); err != NoError) return err;
    API_ElemTypeID t = element->header.type.typeID;
    if (t == API_ZombieElemID) return APIERR_BADELEMTYPE;
    const Element& d = Implicite(t);
    *element = d.rec;
    // Defaults describe no stored element, hence the null GUID. The story is the active one at the
    // time of the call, whatever the stored record says.
    element->header.guid = APINULLGuid;
    element->header.floorInd = P().etajActiv;
    if (memo != nullptr) {
        *memo = API_ElementMemo{};
        if (!d.parametri.empty()) {
            memo->params = BMAllocateTypedHandle<API_AddParType>(d.parametri.size());
            if (memo->params == nullptr) return APIERR_OUTOFMEMORY;
            for (std::size_t i = 0; i < d.parametri.size(); ++i) (*memo->params)[i] = ParametruApi(d.parametri[i]);
        }
        // A single slot is just the unused slot 0 and holds no outline, so coords stays null in
        // that case.
        if (d.coords.size() > 1) {
            memo->coords = BMAllocateTypedHandle<API_Coord>(d.coords.size());
            if (memo->coords == nullptr) return APIERR_OUTOFMEMORY;
            std::memcpy(*memo->coords, d.coords.data(), d.coords.size() * sizeof(API_Coord));
        }
        // These helpers add the parts particular to stairs, railings, curtain walls and
        // annotations; the first error ends the call with the memo filled up to that point.
        if (GSErrCode err = MemoImplicitScaraSauBalustrada(t, memo); err != NoError) return err;
        if (t == API_CurtainWallID)
            if (GSErrCode err = cortina::InMemo(d, memo); err != NoError) return err;
        if (GSErrCode err = MemoImplicitAdnotare(d, memo); err != NoError) return err;
    }
    return NoError;
}

// Needs no undo step and registers none, so Undo does not bring earlier defaults back. The mask is
// required here, while ACAPI_Element_Change accepts a null one.
GSErrCode ACAPI_Element_ChangeDefaults(API_Element* element, API_ElementMemo* memo, const API_Element* mask) {
    if (element == nullptr || mask == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Element_ChangeDefaults"); err != NoError) return err;
    API_ElemTypeID t = element->header.type.typeID;
    if (t == API_ZombieElemID) return APIERR_BADELEMTYPE;
    Element& d = Implicite(t);
    CopiazaMarcat(&d.rec, element, mask, sizeof(API_Element));
    // A mask over the header could have carried another type into this entry; it is set back to
    // the type the defaults are stored under.
    d.rec.header.type = ElemType(t);
    // Parameters are the one memo part that becomes a default. The result can be ignored because
    // DinMemo has no failure path for this part.
    if (memo != nullptr && memo->params != nullptr) DinMemo(*memo, APIMemoMask_AddPars, d);
    return NoError;
}

// Builds the element in a local copy through memo, type-specific construction, outline and
// validation. The caller's record is written after the last check, so after an error element is as
// it came in.
GSErrCode ACAPI_Element_Create(API_Element* element, API_ElementMemo* memo) {
    if (element == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Element_Create"); err != NoError) return err;
    if (!InPas()) return APIERR_NOUNDOSCOPE;
    if (P().bazaCurenta == nullptr) return APIERR_BADDATABASE;
    Element e;
    e.rec = *element;
    if (e.Tip() == API_ZombieElemID) return APIERR_BADELEMTYPE;
    // Layer index 0 means none was chosen and is replaced before Valideaza looks the layer up,
    // which would otherwise answer APIERR_BADINDEX.
    if (e.rec.header.layer == API_AttributeIndex{0}) e.rec.header.layer = APIApplicationLayerAttributeIndex;
    // The full mask takes whatever the memo holds; parts with null pointers are mostly skipped.
    if (memo != nullptr && !DinMemo(*memo, ~UInt64{0}, e)) return APIERR_IRREGULARPOLYGON;
    if (e.Tip() == API_ZoneID && P().versiuneVeche) return APIERR_BADPARAMETERS;
    if (GSErrCode err = ConstruiesteScaraSauBalustrada(e, memo); err != NoError) return err;
    if (e.Tip() == API_CurtainWallID) {
        if (memo != nullptr) cortina::DinMemo(*memo, e);
        if (GSErrCode err = cortina::Valideaza(e); err != NoError) return err;
    }
    // The alert is raised and its answer is not read: the element is made on the other story
    // either way.
    if (P().alerteArchicad && e.rec.header.floorInd != P().etajActiv)
        AlertaArchicad("Information", "The element will be placed on unseen Stories. Continue?", "Continue");
    if (e.Tip() == API_ZoneID && !e.rec.zone.manual) {
        std::vector<API_Coord> contur;
        std::vector<Int32> capete;
        // Looks for a closed outline around the zone's reference point on its story. If none is
        // found, the call either ends here or goes on with an empty zone, depending on
        // control::ZonaFaraConturRamane.
        if (!urmarire::Contur(e.rec.header.floorInd, e.rec.zone.refPos, &contur, &capete)) {
            AlertaArchicad("Warning!", "No closed polygon found around the clicked point.", "OK");
            // element is not written on this path, so the caller has just the unchanged GUID to
            // tell that no zone was made.
            if (!P().zonaGoalaRamane) return NoError;  // nothing made, and no error: as Archicad does
            contur.clear();
            capete.clear();
        }
        e.coords = contur;
        e.pends = capete;
        e.arce.clear();
        // The counts leave out slot 0 of each vector: 6 coordinates and 2 ring ends give nCoords 5
        // and nSubPolys 1. A traced outline has no arcs.
        e.rec.zone.poly = contur.empty()
                              ? API_Polygon{}
                              : API_Polygon{static_cast<Int32>(contur.size()) - 1, static_cast<Int32>(capete.size()) - 1, 0};
    }
    CompleteazaLaturile(e);
    if (GSErrCode err = ConstruiesteAdnotare(e); err != NoError) return err;
    // While zonaGoalaRamane is set a zone gets past whatever Valideaza returns, a manual one with
    // too few points included.
    if (GSErrCode err = Valideaza(e); err != NoError && !(e.Tip() == API_ZoneID && P().zonaGoalaRamane)) return err;
    GrosimeaCompozitului(e);
    // The caller's GUID is ignored and a new one made, so the same record can be passed again to
    // create a second element.
    e.rec.header.guid = GS::Guid::Generate().ToAPIGuid();
    *element = e.rec;
    // The GUID and the wall flag are read before e is moved into the database; afterwards e holds
    // nothing to rely on.
    API_Guid g = e.rec.header.guid;
    const bool perete = e.Tip() == API_WallID;
    Pune(P().bazaCurenta, std::move(e));
    Noteaza([g] { ScoateElement(g); }, perete);
    return NoError;
}

// The element is found by the GUID in the record, and the final bool is ignored. Schimbat does the
// refusing on a copy, after which the old state is noted and the copy put in place.
GSErrCode ACAPI_Element_Change(API_Element* element, const API_Element* mask, const API_ElementMemo* memo, UInt64 memoMask,
                               bool) {
    if (element == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Element_Change", &element->header.guid); err != NoError) return err;
    if (!InPas()) return APIERR_NOUNDOSCOPE;
    Element* e = GasesteElement(element->header.guid);
    if (e == nullptr) return APIERR_BADID;
    Element nou;
    if (GSErrCode err = Schimbat(*e, *element, mask, memo, memoMask, &nou); err != NoError) return err;
    // Has to precede the assignment, or Undo would restore the new state.
    NoteazaVechiul(*e);
    *e = nou;
    ElementSchimbat(*e);
    ModelSchimbat();
    return NoError;
}

// One record, memo and mask serve the whole list. An empty list succeeds without changing an
// element. A GUID listed twice gets the same result both times, since each result is computed from
// the untouched element.
GSErrCode ACAPI_Element_ChangeMore(const GS::Array<API_Guid>& elemGuids, API_Element* defPars, API_ElementMemo* defMemo,
                                   const API_Element* mask, UInt64 memoMask, bool) {
    if (defPars == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Element_ChangeMore", elemGuids.empty() ? nullptr : &elemGuids.front()); err != NoError)
        return err;
    if (!InPas()) return APIERR_NOUNDOSCOPE;
    // All or none: every element is checked before any changes.
    std::vector<std::pair<Element*, Element>> noi;
    // The first pass stores each element's pointer with its finished new state. The pointers
    // remain good for the second pass because nothing is added to or removed from the project in
    // between.
    for (const auto& g : elemGuids) {
        Element* e = GasesteElement(g);
        if (e == nullptr) return APIERR_BADID;
        // The record is a union, so merging it into an element of another type would write into
        // unrelated fields; a mixed list is refused.
        if (e->Tip() != defPars->header.type.typeID) return APIERR_BADELEMTYPE;
        API_Element rec = *defPars;
        rec.header.guid = g;
        Element nou;
        if (GSErrCode err = Schimbat(*e, rec, mask, defMemo, memoMask, &nou); err != NoError) return err;
        noi.emplace_back(e, std::move(nou));
    }
    for (auto& [e, nou] : noi) {
        NoteazaVechiul(*e);
        *e = std::move(nou);
        ElementSchimbat(*e);
    }
    ModelSchimbat();
    return NoError;
}

GSErrCode ACAPI_Element_Delete(const GS::Array<API_Guid>& elemGuids) {
    if (GSErrCode err = Intrare("ACAPI_Element_Delete", elemGuids.empty() ? nullptr : &elemGuids.front()); err != NoError)
        return err;
    if (!InPas()) return APIERR_NOUNDOSCOPE;
    // GUIDs are gathered first and removed together, so one bad GUID or locked layer keeps the
    // entire list. Being a set, it also absorbs repeated GUIDs.
    std::unordered_set<API_Guid, API_GuidHash> pleaca;
    for (const auto& g : elemGuids) {
        // The first GUID already went through Intrare above. Comparing addresses leaves it out
        // here, so that it is not counted twice.
        if (&g != &elemGuids.front())
            if (GSErrCode err = IntrarePentru("ACAPI_Element_Delete", g); err != NoError) return err;
        const Element* e = GasesteElement(g);
        if (e == nullptr) return APIERR_BADID;
        if (GSErrCode err = StratulPermite(e->rec.header.layer, false); err != NoError) return err;
        pleaca.insert(g);
    }
    // The openings go with their wall, the labels with what they label (ScoateElementele).
    std::shared_ptr<ElementeScoase> scoase = ScoateElementele(pleaca);
    // The closure shares ownership of the removed elements and so keeps them alive until Undo puts
    // them back or the step is discarded.
    Noteaza([scoase] { PuneInapoiElementele(*scoase); }, ArePereti(*scoase));
    return NoError;
}

namespace {

// Openings are placed by their host and not by plan coordinates, which is why ACAPI_Element_Edit
// treats them apart from the rest.
bool EDeschidere(API_ElemTypeID t) { return t == API_DoorID || t == API_WindowID || t == API_SkylightID; }

// The turn of a rotation, from the start direction to the end direction about the origin.
double Rotirea(const API_EditPars& e) {
    // The difference is not brought back to one turn: from 170 to -170 degrees it gives -340,
    // which acts the same as +20. Callers use it in sine and cosine or add it to an angle, where
    // whole turns do not matter.
    return std::atan2(e.endC.y - e.origC.y, e.endC.x - e.origC.x) - std::atan2(e.begC.y - e.origC.y, e.begC.x - e.origC.x);
}

// Moves one plan point. Whatever is neither a drag nor a mirror is treated as a rotation, so the
// caller must have filtered the edit type, as ACAPI_Element_Edit does.
API_Coord Transforma(API_Coord p, const API_EditPars& e) {
    if (e.typeID == APIEdit_Drag) return {p.x + e.endC.x - e.begC.x, p.y + e.endC.y - e.begC.y};
    if (e.typeID == APIEdit_Mirror) {
        double dx = e.endC.x - e.begC.x, dy = e.endC.y - e.begC.y;
        // t locates the foot of the perpendicular from p on the mirror line, and the image lies as
        // far beyond it. With the line from (0,0) to (0,2) and p (3,1), t is 2/4 = 0.5, the foot
        // is (0,1) and the image (-3,1). A line without length would divide by zero.
        double t = ((p.x - e.begC.x) * dx + (p.y - e.begC.y) * dy) / (dx * dx + dy * dy);
        return {2 * (e.begC.x + t * dx) - p.x, 2 * (e.begC.y + t * dy) - p.y};
    }
    double a = Rotirea(e);
    double c = std::cos(a), s = std::sin(a);
    double x = p.x - e.origC.x, y = p.y - e.origC.y;
    return {e.origC.x + x * c - y * s, e.origC.y + x * s + y * c};
}

// An element's plan angle after the edit.
double Unghi(double unghi, const API_EditPars& e) {
    // Mirroring doubles the line's angle and subtracts: with the line at 90 degrees, an angle of
    // 30 becomes 150. A drag leaves the angle alone.
    if (e.typeID == APIEdit_Rotate) return unghi + Rotirea(e);
    if (e.typeID == APIEdit_Mirror) return 2 * std::atan2(e.endC.y - e.begC.y, e.endC.x - e.begC.x) - unghi;
    return unghi;
}

// A plan direction after the edit: a drag leaves it, a turn or a mirror acts on it.
API_Coord Directia(API_Coord v, const API_EditPars& e) {
    // Subtracting the image of the origin cancels the shift within the edit. Mirrored in the line
    // x = 1, the origin goes to (2,0) and (1,0) stays put, so the direction (1,0) becomes (-1,0).
    const API_Coord o = Transforma({0, 0}, e), p = Transforma(v, e);
    return {p.x - o.x, p.y - o.y};
}

// An arc's angles: a circular arc's are the directions of its ends, an elliptic arc's are counted
// from its main axis, which turns with it. A mirror runs the arc the other way round.
void Arcul(API_ArcType& a, const API_EditPars& e) {
    // The ratio decides how the angles are counted, with a small tolerance because it is a
    // floating-point value.
    const bool circular = std::fabs(a.ratio - 1) < 1e-12;
    if (!circular) a.mainAxisDir = Unghi(a.mainAxisDir, e);
    if (e.typeID == APIEdit_Mirror) {
        // For an ellipse the mirror is already in mainAxisDir, so its angles just change sign and
        // swap; a circle needs the line's doubled angle too. An arc from 0 to 90 degrees mirrored
        // in the x axis runs from -90 to 0. Swapping the ends keeps begin before end.
        const double axa = circular ? 2 * std::atan2(e.endC.y - e.begC.y, e.endC.x - e.begC.x) : 0;
        const double inceput = a.begAng;
        a.begAng = axa - a.endAng;
        a.endAng = axa - inceput;
    } else if (circular) {
        a.begAng = Unghi(a.begAng, e);
        a.endAng = Unghi(a.endAng, e);
    }
}

// A hotlink's placement: the plan part of its matrix (rows x and y, translation in the last column)
// goes through the edit.
void Matricea(API_Tranmat& m, const API_EditPars& e) {
    // x and y are the images of the unit vectors and form the edit's own 2 by 2 matrix, applied
    // from the left. The translation is a point, so it goes through Transforma and takes in the
    // shift as well.
    const API_Coord x = Directia({1, 0}, e), y = Directia({0, 1}, e), t = Transforma({m.tmx[3], m.tmx[7]}, e);
    for (int c = 0; c < 3; ++c) {
        // Both old values are saved because the first assignment overwrites one that the second
        // still needs. A quarter turn on the identity gives 0 and -1 in the x row, 1 and 0 in the
        // y row.
        const double a = m.tmx[c], b = m.tmx[4 + c];
        m.tmx[c] = x.x * a + y.x * b;
        m.tmx[4 + c] = x.y * a + y.y * b;
    }
    m.tmx[3] = t.x;
    m.tmx[7] = t.y;
}

// Applies the edit to an element's plan data in place, without registering Undo or changing the
// GUID; callers do both. Points go through Transforma, directions through Directia and angles
// through Unghi. A type without a case keeps its record, and its coords, if it has them, still
// move at the end.
void Muta(Element& e, const API_EditPars& ep) {
    API_Element& r = e.rec;
    // Height changes with a drag alone; rotation and mirroring happen in plan.
    double dz = ep.typeID == APIEdit_Drag ? ep.endC.z - ep.begC.z : 0;
    bool oglinda = ep.typeID == APIEdit_Mirror;
    auto t = [&](API_Coord& c) { c = Transforma(c, ep); };
    switch (e.Tip()) {
        case API_WallID:
            t(r.wall.begC);
            t(r.wall.endC);
            r.wall.bottomOffset += dz;
            // A curved wall bulges to the other side of its line once mirrored, so the arc angle
            // changes sign.
            if (oglinda) r.wall.angle = -r.wall.angle;
            break;
        case API_BeamID:
            t(r.beam.begC);
            t(r.beam.endC);
            r.beam.level += dz;
            break;
        case API_ColumnID:
            t(r.column.origoPos);
            r.column.bottomOffset += dz;
            break;
        case API_ObjectID:
        case API_LampID:
            t(r.object.pos);
            r.object.angle = Unghi(r.object.angle, ep);
            r.object.level += dz;
            break;
        case API_ZoneID:
            t(r.zone.pos);
            t(r.zone.refPos);
            break;
        // The slab's outline is moved by the common loop at the end, which leaves just the level
        // here.
        case API_SlabID:
            r.slab.level += dz;
            break;
        case API_RoofID:
            t(r.roof.baseLineBeg);
            t(r.roof.baseLineEnd);
            if (oglinda) r.roof.posSign = -r.roof.posSign;  // the side it rises on changes with the pivot line's sense
            break;
        // The start point is spatial while the edit is planar, so x and y go through a plan point
        // and z is kept. The extrusion vector is a direction and must not pick up the shift.
        case API_ShellID: {
            API_Coord inceput{r.shell.begC.x, r.shell.begC.y};
            t(inceput);
            const API_Coord sens = Directia({r.shell.extrusionVector.x, r.shell.extrusionVector.y}, ep);
            r.shell.begC.x = inceput.x, r.shell.begC.y = inceput.y;
            r.shell.extrusionVector.x = sens.x, r.shell.extrusionVector.y = sens.y;
            break;
        }
        case API_MeshID:
            // Level points are stored apart from the outline and would stay behind without this;
            // their heights are kept.
            for (auto& p : e.puncteNivel) {
                API_Coord c{p.c.x, p.c.y};
                t(c);
                p.c.x = c.x, p.c.y = c.y;
            }
            break;
        case API_HatchID: {
            API_HatchOrientation& o = r.hatch.hatchOrientation;
            t(o.origo);
            // The matrix columns are the pattern's two axes. Turning them as directions keeps the
            // pattern fixed to the hatch, and a mirror flips it as well.
            const API_Coord x = Directia({o.matrix00, o.matrix10}, ep), y = Directia({o.matrix01, o.matrix11}, ep);
            o.matrix00 = x.x, o.matrix10 = x.y, o.matrix01 = y.x, o.matrix11 = y.y;
            break;
        }
        case API_LineID:
            t(r.line.begC);
            t(r.line.endC);
            break;
        case API_ArcID:
            t(r.arc.origC);
            Arcul(r.arc, ep);
            break;
        case API_CircleID:
            t(r.circle.origC);
            break;
        case API_TextID:
            t(r.text.loc);
            r.text.angle = Unghi(r.text.angle, ep);
            break;
        case API_LabelID:
            t(r.label.begC);
            t(r.label.midC);
            t(r.label.endC);
            break;
        case API_LevelDimensionID:
            t(r.levelDimension.loc);
            break;
        case API_DimensionID:
            t(r.dimension.refC);
            r.dimension.direction = Directia(r.dimension.direction, ep);
            // Each dimension point has its own position and the spot it measures; both move, or
            // the dimension would measure the old place.
            for (auto& p : e.puncteCota) {
                t(p.rec.pos);
                t(p.rec.base.loc);
            }
            break;
        case API_PictureID: {
            // the box keeps its size about its moved centre; the image turns or flips with it
            API_Box& b = r.picture.destBox;
            API_Coord centru{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
            const double l = (b.xMax - b.xMin) / 2, h = (b.yMax - b.yMin) / 2;
            t(centru);
            b = API_Box{centru.x - l, centru.y - h, centru.x + l, centru.y + h};
            r.picture.rotAngle = Unghi(r.picture.rotAngle, ep);
            if (oglinda) r.picture.mirrored = !r.picture.mirrored;
            break;
        }
        case API_HotlinkID:
            Matricea(r.hotlink.transformation, ep);
            break;
        default:
            break;
    }
    // Starts at 1 because slot 0 holds no point.
    for (std::size_t i = 1; i < e.coords.size(); ++i) e.coords[i] = Transforma(e.coords[i], ep);
    // Mirroring reverses the sense of the outline, so an arc that bulged left of its edge now
    // bulges right and its angle changes sign.
    if (oglinda)
        for (auto& a : e.arce) a.arcAngle = -a.arcAngle;
}

// An opening listed without its wall: a drag slides it along the wall by the drag's share along it.
double PeLungulPeretelui(const Element& deschidere, const API_EditPars& ep) {
    const Element* perete = GasesteElement(deschidere.rec.window.owner);
    // Without its wall the opening has no direction to slide along and keeps its place.
    if (perete == nullptr) return deschidere.rec.window.objLoc;
    const API_WallType& w = perete->rec.wall;
    double l = geometrie::Lungime(w.begC, w.endC);
    // The dot product of drag and wall direction over the wall's length. A drag of (5,0) along a
    // wall from (0,0) to (3,4) gives 15/5 = 3, so the opening slides by 3.
    double d = ((ep.endC.x - ep.begC.x) * (w.endC.x - w.begC.x) + (ep.endC.y - ep.begC.y) * (w.endC.y - w.begC.y)) / l;
    return deschidere.rec.window.objLoc + d;
}

// Puts a finished copy into the current database, whichever database its source is in, and
// registers its removal for Undo. The caller must have given it a new GUID, since Undo removes by
// that GUID.
API_Guid Adauga(Element copie) {
    API_Guid g = copie.Guid();
    Pune(P().bazaCurenta, std::move(copie));
    Noteaza([g] { ScoateElement(g); });
    return g;
}

// The doors, windows and skylights of every database by the wall they stand in, in database order.
using DeschideriPePerete = std::unordered_map<API_Guid, std::vector<const Element*>, API_GuidHash>;
// Gathered in one pass before copying starts, so copies made later are not picked up as openings
// of the listed walls. The map points at the elements themselves, which stay put while others are
// added.
DeschideriPePerete DeschiderileLor(const std::set<API_Guid>& pereti) {
    DeschideriPePerete r;
    for (const auto& b : P().baze)
        for (const auto& d : b->elemente)
            if (EDeschidere(d->Tip()) && pereti.count(d->rec.window.owner) != 0) r[d->rec.window.owner].push_back(d.get());
    return r;
}

// A copy of the element under a new GUID, edited; a wall's openings (as they were before the edit
// began) are copied into the wall's copy. Every copy made goes into `copii` under its source's GUID.
API_Guid CopiazaEditat(const Element& e, const API_EditPars& ep, const DeschideriPePerete& deschideriPe,
                       std::map<API_Guid, API_Guid>& copii) {
    Element copie = e;
    copie.rec.header.guid = GS::Guid::Generate().ToAPIGuid();
    Muta(copie, ep);
    API_Guid g = Adauga(copie);
    copii[e.Guid()] = g;
    if (e.Tip() != API_WallID) return g;
    // The openings are copied out before the first is added, so the loop below works on its own
    // values while the database grows.
    std::vector<Element> deschideri;
    if (auto ale = deschideriPe.find(e.Guid()); ale != deschideriPe.end())
        for (const Element* d : ale->second) deschideri.push_back(*d);
    // Openings get no Muta: their place is measured along the wall, so giving them the wall's copy
    // as owner carries them along.
    for (Element& d : deschideri) {
        // The source's GUID is kept before it is replaced, since the copii entry needs both.
        API_Guid sursa = d.Guid();
        d.rec.header.guid = GS::Guid::Generate().ToAPIGuid();
        d.rec.window.owner = g;
        copii[sursa] = Adauga(d);
    }
    return g;
}

}  // namespace

// Checks the entire list first, then edits. With withDelete the elements move in place and keep
// their GUIDs; without it they stay, and the GUIDs in elemNeigs are replaced by those of the
// copies.
GSErrCode ACAPI_Element_Edit(GS::Array<API_Neig>* elemNeigs, const API_EditPars& pars) {
    if (elemNeigs == nullptr) return APIERR_BADPARAMETERS;
    // Recorded ahead of the checks below, so a refused call shows up in control::Editari as well.
    P().editari.push_back(control::Editare{pars.typeID, pars.withDelete, pars.origC, pars.begC, pars.endC, elemNeigs->size()});
    if (GSErrCode err = Intrare("ACAPI_Element_Edit", elemNeigs->empty() ? nullptr : &elemNeigs->front().guid); err != NoError)
        return err;
    if (!InPas()) return APIERR_NOUNDOSCOPE;
    if (pars.typeID != APIEdit_Drag && pars.typeID != APIEdit_Rotate && pars.typeID != APIEdit_Mirror)
        return APIERR_BADPARAMETERS;
    // Keeps Transforma from dividing by the squared length of a mirror line that is just a point.
    if (pars.typeID == APIEdit_Mirror && geometrie::Lungime({pars.begC.x, pars.begC.y}, {pars.endC.x, pars.endC.y}) < 1e-9)
        return APIERR_BADPARAMETERS;
    std::set<API_Guid> listate;
    // Complete before the check loop, because whether an opening stands alone depends on walls
    // that may come later in the list.
    for (const auto& n : *elemNeigs) listate.insert(n.guid);
    for (const auto& n : *elemNeigs) {
        const Element* e = GasesteElement(n.guid);
        if (e == nullptr) return APIERR_BADID;
        if (GSErrCode err = StratulPermite(e->rec.header.layer, true); err != NoError) return err;
        // An opening listed without its wall can slide along it but has no way to turn or mirror
        // by itself, so those edits are refused.
        bool singura = EDeschidere(e->Tip()) && listate.count(e->rec.window.owner) == 0;
        if (singura && pars.typeID != APIEdit_Drag) return APIERR_REFUSED;
    }
    // Walls and the rest first, so that the openings of a listed wall have their copies.
    const DeschideriPePerete deschideriPe = pars.withDelete ? DeschideriPePerete{} : DeschiderileLor(listate);
    std::map<API_Guid, API_Guid> copii;
    std::vector<API_Neig*> cuPeretele;
    for (auto& n : *elemNeigs) {
        Element* e = GasesteElement(n.guid);
        if (e == nullptr) continue;
        if (EDeschidere(e->Tip())) {
            if (listate.count(e->rec.window.owner) != 0) {
                // Set aside, since its wall may come later in the list and the copy does not exist
                // yet.
                cuPeretele.push_back(&n);
                continue;
            }
            double loc = PeLungulPeretelui(*e, pars);
            // The copy stays in the same wall as its source, with just its place along the wall
            // changed.
            if (!pars.withDelete) {
                Element copie = *e;
                copie.rec.header.guid = GS::Guid::Generate().ToAPIGuid();
                copie.rec.window.objLoc = loc;
                n.guid = Adauga(copie);
                continue;
            }
            NoteazaVechiul(*e);
            e->rec.window.objLoc = loc;
            ModelSchimbat();
            continue;
        }
        if (!pars.withDelete) {
            // A GUID listed twice is copied once; the second entry receives the GUID of the copy
            // already made.
            auto deja = copii.find(n.guid);
            n.guid = deja != copii.end() ? deja->second : CopiazaEditat(*e, pars, deschideriPe, copii);
            continue;
        }
        // In the moving case copii just marks what has been moved. Without the mark, an element
        // listed twice and dragged by 1 would end up 2 away.
        if (copii.count(n.guid) != 0) continue;
        copii[n.guid] = n.guid;
        NoteazaVechiul(*e);
        Muta(*e, pars);
        ModelSchimbat();
    }
    // An opening whose wall went with the edit: it followed, and its copy is the one made with the wall.
    if (!pars.withDelete)
        for (API_Neig* n : cuPeretele)
            if (auto c = copii.find(n->guid); c != copii.end()) n->guid = c->second;
    return NoError;
}

// The item is looked up for its system, because the element keeps one item per system: adding an
// item of a system it is already classified in replaces the earlier one.
GSErrCode ACAPI_Element_AddClassificationItem(const API_Guid& elemGuid, const API_Guid& itemGuid) {
    if (GSErrCode err = Intrare("ACAPI_Element_AddClassificationItem", &elemGuid); err != NoError) return err;
    if (!InPas()) return APIERR_NOUNDOSCOPE;
    Element* e = GasesteElement(elemGuid);
    if (e == nullptr) return APIERR_BADID;
    const ArticolClasificare* art = nullptr;
    for (const auto& a : P().articole)
        if (a.item.guid == itemGuid) art = &a;
    if (art == nullptr) return APIERR_BADID;
    // Noted after the last refusal, so a failed call leaves nothing behind for Undo.
    NoteazaVechiul(*e);
    auto& c = e->clasificari;
    std::erase_if(c, [&](const auto& p) { return p.first == art->sistem; });
    c.emplace_back(art->sistem, itemGuid);
    return NoError;
}

// Stores a value for an existing property definition that is editable and has the same value type.
// Just the single variant of the value is kept.
GSErrCode ACAPI_Element_SetProperty(const API_Guid& elemGuid, const API_Property& property) {
    if (GSErrCode err = Intrare("ACAPI_Element_SetProperty", &elemGuid); err != NoError) return err;
    if (!InPas()) return APIERR_NOUNDOSCOPE;
    Element* e = GasesteElement(elemGuid);
    if (e == nullptr) return APIERR_BADID;
    const DefinitieProprietate* def = nullptr;
    for (const auto& d : P().proprietati)
        if (d.def.guid == property.definition.guid) def = &d;
    if (def == nullptr) return APIERR_BADID;
    if (!def->def.canValueBeEditable) return APIERR_REFUSED;
    if (property.value.singleVariant.type != def->def.valueType) return APIERR_BADPARAMETERS;
    NoteazaVechiul(*e);
    auto& v = e->proprietati;
    // An earlier value of the property is removed first, so a definition has one entry in the
    // element's list.
    std::erase_if(v, [&](const auto& p) { return p.first == def->def.guid; });
    v.emplace_back(def->def.guid, property.value.singleVariant);
    return NoError;
}

// Trimming is recorded as a relation and the shapes of the elements are left alone. The GUIDs are
// all checked before the record is added, so one unknown GUID prevents it.
GSErrCode ACAPI_Element_Trim_ElementsWith(const GS::Array<API_Guid>& guid_ElementsToTrim, const API_Guid& guid_Element,
                                          API_TrimTypeID trimType) {
    if (GSErrCode err = Intrare("ACAPI_Element_Trim_ElementsWith", &guid_Element); err != NoError) return err;
    if (!InPas()) return APIERR_NOUNDOSCOPE;
    if (GasesteElement(guid_Element) == nullptr || guid_ElementsToTrim.empty()) return APIERR_BADPARAMETERS;
    TaiereElemente t;
    for (const auto& g : guid_ElementsToTrim) {
        if (GasesteElement(g) == nullptr) return APIERR_BADID;
        t.elemente.push_back(g);
    }
    t.cu = guid_Element;
    t.fel = trimType;
    P().taieri.push_back(t);
    // Removes the last record without checking which it is, which is right as long as undo steps
    // run in reverse order.
    Noteaza([] { P().taieri.pop_back(); });
    ModelSchimbat();
    return NoError;
}

namespace gazda::control {

// Returns copies in the order the trims were made, so a caller can keep the result while the
// project changes.
std::vector<Taiere> Taieri() {
    std::vector<Taiere> r;
    for (const auto& t : P().taieri) r.push_back(Taiere{t.elemente, t.cu, t.fel});
    return r;
}

// Replaces the record of the type's defaults as a whole, without a mask and without passing
// through Intrare. Parameters and outline stored with those defaults stay.
void SeteazaImplicite(const API_Element& element) {
    Element& d = Implicite(element.header.type.typeID);
    d.rec = element;
}

// These switches take effect in ACAPI_Element_Create. This one makes it raise an alert when the
// element's story is not the active one.
void AlerteleLuiArchicad(bool pornite) { P().alerteArchicad = pornite; }
// While set, creating a zone fails with APIERR_BADPARAMETERS.
void ProiectVechi(bool vechi) { P().versiuneVeche = vechi; }
// While set, a zone around which no outline is found is still made, with an empty polygon;
// otherwise the call reports success and makes nothing.
void ZonaFaraConturRamane(bool ramane) { P().zonaGoalaRamane = ramane; }
std::vector<Editare> Editari() { return P().editari; }

}  // namespace gazda::control
