// Property groups and the definitions in them.
#pragma once

#include "ElementTypes.hpp"

enum API_PropertyGroupType : Int32 {
    API_PropertyStaticBuiltInGroupType = 0,
    API_PropertyDynamicBuiltInGroupType = 1,
    API_PropertyCustomGroupType = 2,
};

struct API_PropertyGroup {
    API_PropertyGroupType groupType = API_PropertyCustomGroupType;
    API_Guid guid{};
    GS::UniString name;
    GS::UniString description;
};

// Every group, built-in and custom, in the host's order.
GSErrCode ACAPI_Property_GetPropertyGroups(GS::Array<API_PropertyGroup>& groups);
GSErrCode ACAPI_Property_GetPropertyDefinitions(const API_Guid& groupGuid, GS::Array<API_PropertyDefinition>& definitions);
// A custom group; the GUID is assigned. A name that any group has is refused.
GSErrCode ACAPI_Property_CreatePropertyGroup(API_PropertyGroup& group);
// A custom definition in a custom group; the GUID is assigned. A name in the group is refused.
GSErrCode ACAPI_Property_CreatePropertyDefinition(API_PropertyDefinition& definition);
// Custom groups only; their definitions and the elements' values of them go too.
GSErrCode ACAPI_Property_DeletePropertyGroup(const API_Guid& groupGuid);
GSErrCode ACAPI_Property_DeletePropertyDefinition(const API_Guid& definitionGuid);
