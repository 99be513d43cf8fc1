// Library parts.
#pragma once

#include "ElementTypes.hpp"

enum API_LibTypeID : Int32 {
    API_ZombieLibID = 0,
    APILib_WindowID = 2,
    APILib_DoorID = 3,
    APILib_ObjectID = 4,
    APILib_LampID = 5,
    APILib_SkylightID = 13,
};

struct API_LibPart {
    Int32 index;
    API_LibTypeID typeID;
    GS::uchar_t docu_UName[256];
    char ownUnID[128];
    char parentUnID[128];
    IO::Location* location;  // owned by the caller once filled
    bool isTemplate;
    bool isPlaceable;
    bool missingDef;
};

GSErrCode ACAPI_LibraryPart_Get(API_LibPart* ancestor);
GSErrCode ACAPI_LibraryPart_GetNum(Int32* count);

// Finds a part by its unique id (any revision of the main id) or else by its exact name; with
// `onlyPlaceable` templates are passed over. Fills the record as LibraryPart_Get does.
GSErrCode ACAPI_LibraryPart_Search(API_LibPart* ancestor, bool wildcardSearch, bool onlyPlaceable = false);
// The part's default A and B sizes (m) and its parameters; the handle is released with
// ACAPI_DisposeAddParHdl.
GSErrCode ACAPI_LibraryPart_GetParams(Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars);
GSErrCode ACAPI_DisposeAddParHdl(API_AddParType*** addPars);

// ---- loaded libraries ----

enum API_LibraryTypeID : Int32 {
    API_Undefined = 0,
    API_LocalLibrary = 1,
    API_UrlLibrary = 2,
    API_BuiltInLibrary = 3,
    API_EmbeddedLibrary = 4,
    API_OtherObject = 5,
    API_UrlOtherObject = 6,
    API_ServerLibrary = 7,  // Teamwork; above it, further server kinds
};

struct API_LibraryInfo {
    IO::Location location;
    GS::UniString name;
    API_LibraryTypeID libraryType = API_Undefined;
    bool available = false;
};

// The project's libraries, in the project's order.
GSErrCode ACAPI_LibraryManagement_GetLibraries(GS::Array<API_LibraryInfo>* libs);
// Sets the project's local libraries to the local ones of the list; libraries of other kinds stay.
GSErrCode ACAPI_LibraryManagement_SetLibraries(const GS::Array<API_LibraryInfo>* libs);
// Reloads: a library is available when its folder exists, and a library part is missing unless a
// file named after it with the extension .gsm lies in a loaded folder (or one below it).
GSErrCode ACAPI_LibraryManagement_CheckLibraries();
