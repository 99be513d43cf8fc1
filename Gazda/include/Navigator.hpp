// The navigator: items of the Project Map and the View Map.
#pragma once

#include "Attribute.hpp"
#include "Database.hpp"

enum API_NavigatorItemTypeID : Int32 {
    API_UndefinedNavItem = 0,
    API_StoryNavItem = 2,
    API_SectionNavItem = 3,
    API_DetailDrawingNavItem = 4,
    API_PerspectiveNavItem = 5,
    API_AxonometryNavItem = 6,
    API_ElevationNavItem = 20,
    API_InteriorElevationNavItem = 21,
    API_WorksheetDrawingNavItem = 22,
    API_DocumentFrom3DNavItem = 23,
    API_FolderNavItem = 24,
};

// The UTF-16 units of a navigator item's name the host keeps, without the terminating zero.
constexpr UInt32 API_NavigatorNameLen = 255;

struct API_NavigatorItem {
    API_Guid guid;
    Int32 mapId;  // 1 Project Map, 2 View Map
    API_NavigatorItemTypeID itemType;
    GS::uchar_t uName[API_NavigatorNameLen + 1];
    bool customName;
    char uiId[256];  // the item's ID, UTF-8
    Int16 floorNum;  // stories
    API_DatabaseInfo db;
};

// One map of the navigator: the GUID of its root item.
struct API_NavigatorSet {
    Int32 mapId;  // 1 Project Map, 2 View Map
    API_Guid rootGuid;
};

// The set of a map (`mapId` in, index 0: the only set kept).
GSErrCode ACAPI_Navigator_GetNavigatorSet(API_NavigatorSet* set, Int32* index);
// The direct children of an item (by its GUID and map), full records, in display order.
GSErrCode ACAPI_Navigator_GetNavigatorChildrenItems(API_NavigatorItem* parent, GS::Array<API_NavigatorItem>* items);
// One item of either map.
GSErrCode ACAPI_Navigator_GetNavigatorItem(const API_Guid* guid, API_NavigatorItem* item);

// Model view options as a view keeps them; their GDL part is the host's and is freed apart.
struct API_ModelViewOptions {
    void* gdlOptions;  // released with ACAPI_FreeGDLModelViewOptionsPtr
};

// A view's saved settings. A view that saves its own layers, pens and model view options hands
// out three blocks the caller owns: the options block, the layer-status table and the pen table.
struct API_NavigatorView {
    double drawingScale;  // N of 1:N
    bool saveDScale;      // the view keeps its own scale
    char layerCombination[256];
    bool saveLaySet;
    API_LayerStatTable* layerStats;
    char penSetName[256];
    bool savePenSet;
    GSPtr penTable;
    char modelViewOptName[128];
    bool saveMVO;
    API_ModelViewOptions* modelViewOpt;
    char dimName[128];
    bool saveDim;
    void* dimPrefs;  // never handed out
    API_Guid renovationFilterGuid;
    GS::uchar_t overrideCombination[256];
};

GSErrCode ACAPI_Navigator_GetNavigatorView(API_NavigatorItem* item, API_NavigatorView* view);
void ACAPI_FreeGDLModelViewOptionsPtr(void** gdlOptions);

// A new folder of the View Map (item type 24, map 2, its name and custom-name flag) under
// `parent`, right after `prevSibling` (first when null); its GUID is written into the item. Made
// outside any undoable step. `view` is taken for views only and may be null.
GSErrCode ACAPI_Navigator_NewNavigatorView(API_NavigatorItem* item, API_NavigatorView* view, const API_Guid* parent,
                                           const API_Guid* prevSibling);
// Moves the item, with everything below it, under `parent`, right after `sibling` (first when null).
GSErrCode ACAPI_Navigator_SetNavigatorItemPosition(const API_Guid* item, const API_Guid* parent, const API_Guid* sibling);
// A copy of a view, with its saved settings and database, as a View Map item under `parent`
// (first among its children); the copy's GUID is written to `clonedItemId`. Made outside any
// undoable step.
GSErrCode ACAPI_Navigator_CloneProjectMapItemToViewMap(const API_Guid* projectMapItemId, const API_Guid* parent,
                                                       API_Guid* clonedItemId);
// Renames the item from its name and custom-name flag. With a view record it also stores the
// view's scale and saves flags, its setting names, renovation filter and override combination; the
// record's own blocks are not taken.
GSErrCode ACAPI_Navigator_ChangeNavigatorView(API_NavigatorItem* item, API_NavigatorView* view);
