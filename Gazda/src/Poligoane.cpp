// Outlines of slabs, roofs and meshes as the host checks and measures them: validity on creation
// and change, the rise of a roof and the heights of a mesh.
#include <algorithm>
#include <cmath>

#include "Geometrie.hpp"

namespace gazda::geometrie {

namespace {

// One absolute tolerance serves coordinates, cross products and areas alike.
constexpr double kEps = 1e-9;

bool Egale(API_Coord a, API_Coord b) { return std::abs(a.x - b.x) < kEps && std::abs(a.y - b.y) < kEps; }

// The contours as index ranges [from, to] of the coordinates; empty when the ends do not describe them.
std::vector<std::pair<Int32, Int32>> Contururi(const std::vector<API_Coord>& coords, const std::vector<Int32>& pends) {
    // Slot 0 of the coordinates is a placeholder, so n is also the index of the last corner.
    const Int32 n = static_cast<Int32>(coords.size()) - 1;
    std::vector<std::pair<Int32, Int32>> r;
    if (n < 1) return r;
    // With no usable ends the whole list is one contour: five coordinates give [1, 4].
    if (pends.size() < 2) return {{1, n}};
    // The ends must cover the list exactly: nine coordinates with ends 0, 4, 8 give [1, 4] and [5,
    // 8].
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

// Twice the signed area of triangle abc, positive when c lies left of the line from a to b.
// Divided by the length of ab it is c's distance from that line, which RidicareAcoperis uses.
double Orientare(API_Coord a, API_Coord b, API_Coord c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Tests the bounding box alone, so it settles the matter just for a p already known to lie on the
// line through a and b.
bool PeSegment(API_Coord a, API_Coord b, API_Coord p) {
    return std::min(a.x, b.x) - kEps <= p.x && p.x <= std::max(a.x, b.x) + kEps && std::min(a.y, b.y) - kEps <= p.y &&
           p.y <= std::max(a.y, b.y) + kEps;
}

int Semn(double v) { return v > kEps ? 1 : (v < -kEps ? -1 : 0); }

// Whether two segments meet, touching included.
bool SeIntalnesc(API_Coord a, API_Coord b, API_Coord c, API_Coord d) {
    int o1 = Semn(Orientare(a, b, c)), o2 = Semn(Orientare(a, b, d));
    int o3 = Semn(Orientare(c, d, a)), o4 = Semn(Orientare(c, d, b));
    // A true crossing: each segment has its ends strictly on opposite sides of the other. The
    // return below handles touching and overlapping, where an end lies on the other's line.
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    return (o1 == 0 && PeSegment(a, b, c)) || (o2 == 0 && PeSegment(a, b, d)) || (o3 == 0 && PeSegment(c, d, a)) ||
           (o4 == 0 && PeSegment(c, d, b));
}

struct Latura {
    API_Coord a, b;
    double xMin, xMax, yMin, yMax;
    std::size_t inel, index, colturi;
};

// Neighbouring edges share a corner and would always count as meeting. In a ring of four, edges 0
// and 3 are neighbours too, since 3 + 1 equals the corner count.
bool Vecine(const Latura& l, const Latura& m) {
    if (l.inel != m.inel) return false;
    std::size_t d = l.index > m.index ? l.index - m.index : m.index - l.index;
    return d == 1 || d + 1 == l.colturi;
}

}  // namespace

// The first contour is the outline, the others its holes. Each ring is checked by itself, then
// edges against each other, and last the holes' position.
bool PoligonValid(const std::vector<API_Coord>& coords, const std::vector<Int32>& pends) {
    auto intervale = Contururi(coords, pends);
    if (intervale.empty()) return false;
    std::vector<std::vector<API_Coord>> inele;
    for (const auto& iv : intervale) {
        inele.push_back(Colturi(coords, iv));
        // Three corners on one line pass the count but enclose no area, so both tests are needed.
        if (inele.back().size() < 3 || std::abs(Arie(inele.back())) < kEps) return false;
    }
    // Edges swept by their smallest x: only edges whose boxes overlap are compared.
    std::vector<Latura> laturi;
    for (std::size_t k = 0; k < inele.size(); ++k) {
        const auto& in = inele[k];
        for (std::size_t i = 0; i < in.size(); ++i) {
            API_Coord a = in[i], b = in[(i + 1) % in.size()];
            laturi.push_back(Latura{a, b, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), k, i, in.size()});
        }
    }
    std::sort(laturi.begin(), laturi.end(), [](const Latura& l, const Latura& m) { return l.xMin < m.xMin; });
    for (std::size_t i = 0; i < laturi.size(); ++i) {
        const Latura& l = laturi[i];
        // Because of the sort, the first edge that starts to the right of l ends the search: no
        // later one can reach l either.
        for (std::size_t j = i + 1; j < laturi.size() && laturi[j].xMin <= l.xMax + kEps; ++j) {
            const Latura& m = laturi[j];
            if (m.yMin > l.yMax + kEps || m.yMax < l.yMin - kEps || Vecine(l, m)) continue;
            if (SeIntalnesc(l.a, l.b, m.a, m.b)) return false;
        }
    }
    // This must follow the crossing test: once no edges meet, a single corner tells on which side
    // of the outline the whole hole lies.
    for (std::size_t k = 1; k < inele.size(); ++k)
        if (!InInel(inele[0], inele[k][0])) return false;
    return true;
}

// The rise is the tangent of the slope times the horizontal run; the two roof kinds differ in how
// they find angle and run.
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
            // The count is clamped so that a bad levelNum cannot index beyond the levels.
            for (Int32 k = 0; k < std::clamp(d.levelNum, 0, kRoofLevelsMax); ++k)
                if (d.levels[k].planeType == API_RoofPlane_Sloped) unghi = std::max(unghi, d.levels[k].angle), are = true;
        }
        // The roof's own first level counts when no edge has a sloped plane of its own.
        if (!are && r.levelNum > 0) unghi = r.levelData[0].levelAngle;
        API_Box b{};
        Cutie(puncte, b);
        // Slopes from opposite sides meet halfway across the shorter side: a 10 by 6 box gives a
        // run of 3, so 45 degrees rises 3.
        rasp = std::min(b.xMax - b.xMin, b.yMax - b.yMin) / 2;
    } else {
        unghi = r.slope;
        // The run is the distance of the furthest corner from the base line, on either side; a
        // base line without length gives 0 instead of a division by zero.
        double l = Lungime(r.baseLineBeg, r.baseLineEnd);
        for (const auto& p : puncte)
            rasp = std::max(rasp, l < kEps ? 0.0 : std::abs(Orientare(r.baseLineBeg, r.baseLineEnd, p)) / l);
    }
    // 1.5 radians stays short of a right angle, where the tangent has no bound; the steepest
    // factor is about 14.1.
    unghi = std::clamp(unghi, 0.0, 1.5);
    return std::tan(unghi) * rasp;
}

// With no heights at all the result is {HUGE_VAL, -HUGE_VAL}, the low end above the high one, so a
// caller must be ready for an inverted pair.
std::pair<double, double> CoteTeren(const Element& e) {
    double jos = HUGE_VAL, sus = -HUGE_VAL;
    for (std::size_t i = 1; i < e.cotePoligon.size() && i < e.coords.size(); ++i)
        jos = std::min(jos, e.cotePoligon[i]), sus = std::max(sus, e.cotePoligon[i]);
    for (const auto& p : e.puncteNivel) jos = std::min(jos, p.c.z), sus = std::max(sus, p.c.z);
    return {jos, sus};
}

}  // namespace gazda::geometrie
