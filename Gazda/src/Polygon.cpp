// Polygon regularisation with Clipper, and the regularity test of fills with Boost.Geometry.
#include "Polygon.hpp"

#include <cmath>
#include <cstring>

#define BOOST_ALLOW_DEPRECATED_HEADERS  // Boost.Math warns of its own headers otherwise
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <polyclipping/clipper.hpp>

#include "Geometrie.hpp"
#include "Memory.hpp"
#include "Model.hpp"
#include "PolygonIntern.hpp"

using namespace gazda;
namespace bg = boost::geometry;

namespace {

using Punct = bg::model::d2::point_xy<double>;
using Poligon = bg::model::polygon<Punct>;

// Model metres to Clipper's integers: a micrometre grid.
constexpr double kScara = 1e6;

// Rounds to the nearest grid point rather than cutting off: 1.2345678 becomes 1234568.
ClipperLib::Path Cale(const std::vector<API_Coord>& inel) {
    ClipperLib::Path c;
    for (const auto& p : inel)
        c.emplace_back(static_cast<ClipperLib::cInt>(std::llround(p.x * kScara)),
                       static_cast<ClipperLib::cInt>(std::llround(p.y * kScara)));
    return c;
}

// The outline and its holes as memo blocks; false when a block could not be had.
bool InMemo(const ClipperLib::Path& contur, const ClipperLib::PolyNodes& goluri, API_RegularizedPoly* r) {
    // In Clipper's tree the children of an outer contour are its holes, so the outline comes first
    // and the holes follow.
    std::vector<const ClipperLib::Path*> inele{&contur};
    for (const ClipperLib::PolyNode* g : goluri) inele.push_back(&g->Contour);
    std::size_t n = 0;
    // The extra place per ring is for its repeated first corner, which Clipper leaves out. A
    // square with a triangular hole gives 5 + 4 = 9, and the blocks get ten places because slot 0
    // is unused.
    for (const auto* i : inele) n += i->size() + 1;
    *r = API_RegularizedPoly{};
    r->coords = BMAllocateTypedHandle<API_Coord>(n + 1);
    r->pends = BMAllocateTypedHandle<Int32>(inele.size() + 1);
    r->parcs = BMAllocateTypedHandle<API_PolyArc>(0);
    r->vertexIDs = BMAllocateTypedHandle<UInt32>(n + 1);
    // Blocks already obtained stay in the record when another fails; the caller has to dispose of
    // them.
    if (r->coords == nullptr || r->pends == nullptr || r->parcs == nullptr || r->vertexIDs == nullptr) return false;
    std::size_t k = 0;
    UInt32 id = 0;
    for (std::size_t j = 0; j < inele.size(); ++j) {
        // Corners are numbered on through the rings, and a closing corner repeats the number of
        // its ring's first: the square gets 1, 2, 3, 4, 1 and the triangle 5, 6, 7, 5. Slot 0 ends
        // up with the highest number, 7.
        UInt32 primul = id + 1;
        for (const auto& p : *inele[j]) {
            ++k;
            (*r->coords)[k] = API_Coord{static_cast<double>(p.X) / kScara, static_cast<double>(p.Y) / kScara};
            (*r->vertexIDs)[k] = ++id;
        }
        // Stepping back by the ring's size finds its first corner: for the square k is 5, and 5 -
        // 4 is 1. The same k is the contour's end, so the ends here are 5 and 9.
        ++k;
        (*r->coords)[k] = (*r->coords)[k - inele[j]->size()];
        (*r->vertexIDs)[k] = primul;
        (*r->pends)[j + 1] = static_cast<Int32>(k);
    }
    (*r->vertexIDs)[0] = id;
    return true;
}

// The records go before the handle because they lie inside its block. Records not yet filled are
// visited as well, so they must hold null handles.
void Elibereaza(API_RegularizedPoly** lista, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) ACAPI_Polygon_DisposeRegularizedPoly(&(*lista)[i]);
    GSHandle h = reinterpret_cast<GSHandle>(lista);
    BMKillHandle(&h);
}

}  // namespace

// Unites the rings under the even-odd rule and returns each separate outer contour, with its
// holes, as a polygon of its own. The outputs are set to zero and null first and filled after the
// last copy succeeds, so a failure past that point hands out nothing to free.
GSErrCode ACAPI_Polygon_RegularizePolygon(const API_RegularizedPoly* poly, Int32* nResult,
                                          API_RegularizedPoly*** regularizedPolys) {
    if (poly == nullptr || nResult == nullptr || regularizedPolys == nullptr || poly->coords == nullptr)
        return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Polygon_RegularizePolygon"); err != NoError) return err;
    *nResult = 0;
    *regularizedPolys = nullptr;
    // A handle carries no count, so it comes from the block's size: 16 bytes for a coordinate's
    // two doubles, 4 for a contour end.
    std::vector<API_Coord> coords(*poly->coords, *poly->coords + BMGetHandleSize(reinterpret_cast<GSHandle>(poly->coords)) / 16);
    std::vector<Int32> pends;
    if (poly->pends != nullptr)
        pends.assign(*poly->pends, *poly->pends + BMGetHandleSize(reinterpret_cast<GSHandle>(poly->pends)) / 4);
    ClipperLib::Clipper c;
    for (const auto& inel : geometrie::DinPoligon(coords, pends).inele) c.AddPath(Cale(inel), ClipperLib::ptSubject, true);
    ClipperLib::PolyTree arbore;
    // Even-odd filling goes by nesting, not direction: a ring inside another is a hole whichever
    // way it runs.
    if (!c.Execute(ClipperLib::ctUnion, arbore, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd)) return APIERR_IRREGULARPOLYGON;
    std::vector<const ClipperLib::PolyNode*> contururi;
    // The walk covers the whole tree, so an island within a hole becomes a result too. The
    // pointers lead into arbore, which must outlive the copying below.
    for (const ClipperLib::PolyNode* p = arbore.GetFirst(); p != nullptr; p = p->GetNext())
        if (!p->IsHole() && p->Contour.size() >= 3) contururi.push_back(p);
    // Input that encloses no area is no error: the count stays 0 and the list null.
    if (contururi.empty()) return NoError;
    auto** lista = BMAllocateTypedHandle<API_RegularizedPoly>(contururi.size());
    if (lista == nullptr) return APIERR_OUTOFMEMORY;
    for (std::size_t i = 0; i < contururi.size(); ++i)
        if (!InMemo(contururi[i]->Contour, contururi[i]->Childs, &(*lista)[i])) {
            Elibereaza(lista, contururi.size());
            return APIERR_OUTOFMEMORY;
        }
    *nResult = static_cast<Int32>(contururi.size());
    *regularizedPolys = lista;
    return NoError;
}

// Frees the four blocks but not the record itself, which may be an entry in a list.
GSErrCode ACAPI_Polygon_DisposeRegularizedPoly(API_RegularizedPoly* poly) {
    if (poly == nullptr) return NoError;
    BMKillTypedHandle(poly->coords);
    BMKillTypedHandle(poly->pends);
    BMKillTypedHandle(poly->parcs);
    BMKillTypedHandle(poly->vertexIDs);
    return NoError;
}

bool gazda::InelePlane(const std::vector<API_Coord>& coords, const std::vector<Int32>& pends) {
    auto inele = geometrie::DinPoligon(coords, pends).inele;
    if (inele.empty()) return false;
    Poligon p;
    for (const auto& c : inele.front()) p.outer().emplace_back(c.x, c.y);
    for (std::size_t i = 1; i < inele.size(); ++i) {
        p.inners().emplace_back();
        for (const auto& c : inele[i]) p.inners().back().emplace_back(c.x, c.y);
    }
    // Closes the rings and turns them the way Boost expects; is_valid would otherwise reject a
    // sound fill merely for its direction or a missing closing point.
    bg::correct(p);
    return bg::is_valid(p);
}
