#include "Modificari/Usi.hpp"

namespace modificari::usi {

GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla) {
    (void)simpla;
    if (rec.piesa > 0) {
        double a = 0, b = 0;
        Int32 n = 0;
        API_AddParType** par = nullptr;
        if (GSErrCode err = ACAPI_LibraryPart_GetParams(rec.piesa, &a, &b, &n, &par); err != NoError) return err;
        ACAPI_DisposeAddParHdl(&memo.params);
        memo.params = par;
        e.window.openingBase.libInd = rec.piesa;
        if (a > 0) e.window.openingBase.width = a;
        if (b > 0) e.window.openingBase.height = b;
    }
    e.window.owner = rec.perete;
    e.window.objLoc = rec.pozitie;
    if (rec.latime > 0) e.window.openingBase.width = rec.latime;
    if (rec.inaltime > 0) e.window.openingBase.height = rec.inaltime;
    if (rec.areParapet) e.window.lower = rec.parapet;
    return NoError;
}

}  // namespace modificari::usi
