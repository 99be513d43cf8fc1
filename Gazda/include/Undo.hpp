// Undoable commands: every change to the model runs inside one named step.
#pragma once

#include <functional>

#include "Types.hpp"

GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoString, const std::function<GSErrCode()>& command);
