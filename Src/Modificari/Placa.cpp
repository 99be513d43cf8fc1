#include "Modificari/Placa.hpp"

#include "Modificari/Creare.hpp"

namespace modificari::placa {

GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla) {
    DoarParametrii(memo);
    if (rec.grosime > 0) {
        e.slab.thickness = rec.grosime;
        if (e.slab.modelElemStructureType == API_CompositeStructure) {
            e.slab.modelElemStructureType = API_BasicStructure;
            simpla = true;
        }
    }
    if (rec.areNivel) e.slab.level = rec.nivel;
    return PoligonInMemo(rec.contur, e.slab.poly, memo);
}

}  // namespace modificari::placa
