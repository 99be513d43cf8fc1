// Project Info auto-texts: each entry is its label, its key and its value.
#pragma once

#include "Types.hpp"

enum API_AutotextType : Int32 {
    APIAutoText_Custom = 2,        // the custom fields only
    APIAutoText_All = 3,           // built-in and custom fields
    APIAutoText_AllAndLayout = 7,  // built-in and custom fields
};

// The UTF-16 units the host keeps of a custom field's label and of a field's value; longer ones
// are cut there.
constexpr UInt32 API_AutoTextLabelLen = 255;
constexpr UInt32 API_AutoTextValueLen = 1023;

GSErrCode ACAPI_AutoText_GetAutoTexts(GS::Array<GS::ArrayFB<GS::UniString, 3>>* autotexts, API_AutotextType type);
GSErrCode ACAPI_AutoText_CreateAnAutoText(const API_Guid& guid, const GS::UniString& label);
GSErrCode ACAPI_AutoText_SetAnAutoText(const GS::UniString& key, const GS::UniString& value);

// Whether auto-texts show as their values (true) or as their keys.
GSErrCode ACAPI_AutoText_GetAutoTextFlag(bool* flag);
GSErrCode ACAPI_AutoText_ChangeAutoTextFlag(bool* flag);
