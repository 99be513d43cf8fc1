// Layout settings (paper, margins, name, own number, custom data) of masters and layouts, and the
// link records of drawings placed on layouts.
#pragma once

#include "Database.hpp"
#include "Types.hpp"

// The settings of one master layout or layout. Sizes are millimetres.
struct API_LayoutInfo {
    double sizeX;  // paper width
    double sizeY;  // paper height
    double leftMargin;
    double topMargin;
    double rightMargin;
    double bottomMargin;
    GS::uchar_t layoutName[256];
    bool customLayoutNumbering;    // the layout carries its own number instead of the book's
    char customLayoutNumber[256];  // the own number, in the host's 8-bit encoding
    // Filled by the host on a read and owned by the caller from then on, who deletes it and sets it
    // to null before writing the record back (a non-null table replaces the stored custom data).
    GS::Array<GS::Pair<GS::UniString, GS::UniString>>* customData;  // key, value
};

// The settings of the master or layout whose database id is given.
GSErrCode ACAPI_Navigator_GetLayoutSets(API_LayoutInfo* info, const API_DatabaseUnId* databaseUnId);
// Writes them back; a null custom-data table leaves the stored custom data as it is.
GSErrCode ACAPI_Navigator_ChangeLayoutSets(const API_LayoutInfo* info, const API_DatabaseUnId* databaseUnId);
// A new layout in the Layout Book on the master, with the record's settings (the master's where
// the record has no paper size or no name); outside undo. `parent`: where in the book, null: at its end.
GSErrCode ACAPI_Navigator_CreateLayout(const API_LayoutInfo* info, const API_DatabaseUnId* masterDatabaseUnId,
                                       const API_Guid* parent);

// What a drawing element shows.
enum API_DrawingLinkTypeID : Int32 {
    API_DrawingLink_Undefined = 0,
    API_DrawingLink_InternalViewpoint = 1,  // a view of this project
    API_DrawingLink_ExternalViewpoint = 2,  // a view of another project
    API_DrawingLink_DWG = 4,
    API_DrawingLink_PDF = 5,
    API_DrawingLink_Image = 6,
};

struct API_DrawingLinkInfo {
    API_DrawingLinkTypeID linkType;
    API_Guid linkedViewGuid;  // the navigator view of an internal link, else null
    GS::UniString name;       // the drawing's name text
    GS::UniString number;     // the drawing's number text
    Int32 viewType;           // the linked view's kind: 1 story, 2 section, 3 detail, 11 elevation, 12 interior
                              // elevation, 13 worksheet, 14 3D document, ... (not the navigator item type)
    bool linkedViewDeleted;   // the view it showed no longer exists
};

GSErrCode ACAPI_Drawing_GetDrawingLink(const API_Guid& drawingGuid, API_DrawingLinkInfo* linkInfo);
