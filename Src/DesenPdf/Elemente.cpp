// The element builders of a redraw: lines, polylines, circles, texts and fills from the tool
// defaults, on the category's layer and the run's story.
#include <cmath>
#include <cstring>

#include "DesenPdf/DesenPdf.hpp"
#include "Memo.hpp"
#include "Modificari/Creare.hpp"

namespace desen_pdf {

namespace {

using memo::Memo;  // released whatever happens to the element

// The defaults overwrite the whole element, so story and layer must be set after them, as must
// whatever the builders add.
GSErrCode Inceput(API_ElemTypeID tip, const Categorie& c, short etaj, API_Element* e) {
    if (GSErrCode err = Implicit(tip, e); err != NoError) return err;
    e->header.floorInd = etaj;
    e->header.layer = c.strat;
    return NoError;
}

// The GUID is written only on success; after an error the caller's variable is unchanged and must
// not be recorded.
GSErrCode Creeaza(API_Element* e, API_ElementMemo* memo, API_Guid* guid) {
    GSErrCode err = ACAPI_Element_Create(e, memo);
    if (err == NoError) *guid = e->header.guid;
    return err;
}

template <class T>
T** Bloc(std::size_t n) {
    // Zero filling matters: Archicad's polygon arrays count from 1, and Inele leaves entry 0 of
    // the coordinates and ring ends as it is here. The handle belongs to the caller, normally
    // through Memo.
    return reinterpret_cast<T**>(BMAllocateHandle(static_cast<Int32>(n * sizeof(T)), ALLOCATE_CLEAR, 0));
}

// The pieces of an irregular fill, each made a fill of its own.
GSErrCode Bucati(const API_Element& hasura, const API_ElementMemo& memo, GS::Array<API_Guid>* guiduri) {
    // This only borrows the memo's handles; they stay with the caller's Memo and are not disposed
    // of here.
    API_RegularizedPoly poli{memo.coords, memo.pends, memo.parcs, memo.vertexIDs};
    Int32 n = 0;
    API_RegularizedPoly** lista = nullptr;
    if (GSErrCode err = ACAPI_Polygon_RegularizePolygon(&poli, &n, &lista); err != NoError) return err;
    GSErrCode ultima = NoError;
    std::size_t inainte = guiduri->size();
    for (Int32 i = 0; i < n; ++i) {
        API_RegularizedPoly& p = (*lista)[i];
        // Each piece copies the prepared fill, so layer, story, pattern and colour carry over and
        // only the polygon counts change.
        API_Element e = hasura;
        // The counts come from the handle sizes: a coordinate takes 16 bytes and entry 0 is
        // unused, so 80 bytes mean 5 entries and 4 points. Ring ends take 4 bytes each, with the
        // same unused entry; arcs have none to subtract.
        e.hatch.poly.nCoords = BMGetHandleSize(reinterpret_cast<GSHandle>(p.coords)) / 16 - 1;
        e.hatch.poly.nSubPolys = BMGetHandleSize(reinterpret_cast<GSHandle>(p.pends)) / 4 - 1;
        e.hatch.poly.nArcs = BMGetHandleSize(reinterpret_cast<GSHandle>(p.parcs)) / 16;
        API_ElementMemo m{};
        m.coords = p.coords, m.pends = p.pends, m.parcs = p.parcs, m.vertexIDs = p.vertexIDs;
        if (GSErrCode err = ACAPI_Element_Create(&e, &m); err == NoError)
            guiduri->Push(e.header.guid);
        else
            ultima = err;
        // The piece's handles are freed whether or not its element was made; m above merely
        // pointed at them.
        ACAPI_Polygon_DisposeRegularizedPoly(&p);
    }
    GSHandle h = reinterpret_cast<GSHandle>(lista);
    BMKillHandle(&h);
    // One created piece is enough for success, even if others failed. With none, the last error is
    // returned, or the irregular polygon code when there were no pieces to try.
    if (guiduri->size() > inainte) return NoError;
    return ultima != NoError ? ultima : APIERR_IRREGULARPOLYGON;
}

}  // namespace

GSErrCode Implicit(API_ElemTypeID tip, API_Element* element) {
    if (auto it = implicite.find(tip); it != implicite.end()) {
        *element = it->second;
        return NoError;
    }
    API_Element e{};
    e.header.type = ElemType(tip);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError) return err;
    // Only a successful read is remembered, so a failure is tried again by the next element of
    // that type.
    implicite[tip] = e;
    *element = e;
    return NoError;
}

// Lays rings out as Archicad expects, from index 1. A closed triangle A, B, C gives points A, B,
// C, A, vertex ids 1, 2, 3, 1, ring end 4 and highest id 3 in entry 0. A second closed ring of
// four points would end at 9.
GSErrCode Inele(const std::vector<std::vector<API_Coord>>& inele, bool inchis, API_ElementMemo* memo, API_Polygon* poly) {
    std::size_t c = 0;
    for (const auto& i : inele) c += i.size() + (inchis ? 1 : 0);
    memo->coords = Bloc<API_Coord>(c + 1);
    memo->pends = Bloc<Int32>(inele.size() + 1);
    memo->parcs = Bloc<API_PolyArc>(0);
    memo->vertexIDs = Bloc<UInt32>(c + 1);
    // Handles that were allocated stay in the memo, so the caller has to release it after a
    // failure too.
    if (memo->coords == nullptr || memo->pends == nullptr || memo->parcs == nullptr || memo->vertexIDs == nullptr)
        return APIERR_OUTOFMEMORY;
    std::size_t k = 0;
    UInt32 id = 0;
    for (std::size_t r = 0; r < inele.size(); ++r) {
        // The closing point is the ring's first vertex again, so it repeats that id instead of
        // taking a new one.
        UInt32 primul = id + 1;
        for (const auto& p : inele[r]) {
            ++k;
            (*memo->coords)[k] = p;
            (*memo->vertexIDs)[k] = ++id;
        }
        if (inchis && !inele[r].empty()) {
            ++k;
            (*memo->coords)[k] = inele[r].front();
            (*memo->vertexIDs)[k] = primul;
        }
        (*memo->pends)[r + 1] = static_cast<Int32>(k);
    }
    (*memo->vertexIDs)[0] = id;
    *poly = API_Polygon{static_cast<Int32>(c), static_cast<Int32>(inele.size()), 0};
    return NoError;
}

GSErrCode Linie(const Categorie& c, short creion, short etaj, const std::vector<API_Coord>& p, API_Guid* guid) {
    API_Element e{};
    if (GSErrCode err = Inceput(API_LineID, c, etaj, &e); err != NoError) return err;
    e.line.pen = creion;
    e.line.ltypeInd = c.tipLinie;
    // at() throws on a list shorter than two points; Operatia sends exactly two.
    e.line.begC = p.at(0);
    e.line.endC = p.at(1);
    return Creeaza(&e, nullptr, guid);
}

GSErrCode Polilinie(const Categorie& c, short creion, short etaj, const std::vector<API_Coord>& p, bool inchis, API_Guid* guid) {
    API_Element e{};
    if (GSErrCode err = Inceput(API_PolyLineID, c, etaj, &e); err != NoError) return err;
    e.polyLine.pen = creion;
    e.polyLine.ltypeInd = c.tipLinie;
    Memo m;
    // The memo must outlive the create call, which reads the points from it.
    if (GSErrCode err = Inele({p}, inchis, &m.m, &e.polyLine.poly); err != NoError) return err;
    return Creeaza(&e, &m.m, guid);
}

GSErrCode Cerc(const Categorie& c, short creion, short etaj, double x, double y, double r, API_Guid* guid) {
    API_Element e{};
    if (GSErrCode err = Inceput(API_CircleID, c, etaj, &e); err != NoError) return err;
    e.circle.pen = creion;
    e.circle.ltypeInd = c.tipLinie;
    e.circle.origC = API_Coord{x, y};
    e.circle.r = r;
    // Ratio 1 and a sweep from 0 to a full turn make a whole circle, whatever arc the tool
    // defaults describe.
    e.circle.ratio = 1;
    e.circle.begAng = 0;
    e.circle.endAng = 2 * M_PI;
    return Creeaza(&e, nullptr, guid);
}

GSErrCode Text(const Categorie& c, short creion, short etaj, double x, double y, const std::string& text, double inaltimeMm,
               double unghiGrade, API_Guid* guid) {
    API_Element e{};
    e.header.type = ElemType(API_TextID);
    Memo m;
    // Inceput is not used here because the remembered defaults hold no memo, and a text needs one
    // for its content.
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, &m.m); err != NoError) return err;
    e.header.floorInd = etaj;
    e.header.layer = c.strat;
    e.text.loc = API_Coord{x, y};
    // The request gives degrees and Archicad takes radians: 90 becomes half of pi.
    e.text.angle = unghiGrade * M_PI / 180;
    e.text.anchor = 6;
    // The height is held between 0.3 and 100 mm: 0.1 becomes 0.3 and 150 becomes 100.
    e.text.size = inaltimeMm > 100 ? 100 : inaltimeMm <= 0.3 ? 0.3 : inaltimeMm;
    e.text.pen = creion;
    memo::ContinutText(&m.m, text, &e.text);
    return Creeaza(&e, &m.m, guid);
}

GSErrCode Hasura(const Categorie& c, short creion, short etaj, const std::vector<std::vector<API_Coord>>& inele,
                 const std::string& culoare, const API_AttributeIndex* plina, GS::Array<API_Guid>* guiduri, bool arie,
                 const API_AttributeIndex* goala, const API_AttributeIndex* model) {
    API_Element e{};
    if (GSErrCode err = Inceput(API_HatchID, c, etaj, &e); err != NoError) return err;
    // The drawn pattern comes before the empty fill, and that before the solid one. With all three
    // null, the fill of the tool defaults stays.
    if (model != nullptr) {
        e.hatch.fillInd = *model;
        e.hatch.hatchOrientation.type = 0;
    } else if (goala != nullptr) {
        e.hatch.fillInd = *goala;
    } else if (plina != nullptr) {
        e.hatch.fillInd = *plina;
    }
    e.hatch.fillPen = creion;
    e.hatch.contPen = 0;
    e.hatch.showArea = arie;
    // Without this flag the RGB colour set below would not replace the foreground pen's colour.
    e.hatch.colorOverride |= APIHatchColorOverride_Foreground;
    e.hatch.foregroundRGB = Culoare(culoare);
    Memo m;
    // Rings are closed here, so callers pass each one without repeating its first point.
    if (GSErrCode err = Inele(inele, true, &m.m, &e.hatch.poly); err != NoError) return err;
    GSErrCode err = ACAPI_Element_Create(&e, &m.m);
    if (err == NoError) {
        guiduri->Push(e.header.guid);
        return NoError;
    }
    // Only an irregular outline is worth splitting; other errors go straight back. The memo still
    // holds the outline that Bucati cuts up.
    if (err != APIERR_IRREGULARPOLYGON) return err;
    return Bucati(e, m.m, guiduri);
}

}  // namespace desen_pdf
