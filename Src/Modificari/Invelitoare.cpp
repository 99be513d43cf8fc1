/*
 * Makes a vault-like shell by sweeping an arched profile along a horizontal axis. The preparation
 * checks the request and leaves axis, span, story and sentence in the record, creating nothing;
 * the creation takes its geometry from that record, builds the profile in a memo and passes both
 * to Archicad. Length and span are range-checked only while preparing, so that step must have
 * succeeded first.
 */
#include "Modificari/Invelitoare.hpp"

#include <cmath>

#include "Etaje.hpp"
#include "Memo.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/Creare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari {

std::string invelitoare::Pregateste(const rapidjson::Value& op, Operatie* rec) {
    double l = 0;
    if (!DouaPuncte(op, rec, &l)) return "la învelitoare dai axa: x1, y1, x2, y2 (în metri)";
    // Written as a negated range so that a length that is not a number is refused too.
    if (!(l >= 0.5 && l <= 500))
        return "lungimea învelitorii iese " + raspuns::MetriCuPunct(l, 2) + " m; verifică axa (în metri)";
    rec->latime = Num(op, "latime", 5);
    if (rec->latime < 1 || rec->latime > 60) return "la învelitoare, `latime` (deschiderea bolții) între 1 și 60 m";
    if (std::string e = etaje::CerutOriceIntregSauActiv(op, &rec->etaj); !e.empty()) return e;
    rec->descriere = "Învelitoare nouă (boltă), etajul " + std::to_string(rec->etaj) + ": axa (" +
                     raspuns::MetriCuPunct(rec->x1, 2) + "; " + raspuns::MetriCuPunct(rec->y1, 2) + ") → (" +
                     raspuns::MetriCuPunct(rec->x2, 2) + "; " + raspuns::MetriCuPunct(rec->y2, 2) + "), " +
                     raspuns::MetriCuPunct(l, 2) + " m, deschidere " + raspuns::MetriCuPunct(rec->latime, 2) + " m";
    return {};
}

namespace {

constexpr double kBoltaGrade = -200;  // the vault's arc, from its left springing to its right one

// The vault's profile for the span `w` in the shell's own plane: the springings at ±0.4 w, the
// crown's chord at 0.4 w high and ±0.5 w wide, joined by one arc; the base edge closes the
// contour and is not part of the body.
GSErrCode Profil(double w, API_ShellShapeData& f, API_Polygon& numar) {
    // For a 5 m span x is 1 m: the springings fall at ±2 m and the chord's ends at ±2.5 m, 2 m up.
    double x = w / 5;
    f.coords = BMAllocateTypedHandle<API_Coord>(6);
    f.pends = BMAllocateTypedHandle<Int32>(2);
    f.parcs = BMAllocateTypedHandle<API_PolyArc>(1);
    f.bodyFlags = BMAllocateTypedHandle<UInt8>(6);
    if (f.coords == nullptr || f.pends == nullptr || f.parcs == nullptr || f.bodyFlags == nullptr) return APIERR_OUTOFMEMORY;
    // Slot 0 is filler, as Archicad counts polygon vertices from 1; corner 5 repeats corner 1 to
    // close the contour, so the end index and the coordinate count below are both 5.
    const API_Coord colturi[6] = {{0, 0}, {-2 * x, 0}, {-2.5 * x, 2 * x}, {2.5 * x, 2 * x}, {2 * x, 0}, {-2 * x, 0}};
    // Each flag belongs to the edge starting at its corner; the 0 at corner 4 marks the base edge.
    const UInt8 steaguri[6] = {0, 1, 1, 1, 0, 1};
    for (int i = 0; i < 6; ++i) {
        (*f.coords)[i] = colturi[i];
        (*f.bodyFlags)[i] = steaguri[i];
    }
    (*f.pends)[0] = 0;
    (*f.pends)[1] = 5;
    (*f.parcs)[0] = API_PolyArc{2, 3, kBoltaGrade * M_PI / 180.0};
    numar = API_Polygon{5, 1, 1};
    return NoError;
}

}  // namespace

GSErrCode CreeazaInvelitoare(Operatie& rec) {
    API_Element e{};
    e.header.type = ElemType(API_ShellID);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError) return err;
    // Set after the defaults are read, which would otherwise overwrite the story.
    e.header.floorInd = rec.etaj;
    memo::Memo memo;
    if (GSErrCode err = Profil(rec.latime, memo.m.shellShape, e.shell.shapePoly); err != NoError) return err;
    e.shell.begPlaneTilt = e.shell.endPlaneTilt = M_PI / 2;
    e.shell.begC = API_Coord3D{rec.x1, rec.y1, 0};
    // The sweep is the axis itself: from (1, 2) to (1, 12) it is (0, 10, 0), so its length is the
    // one checked earlier.
    e.shell.extrusionVector = API_Coord3D{rec.x2 - rec.x1, rec.y2 - rec.y1, 0};
    GSErrCode err = ACAPI_Element_Create(&e, &memo.m);
    if (err != NoError) {
        EroareCreare("modifica.invelitoare", err, "ACAPI_Element_Create a refuzat invelitoarea");
        return err;
    }
    rec.guid = e.header.guid;
    return NoError;
}

std::string invelitoare::Aplica(Operatie& rec) { return Rezultat(CreeazaInvelitoare(rec)); }

}  // namespace modificari
