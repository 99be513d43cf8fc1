// Stairs and railings. A stair is made from its base line, flight width and base-line location:
// the host lays the walking line on the flight's axis (a landing corner cuts it into a level
// part one flight wide), the two boundaries half a width to either side, and counts its steps.
// It keeps the riser count given with a locked tread depth, and otherwise chooses the count
// whose step formula 2h + b comes nearest to 0.63 m; either way the stair is refused with the
// general error when its riser height h = H / n and tread depth b = F / n (F the flight length on
// the walking line) break a rule of the Stair tool that is switched on. A railing is made along
// its reference line with one height per vertex.
#include <cmath>
#include <cstring>

#include "Control.hpp"
#include "Geometrie.hpp"
#include "Memory.hpp"
#include "Model.hpp"
#include "Stair.hpp"

using namespace gazda;

namespace {

// The answer scripted for the stair solver. While scriptat is false, cod and solutie are not read
// and the solution is computed.
struct Solver {
    bool scriptat = false;
    GSErrCode cod = NoError;
    API_StairSolutionID solutie = APIStairSolution_Solved;
};
Solver solver;
// Offset that Linia adds to stair lines on their way into a memo. It stays in force until set
// again; stored elements and railings are not moved by it.
API_Coord decalajMemo{0, 0};

// Copies a handle's content into a vector. The count comes from the block's byte size, not from a
// count field, so a block larger than its declared points yields extra entries that callers must
// trim.
template <class T>
std::vector<T> DinBloc(T** h) {
    if (h == nullptr) return {};
    std::size_t n = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(h))) / sizeof(T);
    return std::vector<T>(*h, *h + n);
}

// The same for a plain pointer block; null again gives an empty vector, which callers read as "not
// given".
template <class T>
std::vector<T> DinPtr(const T* p) {
    if (p == nullptr) return {};
    std::size_t n = static_cast<std::size_t>(BMGetPtrSize(reinterpret_cast<GSPtr>(const_cast<T*>(p)))) / sizeof(T);
    return std::vector<T>(p, p + n);
}

// Copies a vector into a new handle that the caller then owns; null means the allocation failed.
template <class T>
T** Bloc(const std::vector<T>& v) {
    T** h = BMAllocateTypedHandle<T>(v.size());
    if (h != nullptr && !v.empty()) std::memcpy(*h, v.data(), v.size() * sizeof(T));
    return h;
}

template <class T>
T* Ptr(const std::vector<T>& v) {
    auto* p = reinterpret_cast<T*>(BMAllocatePtr(static_cast<Int32>(v.size() * sizeof(T)), ALLOCATE_CLEAR, 0));
    if (p != nullptr && !v.empty()) std::memcpy(static_cast<void*>(p), v.data(), v.size() * sizeof(T));
    return p;
}

// The kill call takes the address of a generic pointer, so a local one is passed and the caller's
// typed pointer is cleared by hand, leaving nothing dangling.
template <class T>
void Omoara(T*& p) {
    GSPtr g = reinterpret_cast<GSPtr>(p);
    BMKillPtr(&g);
    p = nullptr;
}

template <class T>
void OmoaraH(T**& h) {
    if (h != nullptr) BMKillTypedHandle(h);
}

// ---- polylines with arcs: points from entry 0 here, arc angle per side ----

struct Linie {
    // The host's placeholder entry 0 is left out here, so n points go with n - 1 angles. A
    // positive angle turns left along the line.
    std::vector<API_Coord> p;
    std::vector<double> unghi;  // one per side; 0 straight
};

API_Coord Plus(API_Coord a, API_Coord b, double k = 1) { return {a.x + k * b.x, a.y + k * b.y}; }
// Points that practically coincide have no direction; (1, 0) is returned instead of dividing by
// zero.
API_Coord Unitar(API_Coord a, API_Coord b) {
    double l = geometrie::Lungime(a, b);
    return l < 1e-12 ? API_Coord{1, 0} : API_Coord{(b.x - a.x) / l, (b.y - a.y) / l};
}
API_Coord Roteste(API_Coord u, double a) {
    return {u.x * std::cos(a) - u.y * std::sin(a), u.x * std::sin(a) + u.y * std::cos(a)};
}
API_Coord Stanga(API_Coord u) { return {-u.y, u.x}; }

// Arc length from chord c and angle t: with c = 2R sin(t/2), the arc R t equals c (t/2) /
// sin(t/2). A chord of 2 with t = pi gives 3.14. Near zero the chord itself is returned, which
// avoids 0/0.
double LungimeLatura(API_Coord a, API_Coord b, double t) {
    double c = geometrie::Lungime(a, b);
    return std::abs(t) > 1e-9 ? c * (std::abs(t) / 2) / std::sin(std::abs(t) / 2) : c;
}

// Turns the host's layout into a Linie. Arc indices count from 1, so an arc from 2 to 3 sets
// unghi[1]; arcs that do not join two consecutive points of the line are ignored.
Linie DinHost(const std::vector<API_Coord>& coords, const std::vector<API_PolyArc>& arce) {
    Linie l;
    if (coords.size() > 1) l.p.assign(coords.begin() + 1, coords.end());
    l.unghi.assign(l.p.empty() ? 0 : l.p.size() - 1, 0.0);
    for (const auto& a : arce)
        if (a.begIndex >= 1 && static_cast<std::size_t>(a.begIndex) <= l.unghi.size() && a.endIndex == a.begIndex + 1)
            l.unghi[static_cast<std::size_t>(a.begIndex) - 1] = a.arcAngle;
    return l;
}

// The reverse of DinHost: puts the placeholder back and writes an arc record just for sides whose
// angle is not zero, side i running from index i + 1 to i + 2.
void InHost(const Linie& l, std::vector<API_Coord>& coords, std::vector<API_PolyArc>& arce) {
    coords.assign(1, API_Coord{0, 0});
    coords.insert(coords.end(), l.p.begin(), l.p.end());
    arce.clear();
    for (std::size_t i = 0; i < l.unghi.size(); ++i)
        if (l.unghi[i] != 0) arce.push_back(API_PolyArc{static_cast<Int32>(i + 1), static_cast<Int32>(i + 2), l.unghi[i]});
}

// The line moved by d to its left (negative: to its right); arcs stay concentric.
Linie Paralela(const Linie& l, double d) {
    Linie r;
    r.unghi = l.unghi;
    std::size_t n = l.p.size();
    std::vector<API_Coord> inceput(n > 0 ? n - 1 : 0), sfarsit(inceput.size());
    std::vector<API_Coord> dirInceput(inceput.size()), dirSfarsit(inceput.size());
    for (std::size_t i = 0; i + 1 < n; ++i) {
        API_Coord c = Unitar(l.p[i], l.p[i + 1]);
        // An arc's tangents lie half its angle to either side of the chord. For a chord along (1,
        // 0) and an angle of pi, the line leaves along (0, -1) and arrives along (0, 1).
        dirInceput[i] = Roteste(c, -l.unghi[i] / 2);
        dirSfarsit[i] = Roteste(c, l.unghi[i] / 2);
        inceput[i] = Plus(l.p[i], Stanga(dirInceput[i]), d);
        sfarsit[i] = Plus(l.p[i + 1], Stanga(dirSfarsit[i]), d);
    }
    // Without a side there are no moved ends, and the accesses to inceput[0] and sfarsit[n - 2]
    // below would be out of range.
    if (n < 2) return r;
    r.p.push_back(inceput[0]);
    for (std::size_t k = 1; k + 1 < n; ++k) {
        API_Coord a = sfarsit[k - 1], b = inceput[k];
        API_Coord u = dirSfarsit[k - 1], v = dirInceput[k];
        // Sine of the angle between the two directions; near zero the sides are parallel and have
        // no single meeting point.
        double cruce = u.x * v.y - u.y * v.x;
        if (l.unghi[k - 1] == 0 && l.unghi[k] == 0 && std::abs(cruce) > 1e-9) {
            // where the two moved sides meet
            double t = ((b.x - a.x) * v.y - (b.y - a.y) * v.x) / cruce;
            // For (0,0), (4,0), (4,3) moved by 0.5, a is (4, 0.5), b is (3.5, 0) and t is -0.5, so
            // the corner lands on (3.5, 0.5).
            r.p.push_back(Plus(a, u, t));
        } else {
            // Beside an arc, or between parallel sides, the midpoint of the two moved ends is
            // taken; where the sides join smoothly these ends coincide.
            r.p.push_back(API_Coord{(a.x + b.x) / 2, (a.y + b.y) / 2});
        }
    }
    r.p.push_back(sfarsit[n - 2]);
    return r;
}

// ---- stairs ----

struct Pas {
    Linie linie;
    std::vector<Int32> feluri;  // per side, from entry 1
};

// The walking line on the axis: at a landing corner between two straight sides, a level part
// reaches half a width back along the side before it and half a width along the side after.
Pas LiniaDePas(const Linie& ax, const std::vector<API_StairPolylineVertexData>& colturi, double latime) {
    Pas r;
    std::size_t n = ax.p.size();
    r.linie.p.push_back(ax.p[0]);
    std::vector<Int32> feluri;
    // Adds end point, angle and kind together, which keeps the three lists in step.
    auto latura = [&](API_Coord spre, double unghi, Int32 fel) {
        r.linie.p.push_back(spre);
        r.linie.unghi.push_back(unghi);
        feluri.push_back(fel);
    };
    Int32 felUrmator = APIStairEdge_Flight;
    for (std::size_t k = 1; k < n; ++k) {
        // corner k (from 0) is the host's point k + 1, whose record is entry k + 1
        bool podest = k + 1 < n && k + 1 < colturi.size() && colturi[k + 1].turnType == APIStairTurn_Landing &&
                      ax.unghi[k - 1] == 0 && ax.unghi[k] == 0;
        // The last point also comes through here, since it has no side after it, and closes the
        // line with its own side and arc.
        if (!podest) {
            latura(ax.p[k], ax.unghi[k - 1], felUrmator);
            felUrmator = APIStairEdge_Flight;
            continue;
        }
        // Capped at half the side, so landings at both ends of a short side cannot overlap. With
        // width 1.2 and axis (0,0), (4,0), (4,3), the line becomes (0,0), (3.4,0), (4,0), (4,0.6),
        // (4,3).
        double inainte = std::min(latime / 2, geometrie::Lungime(ax.p[k - 1], ax.p[k]) / 2);
        double dupa = std::min(latime / 2, geometrie::Lungime(ax.p[k], ax.p[k + 1]) / 2);
        latura(Plus(ax.p[k], Unitar(ax.p[k], ax.p[k - 1]), inainte), 0, felUrmator);
        latura(ax.p[k], 0, APIStairEdge_Landing);
        latura(Plus(ax.p[k], Unitar(ax.p[k], ax.p[k + 1]), dupa), 0, APIStairEdge_Landing);
        felUrmator = APIStairEdge_Flight;
    }
    // The leading record pairs with the placeholder point, so side i has its kind at entry i + 1,
    // as LungimeZbor reads it.
    r.feluri.assign(1, APIStairEdge_Flight);
    r.feluri.insert(r.feluri.end(), feluri.begin(), feluri.end());
    r.feluri.push_back(APIStairEdge_Flight);  // one record per point plus one, like the host's
    return r;
}

// Adds up the flight sides and leaves landings out, as they carry no steps. In the 1.2 wide
// example above this is 3.4 + 2.4 = 5.8.
double LungimeZbor(const Pas& p) {
    double f = 0;
    for (std::size_t i = 0; i + 1 < p.linie.p.size(); ++i)
        if (p.feluri[i + 1] == APIStairEdge_Flight) f += LungimeLatura(p.linie.p[i], p.linie.p[i + 1], p.linie.unghi[i]);
    return f;
}

// Tests riser height h, tread depth b, 2h + b and h + b against their limits. A limit that is
// switched off is not looked at.
bool Respecta(const API_StairRulesType& r, double h, double b) {
    // The 1e-9 margin keeps a value that equals its limit from failing through rounding in the
    // divisions.
    auto in = [](double q, bool minOn, double mn, bool maxOn, double mx) {
        return !(minOn && q < mn - 1e-9) && !(maxOn && q > mx + 1e-9);
    };
    return in(h, r.riserHeightMinOn, r.riserHeightMin, r.riserHeightMaxOn, r.riserHeightMax) &&
           in(b, r.treadDepthMinOn, r.treadDepthMin, r.treadDepthMaxOn, r.treadDepthMax) &&
           in(2 * h + b, r.stepFormulaMinOn, r.stepFormulaMin, r.stepFormulaMaxOn, r.stepFormulaMax) &&
           in(h + b, r.riserTreadMinOn, r.riserTreadMin, r.riserTreadMaxOn, r.riserTreadMax);
}

// The riser count the tool's rules give for this height and flight length; 0 when none fits.
Int32 DupaReguli(const API_StairRulesType& r, double inaltime, double zbor) {
    // Stays 0 when no count passes, which Treptele turns into an error.
    Int32 ales = 0;
    double cel = 1e9;
    // Both h and b shrink as n grows. With height 3, flight 5.8 and no rules on, 2h + b is 11.8 /
    // n: 18 gives 0.656 and 19 gives 0.621, so 19 is chosen.
    for (Int32 n = 2; n <= 200; ++n) {
        double h = inaltime / n, b = zbor / n;
        double c = std::abs(2 * h + b - 0.63);
        // The strict comparison keeps the smaller count when two are equally near.
        if (Respecta(r, h, b) && c < cel) {
            cel = c;
            ales = n;
        }
    }
    return ales;
}

// Sets the step fields of the stair, which are written only after the rules have passed. A lock
// counts only with at least 2 risers; otherwise the count is searched for and the given one is
// replaced.
GSErrCode Treptele(API_StairType& s, double zbor) {
    if (s.treadDepthLocked && s.riserNum >= 2) {
        if (!Respecta(s.rules, s.totalHeight / s.riserNum, zbor / s.riserNum)) return APIERR_GENERAL;
    } else {
        Int32 n = DupaReguli(s.rules, s.totalHeight, zbor);
        if (n == 0) return APIERR_GENERAL;
        s.riserNum = n;
        s.treadDepth = zbor / n;
    }
    s.riserHeight = s.totalHeight / s.riserNum;
    // The last riser arrives at the upper level and needs no tread of its own: 19 risers, 18
    // treads.
    s.treadNum = s.riserNum - 1;
    return NoError;
}

// Finds the flight's axis from the base line. A base line on the left edge has the axis to its
// right, hence the negative distance: -0.6 for a width of 1.2. Locations other than left and right
// use the base line as the axis.
Linie Axul(const Linie& baza, const API_StairType& s) {
    switch (s.baseLineLocation) {
        case APIStairBaseLine_Left:
            return Paralela(baza, -s.flightWidth / 2);
        case APIStairBaseLine_Right:
            return Paralela(baza, s.flightWidth / 2);
        default:
            return baza;
    }
}

// Builds a stair from the memo's base line or, when the memo brings none, from the one the element
// already holds, so a change of width or height alone rebuilds it too. The walking line and
// boundaries are replaced only after the checks and the step count have succeeded.
GSErrCode ConstruiesteScara(Element& e, const API_ElementMemo* memo) {
    if (memo != nullptr && memo->stairBaseLine.coords != nullptr) {
        const API_StairPolylineData& b = memo->stairBaseLine;
        e.liniaBazei = DinBloc(b.coords);
        e.arceBaza = DinBloc(b.parcs);
        e.colturiBaza = DinPtr(b.vertexData);
        // The handle may be larger than the line; entries past pointCount are cut, with one more
        // kept for the placeholder.
        if (b.pointCount >= 0 && static_cast<std::size_t>(b.pointCount) + 1 < e.liniaBazei.size())
            e.liniaBazei.resize(static_cast<std::size_t>(b.pointCount) + 1);
    }
    API_StairType& s = e.rec.stair;
    Linie baza = DinHost(e.liniaBazei, e.arceBaza);
    // Written as !(x > 0) so that NaN is refused along with zero and negative values.
    if (baza.p.size() < 2 || !(s.flightWidth > 0) || !(s.totalHeight > 0)) return APIERR_BADPARAMETERS;
    // A side this short has no usable direction for the parallels, so it is refused before Axul
    // needs one.
    for (std::size_t i = 0; i + 1 < baza.p.size(); ++i)
        if (geometrie::Lungime(baza.p[i], baza.p[i + 1]) < 1e-6) return APIERR_IRREGULARPOLYGON;
    Linie ax = Axul(baza, s);
    Pas pas = LiniaDePas(ax, e.colturiBaza, s.flightWidth);
    // Must follow LiniaDePas, because landings shorten the length available for steps.
    if (GSErrCode err = Treptele(s, LungimeZbor(pas)); err != NoError) return err;
    InHost(pas.linie, e.liniePas, e.arcePas);
    e.feluriPas = pas.feluri;
    // Both boundaries are measured from the axis, not from the base line. With straight sides and
    // a base line on the left, the left boundary falls back onto it.
    InHost(Paralela(ax, s.flightWidth / 2), e.margineStanga, e.arceStanga);
    InHost(Paralela(ax, -s.flightWidth / 2), e.margineDreapta, e.arceDreapta);
    return NoError;
}

// ---- railings ----

GSErrCode ConstruiesteBalustrada(Element& e, const API_ElementMemo* memo) {
    // Unlike a stair, a railing is not rebuilt from its stored line: the memo must bring one.
    if (memo == nullptr || memo->railingPolyline.coords == nullptr) return APIERR_BADPARAMETERS;
    const API_RailingPolylineData& l = memo->railingPolyline;
    std::vector<API_Coord> coords = DinBloc(l.coords);
    Int32 n = e.rec.railing.nVertices;
    // nVertices leaves out the placeholder, so n vertices need n + 1 coordinates.
    if (n < 2 || static_cast<std::size_t>(n) + 1 > coords.size()) return APIERR_BADPARAMETERS;
    coords.resize(static_cast<std::size_t>(n) + 1);
    for (Int32 i = 1; i < n; ++i)
        if (geometrie::Lungime(coords[static_cast<std::size_t>(i)], coords[static_cast<std::size_t>(i) + 1]) < 1e-6)
            return APIERR_IRREGULARPOLYGON;
    std::vector<double> inaltimi = DinBloc(l.vertexHeights);
    // Heights may be absent and are then 0. When given, they need an entry for the placeholder as
    // well as one per vertex.
    if (l.vertexHeights != nullptr && inaltimi.size() < coords.size()) return APIERR_BADPARAMETERS;
    inaltimi.resize(coords.size(), 0.0);
    std::vector<API_RailingNodeType> noduri = DinPtr(memo->railingNodes);
    std::vector<API_RailingSegmentType> segmente = DinPtr(memo->railingSegments);
    const API_RailingType& r = e.rec.railing;
    // Nodes and segments given are one per vertex and one per side; none given, the host makes them.
    if (r.nNodes != 0 && (r.nNodes != n || noduri.size() < static_cast<std::size_t>(n))) return APIERR_BADPARAMETERS;
    if (r.nSegments != 0 && (r.nSegments != n - 1 || segmente.size() < static_cast<std::size_t>(n - 1)))
        return APIERR_BADPARAMETERS;
    // Trims the lists to the declared counts. A count of 0 empties the list even when the memo
    // carried a block.
    noduri.resize(static_cast<std::size_t>(r.nNodes));
    segmente.resize(static_cast<std::size_t>(r.nSegments));
    // The element is first written here, after the last check, so a refused railing leaves it
    // unchanged.
    e.coords = coords;
    e.pends = {0, n};
    e.arce = DinBloc(l.parcs);
    e.inaltimiVarfuri = inaltimi;
    e.noduri = noduri;
    e.segmenteBalustrada = segmente;
    return NoError;
}

// ---- memo out ----

GSErrCode Linia(const std::vector<API_Coord>& coords, const std::vector<API_PolyArc>& arce, API_StairPolylineData& d) {
    // Clears d without releasing anything, so d must not own blocks on entry, and edge or vertex
    // records have to be attached after this call.
    d = API_StairPolylineData{};
    // A line not built yet is reported as an empty one, not as an error.
    if (coords.size() < 2) return NoError;
    std::vector<API_Coord> mutate = coords;
    // Starts at 1 because the placeholder is not a point of the line and does not move.
    for (std::size_t i = 1; i < mutate.size(); ++i) mutate[i] = Plus(mutate[i], decalajMemo);
    d.pointCount = static_cast<Int32>(coords.size()) - 1;
    d.contourCount = 1;
    d.arcCount = static_cast<Int32>(arce.size());
    d.coords = Bloc(mutate);
    d.pends = Bloc(std::vector<Int32>{0, d.pointCount});
    d.parcs = Bloc(arce);
    // After a failure the blocks that were obtained stay in d, where ElibereazaLinia can find
    // them.
    return d.coords != nullptr && d.pends != nullptr && d.parcs != nullptr ? NoError : APIERR_OUTOFMEMORY;
}

void ElibereazaLinia(API_StairPolylineData& d) {
    OmoaraH(d.coords);
    OmoaraH(d.pends);
    OmoaraH(d.parcs);
    Omoara(d.edgeData);
    Omoara(d.vertexData);
    d = API_StairPolylineData{};
}

GSErrCode MemoScara(const Element& e, API_ElementMemo* memo, UInt64 masca) {
    GSErrCode err = NoError;
    // Records a failure but lets the remaining parts go on, so the memo still receives what could
    // be allocated; a later success does not erase the error.
    auto verifica = [&](GSErrCode c) {
        if (c != NoError) err = c;
    };
    if (masca & (APIMemoMask_StairWalkingLine | APIMemoMask_Polygon)) {
        verifica(Linia(e.liniePas, e.arcePas, memo->stairWalkingLine));
        // One record per stored kind, entry 0 included, so the indices match those of feluriPas.
        if (!e.feluriPas.empty()) {
            std::vector<API_StairPolylineEdgeData> r(e.feluriPas.size(), API_StairPolylineEdgeData{});
            for (std::size_t i = 0; i < r.size(); ++i) r[i].edgeType = static_cast<API_StairEdgeTypeID>(e.feluriPas[i]);
            if ((memo->stairWalkingLine.edgeData = Ptr(r)) == nullptr) err = APIERR_OUTOFMEMORY;
        }
    }
    if (masca & (APIMemoMask_StairBaseLine | APIMemoMask_Polygon)) {
        verifica(Linia(e.liniaBazei, e.arceBaza, memo->stairBaseLine));
        if (!e.colturiBaza.empty() && (memo->stairBaseLine.vertexData = Ptr(e.colturiBaza)) == nullptr) err = APIERR_OUTOFMEMORY;
    }
    if (masca & APIMemoMask_StairBoundary) {
        verifica(Linia(e.margineStanga, e.arceStanga, memo->stairLeftBoundary));
        verifica(Linia(e.margineDreapta, e.arceDreapta, memo->stairRightBoundary));
    }
    return err;
}

// Tries each block even after one has failed and reports the shortage at the end; what was
// allocated remains in the memo for release.
GSErrCode MemoBalustrada(const Element& e, API_ElementMemo* memo) {
    API_RailingPolylineData& l = memo->railingPolyline;
    bool lipsa = (l.coords = Bloc(e.coords)) == nullptr;
    lipsa |= (l.pends = Bloc(e.pends)) == nullptr;
    lipsa |= (l.parcs = Bloc(e.arce)) == nullptr;
    lipsa |= (l.vertexHeights = Bloc(e.inaltimiVarfuri)) == nullptr;
    if (!e.noduri.empty()) lipsa |= (memo->railingNodes = Ptr(e.noduri)) == nullptr;
    if (!e.segmenteBalustrada.empty()) lipsa |= (memo->railingSegments = Ptr(e.segmenteBalustrada)) == nullptr;
    return lipsa ? APIERR_OUTOFMEMORY : NoError;
}

}  // namespace

// Types other than stair and railing pass through untouched with NoError, so the caller need not
// test the type first.
GSErrCode gazda::ConstruiesteScaraSauBalustrada(Element& e, const API_ElementMemo* memo) {
    if (e.Tip() == API_StairID) return ConstruiesteScara(e, memo);
    if (e.Tip() == API_RailingID) return ConstruiesteBalustrada(e, memo);
    return NoError;
}

GSErrCode gazda::MemoScaraSauBalustrada(const Element& e, API_ElementMemo* memo, UInt64 masca) {
    if (e.Tip() == API_StairID) return MemoScara(e, memo, masca);
    if (e.Tip() == API_RailingID && (masca & APIMemoMask_RailingPolyline)) return MemoBalustrada(e, memo);
    return NoError;
}

// Releases the blocks of both kinds without asking for the element type, and clears the pointers
// so the memo keeps no reference to them.
void gazda::ElibereazaMemoScariiSauBalustradei(API_ElementMemo* memo) {
    ElibereazaLinia(memo->stairBaseLine);
    ElibereazaLinia(memo->stairWalkingLine);
    ElibereazaLinia(memo->stairLeftBoundary);
    ElibereazaLinia(memo->stairRightBoundary);
    OmoaraH(memo->railingPolyline.coords);
    OmoaraH(memo->railingPolyline.pends);
    OmoaraH(memo->railingPolyline.parcs);
    OmoaraH(memo->railingPolyline.vertexHeights);
    Omoara(memo->railingNodes);
    Omoara(memo->railingSegments);
}

GSErrCode gazda::MemoImplicitScaraSauBalustrada(API_ElemTypeID tip, API_ElementMemo* memo) {
    // The tools draw a one-metre line until they are given another.
    const std::vector<API_Coord> linie{{0, 0}, {0, 0}, {1, 0}};
    if (tip == API_StairID) {
        // Linia adds the shared offset, but the default line must start at the origin; the offset
        // is set aside for this call and restored even when it fails.
        const API_Coord d = decalajMemo;
        decalajMemo = API_Coord{0, 0};
        GSErrCode err = Linia(linie, {}, memo->stairBaseLine);
        decalajMemo = d;
        return err;
    }
    if (tip == API_RailingID) {
        // A temporary element lets MemoBalustrada do the filling. Its lists have three entries,
        // one placeholder and two vertices.
        Element e;
        e.coords = linie;
        e.pends = {0, 2};
        e.inaltimiVarfuri = {0, 0, 0};
        return MemoBalustrada(e, memo);
    }
    return NoError;
}

// Boxes the two boundaries, or the base line while no boundary exists. Entry 0 is skipped in each,
// since the placeholder at (0, 0) would stretch the box to the origin.
bool gazda::CutieScara(const Element& e, API_Box& box) {
    std::vector<API_Coord> puncte;
    if (e.margineStanga.size() > 1) puncte.insert(puncte.end(), e.margineStanga.begin() + 1, e.margineStanga.end());
    if (e.margineDreapta.size() > 1) puncte.insert(puncte.end(), e.margineDreapta.begin() + 1, e.margineDreapta.end());
    if (puncte.empty() && e.liniaBazei.size() > 1) puncte.assign(e.liniaBazei.begin() + 1, e.liniaBazei.end());
    return geometrie::Cutie(puncte, box);
}

GSErrCode ACAPI_HierarchicalEditing_SolveStair(API_Element* stair, API_ElementMemo* memo, API_StairSolutionID* solution) {
    if (stair == nullptr || memo == nullptr || solution == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_HierarchicalEditing_SolveStair"); err != NoError) return err;
    // A scripted answer comes before any computation and leaves stair and memo alone.
    if (solver.scriptat) {
        *solution = solver.solutie;
        return solver.cod;
    }
    // Solved when the tool's rules find a riser count on this line: the stair then takes it.
    Element e;
    // The trial works on a copy, so the steps it computes do not reach the caller's stair.
    e.rec = *stair;
    // Unlocking makes Treptele search for a count instead of testing the given one.
    e.rec.stair.treadDepthLocked = false;
    *solution = ConstruiesteScara(e, memo) == NoError ? APIStairSolution_Solved : APIStairSolution_None;
    // Only the lock is cleared in the caller's stair; the new riser count follows when the stair
    // is next built with it.
    if (*solution == APIStairSolution_Solved) stair->stair.treadDepthLocked = false;
    return NoError;
}

namespace gazda::control {

// Stays in force for later calls until RezolvareScaraCalculata puts the computed solution back.
void RezolvareScara(GSErrCode cod, API_StairSolutionID solutie) { solver = Solver{true, cod, solutie}; }
void RezolvareScaraCalculata() { solver = Solver{}; }
void DecalajMemoScara(API_Coord d) { decalajMemo = d; }

// Overwrites the stored walking line without recounting the steps; the next ConstruiesteScara that
// succeeds replaces it. An unknown guid is ignored.
void SeteazaLiniaDePas(const API_Guid& scara, const std::vector<API_Coord>& puncte, const std::vector<Int32>& inregistrari,
                       const std::vector<double>& unghiuri) {
    Element* e = GasesteElement(scara);
    if (e == nullptr) return;
    InHost(Linie{puncte,
                 [&] {
                     std::vector<double> u = unghiuri;
                     // Fits the angles to one per side: missing ones become straight sides and
                     // surplus ones are dropped.
                     u.resize(puncte.empty() ? 0 : puncte.size() - 1, 0.0);
                     return u;
                 }()},
           e->liniePas, e->arcePas);
    e->feluriPas = inregistrari;
}

Balustrada CitesteBalustrada(const API_Guid& g) {
    Balustrada b;
    const Element* e = GasesteElement(g);
    if (e == nullptr || e->Tip() != API_RailingID) return b;
    if (e->coords.size() > 1) b.puncte.assign(e->coords.begin() + 1, e->coords.end());
    if (e->inaltimiVarfuri.size() > 1) b.inaltimi.assign(e->inaltimiVarfuri.begin() + 1, e->inaltimiVarfuri.end());
    b.noduri = static_cast<int>(e->noduri.size());
    b.segmente = static_cast<int>(e->segmenteBalustrada.size());
    // A single node or segment with a non-null id turns faraId false for the whole railing.
    for (const auto& n : e->noduri) b.faraId = b.faraId && n.id == APINULLGuid;
    for (const auto& s : e->segmenteBalustrada) b.faraId = b.faraId && s.id == APINULLGuid;
    return b;
}

// An unknown guid gives the same empty list as a stair without corner records.
std::vector<API_StairPolylineVertexData> ColturileScarii(const API_Guid& g) {
    const Element* e = GasesteElement(g);
    return e != nullptr ? e->colturiBaza : std::vector<API_StairPolylineVertexData>{};
}

}  // namespace gazda::control
