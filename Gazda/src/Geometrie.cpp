#include "Geometrie.hpp"

#include <algorithm>
#include <cmath>

namespace gazda::geometrie {

Inele DinPoligon(const std::vector<API_Coord>& coords, const std::vector<Int32>& pends) {
    Inele r;
    if (coords.size() < 2) return r;
    const Int32 n = static_cast<Int32>(coords.size()) - 1;
    std::vector<Int32> capete = pends;
    if (capete.size() < 2) capete = {0, n};
    for (std::size_t k = 1; k < capete.size(); ++k) {
        Int32 a = capete[k - 1] + 1;
        Int32 z = std::min(capete[k], n);
        std::vector<API_Coord> inel;
        for (Int32 i = a; i <= z; ++i) inel.push_back(coords[static_cast<std::size_t>(i)]);
        if (inel.size() >= 2 && std::abs(inel.front().x - inel.back().x) < 1e-9 && std::abs(inel.front().y - inel.back().y) < 1e-9)
            inel.pop_back();
        if (inel.size() >= 3) r.inele.push_back(std::move(inel));
    }
    return r;
}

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
    for (std::size_t i = 0; i < p.inele.size(); ++i) s += (i == 0 ? 1 : -1) * std::abs(Arie(p.inele[i]));
    return s;
}

double Lungime(API_Coord a, API_Coord b) { return std::hypot(b.x - a.x, b.y - a.y); }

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

std::vector<API_Coord> CorpPerete(const API_WallType& w) {
    double l = Lungime(w.begC, w.endC);
    if (l < 1e-9) return {};
    // Left-hand normal of begC→endC.
    API_Coord n{-(w.endC.y - w.begC.y) / l, (w.endC.x - w.begC.x) / l};
    double st = 0;
    double dr = 0;  // extent of the body to the left (positive) and right of the reference line
    switch (w.referenceLineLocation) {
        case APIWallRefLine_Outside: st = w.thickness; break;
        case APIWallRefLine_Inside: dr = w.thickness; break;
        default: st = dr = w.thickness / 2; break;
    }
    auto p = [&](API_Coord c, double d) { return API_Coord{c.x + n.x * d, c.y + n.y * d}; };
    return {p(w.begC, -dr), p(w.endC, -dr), p(w.endC, st), p(w.begC, st)};
}

}  // namespace gazda::geometrie
