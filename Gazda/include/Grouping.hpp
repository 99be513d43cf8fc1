// The grouping tool's commands on elements: display order.
#pragma once

#include "Types.hpp"

constexpr GSType APITool_SendToBack = 0x4F424130;     // 'OBA0'
constexpr GSType APITool_BringForward = 0x4F465231;   // 'OFR1'
constexpr GSType APITool_SuspendGroups = 0x53555350;  // 'SUSP'

// 'OBA0' puts each element below the lowest display order of its story (down to −128);
// 'OFR1' raises each to the next higher order on its story, or by one; at +127 it is refused.
// Each change needs an open undoable command. 'SUSP' (with no elements) switches group
// suspension over: while it is on, grouped elements can be changed one by one.
GSErrCode ACAPI_Grouping_Tool(const GS::Array<API_Guid>& elemGuids, GSType toolCommand, void* reserved = nullptr);

// Whether group suspension is on.
GSErrCode ACAPI_View_IsSuspendGroupOn(bool* isSuspendGroupOn);
