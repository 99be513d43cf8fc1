// Favourites: named, saved settings of a tool, each an element record with its memo.
#pragma once

#include <optional>

#include "ElementTypes.hpp"

struct API_Favorite {
    GS::UniString name;
    API_Element element;                  // the tool is the element's type
    std::optional<API_ElementMemo> memo;  // wanted on Get when present; given on Create when present
};

// The names of the tool's favourites, in the host's order; `folders` is not filled.
GSErrCode ACAPI_Favorite_GetNum(const API_ElemType& type, short* count, GS::Array<GS::Array<GS::UniString>>* folders,
                                GS::Array<GS::UniString>* names);
// By the exact name: the element and, when the memo is present, the memo in fresh blocks.
GSErrCode ACAPI_Favorite_Get(API_Favorite* favorite);
// Stores a copy; a name that any favourite has is refused.
GSErrCode ACAPI_Favorite_Create(const API_Favorite& favorite);
GSErrCode ACAPI_Favorite_Rename(const GS::UniString& oldName, const GS::UniString& newName);
GSErrCode ACAPI_Favorite_Delete(const GS::UniString& name);
