/*
 * Ties a model point to grid coordinates. The first step checks the numbers and words a sentence
 * that also shows the origin about to be replaced; the second reads the project's location,
 * overwrites the survey point, the map conversion and the names of the reference system, and
 * writes it all back. In the record, x1 and y1 are the model point, x2 the easting and y2 the
 * northing.
 */
#include "Modificari/Georeferentiere.hpp"

#include <cmath>

#include "Modificari/Comun.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::georeferentiere {

namespace {

// Metres, with both ends of each range accepted.
constexpr double kEstMinim = 100000, kEstMaxim = 900000;
constexpr double kNordMinim = 200000, kNordMaxim = 800000;
// A stored easting and northing both within this distance of zero count as not set, and no
// replacement is announced.
constexpr double kZero = 0.000001;
constexpr double kPi = 3.141592653589793;

}  // namespace

std::string Pregateste(const rapidjson::Value& op, Operatie* rec) {
    if (!raspuns::NumarOarecare(op, "x", &rec->x1) || !raspuns::NumarOarecare(op, "y", &rec->y1) ||
        !raspuns::NumarOarecare(op, "est", &rec->x2) || !raspuns::NumarOarecare(op, "nord", &rec->y2))
        return "la georeferentiere dai x, y (punctul din model, în metri) și est, nord (coordonatele lui Stereo '70)";
    if (rec->x2 < kEstMinim || rec->x2 > kEstMaxim || rec->y2 < kNordMinim || rec->y2 > kNordMaxim)
        return "Est/Nord nu cad în România în Stereo '70 (Est 100.000–900.000, Nord 200.000–800.000); verifică ordinea: în "
               "inventarul topografic X e NORDUL, Y e ESTUL";
    rec->areNivel = raspuns::NumarOarecare(op, "cota", &rec->nivel);
    if (!rec->areNivel) rec->nivel = 0;
    // A missing rotation becomes 0 and is still written, so it replaces a rotation the project
    // already had; the sentence therefore states the angle in every case.
    rec->unghi = Num(op, "rotatie_grade", 0);
    API_GeoLocation acum{};
    double e0 = 0, n0 = 0;
    // A failed reading is no refusal here: the zeros stay and the sentence leaves out the
    // replacement. The apply step does stop on it.
    if (ACAPI_GeoLocation_GetGeoLocation(&acum) == NoError) {
        e0 = acum.geoReferencingData.mapConversion.eastings;
        n0 = acum.geoReferencingData.mapConversion.northings;
    }
    std::string f = "Georeferențiere: punctul (" + raspuns::MetriCuPunct(rec->x1, 2) + "; " + raspuns::MetriCuPunct(rec->y1, 2) +
                    ") din model = Est " + raspuns::MetriCuPunct(rec->x2, 2) + ", Nord " + raspuns::MetriCuPunct(rec->y2, 2);
    if (rec->areNivel) f += ", cotă " + raspuns::MetriCuPunct(rec->nivel, 2);
    f += " (Stereo '70, EPSG:3844), axa X rotită " + raspuns::MetriCuPunct(rec->unghi, 2) + "°";
    if (std::abs(e0) > kZero || std::abs(n0) > kZero)
        f += "; ÎNLOCUIEȘTE Est " + raspuns::MetriCuPunct(e0, 2) + ", Nord " + raspuns::MetriCuPunct(n0, 2);
    rec->descriere = f;
    return {};
}

std::string Aplica(Operatie& rec) {
    API_GeoLocation g{};
    // The whole location is read first so that the fields not set below go back as they were.
    if (GSErrCode err = ACAPI_GeoLocation_GetGeoLocation(&g); err != NoError) return Cod(err);
    g.surveyPointPosition.x = rec.x1;
    g.surveyPointPosition.y = rec.y1;
    API_MapConversion& c = g.geoReferencingData.mapConversion;
    c.eastings = rec.x2;
    c.northings = rec.y2;
    // Without a given elevation the project keeps its own.
    if (rec.areNivel) c.orthogonalHeight = rec.nivel;
    // The direction of the X axis is stored as a cosine and sine pair, not as an angle: 30° gives
    // about 0.866 and 0.5.
    const double t = rec.unghi * kPi / 180;
    c.xAxisAbscissa = std::cos(t);
    c.xAxisOrdinate = std::sin(t);
    // A scale of zero or less is replaced by 1; a positive one is kept.
    if (c.scale <= 0) c.scale = 1;
    API_ProjectedCRS& crs = g.geoReferencingData.projectedCRS;
    crs.name = GS::UniString("EPSG:3844");
    crs.description = GS::UniString("Pulkovo 1942(58) / Stereo70");
    crs.geodeticDatum = GS::UniString("Pulkovo 1942(58)");
    crs.verticalDatum = GS::UniString("Marea Neagra 1975");
    crs.mapProjection = GS::UniString("Stereo70");
    return Rezultat(ACAPI_GeoLocation_SetGeoLocation(&g));
}

}  // namespace modificari::georeferentiere
