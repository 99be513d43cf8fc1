// Menus of the add-on.
#pragma once

#include "Types.hpp"

struct API_MenuItemRef {
    Int16 menuResID;
    Int16 itemIndex;
};

struct API_MenuParams {
    API_MenuItemRef menuItemRef;
};

using APIMenuCommandProc = GSErrCode (*)(const API_MenuParams* menuParams);

GSErrCode ACAPI_MenuItem_RegisterMenu(Int16 menuStrResID, Int16 promptStrResID, Int32 menuPosCode, Int32 menuFlags);
// Takes a plain function pointer, so a lambda that captures does not convert; one handler can tell
// items apart by the menuItemRef it is passed.
GSErrCode ACAPI_MenuItem_InstallMenuHandler(Int16 menuStrResID, APIMenuCommandProc handler);
GSErrCode ACAPI_MenuItem_SetMenuItemText(const API_MenuItemRef* ref, const char* itemText, const GS::UniString& itemUniText);
