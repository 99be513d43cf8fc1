// The zoom box of the window in front and the floor plan's trace reference, as tests set them.
#include "View.hpp"

#include <cmath>

#include "Control.hpp"
#include "Model.hpp"

using namespace gazda;

namespace {

struct StareVedere {
    API_Box zoom{-10, -10, 30, 20};
    API_GhostRecord referinta{};
};

StareVedere& V() {
    static StareVedere v;
    return v;
}

}  // namespace

GSErrCode ACAPI_View_GetZoom(API_Box* box, API_Tranmat*) {
    if (box == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_View_GetZoom"); err != NoError) return err;
    *box = V().zoom;
    return NoError;
}

GSErrCode ACAPI_View_Zoom(const API_Box* box, const API_Tranmat*, void*) {
    if (box == nullptr || !std::isfinite(box->xMin) || !std::isfinite(box->yMin) || !std::isfinite(box->xMax) ||
        !std::isfinite(box->yMax) || box->xMin > box->xMax || box->yMin > box->yMax)
        return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_View_Zoom"); err != NoError) return err;
    P().zoomuriCutie.push_back(*box);
    V().zoom = *box;
    return NoError;
}

GSErrCode ACAPI_View_GetGhostRecord(const API_DatabaseInfo* database, API_GhostRecord* record) {
    if (database == nullptr || record == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_View_GetGhostRecord"); err != NoError) return err;
    if (database->typeID != APIWind_FloorPlanID) return APIERR_BADDATABASE;
    *record = V().referinta;
    return NoError;
}

namespace gazda::control {

void SeteazaZoom(const API_Box& box) { V().zoom = box; }
std::vector<API_Box> ZoomuriCutie() { return P().zoomuriCutie; }
void SeteazaReferinta(const API_GhostRecord& referinta) { V().referinta = referinta; }

}  // namespace gazda::control
