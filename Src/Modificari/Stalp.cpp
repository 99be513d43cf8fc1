/*
 * Prepares a new column from a point, an optional height and a storey, then writes it over an
 * element read from the tool's defaults. Pregateste fills the record and Completeaza reads it back
 * without checking it again.
 */
#include "Modificari/Stalp.hpp"

#include <cmath>

#include "Etaje.hpp"
#include "Modificari/Comun.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::stalp {

std::string Pregateste(const rapidjson::Value& op, Operatie* rec) {
    if (!raspuns::NumarOarecare(op, "x", &rec->x1) || !raspuns::NumarOarecare(op, "y", &rec->y1))
        return "la stâlp dai x, y (în metri)";
    if (!raspuns::InDepartare(rec->x1) || !raspuns::InDepartare(rec->y1)) return "coordonatele nu arată a metri";
    // 0 means that no height was asked for, and Completeaza then leaves the tool's height as it
    // is.
    rec->inaltime = Num(op, "inaltime", 0);
    if (rec->inaltime < 0 || rec->inaltime > 100) return "înălțimea nu arată a metri";
    if (std::string e = etaje::CerutOriceIntregSauActiv(op, &rec->etaj); !e.empty()) return e;
    rec->descriere = "Stâlp nou, etajul " + std::to_string(rec->etaj) + ", în (" + raspuns::MetriCuPunct(rec->x1, 2) + "; " +
                     raspuns::MetriCuPunct(rec->y1, 2) + ")";
    if (rec->inaltime > 0) rec->descriere += ", înălțime " + raspuns::MetriCuPunct(rec->inaltime, 2) + " m";
    return {};
}

GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla) {
    (void)memo;
    (void)simpla;
    e.column.origoPos = API_Coord{rec.x1, rec.y1};
    if (rec.inaltime > 0) {
        e.column.height = rec.inaltime;
        // Unlinks the top from any storey; a linked top would set the height in place of the one
        // asked for.
        e.column.relativeTopStory = 0;
    }
    return NoError;
}

}  // namespace modificari::stalp
