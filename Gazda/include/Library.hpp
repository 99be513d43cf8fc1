// Library parts.
#pragma once

#include "Types.hpp"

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
