// Module commands: an add-on offers services and asks to be called back from the event loop.
#pragma once

#include "AddOn.hpp"

using APIModulCommandProc = GSErrCode (*)(GSHandle params, GSPtr resultData, bool silentMode);
using APICompletionProc = void (*)(GSHandle params, GSErrCode result);

// The four-character code of a module command, as an integer: 'VLTC'.
constexpr GSType GSFourCC(const char (&c)[5]) {
    return (static_cast<GSType>(static_cast<UInt8>(c[0])) << 24) | (static_cast<GSType>(static_cast<UInt8>(c[1])) << 16) |
           (static_cast<GSType>(static_cast<UInt8>(c[2])) << 8) | static_cast<GSType>(static_cast<UInt8>(c[3]));
}

GSErrCode ACAPI_AddOnAddOnCommunication_RegisterSupportedService(GSType cmdID, Int32 cmdVersion);
GSErrCode ACAPI_AddOnIntegration_InstallModulCommandHandler(GSType cmdID, Int32 cmdVersion, APIModulCommandProc handler);
// The one call that any thread may make: queues a call of the module command on the main thread.
GSErrCode ACAPI_AddOnAddOnCommunication_CallFromEventLoop(const API_ModulID* mdid, GSType cmdID, Int32 cmdVersion,
                                                          GSHandle params = nullptr, bool silentMode = true,
                                                          APICompletionProc completion = nullptr);
