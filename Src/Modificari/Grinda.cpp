#include "Modificari/Grinda.hpp"

#include "Modificari/Comun.hpp"

namespace modificari::grinda {

std::string Pregateste(const rapidjson::Value& op, Operatie* rec) {
    double l = 0;
    if (!DouaPuncte(op, rec, &l)) return "la grindă dai x1, y1, x2, y2 (în metri)";
    if (!(l >= 0.05 && l <= 1000)) return "lungimea grinzii iese " + Metri(l) + " m; verifică coordonatele (sunt în metri)";
    rec->areNivel = Numar(op, "nivel", &rec->nivel);
    if (!rec->areNivel) rec->nivel = 0;
    if (std::string e = Etajul(op, &rec->etaj); !e.empty()) return e;
    rec->descriere = "Grindă nouă, etajul " + std::to_string(rec->etaj) + ": (" + Metri(rec->x1) + "; " + Metri(rec->y1) +
                     ") → (" + Metri(rec->x2) + "; " + Metri(rec->y2) + "), " + Metri(l) + " m";
    if (rec->areNivel) rec->descriere += ", la " + Metri(rec->nivel) + " m față de etaj";
    return {};
}

GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla) {
    (void)memo;
    (void)simpla;
    e.beam.begC = API_Coord{rec.x1, rec.y1};
    e.beam.endC = API_Coord{rec.x2, rec.y2};
    if (rec.areNivel) e.beam.level = rec.nivel;
    return NoError;
}

}  // namespace modificari::grinda
