/*
 * Keeps named element templates in the project and lets callers count, read, create, rename and
 * delete them. Names act as keys: creating and renaming refuse one already in use. Each change
 * makes its checks first, then records the old list for undo, then alters the list, so a refused
 * call leaves no undo step.
 */
#include "Favorite.hpp"

#include <algorithm>

#include "Element.hpp"
#include "Model.hpp"

using namespace gazda;

namespace {

// The pointer leads into the project's vector and holds only until that vector changes; null when
// the name is absent.
Favorita* Gaseste(const GS::UniString& nume) {
    auto& v = P().favorite;
    auto it = std::find_if(v.begin(), v.end(), [&](const Favorita& f) { return f.nume == nume; });
    return it == v.end() ? nullptr : &*it;
}

// Undo puts the favourites back as they were before the change.
void NoteazaFavoritele() {
    // Captures a copy of the whole list, so it must run before the change.
    Noteaza([vechi = P().favorite] { P().favorite = vechi; });
}

}  // namespace

GSErrCode ACAPI_Favorite_GetNum(const API_ElemType& type, short* count, GS::Array<GS::Array<GS::UniString>>* folders,
                                GS::Array<GS::UniString>* names) {
    if (GSErrCode err = Intrare("ACAPI_Favorite_GetNum"); err != NoError) return err;
    if (names != nullptr) names->Clear();
    if (folders != nullptr) folders->Clear();
    short n = 0;
    // Counts and names cover the requested type alone. The folder list is just cleared.
    for (const auto& f : P().favorite) {
        if (f.element.Tip() != type.typeID) continue;
        ++n;
        if (names != nullptr) names->Push(f.nume);
    }
    if (count != nullptr) *count = n;
    return NoError;
}

GSErrCode ACAPI_Favorite_Get(API_Favorite* favorite) {
    if (favorite == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Favorite_Get"); err != NoError) return err;
    const Favorita* f = Gaseste(favorite->name);
    if (f == nullptr) return APIERR_NOTFOUND;
    favorite->element = f->element.rec;
    // The memo is filled only when the caller supplied one; the mask has all bits set.
    if (favorite->memo.has_value()) return MemoDin(f->element, &*favorite->memo, ~UInt64{0});
    return NoError;
}

GSErrCode ACAPI_Favorite_Create(const API_Favorite& favorite) {
    if (GSErrCode err = Intrare("ACAPI_Favorite_Create"); err != NoError) return err;
    if (favorite.name.IsEmpty() || favorite.element.header.type.typeID == API_ZombieElemID) return APIERR_BADPARAMETERS;
    if (Gaseste(favorite.name) != nullptr) return APIERR_NAMEINUSE;
    Favorita f;
    f.nume = favorite.name;
    f.element.rec = favorite.element;
    // A favourite is a template and not a placed element, so it keeps no GUID.
    f.element.rec.header.guid = APINULLGuid;
    if (favorite.memo.has_value() && !DinMemo(*favorite.memo, ~UInt64{0}, f.element)) return APIERR_IRREGULARPOLYGON;
    NoteazaFavoritele();
    P().favorite.push_back(std::move(f));
    return NoError;
}

GSErrCode ACAPI_Favorite_Rename(const GS::UniString& oldName, const GS::UniString& newName) {
    if (GSErrCode err = Intrare("ACAPI_Favorite_Rename"); err != NoError) return err;
    Favorita* f = Gaseste(oldName);
    if (f == nullptr) return APIERR_NOTFOUND;
    if (newName.IsEmpty()) return APIERR_BADPARAMETERS;
    // Renaming to the same name is allowed.
    if (newName != oldName && Gaseste(newName) != nullptr) return APIERR_NAMEINUSE;
    NoteazaFavoritele();
    // Looked up again, so nothing depends on `f` surviving the undo call.
    Gaseste(oldName)->nume = newName;
    return NoError;
}

GSErrCode ACAPI_Favorite_Delete(const GS::UniString& name) {
    if (GSErrCode err = Intrare("ACAPI_Favorite_Delete"); err != NoError) return err;
    if (Gaseste(name) == nullptr) return APIERR_NOTFOUND;
    NoteazaFavoritele();
    auto& v = P().favorite;
    // The search cannot fail, as the name was found above.
    v.erase(std::find_if(v.begin(), v.end(), [&](const Favorita& f) { return f.nume == name; }));
    return NoError;
}
