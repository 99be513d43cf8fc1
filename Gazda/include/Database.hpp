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

// Makes a database current: where elements are created and listed. Type 1 (or 4) alone is the
// floor plan; any other type needs the database's id. The window in front does not change.
GSErrCode ACAPI_Database_ChangeCurrentDatabase(const API_DatabaseInfo* info);

// The ids of one kind of database, in the host's order (the Layout Book's for layouts).
// `parent` narrows layouts to one subset of the Layout Book; null lists them all.
GSErrCode ACAPI_Database_GetLayoutDatabases(const API_DatabaseUnId* parent, GS::Array<API_DatabaseUnId>* ids);
GSErrCode ACAPI_Database_GetMasterLayoutDatabases(GS::Array<API_DatabaseUnId>* ids);
GSErrCode ACAPI_Database_GetSectionDatabases(GS::Array<API_DatabaseUnId>* ids);
GSErrCode ACAPI_Database_GetElevationDatabases(GS::Array<API_DatabaseUnId>* ids);
GSErrCode ACAPI_Database_GetInteriorElevationDatabases(GS::Array<API_DatabaseUnId>* ids);
GSErrCode ACAPI_Database_GetWorksheetDatabases(GS::Array<API_DatabaseUnId>* ids);
GSErrCode ACAPI_Database_GetDetailDatabases(GS::Array<API_DatabaseUnId>* ids);

// Fills title, name, reference ID and master of the database that `info` names by type and id.
GSErrCode ACAPI_Window_GetDatabaseInfo(API_DatabaseInfo* info);

// A new worksheet (12) or master layout (9) database named by the record; fills its id. Needs
// no undoable command, and Undo does not take it back.
GSErrCode ACAPI_Database_NewDatabase(API_DatabaseInfo* info, const API_Guid* parent = nullptr, const API_Guid* next = nullptr);
// Removes a master layout (9) or worksheet (12) database with its elements; outside undo too.
GSErrCode ACAPI_Database_DeleteDatabase(const API_DatabaseInfo* info);
// The drawing scale of the current database, N of 1:N.
GSErrCode ACAPI_Drawing_GetDrawingScale(double* scale);
