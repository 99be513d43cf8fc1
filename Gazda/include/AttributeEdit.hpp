// Creating, changing and deleting attributes. Names are unique within a type, ignoring letter
// case (APIERR_NAMEINUSE); a change made inside an undoable command is taken back by its Undo.
#pragma once

#include "Attribute.hpp"

// Definitions in the older form, beside the extended ones; composites keep their skins here too.
struct API_AttributeDef {
    API_CWallComponent** cwall_compItems;
    API_FillLine** fill_lineItems;  // vector fills: line families
    double** fill_lineLength;       // and their part lengths
};
// Releases the blocks of an older-form definition; accepts a zeroed record.
GSErrCode ACAPI_DisposeAttrDefsHdls(API_AttributeDef* defs);

// The name comes from `uniStringNamePtr` when given, else from the UTF-8 `name`; an empty name is
// refused. A new attribute gets the next free index, and a GUID of its own unless the record
// brings one that no attribute of the type uses; both are written back into the record.
// Definitions (null for none) are copied.
GSErrCode ACAPI_Attribute_Create(API_Attribute* attribute, API_AttributeDef* defs);
GSErrCode ACAPI_Attribute_CreateExt(API_Attribute* attribute, API_AttributeDefExt* defs);

// Overwrites the attribute named by type and index (and GUID, unless the record's is null: a GUID
// of another attribute is APIERR_NOTFOUND) with the record's content and name; its index and GUID
// stay. Definitions replace the stored ones only where a handle is given.
// The built-in layer keeps its name.
GSErrCode ACAPI_Attribute_Modify(API_Attribute* attribute, API_AttributeDef* defs);
GSErrCode ACAPI_Attribute_ModifyExt(API_Attribute* attribute, API_AttributeDefExt* defs);

// Deletes the attribute; what used it (elements, composite skins) moves to index 1 of its type,
// except the elements on a deleted layer, which are deleted with it. The built-in layer cannot be
// deleted.
GSErrCode ACAPI_Attribute_Delete(const API_Attr_Head& attrHead);
