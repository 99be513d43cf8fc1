/*
 * Makes a straight stair in two stages. Pregateste checks the operation and puts the line's ends,
 * width, storey and sentence into the record; Completeaza later turns that record into a two-point
 * base line in the memo of an element read from the tool's defaults. Completeaza checks none of
 * the numbers again, so it relies on Pregateste having accepted them.
 */
#include "Modificari/Scara.hpp"

#include "Etaje.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/Creare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::scara {

std::string Pregateste(const rapidjson::Value& op, Operatie* rec) {
    double l = 0;
    if (!DouaPuncte(op, rec, &l)) return "la scară dai x1, y1, x2, y2 (linia de bază, pe mijlocul rampei, în metri)";
    // Written as a negated range so that a NaN length is refused too; 0.5 and 50 m themselves
    // pass.
    if (!(l >= 0.5 && l <= 50))
        return "lungimea scării iese " + raspuns::MetriCuPunct(l, 2) + " m; verifică coordonatele (sunt în metri)";
    // 0 keeps the tool's own flight width, since Completeaza writes only a positive one.
    rec->latime = Num(op, "latime", 0);
    if (!(rec->latime >= 0 && rec->latime <= 5)) return "lățimea nu arată a metri";
    if (std::string e = etaje::CerutOriceIntregSauActiv(op, &rec->etaj); !e.empty()) return e;
    rec->descriere = "Scară nouă, etajul " + std::to_string(rec->etaj) + ": (" + raspuns::MetriCuPunct(rec->x1, 2) + "; " +
                     raspuns::MetriCuPunct(rec->y1, 2) + ") → (" + raspuns::MetriCuPunct(rec->x2, 2) + "; " +
                     raspuns::MetriCuPunct(rec->y2, 2) + "), " + raspuns::MetriCuPunct(l, 2) + " m în plan";
    if (rec->latime > 0) rec->descriere += ", lățime " + raspuns::MetriCuPunct(rec->latime, 2) + " m";
    rec->descriere += "; treptele le calculează Archicad din setările uneltei Scară";
    return {};
}

GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla) {
    (void)simpla;
    if (rec.latime > 0) e.stair.flightWidth = rec.latime;
    // The base line lies on the middle of the flight; the tool's own line goes whole.
    e.stair.baseLineLocation = APIStairBaseLine_Center;
    auto& l = memo.stairBaseLine;
    // The defaults' own line is freed first, because clearing the struct below would lose these
    // pointers.
    Elibereaza(reinterpret_cast<GSHandle>(l.coords));
    Elibereaza(reinterpret_cast<GSHandle>(l.pends));
    Elibereaza(reinterpret_cast<GSHandle>(l.parcs));
    GSPtr p = reinterpret_cast<GSPtr>(l.edgeData);
    BMKillPtr(&p);
    p = reinterpret_cast<GSPtr>(l.vertexData);
    BMKillPtr(&p);
    l = API_StairPolylineData{};
    // Points and contour ends count from 1 and slot 0 is unused, so two points take three slots
    // and one contour takes two.
    l.coords = BMAllocateTypedHandle<API_Coord>(3);
    l.pends = BMAllocateTypedHandle<Int32>(2);
    if (l.coords == nullptr || l.pends == nullptr) return APIERR_OUTOFMEMORY;
    (*l.coords)[1] = API_Coord{rec.x1, rec.y1};
    (*l.coords)[2] = API_Coord{rec.x2, rec.y2};
    (*l.pends)[1] = 2;
    l.pointCount = 2;
    l.contourCount = 1;
    return NoError;
}

}  // namespace modificari::scara
