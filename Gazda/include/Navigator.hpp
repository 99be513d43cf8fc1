// The navigator: items of the Project Map and the View Map.
#pragma once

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

struct API_NavigatorItem {
    API_Guid guid;
    Int32 mapId;  // 1 Project Map, 2 View Map
    API_NavigatorItemTypeID itemType;
    GS::uchar_t uName[256];
    bool customName;
    char uiId[256];  // the item's ID, UTF-8
    Int16 floorNum;  // stories
    API_DatabaseInfo db;
};
