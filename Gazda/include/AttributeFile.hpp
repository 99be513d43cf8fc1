// Attributes read out of another project or template file, without opening it.
#pragma once

#include "Attribute.hpp"

// Every attribute of the type that the project file holds, in the file's order, each with its
// own index and GUID there, its name in the header's UTF-8 field (no Unicode name pointer), and
// its definitions in fresh blocks that the caller releases with ACAPI_DisposeAttrDefsHdlsExt,
// pair by pair. Pen tables, line types, fills and zone categories only (APIERR_BADPARAMETERS for
// the other types); APIERR_NOTFOUND when the file cannot be read, APIERR_BADPARAMETERS when it is
// no project file.
GSErrCode ACAPI_Attribute_GetAttributesFromProject(const IO::Location& file, API_AttrTypeID typeID,
                                                   GS::Array<GS::Pair<API_Attribute, API_AttributeDefExt>>& attributes);
