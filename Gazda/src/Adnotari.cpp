// Annotations on the plan: the tools' defaults of texts, labels and linear dimensions, what the
// host works out when one is made (a label's place, the positions of points tied to walls), and
// the plan boxes of annotations and of doors and windows.
#include <cmath>

#include "Element.hpp"
#include "Geometrie.hpp"
#include "Memory.hpp"
#include "Model.hpp"

namespace gazda {

namespace {

// A wall's own axes: a plan point is given by its distance along the reference line and its signed
// distance across it, positive to the left.
struct Axa {
    API_Coord u;  // along the reference line, unit
    API_Coord n;  // to its left
    double l;
};

bool AxaPeretelui(const API_WallType& w, Axa& a) {
    a.l = geometrie::Lungime(w.begC, w.endC);
    // A wall this short has no direction, and dividing by its length would give useless unit
    // vectors; callers must handle false.
    if (a.l < 1e-9) return false;
    a.u = API_Coord{(w.endC.x - w.begC.x) / a.l, (w.endC.y - w.begC.y) / a.l};
    a.n = API_Coord{-a.u.y, a.u.x};
    return true;
}

// How far the wall's body reaches to either side of its reference line.
std::pair<double, double> Latime(const API_WallType& w, const Axa& a) {
    // The first corner sets both limits, not zero, because the body need not touch its reference
    // line: corners at 0.1 and 0.4 give {0.1, 0.4}, not {0, 0.4}.
    double lo = 0, hi = 0;
    bool primul = true;
    for (const auto& c : geometrie::CorpPerete(w)) {
        double t = (c.x - w.begC.x) * a.n.x + (c.y - w.begC.y) * a.n.y;
        lo = primul ? t : std::min(lo, t);
        hi = primul ? t : std::max(hi, t);
        primul = false;
    }
    return {lo, hi};
}

// The way back from wall axes to plan coordinates: start point, plus `lungul` along the line, plus
// `peste` to the left.
API_Coord Pe(const API_WallType& w, const Axa& a, double lungul, double peste) {
    return API_Coord{w.begC.x + a.u.x * lungul + a.n.x * peste, w.begC.y + a.u.y * lungul + a.n.y * peste};
}

// Where a point tied to a wall stands: its start or end, or the face of one of its sides (11 the
// left one, 21 the right one) where the dimension line crosses it.
bool PunctPePerete(const API_Base& b, const API_DimensionType& d, API_Coord& p) {
    // False when the guid names no wall or the index is none of the four known, which makes
    // `ConstruiesteAdnotare` refuse the whole dimension.
    const Element* perete = GasesteElement(b.guid);
    if (perete == nullptr || perete->Tip() != API_WallID) return false;
    const API_WallType& w = perete->rec.wall;
    if (b.inIndex == 1 || b.inIndex == 2) {
        p = b.inIndex == 1 ? w.begC : w.endC;
        return true;
    }
    if (b.inIndex != 11 && b.inIndex != 21) return false;
    Axa a{};
    if (!AxaPeretelui(w, a)) {
        p = w.begC;  // a wall of no length has its sides where it stands
        return true;
    }
    auto [lo, hi] = Latime(w, a);
    // Projects the dimension's reference point onto the wall's line, without limiting it to the
    // wall's length. For a wall from (0,0) to (4,0) with its body from -0.15 to 0.15 and refC
    // (1,5), side 11 gives (1,0.15) and side 21 gives (1,-0.15).
    double lungul = (d.refC.x - w.begC.x) * a.u.x + (d.refC.y - w.begC.y) * a.u.y;
    p = Pe(w, a, lungul, b.inIndex == 11 ? hi : lo);
    return true;
}

}  // namespace

void ImpliciteAdnotare(Element& e) {
    API_Element& r = e.rec;
    switch (e.Tip()) {
        case API_TextID:
            r.text.size = 2.5;
            r.text.anchor = 6;
            r.text.nLine = 1;
            r.text.pen = 1;
            break;
        case API_LabelID:
            r.label.labelClass = APILblClass_Symbol;
            // Makes `ConstruiesteAdnotare` work out the label's place from its parent, unless the
            // caller clears it.
            r.label.createAtDefaultPosition = true;
            r.label.text.size = 2.0;
            r.label.text.anchor = 6;
            r.label.text.nLine = 1;
            break;
        case API_DimensionID:
            // Must not be a zero vector, since `ConstruiesteAdnotare` rejects a dimension line
            // without direction.
            r.dimension.direction = API_Coord{1, 0};
            r.dimension.dimAppear = 1;
            r.dimension.textPos = 1;
            r.dimension.textWay = 1;
            r.dimension.markerPlace = 2;
            r.dimension.usedIn3D = true;
            r.dimension.horizontalText = true;
            r.dimension.defWitnessForm = 3;
            r.dimension.defWitnessVal = 0.5;
            break;
        case API_LevelDimensionID:
            r.levelDimension.markerOn = r.levelDimension.valueOn = true;
            break;
        case API_HatchID:
            r.hatch.showArea = true;
            break;
        default:
            break;
    }
}

// The text is a new copy that goes to the memo, so releasing the memo does not touch the element's
// own text. Without a text the memo's field stays as it was.
GSErrCode MemoImplicitAdnotare(const Element& d, API_ElementMemo* memo) {
    if ((d.Tip() == API_TextID || d.Tip() == API_LabelID) && d.text) memo->textContent = new GS::UniString(*d.text);
    if (d.Tip() == API_DimensionID) {
        // two points of the tool's own, which a new chain replaces
        memo->dimElems = BMAllocateTypedHandle<API_DimElem>(2);
        if (memo->dimElems == nullptr) return APIERR_OUTOFMEMORY;
    }
    return NoError;
}

// Without a handle the element keeps its present points; with one, the whole chain is replaced.
// The count comes from the handle's size, not from `nDimElem`, and `ConstruiesteAdnotare` later
// checks that the two agree.
void PuncteCotaDinMemo(const API_ElementMemo& m, Element& e) {
    if (m.dimElems == nullptr) return;
    std::size_t n = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(m.dimElems))) / sizeof(API_DimElem);
    e.puncteCota.clear();
    for (std::size_t i = 0; i < n; ++i) {
        PunctCota c;
        c.rec = (*m.dimElems)[i];
        if (c.rec.note.contentType == API_NoteContent_Custom && c.rec.note.contentUStr != nullptr)
            c.text = *c.rec.note.contentUStr;
        // The text was copied into `text` above; the stored record must not keep a pointer to a
        // string that belongs to the memo and may be gone after it.
        c.rec.note.contentUStr = nullptr;
        e.puncteCota.push_back(c);
    }
}

// Expects `puncteCota` to be filled already. An error can come after some points were moved, so
// the element is only fit for use on NoError.
GSErrCode ConstruiesteAdnotare(Element& e) {
    API_Element& r = e.rec;
    if (e.Tip() == API_DimensionID) {
        API_DimensionType& d = r.dimension;
        if (d.nDimElem < 2 || static_cast<std::size_t>(d.nDimElem) != e.puncteCota.size()) return APIERR_BADPARAMETERS;
        double l = std::hypot(d.direction.x, d.direction.y);
        // Written as a negation so that a NaN length is refused too.
        if (!(l > 1e-9)) return APIERR_BADPARAMETERS;
        API_Coord u{d.direction.x / l, d.direction.y / l};
        for (auto& c : e.puncteCota) {
            API_Coord p = c.rec.base.guid == APINULLGuid ? c.rec.pos : API_Coord{};
            if (c.rec.base.guid != APINULLGuid && !PunctPePerete(c.rec.base, d, p)) return APIERR_BADPARAMETERS;
            // Each point is dropped at a right angle onto the dimension line. With refC (0,3) and
            // direction (2,0), the points (1,0) and (4.5,0) become (1,3) and (4.5,3).
            double t = (p.x - d.refC.x) * u.x + (p.y - d.refC.y) * u.y;
            c.rec.pos = API_Coord{d.refC.x + u.x * t, d.refC.y + u.y * t};
        }
        // the measured values: distances from the first point along the line
        for (auto& c : e.puncteCota)
            c.rec.dimVal =
                (c.rec.pos.x - e.puncteCota.front().rec.pos.x) * u.x + (c.rec.pos.y - e.puncteCota.front().rec.pos.y) * u.y;
    }
    if (e.Tip() == API_LabelID) {
        const Element* parinte = GasesteElement(r.label.parent);
        if (parinte == nullptr) return APIERR_BADID;
        r.label.parentType = parinte->rec.header.type;
        if (r.label.createAtDefaultPosition) {
            API_Box3D b{};
            // The label's own start point serves when the parent's bounds can't be worked out;
            // `begC` itself is not changed. A parent spanning 0 to 4 by 0 to 2 has its middle at
            // (2,1), so midC is (2.5,1.5) and endC (3,1.5).
            API_Coord mijloc = r.label.begC;
            if (ACAPI_Element_CalcBounds(&parinte->rec.header, &b) == NoError)
                mijloc = API_Coord{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
            r.label.midC = API_Coord{mijloc.x + 0.5, mijloc.y + 0.5};
            r.label.endC = API_Coord{mijloc.x + 1.0, mijloc.y + 0.5};
        }
    }
    return NoError;
}

// For a text or level dimension the box comes from its anchor point alone, without the extent of
// the drawn text. False for other element types and for openings whose wall is missing or has no
// length.
bool CutieAdnotare(const Element& e, API_Box& box) {
    const API_Element& r = e.rec;
    std::vector<API_Coord> puncte;
    switch (e.Tip()) {
        case API_TextID:
            puncte = {r.text.loc};
            break;
        case API_LabelID:
            puncte = {r.label.begC, r.label.midC, r.label.endC};
            break;
        case API_LevelDimensionID:
            puncte = {r.levelDimension.loc};
            break;
        case API_DimensionID:
            for (const auto& c : e.puncteCota) puncte.push_back(c.rec.pos);
            break;
        case API_WindowID:
        case API_DoorID: {
            const Element* perete = GasesteElement(r.window.owner);
            Axa a{};
            if (perete == nullptr || perete->Tip() != API_WallID || !AxaPeretelui(perete->rec.wall, a)) return false;
            const API_WallType& w = perete->rec.wall;
            auto [lo, hi] = Latime(w, a);
            // `objLoc` is the opening's middle, measured along the reference line from the wall's
            // start: at 2 with width 0.9 it reaches from 1.55 to 2.45. Both ends are taken on both
            // faces, so the box covers the wall's full thickness, also for a slanted wall.
            double jum = r.window.openingBase.width / 2;
            for (double lungul : {r.window.objLoc - jum, r.window.objLoc + jum})
                for (double peste : {lo, hi}) puncte.push_back(Pe(w, a, lungul, peste));
            break;
        }
        default:
            return false;
    }
    return geometrie::Cutie(puncte, box);
}

}  // namespace gazda
