// What the window in front shows: its zoom box, and the trace reference of a floor plan.
#pragma once

#include "Database.hpp"

struct API_Tranmat;

// The visible box of the current view, in model metres (no transformation is applied).
GSErrCode ACAPI_View_GetZoom(API_Box* box, API_Tranmat* tranmat = nullptr);
// Zooms the current view to the box; later reads of the zoom give it.
GSErrCode ACAPI_View_Zoom(const API_Box* box, const API_Tranmat* tranmat = nullptr, void* reserved = nullptr);

// One side of the trace reference: how it is drawn.
struct API_GhostSide {
    double alpha;  // 0..1
    bool useColor;
    bool useTone;  // the active side only
    bool useBackground;
};

// The trace reference of a floor plan.
struct API_GhostRecord {
    bool isSet;    // a reference is chosen
    bool isShown;  // and shown
    bool onTop;    // drawn above the active content
    API_GhostSide active;
    API_GhostSide reference;
    Int32 kind;  // 1: a story
    Int16 floorInd;
};

// The trace reference of the floor-plan database that `database` names.
GSErrCode ACAPI_View_GetGhostRecord(const API_DatabaseInfo* database, API_GhostRecord* record);
