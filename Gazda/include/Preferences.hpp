// Preference records beyond the working units: reference levels, dimension and calculation
// units, and how zone areas are calculated. Read and written with
// ACAPI_ProjectSetting_GetPreferences / ACAPI_ProjectSetting_SetPreferences by their type.
#pragma once

#include "Project.hpp"

// Type 1. The names are string objects the caller provides; the host fills them on reading and
// takes their text on writing.
// The UTF-16 units of a reference level's name the host keeps; a longer one is cut there.
constexpr UInt32 API_RefLevelNameLen = 255;

struct API_RefLevelsPrefs {
    GS::UniString* refLevel1Name;
    GS::UniString* refLevel2Name;
    double refLevel1Val;  // metres
    double refLevel2Val;  // metres
};

struct API_LengthDimFormat {
    API_LengthTypeID lengthUnit;
    Int16 decimals;
};

// Type 2.
struct API_DimensionPrefs {
    API_LengthDimFormat linear;
    API_LengthDimFormat radial;
    API_LengthDimFormat level;
    API_LengthDimFormat elevation;
    API_LengthDimFormat doorWindow;
    API_LengthDimFormat sillHeight;
    API_AreaTypeID areaUnit;
    Int16 areaDecimals;
};

// Type 3.
struct API_CalcUnitPrefs {
    API_LengthTypeID lengthUnit;
    API_AreaTypeID areaUnit;
    API_VolumeTypeID volumeUnit;
    Int16 lenDecimals;
    Int16 areaDecimals;
    Int16 volumeDecimals;
    bool useDisplayedValues;
};

// Type 6. Under heightLimits[i], heightLimitPercents[i] percent of the area counts.
struct API_ZonePrefs {
    UInt8 nrOfHeightLimits;  // 0 to 4
    double heightLimits[4];  // metres
    unsigned char heightLimitPercents[4];
    bool deductWalls;
    bool deductColumns;
    unsigned char wallPercent;
    unsigned char columnPercent;
    double wallAreaLimit;    // square metres
    double columnAreaLimit;  // square metres
};
