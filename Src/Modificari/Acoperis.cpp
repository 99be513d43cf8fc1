#include "Modificari/Acoperis.hpp"

#include <cmath>

#include "Modelare/Argumente.hpp"
#include "Modificari/Creare.hpp"

namespace modificari::acoperis {

GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla) {
    (void)simpla;
    DoarParametrii(memo);
    e.roof.roofClass = API_PlaneRoofID;
    e.roof.poly = API_Polygon{};
    GSErrCode err = PoligonInMemo(rec.contur, e.roof.poly, memo);
    if (rec.contur.size() >= 2) {
        e.roof.baseLineBeg = rec.contur[0];
        e.roof.baseLineEnd = rec.contur[1];
    }
    e.roof.slope = rec.unghi * M_PI / 180.0;
    e.roof.posSign = modelare::ArieSemnata(rec.contur) > 0 ? 1 : 0;  // corners counter-clockwise: rises to the left
    return err;
}

}  // namespace modificari::acoperis
