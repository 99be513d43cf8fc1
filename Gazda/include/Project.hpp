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
    bool modified;                // changed since it was opened or last saved
};

GSErrCode ACAPI_ProjectOperation_Project(API_ProjectInfo* projectInfo);

// ---- opening another project file ----

enum API_FTypeID : Int32 {
    APIFType_PlanFile = 1,    // .pln
    APIFType_A_PlanFile = 2,  // .pla, the archive
};

struct API_FileOpenPars {
    API_FTypeID fileTypeID;
    IO::Location* file;  // owned by the caller
    bool libGiven;       // libFolder names the library folder to load
    bool useStoredLib;   // load the libraries stored with the project
    IO::Location* libFolder;
};

// Replaces the open project with the file's: Close event, load, Open event. Nothing is asked about
// saving the project that closes. A file that cannot be read leaves the open project as it was.
GSErrCode ACAPI_ProjectOperation_Open(const API_FileOpenPars* openPars);

// The UTF-16 units of a story's name the host keeps, without the terminating zero.
constexpr UInt32 API_StoryNameLen = 255;

struct API_StoryType {
    Int16 index;
    double level;
    GS::uchar_t uName[API_StoryNameLen + 1];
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
    GS::uchar_t uName[API_StoryNameLen + 1];
};

GSErrCode ACAPI_ProjectSetting_GetStorySettings(API_StoryInfo* storyInfo, UInt32 mask = 0);
GSErrCode ACAPI_ProjectSetting_ChangeStorySettings(API_StoryCmdType* storyCmd);

// ---- preferences ----

enum API_PrefsTypeID : Int32 {
    APIPrefs_WorkingUnitsID = 0,
    APIPrefs_ReferenceLevelsID = 1,
    APIPrefs_DimensionsID = 2,
    APIPrefs_CalcUnitsID = 3,
    APIPrefs_ZonesID = 6,
};

enum API_LengthTypeID : Int32 {
    API_Meter = 0,
    API_Decimeter = 1,
    API_Centimeter = 2,
    API_Millimeter = 3,
    API_FootFracInch = 4,
    API_FootDecInch = 5,
    API_DecFoot = 6,
    API_FracInch = 7,
    API_DecInch = 8,
};

enum API_AreaTypeID : Int32 { API_SqMeter = 0, API_SqCentimeter = 3, API_SqMillimeter = 4 };
enum API_VolumeTypeID : Int32 { API_CubicMeter = 0, API_Liter = 2, API_CubicCentimeter = 3, API_CubicMillimeter = 4 };
enum API_AngleTypeID : Int32 { API_DecimalDegree = 0, API_DegreeMinSec = 1, API_Grad = 2, API_Radian = 3 };

struct API_WorkingUnitPrefs {
    API_LengthTypeID lengthUnit;
    API_AreaTypeID areaUnit;
    API_VolumeTypeID volumeUnit;
    API_AngleTypeID angleUnit;
    Int16 lenDecimals;
    Int16 areaDecimals;
    Int16 volumeDecimals;
    Int16 angleDecimals;
};

// Fills the record of the preference type (APIPrefs_WorkingUnitsID: an API_WorkingUnitPrefs; the
// others in Preferences.hpp).
GSErrCode ACAPI_ProjectSetting_GetPreferences(void* prefs, API_PrefsTypeID prefsType);
// Writes the record back; undone with the undoable command it runs in.
GSErrCode ACAPI_ProjectSetting_SetPreferences(void* prefs, API_PrefsTypeID prefsType);

// ---- saving ----

// File types of a save. Which ones the host writes is up to its writers (Save.cpp).
enum : Int32 {
    APIFType_TemplateFile = 1,  // .tpl
    APIFType_PNGFile = 16,
    APIFType_IfcFile = 35,
    APIFType_PdfFile = 48,
    APIFType_PlanFile25 = 61,  // .pln for Archicad 25; its .pla is one more, and so on, two per version up to 28
};

struct API_FileSavePars {
    Int32 fileTypeID;
    IO::Location* file;  // owned by the caller
};

// Writes one file at the location from the current window or database, replacing a file already
// there. `typePars` is the record of the file type (PDF, picture, IFC), or null.
GSErrCode ACAPI_ProjectOperation_Save(const API_FileSavePars* pars, const void* typePars = nullptr);

// ---- special folders ----

enum API_SpecFolderID : Int32 {
    API_UserDocumentsFolderID = 6,
    API_TemplatesFolderID = 11,  // the host's own template folder
};

GSErrCode ACAPI_ProjectSettings_GetSpecFolder(const API_SpecFolderID* folderID, IO::Location* location);
