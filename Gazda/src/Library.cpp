#include "Library.hpp"

#include <cstring>

#include "Memory.hpp"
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

namespace {

// The main id of a unique id: up to and including its first "}".
std::string Principal(const char* id) {
    std::string s(id);
    std::size_t p = s.find('}');
    return p == std::string::npos ? s : s.substr(0, p + 1);
}

}  // namespace

GSErrCode ACAPI_LibraryPart_Search(API_LibPart* part, bool, bool onlyPlaceable) {
    if (part == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_LibraryPart_Search"); err != NoError) return err;
    std::string id(part->ownUnID, strnlen(part->ownUnID, sizeof part->ownUnID));
    GS::UniString nume(part->docu_UName);
    const PiesaBiblioteca* gasita = nullptr;
    for (const auto& p : P().biblioteca) {
        if (onlyPlaceable && p.rec.isTemplate) continue;
        bool potrivita = !id.empty() ? Principal(p.rec.ownUnID) == Principal(id.c_str()) : !nume.IsEmpty() && p.nume == nume;
        if (potrivita) {
            gasita = &p;
            break;
        }
    }
    if (gasita == nullptr) return APIERR_NOTFOUND;
    *part = gasita->rec;
    GS::ucsncpy(part->docu_UName, gasita->nume.ToUStr(), 255);
    part->location = new IO::Location(gasita->cale);
    return NoError;
}

GSErrCode ACAPI_LibraryPart_GetParams(Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars) {
    if (GSErrCode err = Intrare("ACAPI_LibraryPart_GetParams"); err != NoError) return err;
    for (const auto& p : P().biblioteca) {
        if (p.rec.index != libInd) continue;
        if (a != nullptr) *a = p.a;
        if (b != nullptr) *b = p.b;
        if (addParNum != nullptr) *addParNum = static_cast<Int32>(p.parametri.size());
        if (addPars != nullptr) {
            *addPars = nullptr;
            if (!p.parametri.empty()) {
                *addPars = BMAllocateTypedHandle<API_AddParType>(p.parametri.size());
                if (*addPars == nullptr) return APIERR_OUTOFMEMORY;
                for (std::size_t i = 0; i < p.parametri.size(); ++i) (**addPars)[i] = ParametruApi(p.parametri[i]);
            }
        }
        return NoError;
    }
    return APIERR_BADINDEX;
}

GSErrCode ACAPI_DisposeAddParHdl(API_AddParType*** addPars) {
    if (addPars == nullptr || *addPars == nullptr) return NoError;
    Int32 n = BMGetHandleSize(reinterpret_cast<GSHandle>(*addPars)) / static_cast<Int32>(sizeof(API_AddParType));
    for (Int32 i = 0; i < n; ++i) BMKillHandle(&(**addPars)[i].value.array);
    BMKillTypedHandle(*addPars);
    return NoError;
}
