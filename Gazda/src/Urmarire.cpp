#include "Urmarire.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#define BOOST_ALLOW_DEPRECATED_HEADERS  // Boost.Math warns of its own headers otherwise
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "Geometrie.hpp"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace gazda::urmarire {

namespace {

using Punct = bg::model::d2::point_xy<double>;
using Poligon = bg::model::polygon<Punct, false, false>;  // counter-clockwise, rings left open
using Poligoane = bg::model::multi_polygon<Poligon>;
using Cutie = bg::model::box<Punct>;

// Wall bodies that only meet at a corner point still close a room: each body is grown by this
// much on every side, and the traced corners are rounded back to a tenth of a millimetre's tenth.
constexpr double kAdaos = 1e-6;
constexpr double kRotunjire = 1e5;
constexpr double kMargine = 1.0;  // the box around the walls, beyond their extent
// The first window looked in around the point, half its side in metres; it doubles until the room
// closes inside it or it holds every wall of the story.
constexpr double kFereastra = 4.0;

Poligon Corp(const API_WallType& w) {
    Poligon p;
    double l = geometrie::Lungime(w.begC, w.endC);
    std::vector<API_Coord> c = geometrie::CorpPerete(w);
    if (c.size() != 4 || l < 1e-9) return p;
    API_Coord u{(w.endC.x - w.begC.x) / l, (w.endC.y - w.begC.y) / l};
    API_Coord n{-u.y, u.x};
    // Corners in order: start right, end right, end left, start left.
    const double su[4] = {-1, 1, 1, -1}, sn[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i)
        p.outer().emplace_back(c[i].x + kAdaos * (su[i] * u.x + sn[i] * n.x), c[i].y + kAdaos * (su[i] * u.y + sn[i] * n.y));
    bg::correct(p);
    return p;
}

// The wall bodies of one story, found by place: each body's box in the tree, beside its index in
// creation order.
struct PeretiiEtajului {
    std::vector<Poligon> corpuri;
    bgi::rtree<std::pair<Cutie, std::size_t>, bgi::rstar<16>> arbore;
    Cutie toate;  // around every body
};

// Built once for each state of the walls: a zone made or deleted leaves it as it is.
const std::map<Int16, PeretiiEtajului>& Index() {
    static std::map<Int16, PeretiiEtajului> index;
    static UInt64 versiune = ~UInt64{0};
    if (versiune == VersiunePereti()) return index;
    index.clear();
    std::map<Int16, std::vector<std::pair<Cutie, std::size_t>>> cutii;
    for (const auto& e : P().baze.front()->elemente) {
        if (e->Tip() != API_WallID) continue;
        Poligon corp = Corp(e->rec.wall);
        if (corp.outer().size() < 3) continue;
        PeretiiEtajului& etaj = index[e->rec.header.floorInd];
        Cutie c;
        bg::envelope(corp, c);
        if (etaj.corpuri.empty())
            etaj.toate = c;
        else
            bg::expand(etaj.toate, c);
        cutii[e->rec.header.floorInd].emplace_back(c, etaj.corpuri.size());
        etaj.corpuri.push_back(std::move(corp));
    }
    for (auto& [etaj, lista] : cutii) index[etaj].arbore = decltype(PeretiiEtajului::arbore)(lista.begin(), lista.end());
    versiune = VersiunePereti();
    return index;
}

// The union of the bodies, halves first: each union meets bodies of its own size.
Poligoane Uneste(const std::vector<Poligon>& corpuri, const std::vector<std::size_t>& alese, std::size_t de, std::size_t pana) {
    if (pana - de == 1) return Poligoane{corpuri[alese[de]]};
    const std::size_t mijloc = de + (pana - de) / 2;
    Poligoane a = Uneste(corpuri, alese, de, mijloc), b = Uneste(corpuri, alese, mijloc, pana), r;
    bg::union_(a, b, r);
    return r;
}

// The bodies whose boxes meet the box, in creation order, united.
Poligoane PeretiiDin(const PeretiiEtajului& p, const Cutie& c) {
    std::vector<std::size_t> alese;
    for (auto it = p.arbore.qbegin(bgi::intersects(c)); it != p.arbore.qend(); ++it) alese.push_back(it->second);
    if (alese.empty()) return {};
    std::sort(alese.begin(), alese.end());
    return Uneste(p.corpuri, alese, 0, alese.size());
}

API_Coord Rotunjit(const Punct& p) {
    return {std::round(p.x() * kRotunjire) / kRotunjire, std::round(p.y() * kRotunjire) / kRotunjire};
}

void Inel(const std::vector<Punct>& inel, std::vector<API_Coord>* coords, std::vector<Int32>* pends) {
    if (inel.empty()) return;
    for (const auto& p : inel) coords->push_back(Rotunjit(p));
    coords->push_back(Rotunjit(inel.front()));
    pends->push_back(static_cast<Int32>(coords->size()) - 1);
}

// The free region of the frame that holds the point, and whether it reaches the frame's sides.
enum class Regiune { Niciuna, Deschisa, Inchisa };
Regiune Libera(const Cutie& rama, const Poligoane& pereti, const Punct& p, double toleranta, Poligon* zona) {
    Poligon r;
    const Punct& jos = rama.min_corner();
    const Punct& sus = rama.max_corner();
    r.outer() = {jos, Punct(sus.x(), jos.y()), sus, Punct(jos.x(), sus.y())};
    Poligoane libere;
    bg::difference(r, pereti, libere);
    for (auto& z : libere) {
        if (!bg::within(p, z)) continue;
        for (const auto& c : z.outer())
            if (std::abs(c.x() - jos.x()) < toleranta || std::abs(c.x() - sus.x()) < toleranta ||
                std::abs(c.y() - jos.y()) < toleranta || std::abs(c.y() - sus.y()) < toleranta)
                return Regiune::Deschisa;
        *zona = std::move(z);
        return Regiune::Inchisa;
    }
    return Regiune::Niciuna;
}

}  // namespace

bool Contur(Int16 etaj, API_Coord punct, std::vector<API_Coord>* coords, std::vector<Int32>* pends) {
    const auto& index = Index();
    auto it = index.find(etaj);
    if (it == index.end()) return false;
    const PeretiiEtajului& pereti = it->second;
    Punct p(punct.x, punct.y);
    // A room closed inside a window around the point is the room whatever lies beyond it: every
    // wall that reaches into the window is in it. One that reaches the window's sides may go on
    // beyond them, and the window doubles, up to the box around every wall of the story, where a
    // region that reaches the box is the open one outside every wall.
    Poligon zona;
    for (double jumatate = kFereastra;; jumatate *= 2) {
        Cutie fereastra(Punct(punct.x - jumatate, punct.y - jumatate), Punct(punct.x + jumatate, punct.y + jumatate));
        const bool tot = bg::covered_by(pereti.toate, fereastra);
        if (tot) {
            Cutie cutie = pereti.toate;
            bg::expand(cutie, p);
            fereastra = Cutie(Punct(cutie.min_corner().x() - kMargine, cutie.min_corner().y() - kMargine),
                              Punct(cutie.max_corner().x() + kMargine, cutie.max_corner().y() + kMargine));
        }
        const Poligoane corpuri = PeretiiDin(pereti, fereastra);
        if (bg::covered_by(p, corpuri)) return false;
        // Short of every wall, a region near a side is taken as open: the next window decides.
        const Regiune r = Libera(fereastra, corpuri, p, tot ? 1e-9 : 1e-6, &zona);
        if (r == Regiune::Inchisa) break;
        if (tot || r == Regiune::Niciuna) return false;
    }
    coords->assign(1, API_Coord{0, 0});
    pends->assign(1, 0);
    Inel(zona.outer(), coords, pends);
    for (const auto& gaura : zona.inners()) Inel(gaura, coords, pends);
    return true;
}

}  // namespace gazda::urmarire
