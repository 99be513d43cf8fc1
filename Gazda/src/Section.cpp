// Sections and elevations: the marker on the plan, its view in the Project Map and its database,
// which holds what the view sees of the model.
#include "Section.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Control.hpp"
#include "Element.hpp"
#include "Geometrie.hpp"
#include "Memory.hpp"
#include "Model.hpp"
#include "NavigatorIntern.hpp"

using namespace gazda;

namespace {

bool ESectiune(API_ElemTypeID t) { return t == API_CutPlaneID || t == API_ElevationID; }

// The block's size is the only record of how many points it holds: two points of 16 bytes make 32,
// and DinLinie divides back to 2. Null when the allocation fails; otherwise the block passes to
// the caller with the memo.
API_Coord* Linie(const std::vector<API_Coord>& puncte) {
    auto* p =
        reinterpret_cast<API_Coord*>(BMAllocatePtr(static_cast<Int32>(puncte.size() * sizeof(API_Coord)), ALLOCATE_CLEAR, 0));
    if (p != nullptr) std::copy(puncte.begin(), puncte.end(), p);
    return p;
}

// The points of a pointer block, when it holds at least `n`.
bool DinLinie(const API_Coord* p, Int32 n, std::vector<API_Coord>& puncte) {
    // The count comes from the element and the block from the memo, so they may disagree. A count
    // of 3 with a 32-byte block gives are = 2 and is refused, where copying would read past the
    // end. Fewer than two points make no line.
    if (p == nullptr || n < 2) return false;
    Int32 are = BMGetPtrSize(reinterpret_cast<GSPtr>(const_cast<API_Coord*>(p))) / static_cast<Int32>(sizeof(API_Coord));
    if (are < n) return false;
    puncte.assign(p, p + n);
    return true;
}

// The tool's own lines, used when the element does not ask for exactly the memo's.
const std::vector<API_Coord> kLinie{{0, 0}, {10, 0}};
// Lies 10 to the left of the main line, so the default view looks 10 deep.
const std::vector<API_Coord> kAdancime{{0, 10}, {10, 10}};

// "S-03": the tool's numbering, one more than the views of the kind there are.
std::string Numerotare(API_ElemTypeID t) {
    API_DatabaseTypeID tip = t == API_CutPlaneID ? APIWind_SectionID : APIWind_ElevationID;
    // Counts the databases of the kind, so the new one must not be in the list yet: with two
    // sections there, n + 1 gives "S-03".
    long n = std::count_if(P().baze.begin(), P().baze.end(), [&](const auto& b) { return b->tip == tip; });
    char text[32];
    std::snprintf(text, sizeof text, "%s-%02ld", t == API_CutPlaneID ? "S" : "E", n + 1);
    return text;
}

// What the view sees of the floor plan: every building element whose plan box lies partly
// between the main line and the depth line, as a box along the line (x) and in height (y).
void CeVede(const Element& s, Baza& baza) {
    API_Coord a = s.linieSectiune[0], b = s.linieSectiune[1];
    double l = std::hypot(b.x - a.x, b.y - a.y);
    if (l < 1e-9) return;
    // u runs along the line and n is u turned a quarter to the left, so a dot product with them
    // gives a point's distance along the line and away from it. For (0,0) to (10,0), u is (1,0)
    // and n is (0,1).
    API_Coord u{(b.x - a.x) / l, (b.y - a.y) / l}, n{-u.y, u.x};
    API_Coord d = s.adancimeSectiune[0];
    // Signed: 10 for the default lines, negative when the depth line lies to the right. Hence the
    // min and max with 0 in the test below.
    double adancime = (d.x - a.x) * n.x + (d.y - a.y) * n.y;
    const API_ElemTypeID tipuri[] = {API_WallID, API_ColumnID, API_SlabID,       API_RoofID,
                                     API_MeshID, API_ShellID,  API_CurtainWallID};
    for (const auto& e : P().baze.front()->elemente) {
        if (std::find(std::begin(tipuri), std::end(tipuri), e->Tip()) == std::end(tipuri)) continue;
        API_Box3D c{};
        if (ACAPI_Element_CalcBounds(&e->rec.header, &c) != NoError) continue;
        // Inverted extremes, so that the first corner replaces them all.
        double s0 = 1e30, s1 = -1e30, t0 = 1e30, t1 = -1e30;
        for (API_Coord p :
             {API_Coord{c.xMin, c.yMin}, API_Coord{c.xMax, c.yMin}, API_Coord{c.xMax, c.yMax}, API_Coord{c.xMin, c.yMax}}) {
            // All four corners are projected because the line may run askew to the box, and then
            // any corner can be the outermost.
            double ss = (p.x - a.x) * u.x + (p.y - a.y) * u.y, tt = (p.x - a.x) * n.x + (p.y - a.y) * n.y;
            s0 = std::min(s0, ss), s1 = std::max(s1, ss), t0 = std::min(t0, tt), t1 = std::max(t1, tt);
        }
        // With the default lines, a box of x 2 to 4 and y 3 to 5 is kept, and one of y 12 to 14 is
        // dropped as t0 = 12 exceeds 10. A box that just touches an edge stays in.
        if (s1 < 0 || s0 > l || t1 < std::min(0.0, adancime) || t0 > std::max(0.0, adancime)) continue;
        auto x = std::make_unique<Element>();
        x->rec.header.type = ElemType(API_SectElemID);
        x->rec.header.guid = GS::Guid::Generate().ToAPIGuid();
        x->rec.header.layer = APIApplicationLayerAttributeIndex;
        // The box is not trimmed to the line: an element from -2 to 3 along it keeps s0 = -2.
        // Heights go into y, and z stays 0.
        x->cutie = API_Box3D{s0, c.zMin, 0, s1, c.zMax, 0};
        AdaugaElement(baza, std::move(x));
    }
}

// Undoes the adding of a database. The elements leave the index while they still exist, and the
// current database and window move to the floor plan before the erase destroys what they point to.
void ScoateBaza(const API_Guid& id) {
    auto& baze = P().baze;
    for (auto it = baze.begin(); it != baze.end(); ++it) {
        if ((*it)->id != id) continue;
        for (const auto& e : (*it)->elemente) ScoateDinIndex(e->Guid());
        if (P().bazaCurenta == it->get()) P().bazaCurenta = baze.front().get();
        if (P().fereastra == it->get()) P().fereastra = baze.front().get(), P().fereastraCurenta = APIWind_FloorPlanID;
        baze.erase(it);
        return;
    }
}

}  // namespace

GSErrCode ACAPI_Element_GetDefaultsExt(API_Element* element, API_ElementMemo* memo, UInt32 nSubElems, API_SubElement* subElems) {
    if (element == nullptr || memo == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Element_GetDefaultsExt"); err != NoError) return err;
    // Read before the element is cleared, since the type is the one thing the caller supplies
    // here.
    API_ElemTypeID t = element->header.type.typeID;
    if (!ESectiune(t)) return APIERR_BADELEMTYPE;
    *element = API_Element{};
    element->header.type = ElemType(t);
    element->header.layer = APIApplicationLayerAttributeIndex;
    element->header.floorInd = P().etajActiv;
    // Matches the two points in each line allocated below; DinLinie compares these counts with the
    // blocks.
    element->cutPlane.nMainCoord = element->cutPlane.nDepthCoord = 2;
    *memo = API_ElementMemo{};
    memo->sectionSegmentMainCoords = Linie(kLinie);
    memo->sectionSegmentDepthCoords = Linie(kAdancime);
    memo->sectionSegmentDistCoords = Linie(kAdancime);
    // The caller's subType is left as it was; CreateExt later insists on the main marker there.
    for (UInt32 i = 0; i < nSubElems && subElems != nullptr; ++i) {
        subElems[i].subElem = API_Element{};
        subElems[i].subElem.header.type = ElemType(API_ObjectID);
        subElems[i].memo = API_ElementMemo{};
    }
    // Tested once after all three, so whichever allocation failed, the others are released
    // together.
    if (memo->sectionSegmentMainCoords == nullptr || memo->sectionSegmentDepthCoords == nullptr ||
        memo->sectionSegmentDistCoords == nullptr) {
        ACAPI_DisposeElemMemoHdls(memo);
        return APIERR_OUTOFMEMORY;
    }
    return NoError;
}

GSErrCode ACAPI_Element_CreateExt(API_Element* element, API_ElementMemo* memo, UInt32 nSubElems, API_SubElement* subElems) {
    if (element == nullptr || memo == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Element_CreateExt"); err != NoError) return err;
    if (!InPas()) return APIERR_NOUNDOSCOPE;
    API_ElemTypeID t = element->header.type.typeID;
    if (!ESectiune(t)) return APIERR_BADELEMTYPE;
    if (nSubElems != 1 || subElems == nullptr || subElems[0].subType != APISubElement_MainMarker) return APIERR_BADPARAMETERS;
    if (GasesteEtaj(element->header.floorInd) == nullptr) return APIERR_BADINDEX;
    // The marker is added to the current database at the end, so that has to be the floor plan,
    // the first in the list.
    if (P().bazaCurenta == nullptr || P().bazaCurenta != P().baze.front().get()) return APIERR_BADDATABASE;
    Element e;
    e.rec = *element;
    if (e.rec.cutPlane.exactLines) {
        if (!DinLinie(memo->sectionSegmentMainCoords, e.rec.cutPlane.nMainCoord, e.linieSectiune) ||
            !DinLinie(memo->sectionSegmentDepthCoords, e.rec.cutPlane.nDepthCoord, e.adancimeSectiune))
            return APIERR_BADPARAMETERS;
    } else {
        e.linieSectiune = kLinie, e.adancimeSectiune = kAdancime;
    }
    // Measured between the two ends, so a line that returns to its start is refused as well.
    if (geometrie::Lungime(e.linieSectiune.front(), e.linieSectiune.back()) < 1e-6) return APIERR_BADPARAMETERS;
    GS::UniString nume(e.rec.cutPlane.cutPlName), id(e.rec.cutPlane.cutPlIdStr);
    // Empty names are filled in before anything is built, because marker, database and navigator
    // item all take theirs from these two strings.
    if (nume.IsEmpty()) nume = GS::UniString(t == API_CutPlaneID ? "Secțiune" : "Fațadă");
    if (id.IsEmpty()) id = GS::UniString(Numerotare(t).c_str());
    GS::ucsncpy(e.rec.cutPlane.cutPlName, nume.ToUStr(), 255);
    GS::ucsncpy(e.rec.cutPlane.cutPlIdStr, id.ToUStr(), 255);
    e.rec.header.guid = GS::Guid::Generate().ToAPIGuid();
    if (e.rec.header.layer == API_AttributeIndex{0}) e.rec.header.layer = APIApplicationLayerAttributeIndex;

    auto baza = std::make_unique<Baza>();
    baza->tip = t == API_CutPlaneID ? APIWind_SectionID : APIWind_ElevationID;
    baza->id = GS::Guid::Generate().ToAPIGuid();
    baza->nume = nume, baza->ref = id, baza->titlu = nume;
    // Filled while the database is still outside the project's list, so the floor plan's elements
    // are walked while the new ones go elsewhere.
    CeVede(e, *baza);
    API_DatabaseInfo info{};
    info.typeID = baza->tip;
    info.databaseUnId.elemSetId = baza->id;
    GS::ucsncpy(info.name, nume.ToUStr(), 255);
    GS::ucsncpy(info.ref, id.ToUStr(), 255);
    // Copied now because the next line moves baza away, and undo needs the guid.
    API_Guid idBaza = baza->id;
    P().baze.push_back(std::move(baza));
    API_NavigatorItemTypeID tipItem = t == API_CutPlaneID ? API_SectionNavItem : API_ElevationNavItem;
    API_Guid item = AdaugaNod(1, DosarProiect(tipItem), tipItem, nume, id.ToUtf8(), e.rec.header.floorInd, &info);

    *element = e.rec;
    // Taken before e is moved into the project; the undo entry below finds the marker by it.
    API_Guid g = e.rec.header.guid;
    AdaugaElement(*P().bazaCurenta, std::make_unique<Element>(std::move(e)));
    // Holds guids, not pointers, so each part is looked up again when undo runs. Marker, database
    // and item must all go, and the model is reported as changed once they have.
    Noteaza([g, idBaza, item] {
        ScoateElement(g);
        ScoateBaza(idBaza);
        ScoateNod(item);
        ModelSchimbat();
    });
    return NoError;
}
