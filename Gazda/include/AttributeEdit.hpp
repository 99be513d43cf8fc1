// Creating, changing and deleting attributes. A new attribute's name must differ from every name
// of its type byte for byte; a change of name, ignoring letter case (APIERR_NAMEINUSE). A change
// made inside an undoable command is taken back by its Undo.
#pragma once

#include "Attribute.hpp"

// Definitions in the older form, beside the extended ones; composites keep their skins here too.
struct API_PolyArc;  // ElementTypes.hpp

// A symbol fill's motif: a segment (32 bytes), an arc (40 bytes) and a solid polygon (24 bytes:
// how many vertices, rings and arc edges it takes from the definition's lists).
struct API_SFill_Line {
    API_Coord begC;
    API_Coord endC;
};
struct API_SFill_Arc {
    API_Coord begC;  // the centre
    double r;
    double begAng;
    double endAng;
};
struct API_SFill_SolidFill {
    Int32 nVertices;
    Int32 nSubPolys;
    Int32 nArcs;
    Int32 filler[3];
};

struct API_AttributeDef {
    API_CWallComponent** cwall_compItems;
    API_FillLine** fill_lineItems;    // vector fills: line families
    double** fill_lineLength;         // and their part lengths
    API_DashItems** ltype_dashItems;  // dashed line types
    API_Coord** sfill_HotSpots;       // symbol fills: the motif
    API_SFill_Line** sfill_Lines;
    API_SFill_Arc** sfill_Arcs;
    API_SFill_SolidFill** sfill_SolidFills;
    API_Coord** sfill_SolidFill_Vertices;  // the solid polygons' vertices, polygon after polygon
    Int32** sfill_SolidFill_SubPolyEnds;   // their ring ends
    API_PolyArc** sfill_SolidFill_Arcs;    // their arc edges
};
// Releases the blocks of an older-form definition; accepts a zeroed record.
GSErrCode ACAPI_DisposeAttrDefsHdls(API_AttributeDef* defs);
// The definition of a line type (its dashes) or of a fill (its lines or its motif), in blocks the
// caller releases with ACAPI_DisposeAttrDefsHdls; a list the attribute has not stays null.
GSErrCode ACAPI_Attribute_GetDef(API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDef* defs);

// The name comes from `uniStringNamePtr` when given, else from the UTF-8 `name`; an empty name is
// refused, and so is a name another attribute of the type has (compared exactly, APIERR_NAMEINUSE).
// A new attribute gets the next free index, and a GUID of its own unless the record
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
