/*
 * Checks a requested shift and turn of one element, then carries them out as up to two Archicad
 * edits. Pregateste copies the numbers into the record and returns empty text, or a refusal that
 * stops there; Aplica later works from that record alone. The shift runs before the turn, and the
 * centre is a fixed point in the project, so the element turns from its already shifted position.
 */
#include "Modificari/Muta.hpp"

#include <cmath>

#include "Modificari/Comun.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::muta {

std::string Pregateste(const rapidjson::Value& op, const API_Element& e, Operatie* rec) {
    rec->cap = e.header;
    rec->dx = Num(op, "dx", 0);
    rec->dy = Num(op, "dy", 0);
    rec->dz = Num(op, "dz", 0);
    rec->unghi = Num(op, "rotire_grade", 0);
    rec->centruX = Num(op, "centru_x", 0);
    rec->centruY = Num(op, "centru_y", 0);
    if (std::abs(rec->dx) > 1000 || std::abs(rec->dy) > 1000 || std::abs(rec->dz) > 300)
        return "deplasarea e în metri; peste 1 km e sigur o greșeală";
    // The angle and the centre move the element as far as an offset does: the same bounds hold, so no
    // huge or non-finite coordinate reaches the model or the saved project.
    if (!std::isfinite(rec->unghi) || std::abs(rec->unghi) > 360) return "rotire_grade e în grade, între -360 și 360";
    if (!std::isfinite(rec->centruX) || !std::isfinite(rec->centruY) || std::abs(rec->centruX) > 1000 ||
        std::abs(rec->centruY) > 1000)
        return "centrul rotirii e în metri; peste 1 km e sigur o greșeală";
    // Presence is tested on the request itself, because a missing centre has already become 0 in
    // the record and would look like a turn around the origin.
    if (rec->unghi != 0 && (!op.HasMember("centru_x") || !op.HasMember("centru_y")))
        return "la rotire dai și centrul (centru_x, centru_y, în metri)";
    if (rec->dx == 0 && rec->dy == 0 && rec->dz == 0 && rec->unghi == 0)
        return "mutarea nu schimbă nimic (dx, dy, dz, rotire_grade sunt 0)";
    std::string fraza = "Mută elementul " + Scurt(e.header.guid);
    if (rec->dx != 0 || rec->dy != 0 || rec->dz != 0)
        fraza += " cu (" + raspuns::MetriCuPunct(rec->dx, 2) + "; " + raspuns::MetriCuPunct(rec->dy, 2) + "; " +
                 raspuns::MetriCuPunct(rec->dz, 2) + ") m";
    if (rec->unghi != 0)
        fraza += ", rotit " + raspuns::MetriCuPunct(rec->unghi, 2) + "° în jurul (" + raspuns::MetriCuPunct(rec->centruX, 2) +
                 "; " + raspuns::MetriCuPunct(rec->centruY, 2) + ")";
    rec->descriere = fraza;
    return {};
}

// The element edited is the one in rec.guid, which Pregateste does not set; from the saved header
// only the type is used.
std::string Aplica(Operatie& rec) {
    API_NeigID neig{};
    if (GSErrCode err = ACAPI_Element_ElemTypeToNeigID(rec.cap.type, neig); err != NoError)
        return "elementul nu se poate muta (" + Cod(err) + ")";
    GS::Array<API_Neig> lista;
    lista.Push(API_Neig{neig, rec.guid, 0});
    GSErrCode err = NoError;
    if (rec.dx != 0 || rec.dy != 0 || rec.dz != 0) {
        API_EditPars p{};
        p.typeID = APIEdit_Drag;
        // With withDelete the original goes away, so the edit is a move and not a copy.
        p.withDelete = true;
        // begC stays at zero, so endC is the displacement itself: dx 5 with the others 0 shifts
        // the element 5 m along x.
        p.endC = API_Coord3D{rec.dx, rec.dy, rec.dz};
        // A failed shift returns here, so the turn is not tried on an element that stayed in
        // place.
        if ((err = ACAPI_Element_Edit(&lista, p)) != NoError) return Cod(err);
    }
    if (rec.unghi != 0) {
        double t = rec.unghi * M_PI / 180.0;
        API_EditPars p{};
        p.typeID = APIEdit_Rotate;
        p.withDelete = true;
        p.origC = API_Coord3D{rec.centruX, rec.centruY, 0};
        // The angle is given by two points around the centre: one 1 m to its right, one on the
        // unit circle at t. For centre (2, 3) and 90° they are (3, 3) and (2, 4), so a positive
        // angle turns counterclockwise.
        p.begC = API_Coord3D{rec.centruX + 1, rec.centruY, 0};
        p.endC = API_Coord3D{rec.centruX + std::cos(t), rec.centruY + std::sin(t), 0};
        err = ACAPI_Element_Edit(&lista, p);
    }
    return Rezultat(err);
}

}  // namespace modificari::muta
