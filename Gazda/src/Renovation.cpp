// Renovation filters: the project's list in order, their names and the active one.
#include "Renovation.hpp"

#include <algorithm>

#include "Control.hpp"
#include "Model.hpp"

using namespace gazda;

namespace {

// Null when the guid is not in the list. The pointer leads into the vector and lasts only until
// FiltreRenovare refills it.
const FiltruRenovare* Filtru(const API_Guid& g) {
    const auto& f = P().filtreRenovare;
    auto it = std::find_if(f.begin(), f.end(), [&](const FiltruRenovare& x) { return x.guid == g; });
    return it == f.end() ? nullptr : &*it;
}

}  // namespace

GSErrCode ACAPI_Renovation_GetRenovationFilters(GS::Array<API_Guid>* filters) {
    // Tested ahead of Intrare, so a call without a place for its answer never gets that far.
    if (filters == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Renovation_GetRenovationFilters"); err != NoError) return err;
    filters->Clear();
    for (const auto& f : P().filtreRenovare) filters->Push(f.guid);
    return NoError;
}

GSErrCode ACAPI_Renovation_GetRenovationFilterName(const API_Guid& filter, GS::UniString* name) {
    if (name == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Renovation_GetRenovationFilterName", &filter); err != NoError) return err;
    const FiltruRenovare* f = Filtru(filter);
    // An unknown guid leaves the caller's name untouched.
    if (f == nullptr) return APIERR_NOTFOUND;
    *name = f->nume;
    return NoError;
}

GSErrCode ACAPI_Renovation_GetActualRenovationFilter(API_Guid* filter) {
    if (filter == nullptr) return APIERR_BADPARAMETERS;
    // With an empty list set by FiltreRenovare the answer is the null guid, still with NoError.
    if (GSErrCode err = Intrare("ACAPI_Renovation_GetActualRenovationFilter"); err != NoError) return err;
    *filter = P().filtruActiv;
    return NoError;
}

GSErrCode ACAPI_Renovation_SetActualRenovationFilter(const API_Guid& filter) {
    if (GSErrCode err = Intrare("ACAPI_Renovation_SetActualRenovationFilter", &filter); err != NoError) return err;
    // Keeps the active filter one of the list; a refused guid changes nothing and leaves no undo
    // entry.
    if (Filtru(filter) == nullptr) return APIERR_NOTFOUND;
    // The old guid is copied into the undo entry before the next line overwrites it.
    Noteaza([vechi = P().filtruActiv] { P().filtruActiv = vechi; });
    P().filtruActiv = filter;
    return NoError;
}

namespace gazda::control {

// Replaces the whole list without an undo entry. Every name, even a repeated one, gets a new guid,
// so guids handed out earlier are no longer found. The first filter becomes the active one.
std::vector<API_Guid> FiltreRenovare(const std::vector<std::string>& nume) {
    P().filtreRenovare.clear();
    std::vector<API_Guid> r;
    for (const auto& n : nume) {
        P().filtreRenovare.push_back({GS::Guid::Generate().ToAPIGuid(), GS::UniString(n.c_str())});
        r.push_back(P().filtreRenovare.back().guid);
    }
    P().filtruActiv = r.empty() ? APINULLGuid : r.front();
    return r;
}

API_Guid FiltrulActiv() { return P().filtruActiv; }

}  // namespace gazda::control
