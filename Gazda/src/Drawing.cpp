// Drawings placed on layouts: what they measure on the paper.
#include "Drawing.hpp"

#include <algorithm>

#include "Control.hpp"
#include "NavigatorIntern.hpp"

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

// The database a view shows: the one its item names; a story's plan, when the item names none,
// is the floor plan.
const Baza* BazaVederii(const API_NavigatorItem& item) {
    for (const auto& b : P().baze)
        if (b->id == item.db.databaseUnId.elemSetId && item.db.databaseUnId.elemSetId != APINULLGuid) return b.get();
    if (item.itemType == API_StoryNavItem && !P().baze.empty()) return P().baze.front().get();
    return nullptr;
}

// The view's own scale, as its drawings are measured: a View Map view's saved one, else its database's.
double ScaraVederii(const NodNavigator& n, const Baza& b) {
    const double s = n.item.mapId == 2 && n.scara > 0 ? n.scara : b.scara;
    return s > 0 ? s : 100;
}

// What a view shows of the model when no test said it: the box, in the view's own plane, of the
// elements it holds (on a story's plan, the plan boxes of that story's elements; in a section or
// an elevation, what it cuts and sees, along its line and in height), at the view's scale on
// paper, around the model's origin; nothing for a view that shows nothing.
API_Box IntindereDinModel(const API_Guid& vedere) {
    const NodNavigator* n = GasesteNod(vedere);
    if (n == nullptr || !EVedere(n->item.itemType)) return {};
    const Baza* b = BazaVederii(n->item);
    if (b == nullptr) return {};
    const bool plan = b->tip == APIWind_FloorPlanID;
    std::vector<API_Coord> colturi;
    for (const auto& e : b->elemente) {
        if (plan && e->rec.header.floorInd != n->item.floorNum) continue;
        API_Box3D c{};
        if (CutieElement(*e, &c) != NoError) continue;
        colturi.push_back({c.xMin, c.yMin});
        colturi.push_back({c.xMax, c.yMax});
    }
    if (colturi.empty()) return {};
    const API_Box m = Marginile(colturi);
    const double k = 1 / ScaraVederii(*n, *b);
    return API_Box{k * m.xMin, k * m.yMin, k * m.xMax, k * m.yMax};
}

}  // namespace

namespace gazda {

API_Box CutieDesen(const Element& desen) {
    const API_DrawingType& d = desen.rec.drawing;
    if (d.isCutWithFrame && desen.coords.size() > 1)
        return Marginile(std::vector<API_Coord>(desen.coords.begin() + 1, desen.coords.end()));
    const double m = d.ratio > 0 ? d.ratio : 1;
    const auto it = P().intinderiVederi.find(d.drawingGuid);
    const API_Box e = it != P().intinderiVederi.end() ? it->second : IntindereDinModel(d.drawingGuid);
    return API_Box{d.pos.x + m * e.xMin, d.pos.y + m * e.yMin, d.pos.x + m * e.xMax, d.pos.y + m * e.yMax};
}

}  // namespace gazda

namespace gazda::control {

void IntindereVedere(const API_Guid& vedere, const API_Box& cutie) { P().intinderiVederi[vedere] = cutie; }

}  // namespace gazda::control
