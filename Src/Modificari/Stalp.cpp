#include "Modificari/Stalp.hpp"

namespace modificari::stalp {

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
