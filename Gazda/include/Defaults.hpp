// The toolbox: the active tool, and the settings dialog of a tool's defaults.
#pragma once

#include "ElementTypes.hpp"

struct API_ToolBoxItem {
    API_ElemType type;
    API_Guid classID;  // null: the tool itself
    Int32 variationID;
};

// Makes the tool active in the toolbox.
GSErrCode ACAPI_Toolbox_SetToolBoxMode(API_ToolBoxItem* toolBoxItem);
// Opens the default-settings dialog of the tool (of the element, when given) and returns when
// the person closes it: NoError for OK, APIERR_CANCEL for Cancel.
GSErrCode ACAPI_Dialog_SettingsDialog(API_ToolBoxItem* toolBoxItem, const API_Guid* elemGuid = nullptr, void* param = nullptr);
