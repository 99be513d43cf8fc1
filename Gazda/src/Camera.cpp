// The 3D window's camera, kept whole as the user left it, and the rebuilds of the 3D view.
#include "Camera.hpp"

#include <cmath>

#include "ControlExport.hpp"
#include "Model.hpp"

using namespace gazda;

namespace {

// The camera a fresh host starts with: a perspective view with a 60 degree cone, plus axonometric
// settings ready for a switch.
struct StareCamera {
    API_3DProjectionInfo camera{true, {45, 60, 0, 40, 12, 1.5, false, {-20, -20}, {8, 8}}, {1, 45, 30}};
    int reconstruiri = 0;
};

// The state lives outside the project P(), so it is shared by the whole process and built on first
// use.
StareCamera& C() {
    static StareCamera c;
    return c;
}

// Both halves of the record must hold finite numbers, even the one not in use. The cone's range
// matters for a perspective alone: a cone of 180 is refused with isPersp set and accepted without
// it.
bool Finit(const API_3DProjectionInfo& p) {
    const API_PerspPars& u = p.u_persp;
    for (double x : {u.azimuth, u.viewCone, u.rollAngle, u.distance, u.cameraZ, u.targetZ, u.pos.x, u.pos.y, u.target.x,
                     u.target.y, p.u_axono.azimuth, p.u_axono.elevation})
        if (!std::isfinite(x)) return false;
    return !p.isPersp || (u.viewCone > 0 && u.viewCone < 180);
}

}  // namespace

GSErrCode ACAPI_View_Get3DProjectionSets(API_3DProjectionInfo* projection) {
    if (projection == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_View_Get3DProjectionSets"); err != NoError) return err;
    *projection = C().camera;
    return NoError;
}

GSErrCode ACAPI_View_Change3DProjectionSets(const API_3DProjectionInfo* projection, bool) {
    if (projection == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_View_Change3DProjectionSets"); err != NoError) return err;
    if (!Finit(*projection)) return APIERR_BADPARAMETERS;
    // The record is replaced as a whole, perspective and axonometric parts together, and after the
    // check, so a refused one leaves the old camera in place.
    C().camera = *projection;
    return NoError;
}

GSErrCode ACAPI_View_Rebuild() {
    if (GSErrCode err = Intrare("ACAPI_View_Rebuild"); err != NoError) return err;
    // A rebuild is just counted; ReconstruiriAle3D reads the count back.
    ++C().reconstruiri;
    return NoError;
}

namespace gazda::control {

API_3DProjectionInfo Camera() { return C().camera; }
// Set directly, without the Finit check that the API function makes.
void SeteazaCamera(const API_3DProjectionInfo& camera) { C().camera = camera; }
int ReconstruiriAle3D() { return C().reconstruiri; }

}  // namespace gazda::control
