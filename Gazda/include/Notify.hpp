// Notifications: project events and selection changes.
#pragma once

#include "Types.hpp"

// Each value is a separate bit, so events combine with | into eventMask: APINotify_New |
// APINotify_Open is 1 | 4 = 5.
enum API_NotifyEventID : Int32 {
    APINotify_New = 1,
    APINotify_NewAndReset = 2,
    APINotify_Open = 4,
    APINotify_PreSave = 8,
    APINotify_Save = 16,
    APINotify_Close = 32,
    APINotify_Quit = 64,
};

// A forward declaration is enough for the pointer below; a handler that reads its fields needs
// Selection.hpp.
struct API_Neig;
using APIProjectEventHandlerProc = GSErrCode (*)(API_NotifyEventID notifID, Int32 param);
using APISelectionChangeHandlerProc = GSErrCode (*)(const API_Neig* selElemNeig);

GSErrCode ACAPI_ProjectOperation_CatchProjectEvent(Int32 eventMask, APIProjectEventHandlerProc handler);
GSErrCode ACAPI_Notification_CatchSelectionChange(APISelectionChangeHandlerProc handler);
