// The 3D window's camera: a perspective or an axonometric projection, read and set whole.
#pragma once

#include "Types.hpp"

struct API_PerspPars {
    double azimuth;   // degrees, from east towards north: where the camera stands seen from the target
    double viewCone;  // degrees
    double rollAngle;
    double distance;
    double cameraZ;
    double targetZ;
    bool isTargetZLocked;
    API_Coord pos;     // the camera, in plan
    API_Coord target;  // what it looks at, in plan
};

struct API_AxonoPars {
    Int32 projMod;  // the kind of axonometry
    double azimuth;
    double elevation;
};

struct API_3DProjectionInfo {
    bool isPersp;  // false: the axonometric part holds
    API_PerspPars u_persp;
    API_AxonoPars u_axono;
};

GSErrCode ACAPI_View_Get3DProjectionSets(API_3DProjectionInfo* projection);
// Sets the camera; a non-finite number or a cone outside (0, 180) is refused.
GSErrCode ACAPI_View_Change3DProjectionSets(const API_3DProjectionInfo* projection, bool switchTo3DWindow = false);
// Rebuilds the 3D view from the model.
GSErrCode ACAPI_View_Rebuild();
