/*
 * Turns a request for a door or window into a checked record, then lays that record over an
 * element read from the tool's defaults. Preparation settles the library part, the host wall and
 * the distance along it, then the sizes, and stops at the first refusal. A width or height of zero
 * means not asked for, and the second step then keeps the size of the part or of the defaults.
 */
#include "Modificari/Usi.hpp"

#include <cmath>

#include "Biblioteca.hpp"
#include "Efect.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modificari/Comun.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::usi {

namespace {

// In metres, and the bound for height and sill as well as width; a size given in millimetres, such
// as 900, is refused by it.
constexpr double kLatimeMaxima = 20;
constexpr double kJumatateImplicita = 0.3;  // half the width of an opening that takes its part's

// The part named by "obiect", when it is a string: it must be of the kind asked for.
std::string Piesa(const rapidjson::Value& op, bool usa, Operatie* rec) {
    // Without a text `obiect` no part is recorded and no error is given; Completeaza replaces the
    // tool's part only when one was recorded.
    const rapidjson::Value* o = raspuns::Membru(op, "obiect");
    if (o == nullptr || !o->IsString()) return {};
    std::string obiect(o->GetString(), o->GetStringLength());
    API_LibPart piesa{};
    std::string fel;
    if (std::string e = biblioteca::Gaseste(obiect, &piesa, &fel); !e.empty()) return e;
    if (fel != (usa ? "usa" : "fereastra")) return "„" + obiect + "” nu e " + (usa ? "o ușă" : "o fereastră") + " din bibliotecă";
    rec->piesa = piesa.index;
    rec->nume = GS::UniString(piesa.docu_UName);
    return {};
}

// The host wall and the distance along it: from "perete" and "pozitie", or from "punct" alone.
std::string Gazda(const rapidjson::Value& op, bool usa, API_Guid* perete, double* pozitie) {
    const rapidjson::Value* p = raspuns::Membru(op, "perete");
    // `punct` counts only when `perete` is absent; given both, the wall and `pozitie` decide.
    if (raspuns::Membru(op, "punct") != nullptr && p == nullptr) return modelare::GazdaDinPunct(op, *perete, *pozitie);
    if (p == nullptr || !p->IsString() || !raspuns::NumarOarecare(op, "pozitie", pozitie))
        return std::string(usa ? "la ușă" : "la fereastră") +
               " dai `perete` (guid-ul peretelui-gazdă) și `pozitie` (metri de la capătul de început al peretelui până la "
               "mijlocul golului), sau `punct` [[x, y]] pe perete și `etaj`";
    *perete = raspuns::GuidDinText(std::string(p->GetString(), p->GetStringLength()));
    return {};
}

// A straight wall of the model, read by its GUID.
std::string PereteDrept(const API_Guid& g, API_Element* w) {
    w->header.guid = g;
    if (g == APINULLGuid || ACAPI_Element_Get(w) != NoError) return "peretele-gazdă nu mai e în model";
    if (w->header.type.typeID != API_WallID) return "elementul dat la `perete` nu e un perete";
    if (w->wall.type == APIWtyp_Poly) return "peretele e poligonal; ușile și ferestrele se pun doar în pereți drepți";
    if (std::abs(w->wall.angle) > 1e-6) return "peretele e curb; deocamdată ușile și ferestrele se pun doar în pereți drepți";
    return {};
}

// Zero passes, since it stands for a size not given; negatives and NaN fail.
bool InMetri(double x) { return x >= 0 && x <= kLatimeMaxima; }

}  // namespace

std::string Pregateste(const rapidjson::Value& op, Operatie* rec) {
    // The record's `tip` must be set before this call; anything but "usa" is handled as a window.
    bool usa = rec->tip == "usa";
    if (std::string e = Piesa(op, usa, rec); !e.empty()) return e;
    API_Guid g{};
    double p = 0;
    if (std::string e = Gazda(op, usa, &g, &p); !e.empty()) return e;
    API_Element w{};
    if (std::string e = PereteDrept(g, &w); !e.empty()) return e;
    efect::Element(g, &w.header);
    rec->perete = g;
    rec->etaj = w.header.floorInd;
    // The distance between the two ends is the wall's length only because PereteDrept has already
    // refused curved and polygonal walls.
    double l = std::hypot(w.wall.endC.x - w.wall.begC.x, w.wall.endC.y - w.wall.begC.y);
    rec->pozitie = p;
    rec->latime = Num(op, "latime", 0);
    rec->inaltime = Num(op, "inaltime", 0);
    rec->areParapet = raspuns::NumarOarecare(op, "parapet", &rec->parapet);
    if (!rec->areParapet) rec->parapet = 0;
    if (!InMetri(rec->latime) || !InMetri(rec->inaltime) || !InMetri(rec->parapet))
        return "lățimea, înălțimea sau parapetul nu arată a metri";
    double hw = rec->latime > 0 ? rec->latime / 2 : kJumatateImplicita;
    // The whole width must lie within the wall. On a 4 m wall a 0.9 m opening has hw 0.45, so its
    // middle may be from 0.45 to 3.55 m; with no width given, from 0.3 to 3.7 m. A wall shorter
    // than the opening has no valid position.
    if (!(p >= hw && p <= l - hw))
        return "golul iese din perete: peretele are " + raspuns::MetriCuPunct(l, 2) +
               " m, iar mijlocul golului trebuie să fie între " + raspuns::MetriCuPunct(hw, 2) + " și " +
               raspuns::MetriCuPunct(l - hw, 2) + " m de la capătul de început";
    std::string f = usa ? "Ușă nouă" : "Fereastră nouă";
    if (rec->piesa > 0) f += " „" + raspuns::Utf8(rec->nume) + "”";
    f += " în peretele " + Scurt(g) + ", la " + raspuns::MetriCuPunct(p, 2) + " m de capătul lui";
    if (rec->latime > 0 || rec->inaltime > 0)
        f += ", " + (rec->latime > 0 ? raspuns::MetriCuPunct(rec->latime, 2) : "?") + " × " +
             (rec->inaltime > 0 ? raspuns::MetriCuPunct(rec->inaltime, 2) : "?") + " m";
    if (rec->areParapet) f += ", parapet " + raspuns::MetriCuPunct(rec->parapet, 2) + " m";
    rec->descriere = f;
    return {};
}

GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla) {
    (void)simpla;
    if (rec.piesa > 0) {
        double a = 0, b = 0;
        Int32 n = 0;
        API_AddParType** par = nullptr;
        if (GSErrCode err = ACAPI_LibraryPart_GetParams(rec.piesa, &a, &b, &n, &par); err != NoError) return err;
        // The defaults' parameters are freed before the part's own take their place; the memo then
        // holds the new handle, so it is not freed here.
        ACAPI_DisposeAddParHdl(&memo.params);
        memo.params = par;
        e.window.openingBase.libInd = rec.piesa;
        // The part's sizes go in first so that the asked ones below override them: a 0.9 × 2.1
        // part with `latime` 1 ends as 1 × 2.1.
        if (a > 0) e.window.openingBase.width = a;
        if (b > 0) e.window.openingBase.height = b;
    }
    // Doors go through the window member too, because the API gives both the same struct.
    e.window.owner = rec.perete;
    e.window.objLoc = rec.pozitie;
    if (rec.latime > 0) e.window.openingBase.width = rec.latime;
    if (rec.inaltime > 0) e.window.openingBase.height = rec.inaltime;
    // A sill of 0 is a real request, so the flag decides here and not the value.
    if (rec.areParapet) e.window.lower = rec.parapet;
    return NoError;
}

}  // namespace modificari::usi
