#include "Modificari/Scara.hpp"

#include "Modificari/Creare.hpp"

namespace modificari::scara {

GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla) {
    (void)simpla;
    if (rec.latime > 0) e.stair.flightWidth = rec.latime;
    auto& l = memo.stairBaseLine;
    Elibereaza(reinterpret_cast<GSHandle>(l.coords));
    l = API_StairPolylineData{};
    l.coords = BMAllocateTypedHandle<API_Coord>(3);
    if (l.coords == nullptr) return APIERR_OUTOFMEMORY;
    (*l.coords)[1] = API_Coord{rec.x1, rec.y1};
    (*l.coords)[2] = API_Coord{rec.x2, rec.y2};
    l.pointCount = 2;
    l.contourCount = 1;
    return NoError;
}

}  // namespace modificari::scara
