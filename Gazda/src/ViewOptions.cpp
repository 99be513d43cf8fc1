// Model view options combinations and the options of the view in front, and the dimension
// standards: names by index, 1 to n.
#include "ViewOptions.hpp"

#include <cstdio>

#include "Control.hpp"
#include "Memory.hpp"
#include "Model.hpp"

using namespace gazda;

namespace {

// The GDL part of a model view options block, as the host allocates it.
struct OptiuniGdl {
    char date[64];
};

// The 8-bit and Unicode forms of the n-th name of a list.
template <class Rec>
GSErrCode Numele(const std::vector<GS::UniString>& lista, Rec* r) {
    // With three names, indexes 1 to 3 pass and map to positions 0 to 2; 0 and 4 give
    // APIERR_BADINDEX. The lower bound is tested first, so a negative index never reaches the
    // unsigned cast.
    if (r->index < 1 || static_cast<std::size_t>(r->index) > lista.size()) return APIERR_BADINDEX;
    const GS::UniString& nume = lista[static_cast<std::size_t>(r->index - 1)];
    // A name too long for the fixed array is cut and still terminated; the whole name is available
    // only through uniName, when the caller supplies it.
    std::snprintf(r->name, sizeof r->name, "%s", nume.ToCStr().Get());
    if (r->uniName != nullptr) *r->uniName = nume;
    return NoError;
}

// Layouts and master layouts are the only window types refused; GetViewOptions and
// ChangeViewOptions both depend on this test.
bool EVedere(API_DatabaseTypeID t) { return t != APIWind_LayoutID && t != APIWind_MasterLayoutID; }

}  // namespace

GSErrCode ACAPI_Navigator_ModelViewOptions_GetNum(Int32* count) {
    if (count == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_ModelViewOptions_GetNum"); err != NoError) return err;
    *count = static_cast<Int32>(P().combinatiiMvo.size());
    return NoError;
}

GSErrCode ACAPI_Navigator_ModelViewOptions_Get(API_ModelViewOptionsType* mvo) {
    if (mvo == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_ModelViewOptions_Get"); err != NoError) return err;
    return Numele(P().combinatiiMvo, mvo);
}

GSErrCode ACAPI_Navigator_GetViewOptions(API_ViewOptions* viewOptions, Int16* currentIndex) {
    if (viewOptions == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_GetViewOptions"); err != NoError) return err;
    if (!EVedere(P().fereastraCurenta)) return APIERR_NOTVIEW;
    *viewOptions = API_ViewOptions{};
    viewOptions->hideZoneStampsOfHiddenZones = P().stampileAscunse;
    // The zeroed block passes to the caller through gdlOptions; nothing here keeps a pointer to it
    // or frees it.
    viewOptions->modelViewOpt.gdlOptions = BMAllocatePtr(sizeof(OptiuniGdl), ALLOCATE_CLEAR, 0);
    if (viewOptions->modelViewOpt.gdlOptions == nullptr) return APIERR_OUTOFMEMORY;
    // Written only once the allocation has succeeded, so a failed call leaves the caller's index
    // alone.
    if (currentIndex != nullptr) *currentIndex = P().combinatiaMvo;
    return NoError;
}

GSErrCode ACAPI_Navigator_ChangeViewOptions(API_ViewOptions* viewOptions, Int16* currentIndex) {
    if (viewOptions == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_ChangeViewOptions"); err != NoError) return err;
    if (!EVedere(P().fereastraCurenta)) return APIERR_NOTVIEW;
    // The index selects one of two modes. With it, only the current combination changes and the
    // contents of viewOptions are ignored; without it, the zone stamp setting is taken from
    // viewOptions.
    if (currentIndex != nullptr) {
        if (*currentIndex < 1 || static_cast<std::size_t>(*currentIndex) > P().combinatiiMvo.size()) return APIERR_BADINDEX;
        // The old value is copied into the closure before the assignment below, so running the
        // closure restores what was there at this moment, whatever changed later.
        Noteaza([vechi = P().combinatiaMvo] { P().combinatiaMvo = vechi; });
        P().combinatiaMvo = *currentIndex;
        return NoError;
    }
    // Same order as above: capture the old setting first, then overwrite it.
    Noteaza([vechi = P().stampileAscunse] { P().stampileAscunse = vechi; });
    P().stampileAscunse = viewOptions->hideZoneStampsOfHiddenZones;
    return NoError;
}

GSErrCode ACAPI_Navigator_DimStand_GetNum(Int32* count) {
    if (count == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_DimStand_GetNum"); err != NoError) return err;
    *count = static_cast<Int32>(P().stiluriCote.size());
    return NoError;
}

GSErrCode ACAPI_Navigator_DimStand_Get(API_DimensionStandardsType* dimStand) {
    if (dimStand == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_DimStand_Get"); err != NoError) return err;
    return Numele(P().stiluriCote, dimStand);
}

namespace gazda::control {

namespace {

std::vector<GS::UniString> Uni(const std::vector<std::string>& nume) {
    std::vector<GS::UniString> r;
    for (const auto& n : nume) r.emplace_back(n.c_str());
    return r;
}

}  // namespace

// Replaces the whole list. curenta counts from 1, like the indexes of the API functions, and is
// stored as given.
void CombinatiiMvo(const std::vector<std::string>& nume, Int16 curenta) {
    P().combinatiiMvo = Uni(nume);
    P().combinatiaMvo = curenta;
}

Int16 CombinatiaMvo() { return P().combinatiaMvo; }
bool StampileAscunse() { return P().stampileAscunse; }
void StiluriCote(const std::vector<std::string>& nume) { P().stiluriCote = Uni(nume); }

}  // namespace gazda::control
