#include "Modificari/Invelitoare.hpp"

#include "Modificari/Comun.hpp"
#include "Modificari/Creare.hpp"

namespace modificari {

GSErrCode CreeazaInvelitoare(Operatie& rec) {
    API_Element e{};
    e.header.type = ElemType(API_ShellID);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError) return err;
    e.header.floorInd = rec.etaj;
    GSErrCode err = ACAPI_Element_Create(&e, nullptr);
    if (err != NoError) {
        EroareCreare("modifica.invelitoare", err, "ACAPI_Element_Create a refuzat invelitoarea");
        return err;
    }
    rec.guid = e.header.guid;
    return NoError;
}

std::string invelitoare::Aplica(Operatie& rec) { return Rezultat(CreeazaInvelitoare(rec)); }

}  // namespace modificari
