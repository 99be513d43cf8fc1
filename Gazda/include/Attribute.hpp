// Attributes: layers, fills, composites, surfaces, zone categories, building materials and the rest.
#pragma once

#include "Types.hpp"

enum API_AttrTypeID : Int32 {
    API_ZombieAttrID = 0,
    API_LayerID = 1,
    API_LinetypeID = 2,
    API_FilltypeID = 3,
    API_CompWallID = 4,
    API_MaterialID = 5,
    API_LayerCombID = 6,
    API_ZoneCatID = 7,
    API_ProfileID = 8,
    API_PenTableID = 9,
    API_BuildingMaterialID = 12,
};

// The built-in layer, whose stored name is one control character.
inline constexpr API_AttributeIndex APIApplicationLayerAttributeIndex{1};

constexpr Int16 APILay_Hidden = 0x0001;
constexpr Int16 APILay_Locked = 0x0002;

struct API_Attr_Head {
    API_AttrTypeID typeID;
    API_AttributeIndex index;
    API_Guid guid;
    Int16 flags;
    char name[256];                  // UTF-8
    GS::UniString* uniStringNamePtr;  // filled when given
};

struct API_LayerType {
    API_Attr_Head head;
    Int32 conClassId;
};

struct API_FilltypeType {
    API_Attr_Head head;
    Int32 subType;
};

struct API_CompWallType {
    API_Attr_Head head;
    double totalThick;
    Int16 nComps;
    Int16 useFlags;
};

struct API_MaterialType {  // surface
    API_Attr_Head head;
    Int32 transpPc;
    Int32 shine;
    API_RGBColor surfaceRGB;
};

struct API_ZoneCatType {
    API_Attr_Head head;
    GS::uchar_t catCode[256];
    API_RGBColor rgb;
};

struct API_BuildingMaterialType {
    API_Attr_Head head;
    GS::UniString* id;
    GS::UniString* manufacturer;
    GS::UniString* description;
    Int32 connPriority;
    API_AttributeIndex cutFill;
    Int16 cutFillPen;
    Int16 cutFillBackgroundPen;
    API_AttributeIndex cutMaterial;
    double thermalConductivity;
    double density;
    double heatCapacity;
};

union API_Attribute {
    API_Attr_Head header;
    API_LayerType layer;
    API_FilltypeType filltype;
    API_CompWallType compWall;
    API_MaterialType material;
    API_ZoneCatType zoneCat;
    API_BuildingMaterialType buildingMaterial;
};

// One skin of a composite.
struct API_CWallComponent {
    API_AttributeIndex buildingMaterial;
    Int16 framePen;
    Int16 flagBits;
    double fillThick;
};

struct API_AttributeDefExt {
    API_CWallComponent** cwall_compItems;
};

GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute);
GSErrCode ACAPI_Attribute_GetDefExt(API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDefExt* defs);
GSErrCode ACAPI_DisposeAttrDefsHdlsExt(API_AttributeDefExt* defs);
GSErrCode ACAPI_Attribute_GetAttributesByType(API_AttrTypeID typeID, GS::Array<API_Attribute>& attributes);
