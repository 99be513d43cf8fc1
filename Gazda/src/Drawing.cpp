// Drawings placed on layouts: what they measure on the paper.
#include "Drawing.hpp"

#include <algorithm>

#include "Control.hpp"

using namespace gazda;

namespace {

API_Box Marginile(const std::vector<API_Coord>& puncte) {
    API_Box b{puncte.front().x, puncte.front().y, puncte.front().x, puncte.front().y};
    for (const auto& p : puncte) {
        b.xMin = std::min(b.xMin, p.x), b.yMin = std::min(b.yMin, p.y);
        b.xMax = std::max(b.xMax, p.x), b.yMax = std::max(b.yMax, p.y);
    }
    return b;
}

}  // namespace

namespace gazda {

API_Box CutieDesen(const Element& desen) {
    const API_DrawingType& d = desen.rec.drawing;
    if (d.isCutWithFrame && desen.coords.size() > 1)
        return Marginile(std::vector<API_Coord>(desen.coords.begin() + 1, desen.coords.end()));
    const double m = d.ratio > 0 ? d.ratio : 1;
    API_Box e{};
    if (auto it = P().intinderiVederi.find(d.drawingGuid); it != P().intinderiVederi.end()) e = it->second;
    return API_Box{d.pos.x + m * e.xMin, d.pos.y + m * e.yMin, d.pos.x + m * e.xMax, d.pos.y + m * e.yMax};
}

}  // namespace gazda

namespace gazda::control {

void IntindereVedere(const API_Guid& vedere, const API_Box& cutie) { P().intinderiVederi[vedere] = cutie; }

}  // namespace gazda::control
