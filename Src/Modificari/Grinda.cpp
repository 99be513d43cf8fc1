/*
 * Makes a beam in two steps around the shared creation from defaults: the request is checked and
 * put into the record with its sentence, then the record's ends and level are laid over the tool's
 * default element. Section, material and the other settings stay those of the tool.
 */
#include "Modificari/Grinda.hpp"

#include "Etaje.hpp"
#include "Modificari/Comun.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::grinda {

std::string Pregateste(const rapidjson::Value& op, Operatie* rec) {
    double l = 0;
    if (!DouaPuncte(op, rec, &l)) return "la grindă dai x1, y1, x2, y2 (în metri)";
    // Both limits are accepted; a beam of 0.04 m or 1200 m is refused with its length in the
    // answer.
    if (!(l >= 0.05 && l <= 1000))
        return "lungimea grinzii iese " + raspuns::MetriCuPunct(l, 2) + " m; verifică coordonatele (sunt în metri)";
    rec->areNivel = raspuns::NumarOarecare(op, "nivel", &rec->nivel);
    if (!rec->areNivel) rec->nivel = 0;
    if (std::string e = etaje::CerutOriceIntregSauActiv(op, &rec->etaj); !e.empty()) return e;
    rec->descriere = "Grindă nouă, etajul " + std::to_string(rec->etaj) + ": (" + raspuns::MetriCuPunct(rec->x1, 2) + "; " +
                     raspuns::MetriCuPunct(rec->y1, 2) + ") → (" + raspuns::MetriCuPunct(rec->x2, 2) + "; " +
                     raspuns::MetriCuPunct(rec->y2, 2) + "), " + raspuns::MetriCuPunct(l, 2) + " m";
    if (rec->areNivel) rec->descriere += ", la " + raspuns::MetriCuPunct(rec->nivel, 2) + " m față de etaj";
    return {};
}

GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla) {
    (void)memo;
    (void)simpla;
    e.beam.begC = API_Coord{rec.x1, rec.y1};
    e.beam.endC = API_Coord{rec.x2, rec.y2};
    // A requested level of 0 differs from none: 0 is written, while a missing level leaves the
    // tool's default.
    if (rec.areNivel) e.beam.level = rec.nivel;
    return NoError;
}

}  // namespace modificari::grinda
