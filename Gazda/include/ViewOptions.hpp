// Model view options combinations, the options of the view in front (with its zone-stamp flag)
// and the dimension standards.
#pragma once

#include "Navigator.hpp"

struct API_ModelViewOptionsType {
    Int32 index;             // 1 to n
    char name[128];          // 8-bit, the older form of the name
    GS::UniString* uniName;  // filled when given
    API_ModelViewOptions modelViewOpt;
};

GSErrCode ACAPI_Navigator_ModelViewOptions_GetNum(Int32* count);
GSErrCode ACAPI_Navigator_ModelViewOptions_Get(API_ModelViewOptionsType* mvo);

// The options of the view in front. The model view options block is the caller's: its GDL part is
// released with ACAPI_FreeGDLModelViewOptionsPtr.
struct API_ViewOptions {
    bool hideZoneStampsOfHiddenZones;  // the zone stamps of the current view are not shown
    API_ModelViewOptions modelViewOpt;
};

// Fails when no plan-like view is in front; `currentIndex` receives the combination in use.
GSErrCode ACAPI_Navigator_GetViewOptions(API_ViewOptions* viewOptions, Int16* currentIndex);
// With an index: that combination becomes the current one, the other options stay as given.
// Without: the options are stored, the zone-stamp flag with them.
GSErrCode ACAPI_Navigator_ChangeViewOptions(API_ViewOptions* viewOptions, Int16* currentIndex);

struct API_DimensionStandardsType {
    Int32 index;  // 1 to n
    char name[128];
    GS::UniString* uniName;
};

GSErrCode ACAPI_Navigator_DimStand_GetNum(Int32* count);
GSErrCode ACAPI_Navigator_DimStand_Get(API_DimensionStandardsType* dimStand);
