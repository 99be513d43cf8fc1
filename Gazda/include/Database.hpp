// Databases (floor plan, sections, layouts, ...) and the windows that show them.
#pragma once

#include "Types.hpp"

enum API_DatabaseTypeID : Int32 {
    APIWind_FloorPlanID = 1,
    APIWind_SectionID = 2,
    APIWind_DetailID = 3,
    APIWind_3DModelID = 4,
    APIWind_LayoutID = 5,
    APIWind_DrawingID = 6,
    APIWind_MyTextID = 7,
    APIWind_MyDrawID = 8,
    APIWind_MasterLayoutID = 9,
    APIWind_ElevationID = 10,
    APIWind_InteriorElevationID = 11,
    APIWind_WorksheetID = 12,
    APIWind_ReportID = 13,
    APIWind_DocumentFrom3DID = 14,
};

struct API_DatabaseUnId {
    API_Guid elemSetId;
};

struct API_DatabaseInfo {
    API_DatabaseTypeID typeID;
    API_DatabaseUnId databaseUnId;
    GS::uchar_t title[256];
    GS::uchar_t name[256];
    GS::uchar_t ref[256];
    API_DatabaseUnId masterLayoutUnId;
};
using API_WindowInfo = API_DatabaseInfo;

GSErrCode ACAPI_Database_GetCurrentDatabase(API_DatabaseInfo* info);
GSErrCode ACAPI_Window_GetCurrentWindow(API_WindowInfo* info);
// Brings the window of a type (and database) to the front; types 1 and 4 need no id. The
// window's database becomes current.
GSErrCode ACAPI_Window_ChangeWindow(const API_WindowInfo* info);
