// The zoom box of every window and the floor plan's trace reference, as tests set them.
#include "View.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "Control.hpp"
#include "ControlExport.hpp"
#include "Element.hpp"
#include "Model.hpp"
#include "ViewIntern.hpp"

using namespace gazda;

namespace {

// Reported for a window with no stored box: 40 wide and 30 high.
constexpr API_Box kZoomImplicit{-10, -10, 30, 20};

using CheieFereastra = std::pair<Int32, API_Guid>;  // window type, its database's id

struct StareVedere {
    std::map<CheieFereastra, API_Box> zoomuri;
    API_GhostRecord referinta{};
};

StareVedere& V() {
    static StareVedere v;
    return v;
}

// The floor plan and the 3D window have one box each, whatever database id is passed; other window
// types have one per database.
CheieFereastra Cheie(API_DatabaseTypeID tip, const API_Guid& baza) {
    if (tip == APIWind_FloorPlanID || tip == APIWind_3DModelID) return {tip, APINULLGuid};
    return {tip, baza};
}

CheieFereastra FereastraDinFata() {
    const Baza* b = P().fereastra;
    return Cheie(P().fereastraCurenta, b != nullptr ? b->id : APINULLGuid);
}

// Infinite edges could pass the order tests, hence isfinite. Equal edges are accepted, so a box
// may have no width or height.
bool Valid(const API_Box& b) {
    return std::isfinite(b.xMin) && std::isfinite(b.yMin) && std::isfinite(b.xMax) && std::isfinite(b.yMax) && b.xMin <= b.xMax &&
           b.yMin <= b.yMax;
}

// What the window in front shows in full: the union of its outlines; false when it has none.
bool Continut(API_Box* cutie) {
    const std::vector<API_Box3D> contururi = CutiileFerestrei();
    if (contururi.empty()) return false;
    *cutie = API_Box{contururi.front().xMin, contururi.front().yMin, contururi.front().xMax, contururi.front().yMax};
    // The union grows from the first outline, not from zeros, which would pull the origin in: x
    // ranges 2..5 and 4..9 give 2..9, not 0..9.
    for (const API_Box3D& c : contururi) {
        cutie->xMin = std::min(cutie->xMin, c.xMin);
        cutie->yMin = std::min(cutie->yMin, c.yMin);
        cutie->xMax = std::max(cutie->xMax, c.xMax);
        cutie->yMax = std::max(cutie->yMax, c.yMax);
    }
    return true;
}

}  // namespace

GSErrCode ACAPI_View_GetZoom(API_Box* box, API_Tranmat*) {
    if (box == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_View_GetZoom"); err != NoError) return err;
    // Looks up with find, since operator[] would store an all-zero box for a window that has none.
    auto it = V().zoomuri.find(FereastraDinFata());
    *box = it != V().zoomuri.end() ? it->second : kZoomImplicit;
    return NoError;
}

// No box zooms to fit what the window shows; a window with nothing in it keeps its box.
GSErrCode ACAPI_View_Zoom(const API_Box* box, const API_Tranmat*, void*) {
    if (box != nullptr && !Valid(*box)) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_View_Zoom"); err != NoError) return err;
    API_Box nou{};
    if (box != nullptr) {
        // Only boxes passed by the caller are recorded here; a zoom to fit changes the window's
        // box but leaves no entry.
        P().zoomuriCutie.push_back(*box);
        nou = *box;
    } else if (!Continut(&nou)) {
        // Nothing to fit is still a success, and the stored box stays.
        return NoError;
    }
    V().zoomuri[FereastraDinFata()] = nou;
    return NoError;
}

GSErrCode ACAPI_View_GetGhostRecord(const API_DatabaseInfo* database, API_GhostRecord* record) {
    if (database == nullptr || record == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_View_GetGhostRecord"); err != NoError) return err;
    // Both the database type and the pointers are checked before the record is written, so a
    // refusal leaves it untouched.
    if (database->typeID != APIWind_FloorPlanID) return APIERR_BADDATABASE;
    *record = V().referinta;
    return NoError;
}

namespace gazda {

std::vector<API_Box3D> CutiileFerestrei() {
    std::vector<API_Box3D> r;
    // The window in front decides; the current database serves only when no window is set.
    const Baza* b = P().fereastra != nullptr ? P().fereastra : P().bazaCurenta;
    if (b == nullptr) return r;
    // Both tests are needed: the 3D window may be in front over the floor plan's database, and
    // then no story is filtered out.
    const bool plan = b->tip == APIWind_FloorPlanID && P().fereastraCurenta == APIWind_FloorPlanID;
    for (const auto& e : b->elemente) {
        API_Elem_Head h = e->rec.header;
        if (plan && h.floorInd != P().etajActiv) continue;
        API_Box3D c{};
        // An element whose bounds can't be computed is left out and the others still count, so the
        // result may be shorter than the element list.
        if (ACAPI_Element_CalcBounds(&h, &c) == NoError) r.push_back(c);
    }
    return r;
}

}  // namespace gazda

namespace gazda::control {

void SeteazaZoom(const API_Box& box) { V().zoomuri[FereastraDinFata()] = box; }
std::vector<API_Box> ZoomuriCutie() { return P().zoomuriCutie; }
void SeteazaReferinta(const API_GhostRecord& referinta) { V().referinta = referinta; }
API_Box ZoomulFerestrei(API_DatabaseTypeID tip, const API_Guid& baza) {
    auto it = V().zoomuri.find(Cheie(tip, baza));
    return it != V().zoomuri.end() ? it->second : kZoomImplicit;
}

}  // namespace gazda::control
