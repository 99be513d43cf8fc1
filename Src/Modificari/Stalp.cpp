#include "Modificari/Stalp.hpp"

#include <cmath>

#include "Modificari/Comun.hpp"

namespace modificari::stalp {

std::string Pregateste(const rapidjson::Value& op, Operatie* rec) {
    if (!Numar(op, "x", &rec->x1) || !Numar(op, "y", &rec->y1)) return "la stâlp dai x, y (în metri)";
    if (std::abs(rec->x1) > 100000 || std::abs(rec->y1) > 100000) return "coordonatele nu arată a metri";
    rec->inaltime = Num(op, "inaltime", 0);
    if (rec->inaltime < 0 || rec->inaltime > 100) return "înălțimea nu arată a metri";
    if (std::string e = Etajul(op, &rec->etaj); !e.empty()) return e;
    rec->descriere = "Stâlp nou, etajul " + std::to_string(rec->etaj) + ", în (" + Metri(rec->x1) + "; " + Metri(rec->y1) + ")";
    if (rec->inaltime > 0) rec->descriere += ", înălțime " + Metri(rec->inaltime) + " m";
    return {};
}

GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla) {
    (void)memo;
    (void)simpla;
    e.column.origoPos = API_Coord{rec.x1, rec.y1};
    if (rec.inaltime > 0) {
        e.column.height = rec.inaltime;
        e.column.relativeTopStory = 0;
    }
    return NoError;
}

}  // namespace modificari::stalp
