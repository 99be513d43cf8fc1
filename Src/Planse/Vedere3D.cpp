// The command "vedere_3d": the 3D window as a PNG, from the user's camera or from a camera of our
// own aimed at the building from a compass side; the user's camera and window are put back.
#include <cmath>
#include <cstdio>

#include "Acord.hpp"
#include "Jurnal.hpp"
#include "Marcaje.hpp"
#include "Planse/Planse.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace planse {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Formats the camera for the log; snprintf cuts the text to the buffer and always terminates it.
std::string TextCamera(const API_3DProjectionInfo& c) {
    const API_PerspPars& u = c.u_persp;
    char t[400];
    std::snprintf(t, sizeof t, "pos (%.2f; %.2f) z %.2f, tinta (%.2f; %.2f) z %.2f, azimut %.3f, dist %.2f, con %.3f", u.pos.x,
                  u.pos.y, u.cameraZ, u.target.x, u.target.y, u.targetZ, u.azimuth, u.distance, u.viewCone);
    return t;
}

// The side's direction: east and north summed over the compass letters, byte by byte.
void Directia(const std::string& dinspre, double* est, double* nord) {
    *est = *nord = 0;
    // "NE" gives east 1 and north 1, while "NS" cancels out to 0 and 0. V and W both mean west,
    // and other characters, lower case included, are ignored.
    for (char c : dinspre) {
        if (c == 'E')
            *est += 1;
        else if (c == 'V' || c == 'W')
            *est -= 1;
        else if (c == 'N')
            *nord += 1;
        else if (c == 'S')
            *nord -= 1;
    }
}

// The union of the 3D bounds of every wall, slab and roof on every story.
bool CutiaModelului(API_Box3D* cutie) {
    // Marks whether a first box was taken. Joining with a zeroed box instead would stretch the
    // result to the origin; when nothing has bounds, `cutie` is left untouched.
    bool are = false;
    for (API_ElemTypeID tip : {API_WallID, API_SlabID, API_RoofID}) {
        GS::Array<API_Guid> lista;
        if (ACAPI_Element_GetElemList(ElemType(tip), &lista, 0, APINULLGuid) != NoError) continue;
        for (const API_Guid& g : lista) {
            API_Elem_Head h{};
            h.guid = g;
            API_Box3D c{};
            if (ACAPI_Element_CalcBounds(&h, &c) != NoError) continue;
            *cutie = are ? Reuniune(*cutie, c) : c;
            are = true;
        }
    }
    return are;
}

// Our camera from `dinspre`, set on the 3D window; true when it replaced the user's, which
// `camera` then holds for putting back.
bool SeteazaCamera(const std::string& dinspre, API_3DProjectionInfo* camera) {
    *camera = API_3DProjectionInfo{};
    const GSErrCode citita = ACAPI_View_Get3DProjectionSets(camera);
    // Starts from the user's settings, so the fields not set below keep their values.
    API_3DProjectionInfo noua = *camera;
    bool calculata = false;
    // Not a host result: it stays -1 in the log when no change was attempted.
    GSErrCode schimbata = -1;
    double est = 0, nord = 0;
    Directia(dinspre, &est, &nord);
    API_Box3D b{};
    // Three things are needed: a camera that can be put back, a direction that does not cancel
    // out, and a model with bounds. Otherwise the user's camera stays.
    if (citita == NoError && (est != 0 || nord != 0) && CutiaModelului(&b)) {
        // The plan's diagonal sets the camera's distance, with 5 as the least value. A plan of 30
        // by 40 gives 50, so the camera stands 65 from the centre in plan and 35 above the top.
        const double d = std::max(std::hypot(b.xMax - b.xMin, b.yMax - b.yMin), 5.0);
        // Scales the direction to length 1, so that "NE" does not stand further away than "N"; the
        // condition above keeps this length from being zero.
        const double lungime = std::hypot(est, nord);
        const double ue = est / lungime, un = nord / lungime;
        API_PerspPars& u = noua.u_persp;
        noua.isPersp = true;
        u.target = API_Coord{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
        u.targetZ = (b.zMin + b.zMax) / 2;
        u.pos = API_Coord{u.target.x + 1.3 * d * ue, u.target.y + 1.3 * d * un};
        u.cameraZ = b.zMax + 0.7 * d;
        u.distance = 1.3 * d;
        // The angle points from the target towards the camera, counted from east: north gives 90,
        // and south gives -90, which becomes 270 below.
        u.azimuth = std::atan2(un, ue) * 180 / kPi;
        if (u.azimuth < 0) u.azimuth += 360;
        u.viewCone = 50;
        u.rollAngle = 0;
        u.isTargetZLocked = false;
        calculata = true;
        schimbata = ACAPI_View_Change3DProjectionSets(&noua, false);
        if (schimbata == NoError) ACAPI_View_Rebuild();
    }
    // Written whether or not the change worked, so the log tells which step was missing.
    jurnal::Scrie("planse: camera 3D dinspre " + dinspre + ": citita " + std::to_string(citita) + ", calculata " +
                  (calculata ? "1" : "0") + ", schimbata " + std::to_string(schimbata) + ", persp " +
                  (camera->isPersp ? "1" : "0"));
    jurnal::Scrie("planse: camera omului " + TextCamera(*camera));
    jurnal::Scrie("planse: camera noua " + TextCamera(calculata ? noua : *camera));
    return calculata && schimbata == NoError;
}

}  // namespace

std::string Exporta3D(const std::string& parametri) {
    rapidjson::Document d;
    d.Parse(parametri.c_str(), parametri.size());
    // Parameters that do not parse are treated like none at all: the user's own camera, without
    // marks.
    const bool obiect = !d.HasParseError() && d.IsObject();
    const std::string dinspre = obiect ? raspuns::TextIntreg(d, "dinspre") : std::string();
    const rapidjson::Value* m = obiect ? raspuns::Membru(d, "cu_marcaje") : nullptr;
    // Only a JSON true counts; a number or a text leaves the marks out.
    const bool cuMarcaje = m != nullptr && m->IsTrue();

    // Recorded before anything switches windows, since afterwards the window in front would be the
    // 3D one.
    const Fereastra inainte;
    const bool eraIn3D = inainte.E3D();
    GSErrCode cod = NoError;
    if (!eraIn3D) {
        API_WindowInfo w3d{};
        w3d.typeID = APIWind_3DModelID;
        cod = ACAPI_Window_ChangeWindow(&w3d);
    }
    const std::wstring nume = L"Vedere 3D.png";
    const std::wstring cale = platforma::Uneste(DosarTemporar(), nume);
    API_3DProjectionInfo aOmului{};
    bool schimbata = false;
    if (cod == NoError) {
        if (!dinspre.empty()) schimbata = SeteazaCamera(dinspre, &aOmului);
        // Removes the picture of an earlier request, so that the check for the file at the end
        // shows that this save wrote it.
        platforma::Sterge(cale);
        // The highlights are taken off for the picture and put back by Reaplica right after the
        // save, whatever its result.
        if (!cuMarcaje) ACAPI_UserInput_ClearElementHighlight();
        API_SavePars_Picture pars{8, false, false, cuMarcaje};
        cod = Salveaza(cale, APIFType_PNGFile, &pars);
        if (!cuMarcaje) marcaje::Reaplica();
        // Runs while the 3D window is still in front, and also after a failed save; the throw
        // comes only once camera and window are back.
        if (schimbata) {
            ACAPI_View_Change3DProjectionSets(&aOmului, false);
            ACAPI_View_Rebuild();
        }
    }
    if (!eraIn3D) inainte.PuneInapoi();
    // Both signs are required: a success code and a file on disk.
    if (cod != NoError || !platforma::Exista(cale))
        throw raspuns::Eroare("vederea 3D nu s-a putut salva ca imagine (cod " + std::to_string(cod) + ")");
    jurnal::Scrie("planse: vederea 3D exportata");
    acord::Anunta("am luat vederea 3D ca imagine în dosarul Velto-ai, la cerere");
    return RaspunsExport([&](raspuns::Scriitor& w) { ScrieFisier(w, "3d", nume, cale); }, {}, &eraIn3D);
}

}  // namespace planse
