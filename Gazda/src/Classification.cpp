/*
 * Serves the project's classification systems and their classes. The classes of all systems sit in
 * one flat list, P().articole, where each entry names its system and its parent, a null parent
 * marking a root; the order of siblings is their order in that list. The read functions filter or
 * search this list. The functions that create, change or delete a class check everything first,
 * then record an undo snapshot with NoteazaClasele, and modify the list last.
 */
#include "Classification.hpp"

#include <algorithm>

#include "Model.hpp"

using namespace gazda;

namespace {

// Collects one level of the tree, not the levels under it. The output is cleared first, so a class
// without children gives an empty array and not an error.
void Articolele(const API_Guid& sistem, const API_Guid& parinte, GS::Array<API_ClassificationItem>& items) {
    items.Clear();
    for (const auto& a : P().articole)
        if (a.sistem == sistem && a.parinte == parinte) items.Push(a.item);
}

}  // namespace

GSErrCode ACAPI_Classification_GetClassificationSystems(GS::Array<API_ClassificationSystem>& systems) {
    if (GSErrCode err = Intrare("ACAPI_Classification_GetClassificationSystems"); err != NoError) return err;
    systems.Clear();
    for (const auto& s : P().sisteme) systems.Push(s);
    return NoError;
}

GSErrCode ACAPI_Classification_GetClassificationSystemRootItems(const API_Guid& systemGuid,
                                                                GS::Array<API_ClassificationItem>& items) {
    if (GSErrCode err = Intrare("ACAPI_Classification_GetClassificationSystemRootItems", &systemGuid); err != NoError) return err;
    // The system is looked up first so that an unknown one gives an error, while a known one
    // without classes gives an empty list. On the error the caller's array is not cleared.
    for (const auto& s : P().sisteme)
        if (s.guid == systemGuid) {
            Articolele(systemGuid, APINULLGuid, items);
            return NoError;
        }
    return APIERR_NOTFOUND;
}

GSErrCode ACAPI_Classification_GetClassificationItemChildren(const API_Guid& itemGuid,
                                                             GS::Array<API_ClassificationItem>& children) {
    if (GSErrCode err = Intrare("ACAPI_Classification_GetClassificationItemChildren", &itemGuid); err != NoError) return err;
    for (const auto& a : P().articole)
        if (a.item.guid == itemGuid) {
            // The system comes from the class itself, since the caller names the class alone.
            Articolele(a.sistem, itemGuid, children);
            return NoError;
        }
    return APIERR_NOTFOUND;
}

GSErrCode ACAPI_Classification_GetClassificationSystem(API_ClassificationSystem& system) {
    if (GSErrCode err = Intrare("ACAPI_Classification_GetClassificationSystem", &system.guid); err != NoError) return err;
    for (const auto& s : P().sisteme)
        if (s.guid == system.guid) {
            // The caller's record serves as both key and result: its guid is read for the search,
            // then the whole record is overwritten.
            system = s;
            return NoError;
        }
    return APIERR_NOTFOUND;
}

GSErrCode ACAPI_Classification_GetClassificationItem(API_ClassificationItem& item) {
    if (GSErrCode err = Intrare("ACAPI_Classification_GetClassificationItem", &item.guid); err != NoError) return err;
    for (const auto& a : P().articole)
        if (a.item.guid == item.guid) {
            item = a.item;
            return NoError;
        }
    return APIERR_NOTFOUND;
}

namespace {

// The pointer leads into the vector, so it holds only until the next insert or erase there.
ArticolClasificare* Articolul(const API_Guid& g) {
    auto& v = P().articole;
    auto it = std::find_if(v.begin(), v.end(), [&](const ArticolClasificare& a) { return a.item.guid == g; });
    return it == v.end() ? nullptr : &*it;
}

// An id must be unique within its system, while two systems may use the same one. The class given
// as altul is left out, so that a class being changed does not clash with itself; a null guid
// leaves out no real class.
bool IdFolosit(const API_Guid& sistem, const GS::UniString& id, const API_Guid& altul) {
    return std::any_of(P().articole.begin(), P().articole.end(), [&](const ArticolClasificare& a) {
        return a.sistem == sistem && a.item.id == id && a.item.guid != altul;
    });
}

// Undo puts the classes and the elements' classifications back as they were.
void NoteazaClasele() {
    std::vector<std::pair<API_Guid, std::vector<std::pair<API_Guid, API_Guid>>>> clasate;
    for (const auto& b : P().baze)
        for (const auto& e : b->elemente)
            if (!e->clasificari.empty()) clasate.emplace_back(e->Guid(), e->clasificari);
    // The step holds full copies of the class list and of the classifications in every database,
    // so it must be recorded before the change it is meant to undo.
    Noteaza([articole = P().articole, clasate] {
        P().articole = articole;
        // Elements are kept by guid and looked up again, since one may be gone when the undo runs;
        // such an element is skipped.
        for (const auto& [g, c] : clasate)
            if (Element* e = GasesteElement(g)) e->clasificari = c;
    });
}

// Lists the root and then everything below it, depth first. If A has children B and C, in that
// order, and B has child D, the result is A, B, D, C. The parent links must not form a loop, or
// the recursion would not end.
void Subarborele(const API_Guid& radacina, std::vector<API_Guid>& out) {
    out.push_back(radacina);
    for (const auto& a : P().articole)
        if (a.parinte == radacina) Subarborele(a.item.guid, out);
}

}  // namespace

GSErrCode ACAPI_Classification_CreateClassificationItem(API_ClassificationItem& item, const API_Guid& systemGuid,
                                                        const API_Guid& parentGuid, const API_Guid& nextGuid) {
    if (GSErrCode err = Intrare("ACAPI_Classification_CreateClassificationItem", &systemGuid); err != NoError) return err;
    if (std::none_of(P().sisteme.begin(), P().sisteme.end(),
                     [&](const API_ClassificationSystem& s) { return s.guid == systemGuid; }))
        return APIERR_NOTFOUND;
    if (parentGuid != APINULLGuid) {
        // A parent from another system counts as not found, so a branch stays within one system.
        const ArticolClasificare* p = Articolul(parentGuid);
        if (p == nullptr || p->sistem != systemGuid) return APIERR_NOTFOUND;
    }
    if (item.id.IsEmpty()) return APIERR_BADPARAMETERS;
    if (IdFolosit(systemGuid, item.id, APINULLGuid)) return APIERR_NAMEINUSE;
    auto& v = P().articole;
    // Without a next class the new one goes to the end of the list and so becomes the last of its
    // siblings.
    auto unde = v.end();
    if (nextGuid != APINULLGuid) {
        unde = std::find_if(v.begin(), v.end(), [&](const ArticolClasificare& a) { return a.item.guid == nextGuid; });
        // The next class must be a sibling, with the same parent and system, or the place asked
        // for has no meaning.
        if (unde == v.end() || unde->parinte != parentGuid || unde->sistem != systemGuid) return APIERR_NOTFOUND;
    }
    // A new guid replaces whatever the caller's record held, and the caller reads it back from
    // there. This comes after the checks, so a refused call leaves the record alone.
    item.guid = GS::Guid::Generate().ToAPIGuid();
    NoteazaClasele();
    v.insert(unde, ArticolClasificare{item, systemGuid, parentGuid});
    return NoError;
}

GSErrCode ACAPI_Classification_ChangeClassificationItem(const API_ClassificationItem& item) {
    if (GSErrCode err = Intrare("ACAPI_Classification_ChangeClassificationItem", &item.guid); err != NoError) return err;
    ArticolClasificare* a = Articolul(item.guid);
    if (a == nullptr) return APIERR_NOTFOUND;
    if (item.id.IsEmpty()) return APIERR_BADPARAMETERS;
    if (IdFolosit(a->sistem, item.id, item.guid)) return APIERR_NAMEINUSE;
    NoteazaClasele();
    // The guid is the one searched for and so stays the same; system and parent lie outside the
    // item and are not touched, so a change cannot move a class in the tree.
    a->item = item;
    return NoError;
}

GSErrCode ACAPI_Classification_DeleteClassificationItem(const API_Guid& itemGuid) {
    if (GSErrCode err = Intrare("ACAPI_Classification_DeleteClassificationItem", &itemGuid); err != NoError) return err;
    if (Articolul(itemGuid) == nullptr) return APIERR_NOTFOUND;
    std::vector<API_Guid> sterse;
    // The whole branch is gathered before anything is erased, because the walk needs the parent
    // links of the entries about to go.
    Subarborele(itemGuid, sterse);
    auto sters = [&](const API_Guid& g) { return std::find(sterse.begin(), sterse.end(), g) != sterse.end(); };
    NoteazaClasele();
    std::erase_if(P().articole, [&](const ArticolClasificare& a) { return sters(a.item.guid); });
    // Elements in all databases lose their links to the deleted classes, so none is left pointing
    // to a class that no longer exists. The second guid of a pair is the class.
    for (const auto& b : P().baze)
        for (const auto& e : b->elemente) std::erase_if(e->clasificari, [&](const auto& p) { return sters(p.second); });
    return NoError;
}
