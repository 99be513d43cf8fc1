#include "Modificari/Grinda.hpp"

namespace modificari::grinda {

GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla) {
    (void)memo;
    (void)simpla;
    e.beam.begC = API_Coord{rec.x1, rec.y1};
    e.beam.endC = API_Coord{rec.x2, rec.y2};
    if (rec.areNivel) e.beam.level = rec.nivel;
    return NoError;
}

}  // namespace modificari::grinda
