// Attributes: layers, fills, composites, surfaces, zone categories, building materials and the rest.
#pragma once

#include <functional>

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
constexpr Int16 APILay_ForceToWire = 0x0010;
constexpr Int16 APILay_Xref = 0x0020;  // comes from an external reference

// Line types: bit 0 of the header's flags, dashes are fixed lengths on paper.
constexpr Int16 APILine_FixScale = 0x0001;
enum API_LtypTypeID : Int32 { APILine_SolidLine = 0, APILine_DashedLine = 1, APILine_SymbolLine = 2 };

// Fill types: where a fill may be used and how it scales, bits of the header's flags.
constexpr Int16 APIFill_ScaleWithPlan = 0x0001;
constexpr Int16 APIFill_ForWalls = 0x0002;  // cut surfaces
constexpr Int16 APIFill_ForPoly = 0x0004;   // drawing fills
constexpr Int16 APIFill_ForCover = 0x0008;  // cover fills
enum API_FillSubtype : Int32 {
    APIFill_Vector = 0,
    APIFill_Symbol = 1,
    APIFill_Solid = 2,
    APIFill_Empty = 3,
    APIFill_LinearGradient = 4,
    APIFill_RadialGradient = 5,
    APIFill_Image = 6,
};

// The UTF-16 units of an attribute's name the host keeps; a longer one is cut there.
constexpr UInt32 API_AttrNameLen = 255;

struct API_Attr_Head {
    API_AttrTypeID typeID;
    API_AttributeIndex index;
    API_Guid guid;
    Int16 flags;
    char name[256];                   // UTF-8
    GS::UniString* uniStringNamePtr;  // filled when given
};

struct API_LayerType {
    API_Attr_Head head;
    Int32 conClassId;
};

struct API_FilltypeType {
    API_Attr_Head head;
    Int32 subType;
    unsigned char percentFill;  // 1: a fill defined as a percentage
    double percent;
    unsigned char bitPat[8];  // the screen pattern, row by row
    double hXSpac, hYSpac;    // spacing factors
    double hAngle;
    Int32 linNumb;      // vector fills: line families
    API_Coord c1, c2;   // the pattern's two base vectors
    Int32 hotSpotNumb;  // symbol fills: the motif's hot spots,
    Int32 lineNumb;     // segments,
    Int32 arcNumb;      // arcs
    Int32 filledNumb;   // and solid polygons
};

struct API_LinetypeType {
    API_Attr_Head head;
    double defineScale;
    double period;
    double height;  // the further length, 0 for dashes
    Int32 type;     // API_LtypTypeID
    Int32 nItems;
};

struct API_LayerCombType {
    API_Attr_Head head;
    Int32 lNumb;    // layer entries
    bool inEffect;  // the current combination; set by ACAPI_Navigator_ChangeCurrLayerComb
};

struct API_PenTableType {
    API_Attr_Head head;
    bool inEffectForModel;
    bool inEffectForLayout;
};

// Composites: where one may be used, bits of the header's flags.
constexpr Int16 APICWall_ForWall = 0x0001;
constexpr Int16 APICWall_ForSlab = 0x0002;
constexpr Int16 APICWall_ForRoof = 0x0004;
constexpr Int16 APICWall_ForShell = 0x0008;
// A skin's flags.
constexpr Int16 APICWallComp_Core = 0x0002;
constexpr Int16 APICWallComp_Finish = 0x0020;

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
    GS::uchar_t texName[256];  // the texture's name, empty for none; read only
};

struct API_ZoneCatType {
    API_Attr_Head head;
    GS::uchar_t catCode[256];
    API_RGBColor rgb;
};

// Profiles: which tools may use one, a byte each.
struct API_ProfileAttrType {
    API_Attr_Head head;
    bool wallType;
    bool beamType;
    bool coluType;
    bool handrailType;
    bool otherGDLObjectType;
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
    double embodiedEnergy;
    double embodiedCarbon;
};

union API_Attribute {
    API_Attr_Head header;
    API_LayerType layer;
    API_FilltypeType filltype;
    API_LinetypeType linetype;
    API_LayerCombType layerComb;
    API_PenTableType penTable;
    API_CompWallType compWall;
    API_MaterialType material;
    API_ZoneCatType zoneCat;
    API_BuildingMaterialType buildingMaterial;
    API_ProfileAttrType profile;
};

// One skin of a composite.
struct API_CWallComponent {
    API_AttributeIndex buildingMaterial;
    Int16 framePen;
    Int16 flagBits;
    double fillThick;
};

// One contour line of a composite, between two skins or around them: skins + 1 of them.
struct API_CWallLineComponent {
    API_AttributeIndex ltypeInd;
    Int16 linePen;
    Int16 flagBits;
};

struct API_AddParType;  // a zone stamp's parameter (ElementTypes.hpp)

// One pen of a pen table; the description is in the host's default 8-bit encoding (CC_Default).
struct API_Pen {
    Int16 index;
    API_RGBColor rgb;
    double width;  // mm on paper
    char description[128];
};

// One dash of a line type: the dash and the gap after it.
struct API_DashItems {
    double dash;
    double gap;
};

// A layer's state in a layer combination.
struct API_LayerStat {
    Int16 lFlags;  // APILay_Hidden, APILay_Locked, APILay_ForceToWire
    Int32 conClassId;
};

// One line family of a vector fill's pattern (48 bytes): spacing, direction (rad), shift along the
// line, a point it passes through, and its dash-and-gap lengths in the part-length list.
struct API_FillLine {
    double lFreq;
    double lDir;
    double lOffsetLine;
    API_Coord lOffset;
    Int32 lPartNumb;
    Int32 lPartOffs;  // index of its first part length
};

template <>
struct std::hash<API_AttributeIndex> {
    std::size_t operator()(const API_AttributeIndex& i) const noexcept { return std::hash<Int32>{}(i.value); }
};

using API_LayerStatTable = GS::HashTable<API_AttributeIndex, API_LayerStat>;

// Every list the host gives here is its own, released by ACAPI_DisposeAttrDefsHdlsExt; on
// writing, a list that is null leaves the stored one as it is.
struct API_AttributeDefExt {
    API_CWallComponent** cwall_compItems;
    GS::Array<API_Pen>* penItems;               // pen tables
    API_DashItems** ltype_dashItems;            // line types
    API_LayerStatTable* layer_statItems;        // layer combinations
    API_FillLine** fill_lineItems;              // fill types
    API_CWallLineComponent** cwall_compLItems;  // composites: the skin lines
    API_AddParType** zone_addParItems;          // zone categories: the stamp's parameters
    API_Coord** profile_shapeItems;             // profiles: the outline's points
    double** fill_lineLength;                   // fill types: the part lengths of the line families
};

GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute);
GSErrCode ACAPI_Attribute_GetDefExt(API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDefExt* defs);
GSErrCode ACAPI_DisposeAttrDefsHdlsExt(API_AttributeDefExt* defs);
// Makes the layer combination of that index the current one.
GSErrCode ACAPI_Navigator_ChangeCurrLayerComb(const API_AttributeIndex& index);
GSErrCode ACAPI_Attribute_GetAttributesByType(API_AttrTypeID typeID, GS::Array<API_Attribute>& attributes);
