#include "Urmarire.hpp"

#include <cmath>

#define BOOST_ALLOW_DEPRECATED_HEADERS  // Boost.Math warns of its own headers otherwise
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include "Geometrie.hpp"

namespace bg = boost::geometry;

namespace gazda::urmarire {

namespace {

using Punct = bg::model::d2::point_xy<double>;
using Poligon = bg::model::polygon<Punct, false, false>;  // counter-clockwise, rings left open
using Poligoane = bg::model::multi_polygon<Poligon>;

// Wall bodies that only meet at a corner point still close a room: each body is grown by this
// much on every side, and the traced corners are rounded back to a tenth of a millimetre's tenth.
constexpr double kAdaos = 1e-6;
constexpr double kRotunjire = 1e5;
constexpr double kMargine = 1.0;  // the box around the walls, beyond their extent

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

Poligoane Pereti(Int16 etaj) {
    Poligoane toti;
    for (const auto& e : P().baze.front()->elemente) {
        if (e->Tip() != API_WallID || e->rec.header.floorInd != etaj) continue;
        Poligon corp = Corp(e->rec.wall);
        if (corp.outer().size() < 3) continue;
        Poligoane unit;
        bg::union_(toti, corp, unit);
        toti = std::move(unit);
    }
    return toti;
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

}  // namespace

bool Contur(Int16 etaj, API_Coord punct, std::vector<API_Coord>* coords, std::vector<Int32>* pends) {
    Poligoane pereti = Pereti(etaj);
    Punct p(punct.x, punct.y);
    if (pereti.empty() || bg::covered_by(p, pereti)) return false;
    bg::model::box<Punct> cutie;
    bg::envelope(pereti, cutie);
    bg::expand(cutie, p);
    Punct jos(cutie.min_corner().x() - kMargine, cutie.min_corner().y() - kMargine);
    Punct sus(cutie.max_corner().x() + kMargine, cutie.max_corner().y() + kMargine);
    Poligon rama;
    rama.outer() = {jos, Punct(sus.x(), jos.y()), sus, Punct(jos.x(), sus.y())};
    Poligoane libere;
    bg::difference(rama, pereti, libere);
    for (const auto& zona : libere) {
        if (!bg::within(p, zona)) continue;
        // The region that reaches the box is the open one outside every wall.
        for (const auto& c : zona.outer())
            if (std::abs(c.x() - jos.x()) < 1e-9 || std::abs(c.x() - sus.x()) < 1e-9 || std::abs(c.y() - jos.y()) < 1e-9 ||
                std::abs(c.y() - sus.y()) < 1e-9)
                return false;
        coords->assign(1, API_Coord{0, 0});
        pends->assign(1, 0);
        Inel(zona.outer(), coords, pends);
        for (const auto& gaura : zona.inners()) Inel(gaura, coords, pends);
        return true;
    }
    return false;
}

}  // namespace gazda::urmarire
