// Classification systems and their item trees.
#pragma once

#include "ElementTypes.hpp"

GSErrCode ACAPI_Classification_GetClassificationSystems(GS::Array<API_ClassificationSystem>& systems);
GSErrCode ACAPI_Classification_GetClassificationSystem(API_ClassificationSystem& system);
GSErrCode ACAPI_Classification_GetClassificationSystemRootItems(const API_Guid& systemGuid,
                                                                GS::Array<API_ClassificationItem>& items);
GSErrCode ACAPI_Classification_GetClassificationItemChildren(const API_Guid& itemGuid, GS::Array<API_ClassificationItem>& children);
GSErrCode ACAPI_Classification_GetClassificationItem(API_ClassificationItem& item);
