// Graphic overrides: rules (a style applied to what a criterion selects) kept in rule groups,
// and combinations, each an ordered list of rules that a view can use by its name.
#pragma once

#include "ElementTypes.hpp"

struct API_OverrideRuleGroup {
    API_Guid guid{};
    GS::UniString name;
};

// What a rule changes; -1 or a zero index leaves that part as it is.
struct API_OverrideStyle {
    Int16 lineMarkerTextPenIndex = -1;
    Int16 fillForegroundPenIndex = -1;
    Int16 fillBackgroundPenIndex = -1;
    API_AttributeIndex fillType{};
    API_AttributeIndex surfaceType{};
};

struct API_OverrideRule {
    API_Guid guid{};
    GS::UniString name;
    API_OverrideStyle style;
    GS::UniString criterionXML;
};

struct API_OverrideCombination {
    API_Guid guid{};
    GS::UniString name;
};

GSErrCode ACAPI_GraphicalOverride_GetOverrideCombinationList(GS::Array<API_Guid>* combinations);
// In: the GUID. Out: the name and, when `rules` is given, the rule GUIDs in order.
GSErrCode ACAPI_GraphicalOverride_GetOverrideCombination(API_OverrideCombination* combination, GS::Array<API_Guid>* rules);
// Assigns the GUID; a name in use is refused, and so is a rule GUID that is no rule.
GSErrCode ACAPI_GraphicalOverride_CreateOverrideCombination(API_OverrideCombination* combination,
                                                            const GS::Array<API_Guid>& rules);
// Renames it; with a list, its rules become that list; without, they stay.
GSErrCode ACAPI_GraphicalOverride_ChangeOverrideCombination(const API_OverrideCombination& combination,
                                                            const GS::Array<API_Guid>* rules);
GSErrCode ACAPI_GraphicalOverride_DeleteOverrideCombination(const API_Guid& combination);  // its rules stay

GSErrCode ACAPI_GraphicalOverride_GetOverrideRuleList(GS::Array<API_Guid>* rules);
GSErrCode ACAPI_GraphicalOverride_GetOverrideRuleById(API_OverrideRule* rule);  // in: the GUID
// Assigns the GUID; in the group, or the first group when `group` is null.
GSErrCode ACAPI_GraphicalOverride_CreateOverrideRule(API_OverrideRule* rule, const API_Guid& group = APINULLGuid);
GSErrCode ACAPI_GraphicalOverride_ChangeOverrideRule(const API_OverrideRule& rule);
GSErrCode ACAPI_GraphicalOverride_DeleteOverrideRule(const API_Guid& rule);  // it leaves every combination

GSErrCode ACAPI_GraphicalOverride_GetOverrideRuleGroupList(GS::Array<API_Guid>* groups);
// In: the GUID. Out: the name and, when `rules` is given, its rules in order.
GSErrCode ACAPI_GraphicalOverride_GetOverrideRuleGroup(API_OverrideRuleGroup* group, GS::Array<API_Guid>* rules);
