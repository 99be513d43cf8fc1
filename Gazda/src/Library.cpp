#include "Library.hpp"

#include <cstring>

#include "Model.hpp"

using namespace gazda;

GSErrCode ACAPI_LibraryPart_Get(API_LibPart* part) {
    if (part == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_LibraryPart_Get"); err != NoError) return err;
    for (const auto& p : P().biblioteca) {
        if (p.rec.index != part->index) continue;
        *part = p.rec;
        GS::ucsncpy(part->docu_UName, p.nume.ToUStr(), 255);
        part->location = new IO::Location(p.cale);
        return NoError;
    }
    return APIERR_BADINDEX;
}

GSErrCode ACAPI_LibraryPart_GetNum(Int32* count) {
    if (count == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_LibraryPart_GetNum"); err != NoError) return err;
    *count = static_cast<Int32>(P().biblioteca.size());
    return NoError;
}
