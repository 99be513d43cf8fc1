/*
 * Places a library object or lamp so that a chosen point of it, its corner, its middle or the
 * middle of its back, lands on the requested coordinates. Preparation finds the part, validates
 * placement and story, and builds the sentence for the user; creation then uses only the record.
 * The position is first calculated from the nominal sizes, then corrected from the real bounds of
 * the created object where these can be compared. A size of 0 in the record stands for the part's
 * own size throughout.
 */
#include "Modificari/Obiect.hpp"

#include <cmath>

#include "Biblioteca.hpp"
#include "Etaje.hpp"
#include "Memo.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/Creare.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari {

GSErrCode CreeazaObiect(Operatie& rec) {
    API_Element e{};
    e.header.type = ElemType(rec.tipElement == API_LampID ? API_LampID : API_ObjectID);
    memo::Memo memo;
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, &memo.m); err != NoError) return err;
    double a = 0, b = 0;
    Int32 n = 0;
    API_AddParType** par = nullptr;
    if (GSErrCode err = ACAPI_LibraryPart_GetParams(rec.piesa, &a, &b, &n, &par); err != NoError) return err;
    // The memo came with the parameters of the tool's default part. They are released before the
    // handle is replaced by those of the requested part, otherwise the old handle would leak.
    ACAPI_DisposeAddParHdl(&memo.m.params);
    memo.m.params = par;
    double w = rec.latime > 0 ? rec.latime : a;
    double d = rec.adancime > 0 ? rec.adancime : b;
    bool areA = false, areB = false;
    // The sizes also go into the length parameters A and B, so that the part's own parameters
    // agree with xRatio and yRatio set below. Only the first match of each name is written.
    for (Int32 i = 0; i < n; ++i) {
        API_AddParType& p = (*par)[i];
        if (p.typeID != APIParT_Length) continue;
        if (!areA && std::string(p.name) == "A")
            p.value.real = w, areA = true;
        else if (!areB && std::string(p.name) == "B")
            p.value.real = d, areB = true;
    }
    double t = rec.unghi * M_PI / 180.0;
    e.object.xRatio = w;
    e.object.yRatio = d;
    e.object.angle = t;
    e.header.floorInd = rec.etaj;
    e.object.libInd = rec.piesa;
    if (rec.areNivel) e.object.level = rec.nivel;
    double u = 0, v = 0;
    if (rec.ancora == "centru")
        u = w / 2, v = d / 2;
    else if (rec.ancora == "spate")
        u = w / 2, v = d;
    // (u, v) is the anchor in the object's own axes; it is turned by t and subtracted from the
    // requested point to get the insertion corner. For 2 × 1 m, "spate", 90° and point (10, 10), u
    // = 1 and v = 1 turn into (-1, 1), so the corner is (11, 9).
    e.object.pos = API_Coord{rec.x1 - (u * std::cos(t) - v * std::sin(t)), rec.y1 - (u * std::sin(t) + v * std::cos(t))};
    if (GSErrCode err = ACAPI_Element_Create(&e, &memo.m); err != NoError) {
        EroareCreare("modifica.obiect_nou", err, "obiect nou, etaj " + std::to_string(rec.etaj));
        return err;
    }
    // The GUID is kept before the correction below, because from here on the object exists and
    // each exit reports success.
    rec.guid = e.header.guid;
    // The bounds are aligned to the project axes, so they match the object's sides only near a
    // multiple of 90°. A turn of 180° gives f = 0 and goes on; 45° stops here, as does the corner
    // anchor.
    double f = std::fmod(std::abs(rec.unghi), 90.0);
    if ((rec.ancora != "centru" && rec.ancora != "spate") || (f > 0.5 && f < 89.5)) return NoError;
    API_Box3D box{};
    if (ACAPI_Element_CalcBounds(&e.header, &box) != NoError) return NoError;
    API_Coord c{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
    API_Coord m{rec.x1, rec.y1};
    if (rec.ancora == "spate") {
        double sx = box.xMax - box.xMin, sy = box.yMax - box.yMin;
        // For "spate" the expected middle lies half a depth in front of the back. The rounded sine
        // and cosine leave one axis only: at 90° with point (10, 10) and a box 1 m wide in x, the
        // middle is (10.5, 10).
        m = API_Coord{rec.x1 - 0.5 * sx * std::round(-std::sin(t)), rec.y1 - 0.5 * sy * std::round(std::cos(t))};
    }
    API_Coord j{m.x - c.x, m.y - c.y};
    double l = std::hypot(j.x, j.y);
    // Below 5 mm nothing is moved; from there to 5 cm the object is moved without a word, and
    // above that the user is told.
    if (l < 0.005) return NoError;
    API_Element masca{};
    e.object.pos = API_Coord{e.object.pos.x + j.x, e.object.pos.y + j.y};
    // Only the position is in the mask, so the change leaves the other settings of the new object
    // alone.
    ACAPI_SetMaskField(masca.object.pos);
    if (ACAPI_Element_Change(&e, &masca, nullptr, 0, true) == NoError && l > 0.05)
        rec.atentie =
            "obiectul nu are originea în colț; l-am mutat cu " + raspuns::MetriCuPunct(l, 2) + " m ca să stea unde s-a cerut";
    return NoError;
}

namespace obiect {

namespace {

constexpr double kMarimeMaxima = 50;
constexpr double kNivelMaxim = 100;

// The library part: an object or a lamp; doors, windows and skylights have their own kinds.
std::string Piesa(const rapidjson::Value& op, Operatie* rec) {
    std::string obiect = raspuns::TextIntreg(op, "obiect");
    API_LibPart piesa{};
    std::string fel;
    if (std::string e = biblioteca::Gaseste(obiect, &piesa, &fel); !e.empty()) return e;
    if (fel != "obiect" && fel != "lampa")
        return "„" + obiect + "” e " + (fel.empty() ? std::string("alt fel de piesă") : fel) +
               "; ușile și ferestrele se pun cu operația usa / fereastra, cu `obiect`";
    // This type decides whether CreeazaObiect reads the defaults of the Lamp tool or of the Object
    // tool.
    rec->tipElement = fel == "lampa" ? API_LampID : API_ObjectID;
    rec->piesa = piesa.index;
    rec->nume = GS::UniString(piesa.docu_UName);
    return {};
}

// Where and how it stands: anchor, point, rotation, sizes and level.
std::string Asezare(const rapidjson::Value& op, Operatie* rec) {
    const rapidjson::Value* c = raspuns::Membru(op, "clic");
    // Only a JSON true counts; a 1 or a text leaves the coordinates mandatory.
    rec->clic = c != nullptr && c->IsTrue();
    rec->ancora = raspuns::TextIntreg(op, "ancora");
    // The default anchor depends on the road: the middle for a click, the corner for given
    // coordinates.
    if (rec->ancora.empty()) rec->ancora = rec->clic ? "centru" : "colt";
    if (rec->ancora != "colt" && rec->ancora != "centru" && rec->ancora != "spate") return "`ancora` e colt, centru sau spate";
    if (!rec->clic) {
        if (!raspuns::NumarOarecare(op, "x", &rec->x1) || !raspuns::NumarOarecare(op, "y", &rec->y1))
            return "la obiect dai x, y (în metri) sau `clic`: true (omul arată locul în Archicad după „da”)";
        if (!raspuns::InDepartare(rec->x1) || !raspuns::InDepartare(rec->y1)) return "coordonatele nu arată a metri";
    }
    rec->unghi = Num(op, "rotire_grade", 0);
    rec->latime = Num(op, "latime", 0);
    rec->adancime = Num(op, "adancime", 0);
    // Zero passes, since it selects the part's own size; a NaN fails both comparisons and is
    // refused.
    auto inMetri = [](double x) { return x >= 0 && x <= kMarimeMaxima; };
    if (!inMetri(rec->latime) || !inMetri(rec->adancime)) return "lățimea sau adâncimea nu arată a metri";
    // The flag tells a given level of 0 from a missing one, for which the tool's default level is
    // kept.
    rec->areNivel = raspuns::NumarOarecare(op, "nivel", &rec->nivel);
    if (rec->areNivel && std::abs(rec->nivel) > kNivelMaxim) return "nivelul (față de etaj) nu arată a metri";
    return {};
}

}  // namespace

std::string Pregateste(const rapidjson::Value& op, Operatie* rec) {
    // The part has to be found first, because its index is needed below to read its own sizes.
    if (std::string e = Piesa(op, rec); !e.empty()) return e;
    if (std::string e = Asezare(op, rec); !e.empty()) return e;
    if (std::string e = etaje::CerutOriceIntregSauActiv(op, &rec->etaj); !e.empty()) return e;
    double a = 0, b = 0;
    Int32 n = 0;
    API_AddParType** par = nullptr;
    // The sizes read here serve only the sentence, so a failure is not a refusal. CreeazaObiect
    // reads them again and returns the error at that point.
    if (ACAPI_LibraryPart_GetParams(rec->piesa, &a, &b, &n, &par) != NoError) a = b = 0;
    ACAPI_DisposeAddParHdl(&par);
    double w = rec->latime > 0 ? rec->latime : a;
    double d = rec->adancime > 0 ? rec->adancime : b;
    std::string f = std::string(rec->tipElement == API_LampID ? "Lampă" : "Obiect") + " nou „" + raspuns::Utf8(rec->nume) +
                    "” (" + raspuns::MetriCuPunct(w, 2) + " × " + raspuns::MetriCuPunct(d, 2) + " m), etajul " +
                    std::to_string(rec->etaj);
    if (rec->clic) {
        f += "; locul și direcția le arăți cu clic în Archicad, după „da”";
    } else {
        f += std::string(", ") +
             (rec->ancora == "colt"     ? "punctul de inserare"
              : rec->ancora == "centru" ? "mijlocul"
                                        : "mijlocul spatelui") +
             " în (" + raspuns::MetriCuPunct(rec->x1, 2) + "; " + raspuns::MetriCuPunct(rec->y1, 2) + ")";
        if (rec->unghi != 0) f += ", rotit " + raspuns::MetriCuPunct(rec->unghi, 2) + "°";
    }
    rec->descriere = f;
    return {};
}

// After `clic`, the point must already be in the record when this runs: Pregateste leaves it unset
// and CreeazaObiect does not ask for it.
std::string Aplica(Operatie& rec) { return Rezultat(CreeazaObiect(rec)); }

}  // namespace obiect

}  // namespace modificari
