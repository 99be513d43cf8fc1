// Hotlinked modules: nodes that keep another project file's content linked into this one. The
// element that places a node in the plan is API_HotlinkType (ElementTypes.hpp).
#pragma once

#include "ElementTypes.hpp"

enum API_HotlinkSourceTypeID : Int32 {
    APIHotlink_LocalFile = 1,
    APIHotlink_TWFS = 2,
};

// The source's stories, as read from its file.
struct API_HotlinkStoryInfo {
    Int16 firstStory;
    Int16 lastStory;
    Int16 storyCount;
};

struct API_HotlinkNode {
    API_Guid guid;  // written by ACAPI_Hotlink_CreateHotlinkNode
    API_HotlinkTypeID type;
    API_HotlinkSourceTypeID sourceType;
    IO::Location* sourceLocation;  // owned by the caller
    GS::uchar_t name[256];
    API_HotlinkStoryInfo storyInfo;
};

// Fills the node's story information from its source file (a project or module file).
GSErrCode ACAPI_Hotlink_GetHotlinkStoryInfo(API_HotlinkNode* node);
// Creates the node inside an undoable command and writes its new GUID.
GSErrCode ACAPI_Hotlink_CreateHotlinkNode(API_HotlinkNode* node);
