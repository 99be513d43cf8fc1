/*
 * Hands out and replaces the project's place, date and time, kept as one record in the
 * preferences. A change is checked in full before the record is touched, so a refused call leaves
 * it as it was.
 */
#include "PlaceInfo.hpp"

#include <cmath>

#include "Control.hpp"
#include "Model.hpp"

using namespace gazda;

namespace {

// The month must already be within 1 to 12, as it indexes the table. 2000 is a leap year, 1900 is
// not.
int ZileInLuna(int an, int luna) {
    static const int zile[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool bisect = (an % 4 == 0 && an % 100 != 0) || an % 400 == 0;
    return luna == 2 && bisect ? 29 : zile[luna - 1];
}

bool DataExista(const API_PlaceInfo& p) {
    if (p.month < 1 || p.month > 12 || p.day < 1) return false;
    if (p.day > ZileInLuna(p.year, p.month)) return false;
    return p.hour < 24 && p.minute < 60 && p.second < 60;
}

// NaN fails every comparison, so the latitude and longitude limits alone would let it through.
bool Finite(const API_PlaceInfo& p) {
    return std::isfinite(p.latitude) && std::isfinite(p.longitude) && std::isfinite(p.altitude) && std::isfinite(p.north);
}

}  // namespace

GSErrCode ACAPI_GeoLocation_GetPlaceSets(API_PlaceInfo* placeInfo) {
    if (placeInfo == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_GeoLocation_GetPlaceSets"); err != NoError) return err;
    *placeInfo = P().preferinte.loc;
    return NoError;
}

GSErrCode ACAPI_GeoLocation_ChangePlaceSets(API_PlaceInfo* placeInfo) {
    if (placeInfo == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_GeoLocation_ChangePlaceSets"); err != NoError) return err;
    if (!DataExista(*placeInfo) || !Finite(*placeInfo)) return APIERR_BADPARAMETERS;
    if (std::abs(placeInfo->latitude) > 90 || std::abs(placeInfo->longitude) > 180) return APIERR_BADPARAMETERS;
    API_PlaceInfo& loc = P().preferinte.loc;
    API_PlaceInfo vechi = loc;
    API_PlaceInfo nou = *placeInfo;
    nou.sunAngXY = vechi.sunAngXY;  // the sun is the host's to compute
    nou.sunAngZ = vechi.sunAngZ;
    loc = nou;
    // The old record is captured by value because loc has been overwritten by now; undoing
    // restores it whole, sun angles included.
    if (InPas()) Noteaza([vechi] { P().preferinte.loc = vechi; });
    return NoError;
}

namespace gazda::control {
void SeteazaSoarele(double azimut, double inaltime) {
    P().preferinte.loc.sunAngXY = azimut;
    P().preferinte.loc.sunAngZ = inaltime;
}
API_PlaceInfo Locul() { return P().preferinte.loc; }
}  // namespace gazda::control
