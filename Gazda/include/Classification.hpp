// Classification systems and their item trees.
#pragma once

#include "ElementTypes.hpp"

GSErrCode ACAPI_Classification_GetClassificationSystems(GS::Array<API_ClassificationSystem>& systems);
GSErrCode ACAPI_Classification_GetClassificationSystem(API_ClassificationSystem& system);
GSErrCode ACAPI_Classification_GetClassificationSystemRootItems(const API_Guid& systemGuid,
                                                                GS::Array<API_ClassificationItem>& items);
GSErrCode ACAPI_Classification_GetClassificationItemChildren(const API_Guid& itemGuid,
                                                             GS::Array<API_ClassificationItem>& children);
GSErrCode ACAPI_Classification_GetClassificationItem(API_ClassificationItem& item);

// A new class, last among the children of `parentGuid` (null: a root class) before
// `nextGuid` (null: at the end); its GUID is assigned. An id the system has is refused.
GSErrCode ACAPI_Classification_CreateClassificationItem(API_ClassificationItem& item, const API_Guid& systemGuid,
                                                        const API_Guid& parentGuid, const API_Guid& nextGuid);
// The id, name and description of the class with the item's GUID.
GSErrCode ACAPI_Classification_ChangeClassificationItem(const API_ClassificationItem& item);
// The class with every class under it; elements classified by them become unclassified there.
GSErrCode ACAPI_Classification_DeleteClassificationItem(const API_Guid& itemGuid);
