// Renovation filters: the project's list, their names and the one in use. Each element's status is
// a field of its header (`renovationStatus`).
#pragma once

#include "Types.hpp"

GSErrCode ACAPI_Renovation_GetRenovationFilters(GS::Array<API_Guid>* filters);
GSErrCode ACAPI_Renovation_GetRenovationFilterName(const API_Guid& filter, GS::UniString* name);
GSErrCode ACAPI_Renovation_GetActualRenovationFilter(API_Guid* filter);
GSErrCode ACAPI_Renovation_SetActualRenovationFilter(const API_Guid& filter);
