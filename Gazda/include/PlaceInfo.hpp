// Where the project stands and when its sun is computed.
#pragma once

#include "Types.hpp"

struct API_PlaceInfo {
    double longitude;  // degrees
    double latitude;   // degrees
    double altitude;   // metres
    double north;      // radians
    double sunAngXY;   // sun azimuth, radians; the host computes it
    double sunAngZ;    // sun altitude, radians; the host computes it
    Int16 timeZoneInMinutes;
    bool summerTime;
    UInt16 year;
    UInt16 month;
    UInt16 day;
    UInt16 hour;
    UInt16 minute;
    UInt16 second;
};

GSErrCode ACAPI_GeoLocation_GetPlaceSets(API_PlaceInfo* placeInfo);
// Takes everything but the sun's angles; a date or time that does not exist is refused.
GSErrCode ACAPI_GeoLocation_ChangePlaceSets(API_PlaceInfo* placeInfo);
