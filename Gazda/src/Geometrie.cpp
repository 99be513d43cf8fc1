// The host's plan geometry: polygon rings and their areas, perimeters and containment, boxes and
// wall bodies; and the outlines of slabs, roofs and meshes as the host checks and measures them:
// validity on creation and change, the rise of a roof and the heights of a mesh.
#include "Geometrie.hpp"

#include <algorithm>
#include <cmath>

namespace gazda::geometrie {

// Ring k runs from pends[k-1]+1 to pends[k]. With six coordinates and ends {0, 5}, entries 1 to 5
// are read; for a closed square entry 5 repeats entry 1 and is dropped, which leaves four corners.
Inele DinPoligon(const std::vector<API_Coord>& coords, const std::vector<Int32>& pends) {
    Inele r;
    if (coords.size() < 2) return r;
    const Int32 n = static_cast<Int32>(coords.size()) - 1;
    std::vector<Int32> capete = pends;
    // Without usable ends, all the coordinates after entry 0 count as one ring.
    if (capete.size() < 2) capete = {0, n};
    for (std::size_t k = 1; k < capete.size(); ++k) {
        Int32 a = capete[k - 1] + 1;
        // An end past the last coordinate is cut back to it, so the reads below stay inside the
        // vector.
        Int32 z = std::min(capete[k], n);
        std::vector<API_Coord> inel;
        for (Int32 i = a; i <= z; ++i) inel.push_back(coords[static_cast<std::size_t>(i)]);
        if (inel.size() >= 2 && std::abs(inel.front().x - inel.back().x) < 1e-9 &&
            std::abs(inel.front().y - inel.back().y) < 1e-9)
            inel.pop_back();
        // Rings under three points are left out without a placeholder, so a ring's position in the
        // result need not match its position in the ends.
        if (inel.size() >= 3) r.inele.push_back(std::move(inel));
    }
    return r;
}

// Positive for a counterclockwise ring, negative for a clockwise one, 0 for an empty one. For
// (0,0), (2,0), (2,1), (0,1) the cross products are 0, 2, 2 and 0, so the result is 4 / 2 = 2.
double Arie(const std::vector<API_Coord>& inel) {
    double s = 0;
    for (std::size_t i = 0; i < inel.size(); ++i) {
        const API_Coord& a = inel[i];
        const API_Coord& b = inel[(i + 1) % inel.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2;
}

double AriePoligon(const Inele& p) {
    double s = 0;
    // Absolute values make the result independent of the direction each ring is drawn in: a 10 by
    // 10 outer ring with a 2 by 3 hole gives 100 - 6 = 94.
    for (std::size_t i = 0; i < p.inele.size(); ++i) s += (i == 0 ? 1 : -1) * std::abs(Arie(p.inele[i]));
    return s;
}

double Lungime(API_Coord a, API_Coord b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The edges of holes count as well, and the modulo supplies the closing edge that the rings no
// longer store.
double Perimetru(const Inele& p) {
    double s = 0;
    for (const auto& inel : p.inele)
        for (std::size_t i = 0; i < inel.size(); ++i) s += Lungime(inel[i], inel[(i + 1) % inel.size()]);
    return s;
}

bool InInel(const std::vector<API_Coord>& inel, API_Coord p) {
    bool in = false;
    for (std::size_t i = 0, j = inel.size() - 1; i < inel.size(); j = i++) {
        const API_Coord& a = inel[i];
        const API_Coord& b = inel[j];
        // Counts the edges crossed by a ray going right from p. An edge counts only when its ends
        // lie on different sides of p.y, so horizontal edges drop out before the division by b.y -
        // a.y, and a corner shared by two edges is not counted twice when the ring passes through
        // it.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool Contine(const Inele& p, API_Coord punct) {
    if (p.inele.empty() || !InInel(p.inele[0], punct)) return false;
    for (std::size_t i = 1; i < p.inele.size(); ++i)
        if (InInel(p.inele[i], punct)) return false;
    return true;
}

// With no points it returns false and leaves box as it was.
bool Cutie(const std::vector<API_Coord>& puncte, API_Box& box) {
    if (puncte.empty()) return false;
    box = API_Box{puncte[0].x, puncte[0].y, puncte[0].x, puncte[0].y};
    for (const auto& c : puncte) {
        box.xMin = std::min(box.xMin, c.x);
        box.yMin = std::min(box.yMin, c.y);
        box.xMax = std::max(box.xMax, c.x);
        box.yMax = std::max(box.yMax, c.y);
    }
    return true;
}

// A wall from (0,0) to (4,0), 0.3 thick, with its line on the outside has the normal (0,1) and st
// = 0.3, so the corners are (0,0), (4,0), (4,0.3) and (0,0.3). A wall with no length has no
// direction to take a normal from and gives an empty list.
std::vector<API_Coord> CorpPerete(const API_WallType& w) {
    double l = Lungime(w.begC, w.endC);
    if (l < 1e-9) return {};
    // Left-hand normal of begC→endC.
    API_Coord n{-(w.endC.y - w.begC.y) / l, (w.endC.x - w.begC.x) / l};
    double st = 0;
    double dr = 0;  // extent of the body to the left (positive) and right of the reference line
    switch (w.referenceLineLocation) {
        case APIWallRefLine_Outside:
            st = w.thickness;
            break;
        case APIWallRefLine_Inside:
            dr = w.thickness;
            break;
        default:
            st = dr = w.thickness / 2;
            break;
    }
    auto p = [&](API_Coord c, double d) { return API_Coord{c.x + n.x * d, c.y + n.y * d}; };
    return {p(w.begC, -dr), p(w.endC, -dr), p(w.endC, st), p(w.begC, st)};
}

// ---- outlines of slabs, roofs and meshes ----

namespace {

// One tolerance serves coordinates, areas and cross products alike.
constexpr double kEps = 1e-9;

bool Egale(API_Coord a, API_Coord b) { return std::abs(a.x - b.x) < kEps && std::abs(a.y - b.y) < kEps; }

// The contours as index ranges [from, to] of the coordinates; empty when the ends do not describe them.
std::vector<std::pair<Int32, Int32>> Contururi(const std::vector<API_Coord>& coords, const std::vector<Int32>& pends) {
    const Int32 n = static_cast<Int32>(coords.size()) - 1;
    std::vector<std::pair<Int32, Int32>> r;
    if (n < 1) return r;
    if (pends.size() < 2) return {{1, n}};
    // Stricter than DinPoligon, which trims bad ends: here they must start at 0, rise strictly and
    // finish at the last coordinate, otherwise the empty result makes PoligonValid refuse the
    // outline.
    if (pends[0] != 0 || pends.back() != n) return {};
    for (std::size_t k = 1; k < pends.size(); ++k) {
        if (pends[k] <= pends[k - 1]) return {};
        r.emplace_back(pends[k - 1] + 1, pends[k]);
    }
    return r;
}

// A contour's distinct corners: the closing corner and repeated neighbours dropped.
std::vector<API_Coord> Colturi(const std::vector<API_Coord>& coords, std::pair<Int32, Int32> interval) {
    std::vector<API_Coord> r;
    for (Int32 i = interval.first; i <= interval.second; ++i) {
        const API_Coord& c = coords[static_cast<std::size_t>(i)];
        if (r.empty() || !Egale(r.back(), c)) r.push_back(c);
    }
    while (r.size() > 1 && Egale(r.front(), r.back())) r.pop_back();
    return r;
}

// Twice the signed area of the triangle abc: positive when c lies left of the line from a to b,
// near zero when the three are in line. Divided by the length of ab it gives the distance of c
// from that line, which RidicareAcoperis uses.
double Orientare(API_Coord a, API_Coord b, API_Coord c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Tests only the box around the segment, so the answer means "on the segment" only for a point
// already known to be in line with it.
bool PeSegment(API_Coord a, API_Coord b, API_Coord p) {
    return std::min(a.x, b.x) - kEps <= p.x && p.x <= std::max(a.x, b.x) + kEps && std::min(a.y, b.y) - kEps <= p.y &&
           p.y <= std::max(a.y, b.y) + kEps;
}

int Semn(double v) { return v > kEps ? 1 : (v < -kEps ? -1 : 0); }

// Whether two segments meet, touching included.
bool SeIntalnesc(API_Coord a, API_Coord b, API_Coord c, API_Coord d) {
    int o1 = Semn(Orientare(a, b, c)), o2 = Semn(Orientare(a, b, d));
    int o3 = Semn(Orientare(c, d, a)), o4 = Semn(Orientare(c, d, b));
    // A true crossing: the ends of each segment lie strictly on opposite sides of the other. The
    // cases with a zero, where an end touches or the segments overlap in line, are settled below.
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    return (o1 == 0 && PeSegment(a, b, c)) || (o2 == 0 && PeSegment(a, b, d)) || (o3 == 0 && PeSegment(c, d, a)) ||
           (o4 == 0 && PeSegment(c, d, b));
}

// An edge with its box, its ring and its place there. The ring's corner count is carried along so
// that Vecine can tell that the last edge adjoins the first.
struct Latura {
    API_Coord a, b;
    double xMin, xMax, yMin, yMax;
    std::size_t inel, index, colturi;
};

bool Vecine(const Latura& l, const Latura& m) {
    if (l.inel != m.inel) return false;
    std::size_t d = l.index > m.index ? l.index - m.index : m.index - l.index;
    // Neighbours share a corner and would always be reported as meeting. In a ring of four
    // corners, edges 0 and 3 differ by 3, and 3 + 1 = 4 marks them as neighbours across the
    // closing corner.
    return d == 1 || d + 1 == l.colturi;
}

}  // namespace

// Works in a fixed order: split into contours, clean the corners, reject those without area, look
// for edges that meet, and only then test the holes. The last test relies on the one before it.
bool PoligonValid(const std::vector<API_Coord>& coords, const std::vector<Int32>& pends) {
    auto intervale = Contururi(coords, pends);
    if (intervale.empty()) return false;
    std::vector<std::vector<API_Coord>> inele;
    for (const auto& iv : intervale) {
        inele.push_back(Colturi(coords, iv));
        if (inele.back().size() < 3 || std::abs(Arie(inele.back())) < kEps) return false;
    }
    // Edges swept by their smallest x: only edges whose boxes overlap are compared.
    std::vector<Latura> laturi;
    for (std::size_t k = 0; k < inele.size(); ++k) {
        const auto& in = inele[k];
        for (std::size_t i = 0; i < in.size(); ++i) {
            API_Coord a = in[i], b = in[(i + 1) % in.size()];
            laturi.push_back(
                Latura{a, b, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), k, i, in.size()});
        }
    }
    // The inner loop may stop at the first edge that starts right of l only because of this sort;
    // unsorted, it would miss crossings.
    std::sort(laturi.begin(), laturi.end(), [](const Latura& l, const Latura& m) { return l.xMin < m.xMin; });
    for (std::size_t i = 0; i < laturi.size(); ++i) {
        const Latura& l = laturi[i];
        for (std::size_t j = i + 1; j < laturi.size() && laturi[j].xMin <= l.xMax + kEps; ++j) {
            const Latura& m = laturi[j];
            if (m.yMin > l.yMax + kEps || m.yMax < l.yMin - kEps || Vecine(l, m)) continue;
            if (SeIntalnesc(l.a, l.b, m.a, m.b)) return false;
        }
    }
    // One corner per hole is enough, because by now no edges meet: a ring that does not touch the
    // outer one lies wholly inside or wholly outside it.
    for (std::size_t k = 1; k < inele.size(); ++k)
        if (!InInel(inele[0], inele[k][0])) return false;
    return true;
}

// For an 8 by 6 plan box and a steepest plane of 45 degrees, the reach is 6 / 2 = 3 and the rise
// tan(45°) * 3 = 3. Angles are in radians.
double RidicareAcoperis(const Element& e) {
    const API_RoofType& r = e.rec.roof;
    if (e.coords.size() < 2) return 0;
    std::vector<API_Coord> puncte(e.coords.begin() + 1, e.coords.end());
    double unghi = 0;
    double rasp = 0;
    if (r.roofClass == API_PolyRoofID) {
        bool are = false;
        for (std::size_t i = 1; i < e.laturiAcoperis.size(); ++i) {
            const API_RoofEdgeData& d = e.laturiAcoperis[i];
            // The clamp keeps the index inside the fixed levels array whatever count the record
            // carries.
            for (Int32 k = 0; k < std::clamp(d.levelNum, 0, kRoofLevelsMax); ++k)
                if (d.levels[k].planeType == API_RoofPlane_Sloped) unghi = std::max(unghi, d.levels[k].angle), are = true;
        }
        // The roof's own first level speaks only when no edge has a sloped plane, even if that
        // level is steeper than the edges.
        if (!are && r.levelNum > 0) unghi = r.levelData[0].levelAngle;
        API_Box b{};
        Cutie(puncte, b);
        rasp = std::min(b.xMax - b.xMin, b.yMax - b.yMin) / 2;
    } else {
        // The reach is the largest distance of an outline point from the pivot line, on either
        // side. A pivot line without length gives 0, and so no rise.
        unghi = r.slope;
        double l = Lungime(r.baseLineBeg, r.baseLineEnd);
        for (const auto& p : puncte)
            rasp = std::max(rasp, l < kEps ? 0.0 : std::abs(Orientare(r.baseLineBeg, r.baseLineEnd, p)) / l);
    }
    // Keeps the tangent finite and not negative: 1.5 is just under a right angle, about 1.571,
    // where it would run off to infinity.
    unghi = std::clamp(unghi, 0.0, 1.5);
    return std::tan(unghi) * rasp;
}

std::pair<double, double> CoteTeren(const Element& e) {
    // Starting from opposite infinities lets the first height replace both. A mesh without heights
    // returns them unchanged, so callers must check that the first is not above the second before
    // using them.
    double jos = HUGE_VAL, sus = -HUGE_VAL;
    for (std::size_t i = 1; i < e.cotePoligon.size() && i < e.coords.size(); ++i)
        jos = std::min(jos, e.cotePoligon[i]), sus = std::max(sus, e.cotePoligon[i]);
    for (const auto& p : e.puncteNivel) jos = std::min(jos, p.c.z), sus = std::max(sus, p.c.z);
    return {jos, sus};
}

}  // namespace gazda::geometrie
