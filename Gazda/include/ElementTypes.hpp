// Element records: the common header, one record per element type, the memo parts,
// quantities, relations, classifications and properties of elements.
#pragma once

#include "Types.hpp"

enum API_ElemTypeID : Int32 {
    API_ZombieElemID = 0,
    API_WallID = 1,
    API_ColumnID = 2,
    API_BeamID = 3,
    API_WindowID = 4,
    API_DoorID = 5,
    API_ObjectID = 6,
    API_LampID = 7,
    API_SlabID = 8,
    API_RoofID = 9,
    API_MeshID = 10,
    API_DimensionID = 11,
    API_RadialDimensionID = 12,
    API_LevelDimensionID = 13,
    API_AngleDimensionID = 14,
    API_TextID = 15,
    API_LabelID = 16,
    API_ZoneID = 17,
    API_HatchID = 18,
    API_LineID = 19,
    API_PolyLineID = 20,
    API_ArcID = 21,
    API_CircleID = 22,
    API_SplineID = 23,
    API_HotspotID = 24,
    API_CutPlaneID = 25,
    API_CameraID = 26,
    API_CamSetID = 27,
    API_GroupID = 28,
    API_SectElemID = 29,
    API_DrawingID = 30,
    API_PictureID = 31,
    API_DetailID = 32,
    API_ElevationID = 33,
    API_InteriorElevationID = 34,
    API_WorksheetID = 35,
    API_HotlinkID = 36,
    API_CurtainWallID = 37,
    API_ShellID = 43,
    API_SkylightID = 44,
    API_MorphID = 45,
    API_StairID = 47,
    API_RailingID = 51,
    API_PointCloudID = 60,  // a placed point cloud: header only
};

enum API_ElemVariationID : Int32 { APIVarId_Generic = 0 };

struct API_ElemType {
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
};
inline API_ElemType ElemType(API_ElemTypeID t) { return API_ElemType{t, APIVarId_Generic}; }

enum API_RenovationStatusType : Int32 {
    API_UndefinedStatus = 0,
    API_ExistingStatus = 1,
    API_NewStatus = 2,
    API_DemolishedStatus = 3,
};

enum API_ModelElemStructureType : Int32 {
    API_BasicStructure = 0,
    API_CompositeStructure = 1,
    API_ProfileStructure = 2,
};

struct API_Elem_Head {
    API_ElemType type;
    API_Guid guid;
    Int16 floorInd;
    API_AttributeIndex layer;
    API_RenovationStatusType renovationStatus;
    Int8 drwIndex;
    API_Guid hotlinkGuid;
    API_Guid groupGuid;
};

// Polygon counts of elements with a contour: coordinates (closing points included), sub-polygons, arcs.
struct API_Polygon {
    Int32 nCoords;
    Int32 nSubPolys;
    Int32 nArcs;
};

enum API_WallTypeID : Int32 { APIWtyp_Normal = 0, APIWtyp_Trapez = 1, APIWtyp_Poly = 2 };
// Reference line: 0 outside face (body on the left of begC→endC), 1 centre, 2 inside face (body on the right).
enum API_WallReferenceLineLocationID : Int32 { APIWallRefLine_Outside = 0, APIWallRefLine_Center = 1, APIWallRefLine_Inside = 2 };

struct API_WallType {
    API_Elem_Head head;
    API_Coord begC;
    API_Coord endC;
    double thickness;
    double thickness1;
    double height;
    double bottomOffset;
    Int16 relativeTopStory;
    API_ModelElemStructureType modelElemStructureType;
    API_AttributeIndex buildingMaterial;
    API_AttributeIndex composite;
    API_AttributeIndex profileAttr;
    API_WallReferenceLineLocationID referenceLineLocation;
    double offset;             // reference line from the base line
    double offsetFromOutside;  // outside face from the reference line
    bool flipped;
    API_WallTypeID type;
    double angle;  // arc angle; 0 for a straight wall
    API_Polygon poly;
};

struct API_ColumnType {
    API_Elem_Head head;
    API_Coord origoPos;
    double height;
    double bottomOffset;
    Int16 relativeTopStory;
    Int32 nSegments;
};

struct API_BeamType {
    API_Elem_Head head;
    API_Coord begC;
    API_Coord endC;
    double level;
    Int32 nSegments;
};

struct API_OpeningBaseType {
    Int32 libInd;
    double width;
    double height;
    bool reflected;  // mirrored
    bool oSide;
    bool refSide;
};

// Windows, doors and skylights.
struct API_WindowType {
    API_Elem_Head head;
    API_OpeningBaseType openingBase;
    API_Guid owner;
    double objLoc;  // from the owner's begC to the opening's middle
    double lower;   // sill height (parapet)
};
using API_DoorType = API_WindowType;
using API_SkylightType = API_WindowType;

// Objects and lamps.
struct API_ObjectType {
    API_Elem_Head head;
    Int32 libInd;
    API_Coord pos;
    double angle;
    double xRatio;  // size A
    double yRatio;  // size B
    double level;
    API_Guid owner;
};
using API_LampType = API_ObjectType;

// A material that overrides an element's own on some of its faces: used only when `hasValue`.
struct API_OverriddenAttribute {
    API_AttributeIndex attributeIndex;
    bool hasValue;
};

struct API_SlabType {
    API_Elem_Head head;
    double thickness;
    double level;
    API_ModelElemStructureType modelElemStructureType;
    API_AttributeIndex buildingMaterial;
    API_AttributeIndex composite;
    API_Polygon poly;
    API_OverriddenAttribute sideMat;  // the edges' own material
    bool useFloorFill;                // the cover fill is drawn on the plan
    API_AttributeIndex floorFillInd;  // the cover fill
};

enum API_RoofClassID : Int32 { API_PlaneRoofID = 0, API_PolyRoofID = 1 };

// Multi-plane roofs: where the eaves overhang is given, and one level of planes.
enum API_RoofOverhangTypeID : Int32 { API_OffsetOverhang_Uniform = 1, API_OffsetOverhang_PerEdge = 2 };
constexpr Int32 kRoofLevelsMax = 16;
struct API_RoofLevelData {
    double levelHeight;  // above the roof's level
    double levelAngle;   // slope, radians
};

// On which stories an element is drawn besides its own: all above or below, or a count of them.
struct API_StoryVisibility {
    bool showOnHome;
    bool showAllAbove;
    bool showAllBelow;
    short showRelAbove;
    short showRelBelow;
};

struct API_RoofType {
    API_Elem_Head head;
    // how the outline and the cut fill are shown on other stories, one setting each
    API_StoryVisibility visibilityCont;
    API_StoryVisibility visibilityFill;
    API_RoofClassID roofClass;
    double level;
    double slope;
    double thickness;
    API_ModelElemStructureType modelElemStructureType;
    API_AttributeIndex buildingMaterial;
    API_AttributeIndex composite;
    API_Polygon poly;
    // single plane: the pivot (eave) line, and on which side of it the roof rises (1: left)
    API_Coord baseLineBeg;
    API_Coord baseLineEnd;
    Int32 posSign;
    API_OverriddenAttribute sideMat;  // the edges' own material
    // multi-plane: one eaves overhang for the whole roof or one per edge (the memo's edge records),
    // and the levels of its planes (levelData[0] is where every plane starts, at the roof's level)
    API_RoofOverhangTypeID overhangType;
    double eavesOverhang;
    Int32 levelNum;
    API_RoofLevelData levelData[kRoofLevelsMax];
};

struct API_ShellType {
    API_Elem_Head head;
    API_ModelElemStructureType modelElemStructureType;
    API_AttributeIndex buildingMaterial;
    API_AttributeIndex composite;
    double thickness;
    // an extruded shell: the profile (memo shell shape, drawn in its own plane, counts here) swept
    // from begC along extrusionVector; the end planes tilted from the sweep by these angles (rad)
    API_Polygon shapePoly;
    double begPlaneTilt;
    double endPlaneTilt;
    API_Coord3D begC;
    API_Coord3D extrusionVector;
};

struct API_ZoneType {
    API_Elem_Head head;
    GS::uchar_t roomName[256];
    GS::uchar_t roomNoStr[32];
    bool manual;
    API_AttributeIndex catInd;
    API_Coord pos;     // stamp
    API_Coord refPos;  // reference point
    double roomHeight;
    double roomBaseLev;
    API_Polygon poly;
};

// How a fill's pattern lies: kind 0 follows the project's origin; else from `origo` along the matrix.
struct API_HatchOrientation {
    Int32 type;
    API_Coord origo;
    double matrix00, matrix10, matrix01, matrix11;
};

// The fill's own colours replace its pens' where the override flags say so.
constexpr Int32 APIHatchColorOverride_Background = 1;
constexpr Int32 APIHatchColorOverride_Foreground = 2;

struct API_HatchType {
    API_Elem_Head head;
    API_AttributeIndex fillInd;
    Int16 fillPen;
    Int16 contPen;
    API_Polygon poly;
    Int16 fillBGPen;
    API_AttributeIndex contLType;
    bool showArea;
    Int32 colorOverride;  // APIHatchColorOverride_* bits
    API_RGBColor foregroundRGB;
    API_RGBColor backgroundRGB;
    API_HatchOrientation hatchOrientation;
    bool useBuildingMaterial;             // the fill's look comes from its building material
    API_AttributeIndex buildingMaterial;  // that material, when it does
};

struct API_LineType {
    API_Elem_Head head;
    API_Coord begC;
    API_Coord endC;
    Int16 pen;
    API_AttributeIndex ltypeInd;
};

struct API_PolyLineType {
    API_Elem_Head head;
    Int16 pen;
    API_AttributeIndex ltypeInd;
    API_Polygon poly;
};

// Arcs and circles (a circle: ratio 1, 0..2π).
struct API_ArcType {
    API_Elem_Head head;
    API_Coord origC;
    double r;
    double mainAxisDir;
    double ratio;
    double begAng;
    double endAng;
    bool reflected;
    Int16 pen;
    API_AttributeIndex ltypeInd;
};
using API_CircleType = API_ArcType;

// Where a stair's base line lies on its flight, seen in the direction of climbing.
enum API_StairBaseLineLocationID : Int32 { APIStairBaseLine_Left = 0, APIStairBaseLine_Right = 1, APIStairBaseLine_Center = 2 };

// The Stair tool's rules the host checks a stair against (metres): riser height h, tread depth b,
// the step formula 2h + b and h + b, each limit with its own switch.
struct API_StairRulesType {
    double riserHeightMin, riserHeightMax;
    double treadDepthMin, treadDepthMax;
    double stepFormulaMin, stepFormulaMax;  // 2h + b
    double riserTreadMin, riserTreadMax;    // h + b
    bool riserHeightMinOn, riserHeightMaxOn;
    bool treadDepthMinOn, treadDepthMaxOn;
    bool stepFormulaMinOn, stepFormulaMaxOn;
    bool riserTreadMinOn, riserTreadMaxOn;
};

struct API_StairType {
    API_Elem_Head head;
    double totalHeight;
    Int16 relativeTopStory;  // the story the top is linked to, relative; 0: not linked
    double flightWidth;
    API_StairBaseLineLocationID baseLineLocation;
    Int32 riserNum;  // steps
    double riserHeight;
    double treadDepth;
    bool treadDepthLocked;  // the riser count and tread depth given are kept, not chosen by the rules
    Int32 treadNum;
    API_StairRulesType rules;
};

// A railing's node (a post at a vertex) and segment (the panel between two nodes) as the tool
// sets them; a new railing's records are copies with the identifier cleared.
struct API_RailingNodeType {
    API_Guid id;
    double postHeight;
};
struct API_RailingSegmentType {
    API_Guid id;
    double railHeight;
};

struct API_RailingType {
    API_Elem_Head head;
    double height;
    Int32 nVertices;
    double bottomOffset;  // above the home story
    Int32 nNodes;
    Int32 nSegments;
    API_RailingNodeType defaultNode;
    API_RailingSegmentType defaultSegment;
};

// The level lines of a mesh: their points (memo level coordinates) and how many lines they make.
struct API_MeshLevelInfo {
    Int32 nCoords;
    Int32 nSubLines;
};

struct API_MeshType {
    API_Elem_Head head;
    double level;  // the base, above the home story; the memo's heights are above it
    API_Polygon poly;
    API_MeshLevelInfo levelLines;
};

// A hotlinked module placed in the plan: the node it shows and where, turned how.
enum API_HotlinkTypeID : Int32 { APIHotlink_Module = 1, APIHotlink_XRef = 2 };

struct API_HotlinkType {
    API_Elem_Head head;
    API_HotlinkTypeID type;
    API_Guid hotlinkNodeGuid;
    API_Tranmat transformation;
    bool adjustLevelDiffs;     // the module's stories follow the host's story levels
    bool ignoreTopFloorLinks;  // elements linked to stories above the module's top are cut at its top
};

// A text element: its anchor point; its content is the memo's text content.
struct API_TextType {
    API_Elem_Head head;
    API_Coord loc;
    double size;       // letter height, mm on paper
    double angle;      // radians
    Int32 anchor;      // 0..8 counted from the left top: 4 the middle, 6 the lower-left corner
    bool multiStyle;   // content held as styled paragraphs
    bool nonBreaking;  // lines break only at the text's own line ends
    Int32 nLine;       // number of lines of the content
    Int16 pen;
    API_Guid owner;        // the element the text belongs to (a label's, a zone stamp's); null for a free text
    Int32 just;            // justification: 1 left, 2 centre, 3 right, 4 full
    UInt16 styleBits;      // face: bold, italic, underline, ... bits
    double widthFactor;    // character width, 1 normal
    double spacingFactor;  // line spacing, 1 normal
};

// ---- linear dimensions ----

enum API_NoteContentType : Int32 { API_NoteContent_Measured = 0, API_NoteContent_Custom = 1 };

// The text of a dimension point; a custom text lives on the heap and belongs to the memo.
struct API_NoteType {
    API_NoteContentType contentType;
    GS::UniString* contentUStr;
};

// What a dimension point is attached to.
struct API_Base {
    API_ElemTypeID typeID;
    API_Guid guid;
    bool line;
    bool special;
    Int32 inIndex;  // 1 wall start, 2 wall end, 11/21 wall side lines
    API_Coord loc;  // a point tied to no element: where it is
};

struct API_DimElem {
    API_NoteType note;
    Int32 witnessForm;
    double witnessVal;
    bool fixedPos;
    API_Coord pos;
    double dimVal;  // the measured value stored with the point
    API_Base base;
};

struct API_DimensionType {
    API_Elem_Head head;
    API_Coord refC;
    API_Coord direction;  // unit vector
    bool defStaticDim;
    Int32 nDimElem;
    // the tool's look: its first setting, then three settings and two flags that a new chain
    // drawn by the add-on starts from 0; the note, witness form and length every point copies
    Int32 dimAppear;
    Int32 textPos;
    Int32 textWay;
    Int32 markerPlace;
    API_NoteType defNote;
    bool usedIn3D;
    bool horizontalText;
    Int32 defWitnessForm;
    double defWitnessVal;
};

// A level mark: the level it shows, where it stands, and its marker.
struct API_LevelDimensionType {
    API_Elem_Head head;
    API_Coord loc;
    double dimVal;  // the level shown; in a section or elevation it is the record's, not measured
    Int32 markerForm;
    bool markerOn;  // the marker is drawn
    bool valueOn;   // the level is written beside it
};

// A label: the element it points at, its leader from the begin point through the middle point to
// the end point where its text stands, and its content: the tool's own (a symbol label) or a text
// of its own (a text label) in the memo, laid out by the text view.
enum API_LblClassID : Int32 { APILblClass_Text = 0, APILblClass_Symbol = 1 };
struct API_LabelType {
    API_Elem_Head head;
    API_ElemType parentType;
    API_Guid parent;
    API_Coord begC;
    API_Coord midC;
    API_Coord endC;
    bool createAtDefaultPosition;  // the host places the text beside the element itself
    API_LblClassID labelClass;
    API_TextType text;  // size, angle, anchor, lines, as a text element has them
    bool hasOwnText;    // shows the memo's text content rather than the tool's
};

// A section or elevation marker on the plan; its view and database come with it.
struct API_CutPlaneType {
    API_Elem_Head head;
    GS::uchar_t cutPlName[256];
    GS::uchar_t cutPlIdStr[256];
    Int32 nMainCoord;   // points of the main line in the memo
    Int32 nDepthCoord;  // points of the depth line in the memo
    bool exactLines;    // made with exactly the memo's lines, not the tool's
};
using API_ElevationType = API_CutPlaneType;

// A picture: an image shown in a box on the plan; its bytes are in the memo.
struct API_PictureType {
    API_Elem_Head head;
    double rotAngle;
    API_Box destBox;
    GS::uchar_t pictName[256];
    Int32 colorDepth;   // 6: full colour
    Int32 anchorPoint;  // 4: the image fills its box
    bool mirrored;
    bool usePixelSize;
    bool transparent;
};

// A drawing on a layout: a view of the project (or a PDF, an image, ...) placed at a
// magnification. Its frame polygon, when cropped, is in the memo's coordinates.
struct API_DrawingType {
    API_Elem_Head head;
    API_Guid drawingGuid;  // the source view: a navigator item of this project
    API_Coord pos;         // on the layout, metres from its lower-left corner
    Int32 placeSetting1;   // three settings that follow the position: 0, 0, 0 as placed,
    Int32 placeSetting2;   // 5, 1, 0 once cropped by the frame
    Int32 placeSetting3;
    double ratio;         // magnification: the source's scale over the drawing's; 0 or less reads as 1
    double drawingScale;  // the source's own scale as a factor (0.01 for 1:100)
    Int32 anchorPoint;    // 4: the position is the drawing's middle
    bool isCutWithFrame;  // shows only what the frame polygon encloses
    API_Polygon poly;     // the frame polygon's counts
    API_Box bounds;       // the drawing's box on the layout, metres (read only)
};

// A curtain wall along a polyline (the memo's coordinates); its grid is in the memo's patterns.
struct API_CurtainWallType {
    API_Elem_Head head;
    double height;
    Int32 nSegments;  // polyline segments
};

union API_Element {
    API_Elem_Head header;
    API_WallType wall;
    API_ColumnType column;
    API_BeamType beam;
    API_WindowType window;
    API_DoorType door;
    API_SkylightType skylight;
    API_ObjectType object;
    API_LampType lamp;
    API_SlabType slab;
    API_RoofType roof;
    API_ShellType shell;
    API_ZoneType zone;
    API_HatchType hatch;
    API_LineType line;
    API_PolyLineType polyLine;
    API_ArcType arc;
    API_CircleType circle;
    API_StairType stair;
    API_RailingType railing;
    API_MeshType mesh;
    API_HotlinkType hotlink;
    API_DimensionType dimension;
    API_TextType text;
    API_LabelType label;
    API_PictureType picture;
    API_LevelDimensionType levelDimension;
    API_CutPlaneType cutPlane;
    API_ElevationType elevation;
    API_CurtainWallType curtainWall;
    API_DrawingType drawing;
};

// ---- memo parts ----

struct API_PolyArc {
    Int32 begIndex;
    Int32 endIndex;
    double arcAngle;
};

enum API_AddParID : Int32 {
    APIParT_Integer = 1,
    APIParT_Length = 2,
    APIParT_Angle = 3,
    APIParT_RealNum = 4,
    APIParT_LightSw = 5,
    APIParT_ColRGB = 6,
    APIParT_Intens = 7,
    APIParT_LineTyp = 8,
    APIParT_Mater = 9,
    APIParT_FillPat = 10,
    APIParT_PenCol = 11,
    APIParT_CString = 12,
    APIParT_Boolean = 13,
    APIParT_Separator = 14,
    APIParT_Title = 15,
};
constexpr Int16 API_ParSimple = 0;
constexpr Int16 API_ParArray = 2;

// One GDL parameter: a number, a text, or an array of numbers (dim1 × dim2 values).
struct API_AddParType {
    char name[33];
    API_AddParID typeID;
    Int16 typeMod;
    Int32 dim1;
    Int32 dim2;
    struct {
        double real;
        GS::uchar_t uStr[256];
        GSHandle array;  // doubles
    } value;
};

struct API_AssemblySegmentData {
    API_ModelElemStructureType modelElemStructureType;
    API_AttributeIndex buildingMaterial;
    API_AttributeIndex profileAttr;
    double nominalWidth;
    double nominalHeight;
};
struct API_ColumnSegmentType {
    API_AssemblySegmentData assemblySegmentData;
};
struct API_BeamSegmentType {
    API_AssemblySegmentData assemblySegmentData;
};

// One side of a stair polyline (32 bytes): what lies on it.
enum API_StairEdgeTypeID : Int32 { APIStairEdge_Flight = 0, APIStairEdge_Landing = 1 };
struct API_StairPolylineEdgeData {
    API_StairEdgeTypeID edgeType;
    Int32 filler_1;
    double filler_2[3];
};

// One corner of a stair's base line (32 bytes): how the stair turns there.
enum API_StairTurnTypeID : Int32 {
    APIStairTurn_None = 0,
    APIStairTurn_Landing = 1,
    APIStairTurn_Winders = 2,
    APIStairTurn_DividedLanding = 3,
};
struct API_StairPolylineVertexData {
    API_StairTurnTypeID turnType;
    Int32 windersMode;     // 0: as many winders as the tool's settings say; 1: as few as the shape allows
    Int32 dividedLanding;  // 1: the flights meet and the landing is divided into winders
    Int32 filler_1;
    double filler_2[2];
};

// A stair polyline: coordinates used from entry 1; per-side and per-corner records (pointer
// blocks, one record per point plus one, numbered like the points) when the line has them.
struct API_StairPolylineData {
    Int32 pointCount;
    Int32 contourCount;
    Int32 arcCount;
    API_Coord** coords;
    Int32** pends;
    API_PolyArc** parcs;
    API_StairPolylineEdgeData* edgeData;
    API_StairPolylineVertexData* vertexData;
};

// A railing's reference polyline: coordinates from entry 1, and one height per vertex (entry 0
// unused) that lifts the railing at that vertex above its elevation.
struct API_RailingPolylineData {
    API_Coord** coords;
    Int32** pends;
    API_PolyArc** parcs;
    double** vertexHeights;
};

// One edge of a slab or roof: how its side face is cut (0: vertical) and at what angle.
struct API_EdgeTrim {
    Int32 sideType;
    double sideAngle;
};

// The profile of an extruded shell: a polygon in the memo's own handles, plus one flag byte per
// coordinate (1: the edge from it is part of the body).
struct API_ShellShapeData {
    API_Coord** coords;
    Int32** pends;
    API_PolyArc** parcs;
    UInt8** bodyFlags;
};

// The kind of each edge of a single-plane roof (0: undefined; the host picks).
enum API_RoofEdgeTypeID : Int32 { APIEdgeTrim_Undefined = 0 };

// One styled paragraph of a multi-style text: the run of characters it covers.
struct API_ParagraphType {
    Int32 from;
    Int32 range;
};

// One of a curtain wall's two grid patterns: its cell lengths, repeated along the segments.
struct API_CWSegmentPatternData {
    double* lengths;  // a pointer block (BMAllocatePtr) of nLengths entries
    Int32 nLengths;
    Int32 logic;       // how the lengths fill a segment
    Int32 fixedCount;  // cells kept fixed at the ends
};

// Multi-plane roof: the planes that rise from one edge of the outline, level by level.
enum API_RoofPlaneTypeID : Int32 { API_RoofPlane_Sloped = 0, API_RoofPlane_Gable = 1 };
struct API_RoofPlaneLevel {
    double angle;          // slope, radians
    double eavesOverhang;  // metres, used when the roof's overhang is per edge
    API_RoofPlaneTypeID planeType;
};
// The record of the edge that starts at one outline vertex.
struct API_RoofEdgeData {
    Int32 levelNum;
    API_RoofPlaneLevel levels[kRoofLevelsMax];
};

// One point of a mesh's level lines: where it is, how high above the mesh's base, and its id.
struct API_MeshLevelCoord {
    API_Coord3D c;
    UInt32 vertexID;
};

struct API_ElementMemo {
    API_Coord** coords;
    Int32** pends;
    API_PolyArc** parcs;
    UInt32** vertexIDs;
    API_AddParType** params;
    API_ColumnSegmentType* columnSegments;
    API_BeamSegmentType* beamSegments;
    API_StairPolylineData stairBaseLine;
    API_StairPolylineData stairWalkingLine;
    API_StairPolylineData stairLeftBoundary;
    API_StairPolylineData stairRightBoundary;
    API_RailingPolylineData railingPolyline;
    API_RailingNodeType* railingNodes;        // pointer block, nNodes records
    API_RailingSegmentType* railingSegments;  // pointer block, nSegments records
    GS::UniString* textContent;
    API_ParagraphType** paragraphs;                     // a multi-style text's paragraphs, released by ACAPI_DisposeParagraphsHdl
    GSHandle textHdl;                                   // a text's content as bytes
    API_EdgeTrim** edgeTrims;                           // slabs and roofs: one per coordinate slot
    API_OverriddenAttribute* sideMaterials;             // slabs and roofs: pointer block, one per coordinate slot
    Int32** roofEdgeTypes;                              // single-plane roof: one per coordinate slot
    API_ShellShapeData shellShape;                      // extruded shell: its profile
    API_DimElem** dimElems;                             // linear dimension: its points
    GSHandle pictHdl;                                   // a picture's image bytes
    API_Coord* sectionSegmentMainCoords;                // section, elevation: the main line (pointer block)
    API_Coord* sectionSegmentDepthCoords;               // the depth line
    API_Coord* sectionSegmentDistCoords;                // the distant area's line
    API_CWSegmentPatternData cWallSegPrimaryPattern;    // curtain wall: spacing of the mullions
    API_CWSegmentPatternData cWallSegSecondaryPattern;  // curtain wall: spacing of the transoms
    API_RoofEdgeData** roofEdges;                       // multi-plane roof: one per coordinate slot (with the outline)
    double** meshPolyZ;                                 // mesh: the height of each coordinate slot
    API_MeshLevelCoord** meshLevelCoords;               // mesh: the points of its level lines
    Int32** meshLevelEnds;                              // mesh: where each level line ends (count of points so far)
};

// A part of an element made together with it: the marker of a section or elevation.
enum API_SubElementType : Int32 { APISubElement_NoSubElement = 0, APISubElement_MainMarker = 1 };
struct API_SubElement {
    API_SubElementType subType;
    API_Element subElem;
    API_ElementMemo memo;
};

constexpr UInt64 APIMemoMask_Polygon = 1ULL << 0;
constexpr UInt64 APIMemoMask_DimElems = 1ULL << 4;
constexpr UInt64 APIMemoMask_All = ~0ULL;
constexpr UInt64 APIMemoMask_EdgeTrims = 1ULL << 3;
constexpr UInt64 APIMemoMask_CWallSegments = 1ULL << 14;  // curtain wall: polyline and grid patterns
constexpr UInt64 APIMemoMask_ShellShape = 1ULL << 15;
constexpr UInt64 APIMemoMask_RoofEdgeTypes = 1ULL << 16;
constexpr UInt64 APIMemoMask_SideMaterials = 1ULL << 32;
constexpr UInt64 APIMemoMask_AddPars = 1ULL << 2;
constexpr UInt64 APIMemoMask_TextContent = 1ULL << 7;
constexpr UInt64 APIMemoMask_Picture = 1ULL << 8;
constexpr UInt64 APIMemoMask_SectionSegment = 1ULL << 9;
constexpr UInt64 APIMemoMask_StairBaseLine = 1ULL << 10;
constexpr UInt64 APIMemoMask_StairWalkingLine = 1ULL << 11;
constexpr UInt64 APIMemoMask_StairBoundary = 1ULL << 12;
constexpr UInt64 APIMemoMask_RailingPolyline = 1ULL << 13;  // with its nodes and segments
constexpr UInt64 APIMemoMask_BeamSegment = 1ULL << 57;
constexpr UInt64 APIMemoMask_ColumnSegment = 1ULL << 58;
constexpr UInt64 APIMemoMask_MeshLevel = 1ULL << 6;
constexpr UInt64 APIMemoMask_RoofEdges = 1ULL << 33;  // multi-plane roof: outline and edge records

// ---- quantities ----

struct API_WallQuantity {
    double refLineLength;
    double surface1;
    double surface2;
    double windowsSurf;
    double doorsSurf;
    double volume;
};
struct API_ZoneAllQuantity {
    double area;
    double netArea;
    double calcArea;
    double height;
    double perimeter;
    double wallsSurf;
    double doorsSurf;
    double windowsSurf;
    double doorsWidth;
    double windowsWidth;
    double volume;
};
struct API_SlabQuantity {
    double topSurface;
    double bottomSurface;
    double edgeSurface;
    double perimeter;
    double volume;
    double grossTopSurf;
    double grossBotSurf;
};
struct API_RoofQuantity {
    double topSurface;
    double bottomSurface;
    double edgeSurface;
    double perimeter;
    double volume;
};
struct API_ShellQuantity {
    double referenceSurface;
    double oppositeSurface;
    double edgeSurface;
    double perimeter;
    double volume;
};
struct API_ColumnQuantity {
    double coreSurface;
    double height;
    double crossSectionArea;
    double volume;
};
struct API_BeamQuantity {
    double bottomSurface;
    double leftSideSurface;
    double rightSideSurface;
    double topSurface;
    double leftLength;
    double rightLength;
    double volume;
};
struct API_RailingQuantity {
    double length;
};

union API_ElementQuantity {
    API_WallQuantity wall;
    API_ZoneAllQuantity zone;
    API_SlabQuantity slab;
    API_RoofQuantity roof;
    API_ShellQuantity shell;
    API_ColumnQuantity column;
    API_BeamQuantity beam;
    API_RailingQuantity railing;
};

struct API_CompositeQuantity {
    API_AttributeIndex buildMatIndices;
    double volumes;
    double projectedArea;
};

struct API_Quantities {
    API_ElementQuantity* elements;
    GS::Array<API_CompositeQuantity>* composites;
};

struct API_QuantityPar {
    double minOpeningSize;
};

// A byte mask of the element quantity record; a field is asked for when any of its bytes is set.
struct API_QuantitiesMask {
    API_ElementQuantity elements;
    bool composites;
};
inline void ACAPI_SetQuantitiesMaskFull(API_QuantitiesMask& m) {
    ACAPI_SetMaskField(m.elements);
    m.composites = true;
}

// ---- relations ----

// The zones on the two sides of a door or window.
struct API_WindowRelation {
    API_Guid fromRoom;
    API_Guid toRoom;
};
using API_DoorRelation = API_WindowRelation;

// ---- classifications ----

struct API_ClassificationSystem {
    API_Guid guid;
    GS::UniString name;
    GS::UniString description;
    GS::UniString editionVersion;
};

struct API_ClassificationItem {
    API_Guid guid;
    GS::UniString id;
    GS::UniString name;
    GS::UniString description;
};

// ---- properties ----

enum API_VariantType : Int32 {
    API_PropertyUndefinedValueType = 0,
    API_PropertyIntegerValueType = 1,
    API_PropertyRealValueType = 2,
    API_PropertyStringValueType = 3,
    API_PropertyBooleanValueType = 4,
    API_PropertyGuidValueType = 5,
};
enum API_PropertyCollectionType : Int32 {
    API_PropertyUndefinedCollectionType = 0,
    API_PropertySingleCollectionType = 1,
    API_PropertyListCollectionType = 2,
    API_PropertySingleChoiceEnumerationCollectionType = 3,
    API_PropertyMultipleChoiceEnumerationCollectionType = 4,
};
enum API_PropertyMeasureType : Int32 {
    API_PropertyUndefinedMeasureType = 0,
    API_PropertyDefaultMeasureType = 1,
    API_PropertyLengthMeasureType = 2,
    API_PropertyAreaMeasureType = 3,
    API_PropertyVolumeMeasureType = 4,
    API_PropertyAngleMeasureType = 5,
};
enum API_PropertyDefinitionFilter : Int32 {
    API_PropertyDefinitionFilter_UserDefined = 0,
    API_PropertyDefinitionFilter_BuiltIn = 1,
    API_PropertyDefinitionFilter_All = 2,
};
enum API_VariantStatus : Int32 {
    API_VariantStatusNormal = 0,
    API_VariantStatusNull = 1,
    API_VariantStatusUserUndefined = 2,
};

struct API_Variant {
    API_VariantType type = API_PropertyUndefinedValueType;
    Int32 intValue = 0;
    double doubleValue = 0;
    bool boolValue = false;
    GS::UniString uniStringValue;
    API_Guid guidValue{};
};

struct API_SingleEnumerationVariant {
    API_Variant keyVariant;
    API_Variant displayVariant;
};

enum API_PropertyDefinitionType : Int32 {
    API_PropertyStaticBuiltInDefinitionType = 0,
    API_PropertyDynamicBuiltInDefinitionType = 1,
    API_PropertyCustomDefinitionType = 2,
};

struct API_PropertyDefinition {
    API_PropertyDefinitionType definitionType = API_PropertyCustomDefinitionType;
    API_Guid guid{};
    API_Guid groupGuid{};
    GS::UniString name;
    GS::UniString description;
    API_PropertyCollectionType collectionType = API_PropertySingleCollectionType;
    API_VariantType valueType = API_PropertyStringValueType;
    API_PropertyMeasureType measureType = API_PropertyDefaultMeasureType;
    GS::Array<API_Guid> availability;
    GS::Array<API_SingleEnumerationVariant> possibleEnumValues;
    bool canValueBeEditable = true;
    API_Variant defaultValue;  // the value, or for a choice list the key of the default choice
};

struct API_PropertyValue {
    API_VariantStatus variantStatus = API_VariantStatusNull;
    API_Variant singleVariant;
    GS::Array<API_Variant> listVariant;
};

struct API_Property {
    API_PropertyDefinition definition;
    API_PropertyValue value;
    bool isDefault = false;
};
