// The open project: its information, stories and preferences.
#pragma once

#include "Types.hpp"

struct API_ProjectInfo {
    bool untitled;
    bool teamwork;
    Int32 userId;
    IO::Location* location;       // owned by the caller once filled
    IO::Location* location_team;  // owned by the caller once filled
    GS::UniString* projectPath;   // owned by the caller once filled
    GS::UniString* projectName;   // owned by the caller once filled
};

GSErrCode ACAPI_ProjectOperation_Project(API_ProjectInfo* projectInfo);

struct API_StoryType {
    Int16 index;
    double level;
    GS::uchar_t uName[256];
    bool dispOnSections;
};

struct API_StoryInfo {
    Int16 firstStory;
    Int16 lastStory;
    Int16 actStory;
    API_StoryType** data;  // released by the caller with BMKillHandle
};

enum API_StoryCmdID : Int32 {
    APIStory_GoTo = 0,
    APIStory_Delete = 1,
    APIStory_InsAbove = 2,
    APIStory_InsBelow = 3,
    APIStory_SetHeight = 4,
    APIStory_Rename = 5,
    APIStory_SetElevation = 6,
    APIStory_SetDispOnSections = 7,
};

struct API_StoryCmdType {
    API_StoryCmdID action;
    Int16 index;
    double height;
    double elevation;
    bool dispOnSections;
    GS::uchar_t uName[256];
};

GSErrCode ACAPI_ProjectSetting_GetStorySettings(API_StoryInfo* storyInfo, UInt32 mask = 0);
GSErrCode ACAPI_ProjectSetting_ChangeStorySettings(API_StoryCmdType* storyCmd);
