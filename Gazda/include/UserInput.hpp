// Clicks in the plan: a point, then a line from a given start. The answers come from the people
// queue (a click or Esc), as the other questions put to the user.
#pragma once

#include "Types.hpp"

struct API_GetPointType {
    char prompt[256];  // shown in the input bar
    API_Coord3D pos;   // the point clicked
};

struct API_GetLineType {
    char prompt[256];
    API_Coord3D startCoord;  // where the rubber line starts
    API_Coord3D pos;         // the line's end, clicked
};

// NoError with the point, or APIERR_CANCEL when the user pressed Esc.
GSErrCode ACAPI_UserInput_GetPoint(API_GetPointType* pointInfo, void* rubberLineFn = nullptr, void* get3DComponentFn = nullptr);
GSErrCode ACAPI_UserInput_GetLine(API_GetLineType* lineInfo, void* rubberLineFn = nullptr);
