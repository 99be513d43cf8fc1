// The add-on's life in the host: entry points, resources, release information.
#pragma once

#include "Types.hpp"

using GSResModule = Int32;

enum API_AddonType : Int32 {
    APIAddon_Unknown = 0,
    APIAddon_DontRegister = 1,
    APIAddon_Normal = 2,
    APIAddon_Preload = 3,
};

struct API_ServerApplicationInfo {
    Int32 mainVersion;
    Int32 releaseVersion;
    Int32 buildNum;
    GS::UniString language;
};

struct API_AddOnInfo {
    GS::UniString name;
    GS::UniString description;
};

struct API_ModulID {
    UInt32 developerID;
    UInt32 localID;
};

struct API_EnvirParams {
    API_ServerApplicationInfo serverInfo;
    API_AddOnInfo addOnInfo;
};

// The four functions every add-on exports.
extern "C" {
using CheckEnvironmentFn = API_AddonType (*)(API_EnvirParams*);
using RegisterInterfaceFn = GSErrCode (*)();
using InitializeFn = GSErrCode (*)();
using FreeDataFn = GSErrCode (*)();
}

GSResModule ACAPI_GetOwnResModule();
// Reads item `index` (from 1) of string list `resID`; the string is left empty when there is none.
bool RSGetIndString(GS::UniString* str, Int32 resID, Int32 index, GSResModule module);
void ACAPI_KeepInMemory(bool keep);
GSErrCode ACAPI_GetReleaseNumber(API_ServerApplicationInfo* info);
