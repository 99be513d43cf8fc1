// Where the project sits on the earth: its geographic place, the survey point, the projected
// coordinate reference system with its map conversion, and the survey point's transformation.
#pragma once

#include "Types.hpp"

// The geographic place of the project; the north direction in radians.
struct API_GeoPlace {
    double latitude;
    double longitude;
    double altitude;
    double north;
};

// The projected coordinate reference system (as IfcProjectedCRS).
struct API_ProjectedCRS {
    GS::UniString name;
    GS::UniString description;
    GS::UniString geodeticDatum;
    GS::UniString verticalDatum;
    GS::UniString mapProjection;
    GS::UniString mapZone;
};

// From the survey point's model position to real-world coordinates (as IfcMapConversion).
struct API_MapConversion {
    double eastings;
    double northings;
    double orthogonalHeight;
    double xAxisAbscissa;
    double xAxisOrdinate;
    double scale;
};

struct API_GeoReferencingData {
    API_ProjectedCRS projectedCRS;
    API_MapConversion mapConversion;
};

struct API_GeoLocation {
    API_GeoPlace place;
    API_Coord3D surveyPointPosition;  // in model coordinates
    API_GeoReferencingData geoReferencingData;
};

GSErrCode ACAPI_GeoLocation_GetGeoLocation(API_GeoLocation* geoLocation);
GSErrCode ACAPI_GeoLocation_SetGeoLocation(const API_GeoLocation* geoLocation);
GSErrCode ACAPI_SurveyPoint_GetSurveyPointTransformation(API_Tranmat* tranmat);
