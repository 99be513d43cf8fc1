// The project's geolocation: one record in the model, read and written whole.
#include "GeoLocation.hpp"

#include "Control.hpp"
#include "Model.hpp"

using namespace gazda;

// Hands out a copy of the record, so what the caller edits afterwards reaches the model only
// through the setter.
GSErrCode ACAPI_GeoLocation_GetGeoLocation(API_GeoLocation* geoLocation) {
    if (GSErrCode err = Intrare("ACAPI_GeoLocation_GetGeoLocation"); err != NoError) return err;
    if (geoLocation == nullptr) return APIERR_BADPARAMETERS;
    *geoLocation = P().geolocatie.loc;
    return NoError;
}

GSErrCode ACAPI_GeoLocation_SetGeoLocation(const API_GeoLocation* geoLocation) {
    if (GSErrCode err = Intrare("ACAPI_GeoLocation_SetGeoLocation"); err != NoError) return err;
    if (geoLocation == nullptr) return APIERR_BADPARAMETERS;
    // The old record must be taken before it is overwritten: the undo step holds this copy by
    // value and puts it back. The survey point transformation is neither changed nor restored
    // here.
    API_GeoLocation vechi = P().geolocatie.loc;
    P().geolocatie.loc = *geoLocation;
    Noteaza([vechi] { P().geolocatie.loc = vechi; });
    return NoError;
}

GSErrCode ACAPI_SurveyPoint_GetSurveyPointTransformation(API_Tranmat* tranmat) {
    if (GSErrCode err = Intrare("ACAPI_SurveyPoint_GetSurveyPointTransformation"); err != NoError) return err;
    if (tranmat == nullptr) return APIERR_BADPARAMETERS;
    *tranmat = P().geolocatie.transformare;
    return NoError;
}

namespace gazda::control {

// Sets location and transformation together and notes no undo step, unlike the API setter, which
// replaces only the location.
void SeteazaGeolocatia(const API_GeoLocation& loc, const API_Tranmat& transformare) {
    P().geolocatie = Geolocatie{loc, transformare};
}
API_GeoLocation Geolocatia() { return P().geolocatie.loc; }

}  // namespace gazda::control
