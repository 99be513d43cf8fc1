// The navigator: the Project Map and the View Map as trees of items, and the saved settings of
// their views.
#include "Navigator.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Control.hpp"
#include "Memory.hpp"
#include "NavigatorIntern.hpp"

using namespace gazda;

namespace gazda {

namespace {

// A root is recognised by its null parent; a null result means the map has not been created yet.
API_Guid RadacinaExistenta(Int32 harta) {
    for (const auto& n : P().navigator)
        if (n.item.mapId == harta && n.parinte == APINULLGuid) return n.item.guid;
    return APINULLGuid;
}

// Sibling order is the order in the vector, so appending makes the item the last child of its
// parent. The append may reallocate, so pointers obtained from GasesteNod or Copii must not be
// used after it.
API_Guid NodNou(Int32 harta, const API_Guid& parinte, API_NavigatorItemTypeID tip, const GS::UniString& nume,
                const std::string& id, Int16 etaj, const API_DatabaseInfo* baza) {
    NodNavigator n;
    n.item.guid = GS::Guid::Generate().ToAPIGuid();
    n.item.mapId = harta;
    n.item.itemType = tip;
    GS::ucsncpy(n.item.uName, nume.ToUStr(), 255);
    // A longer id is cut to fit the field and still ends in a zero.
    std::snprintf(n.item.uiId, sizeof n.item.uiId, "%s", id.c_str());
    n.item.floorNum = etaj;
    if (baza != nullptr) n.item.db = *baza;
    n.parinte = parinte;
    P().navigator.push_back(n);
    return n.item.guid;
}

// Every story has its item at the top of the Project Map, the highest story first.
void EtajeleInHarta(const API_Guid& radacina) {
    auto& nav = P().navigator;
    for (const Etaj& e : P().etaje) {
        // Stories are matched by floor index, so repeated calls add only the missing ones, and an
        // existing item keeps the name it has.
        bool are = std::any_of(nav.begin(), nav.end(), [&](const NodNavigator& n) {
            return n.item.mapId == 1 && n.item.itemType == API_StoryNavItem && n.item.floorNum == e.index;
        });
        if (are) continue;
        API_DatabaseInfo plan{};
        plan.typeID = APIWind_FloorPlanID;
        // The story items share the first database and differ by floorNum.
        plan.databaseUnId.elemSetId = P().baze.front()->id;
        std::string id = std::to_string(e.index);
        NodNou(1, radacina, API_StoryNavItem, e.nume, id, e.index, &plan);
    }
    // Among the root's children the stories come first, the highest one first.
    auto eEtaj = [](const NodNavigator& n) { return n.item.mapId == 1 && n.item.itemType == API_StoryNavItem; };
    // Stories 0, 2, 1 end up as 2, 1, 0 at the front of the whole vector, ahead of the root
    // itself. That does no harm, since nodes are found by guid and parent, and the stable
    // partition keeps the other items in order. Nodes do move, so a pointer taken earlier may now
    // show a different one.
    auto sfarsit = std::stable_partition(nav.begin(), nav.end(), eEtaj);
    std::stable_sort(nav.begin(), sfarsit,
                     [](const NodNavigator& a, const NodNavigator& b) { return a.item.floorNum > b.item.floorNum; });
}

// The pointers hold only until the list next changes. A null parent gives an empty result,
// otherwise the roots of the maps would pass as children.
std::vector<const NodNavigator*> Copii(const API_Guid& parinte) {
    std::vector<const NodNavigator*> r;
    for (const auto& n : P().navigator)
        if (n.parinte == parinte && parinte != APINULLGuid) r.push_back(&n);
    return r;
}

}  // namespace

// For the Project Map each call also brings the stories up to date and may reorder the list, so
// call it before taking pointers to nodes.
API_Guid Radacina(Int32 harta) {
    API_Guid r = RadacinaExistenta(harta);
    if (r == APINULLGuid) r = NodNou(harta, APINULLGuid, API_UndefinedNavItem, P().nume, "", 0, nullptr);
    if (harta == 1) EtajeleInHarta(r);
    return r;
}

API_Guid AdaugaNod(Int32 harta, const API_Guid& parinte, API_NavigatorItemTypeID tip, const GS::UniString& nume,
                   const std::string& id, Int16 etaj, const API_DatabaseInfo* baza) {
    // With a null parent the root is looked up, or created, first, so that NodNou does not produce
    // a second root.
    API_Guid p = parinte == APINULLGuid ? Radacina(harta) : parinte;
    return NodNou(harta, p, tip, nume, id, etaj, baza);
}

API_Guid DosarProiect(API_NavigatorItemTypeID tip) {
    const char* nume = tip == API_SectionNavItem ? "Secțiuni" : tip == API_ElevationNavItem ? "Fațade" : "Foi de lucru";
    // Must come before Copii, because it can add and move nodes and so spoil the pointers Copii
    // returns.
    API_Guid radacina = Radacina(1);
    // The folder is recognised by type and name together; if none under the root matches, a new
    // one is appended.
    for (const NodNavigator* n : Copii(radacina))
        if (n->item.itemType == API_FolderNavItem && GS::UniString(n->item.uName) == GS::UniString(nume)) return n->item.guid;
    return NodNou(1, radacina, API_FolderNavItem, GS::UniString(nume), "", 0, nullptr);
}

// Gathers the subtree level by level, then erases it in one pass. For A with child B and
// grandchild C the list grows from A to A, B to A, B, C. The guid must not be null: roots have a
// null parent, so both maps would be gathered.
void ScoateNod(const API_Guid& g) {
    std::vector<API_Guid> deScos{g};
    // Goes by index because the list grows while it is walked, which would invalidate iterators.
    for (std::size_t i = 0; i < deScos.size(); ++i)
        for (const auto& n : P().navigator)
            if (n.parinte == deScos[i]) deScos.push_back(n.item.guid);
    auto& nav = P().navigator;
    nav.erase(std::remove_if(
                  nav.begin(), nav.end(),
                  [&](const NodNavigator& n) { return std::find(deScos.begin(), deScos.end(), n.item.guid) != deScos.end(); }),
              nav.end());
}

// A linear search whose result points into the vector, so any insertion, removal or reordering
// ends its use. Null means no such item.
NodNavigator* GasesteNod(const API_Guid& g) {
    for (auto& n : P().navigator)
        if (n.item.guid == g) return &n;
    return nullptr;
}

}  // namespace gazda

GSErrCode ACAPI_Navigator_GetNavigatorSet(API_NavigatorSet* set, Int32* index) {
    if (set == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_GetNavigatorSet"); err != NoError) return err;
    // Only the first set exists, so the index may be absent or 0, and the map must be 1 or 2.
    if ((index != nullptr && *index != 0) || (set->mapId != 1 && set->mapId != 2)) return APIERR_BADINDEX;
    set->rootGuid = Radacina(set->mapId);
    return NoError;
}

GSErrCode ACAPI_Navigator_GetNavigatorChildrenItems(API_NavigatorItem* parent, GS::Array<API_NavigatorItem>* items) {
    if (parent == nullptr || items == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_GetNavigatorChildrenItems", &parent->guid); err != NoError) return err;
    const NodNavigator* p = GasesteNod(parent->guid);
    if (p == nullptr) return APIERR_NOTFOUND;
    // Listing the Project Map's root first adds stories created since the last call. Nodes may
    // move here, so p is not used again and the loop compares with the guid the caller gave.
    if (p->parinte == APINULLGuid && p->item.mapId == 1) Radacina(1);
    // Cleared only after the checks, so a failed call leaves the caller's array as it was.
    items->Clear();
    for (const auto& n : P().navigator)
        if (n.parinte == parent->guid) items->Push(n.item);
    return NoError;
}

GSErrCode ACAPI_Navigator_GetNavigatorItem(const API_Guid* guid, API_NavigatorItem* item) {
    if (guid == nullptr || item == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_GetNavigatorItem", guid); err != NoError) return err;
    const NodNavigator* n = GasesteNod(*guid);
    if (n == nullptr) return APIERR_NOTFOUND;
    *item = n->item;
    return NoError;
}

bool gazda::EVedere(API_NavigatorItemTypeID t) { return t != API_UndefinedNavItem && t != API_FolderNavItem; }

namespace {

// The GDL part of a model view options block, as the host allocates it.
struct OptiuniGdl {
    char date[64];
};

}  // namespace

// Returns the saved settings with the scale worked out anew, and allocates a block for each
// setting the view keeps as its own. On success the caller owns those blocks: the layer table
// comes from new, the others from BMAllocatePtr, and they must be released accordingly.
GSErrCode ACAPI_Navigator_GetNavigatorView(API_NavigatorItem* item, API_NavigatorView* view) {
    if (item == nullptr || view == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_GetNavigatorView", &item->guid); err != NoError) return err;
    const NodNavigator* n = GasesteNod(item->guid);
    if (n == nullptr) return APIERR_NOTFOUND;
    if (!EVedere(n->item.itemType)) return APIERR_NOTVIEW;
    *view = API_NavigatorView{};
    // The database the item shows, needed only for its scale; it stays null when the item names
    // none of the known ones.
    const Baza* b = nullptr;
    for (const auto& x : P().baze)
        if (x->id == n->item.db.databaseUnId.elemSetId) b = x.get();
    *view = n->salvat;
    // The view's own scale comes first, then the database's, then 100. A view with scale 0 over a
    // database at 200 reports 200, with saveDScale false to show that the scale is not its own.
    // This has to follow the copy of the saved settings, which would overwrite it.
    view->drawingScale = n->scara > 0 ? n->scara : (b != nullptr ? b->scara : 100);
    view->saveDScale = n->scara > 0;
    // Only turns flags on; whether a block is then handed out still depends on the name being
    // empty.
    if (n->setariProprii) view->saveLaySet = view->savePenSet = view->saveMVO = true;
    // A setting saved without a name is the view's own: the host hands out its block.
    const bool straturi = view->saveLaySet && view->layerCombination[0] == '\0';
    const bool creioane = view->savePenSet && view->penSetName[0] == '\0';
    const bool optiuni = view->saveMVO && view->modelViewOptName[0] == '\0';
    if (straturi) view->layerStats = new API_LayerStatTable();
    if (creioane) view->penTable = BMAllocatePtr(16 * 256, ALLOCATE_CLEAR, 0);
    if (optiuni) {
        view->modelViewOpt =
            reinterpret_cast<API_ModelViewOptions*>(BMAllocatePtr(sizeof(API_ModelViewOptions), ALLOCATE_CLEAR, 0));
        // The inner block hangs from the outer one, so it can be allocated only once the outer
        // exists.
        if (view->modelViewOpt != nullptr) view->modelViewOpt->gdlOptions = BMAllocatePtr(sizeof(OptiuniGdl), ALLOCATE_CLEAR, 0);
    }
    // Checks only the blocks that were asked for, since a null pointer for a named or unsaved
    // setting is the normal result.
    if ((creioane && view->penTable == nullptr) ||
        (optiuni && (view->modelViewOpt == nullptr || view->modelViewOpt->gdlOptions == nullptr))) {
        // The inner block goes first, because its address is stored in the outer one.
        if (view->modelViewOpt != nullptr) ACAPI_FreeGDLModelViewOptionsPtr(&view->modelViewOpt->gdlOptions);
        GSPtr p = reinterpret_cast<GSPtr>(view->modelViewOpt);
        BMKillPtr(&p);
        BMKillPtr(&view->penTable);
        delete view->layerStats;
        *view = API_NavigatorView{};
        return APIERR_OUTOFMEMORY;
    }
    return NoError;
}

namespace {

// The item's place among its parent's children, for inserting after `frate` (first when null).
std::vector<NodNavigator>::iterator LocDupa(const API_Guid& parinte, const API_Guid* frate) {
    auto& nav = P().navigator;
    // Without a sibling the place is just before the parent's first child, or the end of the list
    // when it has no children.
    if (frate == nullptr || *frate == APINULLGuid) {
        auto primul = std::find_if(nav.begin(), nav.end(), [&](const NodNavigator& n) { return n.parinte == parinte; });
        return primul;
    }
    auto f = std::find_if(nav.begin(), nav.end(), [&](const NodNavigator& n) { return n.item.guid == *frate; });
    // Items of other parents may lie between siblings in the vector; only the relative order
    // within one parent counts.
    return f == nav.end() ? f : f + 1;
}

// Climbs from nod to the root and answers true for nod itself as well. The climb ends at the root,
// whose null parent matches no node.
bool Sub(const API_Guid& nod, const API_Guid& stramos) {
    for (const NodNavigator* n = GasesteNod(nod); n != nullptr; n = GasesteNod(n->parinte))
        if (n->item.guid == stramos) return true;
    return false;
}

// A null sibling is accepted, as it asks for the first place. Otherwise it must exist and be a
// child of this parent, or LocDupa would give a place unrelated to the parent's children.
bool FrateBun(const API_Guid& parinte, const API_Guid* frate) {
    if (frate == nullptr || *frate == APINULLGuid) return true;
    const NodNavigator* f = GasesteNod(*frate);
    return f != nullptr && f->parinte == parinte;
}

}  // namespace

GSErrCode ACAPI_Navigator_NewNavigatorView(API_NavigatorItem* item, API_NavigatorView*, const API_Guid* parent,
                                           const API_Guid* prevSibling) {
    if (item == nullptr || parent == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_NewNavigatorView", parent); err != NoError) return err;
    const NodNavigator* p = GasesteNod(*parent);
    // Only folders can be made this way, and only inside the View Map; views get there by cloning.
    if (p == nullptr || p->item.mapId != 2 || item->mapId != 2 || item->itemType != API_FolderNavItem)
        return APIERR_BADPARAMETERS;
    if (!FrateBun(*parent, prevSibling)) return APIERR_NOTFOUND;
    // When this is switched on, the call succeeds but adds nothing and returns a null guid, so
    // success alone does not prove that a folder exists.
    if (P().dosarFaraGuid) {
        item->guid = APINULLGuid;
        return NoError;
    }
    NodNavigator n;
    n.item = *item;
    // Replaces any guid the caller left in the item, which keeps guids unique in the list.
    n.item.guid = GS::Guid::Generate().ToAPIGuid();
    n.item.uName[255] = 0;
    n.parinte = *parent;
    auto& nav = P().navigator;
    auto loc = LocDupa(*parent, prevSibling);
    nav.insert(loc, n);
    item->guid = n.item.guid;
    P().schimbat = true;
    return NoError;
}

// Moves one node by taking it out and inserting it elsewhere. Its descendants need no change,
// since they refer to their parent by guid and not by position.
GSErrCode ACAPI_Navigator_SetNavigatorItemPosition(const API_Guid* item, const API_Guid* parent, const API_Guid* sibling) {
    if (item == nullptr || parent == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_SetNavigatorItemPosition", item); err != NoError) return err;
    const NodNavigator* n = GasesteNod(*item);
    const NodNavigator* p = GasesteNod(*parent);
    if (n == nullptr || p == nullptr || n->parinte == APINULLGuid) return APIERR_NOTFOUND;
    // Putting an item under itself or its own descendant would close a loop, and the climb in Sub
    // would never end. Moves between maps are refused too.
    if (p->item.mapId != n->item.mapId || Sub(*parent, *item)) return APIERR_BADPARAMETERS;
    // Without this exit the erase below would remove the very sibling LocDupa looks for, and the
    // item would land at the end of the list.
    if (sibling != nullptr && *sibling == *item) return NoError;
    if (!FrateBun(*parent, sibling)) return APIERR_NOTFOUND;
    auto& nav = P().navigator;
    // Copied out first, because n points into the vector that is about to change.
    NodNavigator mutat = *n;
    mutat.parinte = *parent;
    nav.erase(nav.begin() + (n - nav.data()));
    // The place is sought after the erase, which shifts the later nodes and invalidates earlier
    // iterators.
    nav.insert(LocDupa(*parent, sibling), mutat);
    P().schimbat = true;
    return NoError;
}

GSErrCode ACAPI_Navigator_CloneProjectMapItemToViewMap(const API_Guid* projectMapItemId, const API_Guid* parent,
                                                       API_Guid* clonedItemId) {
    if (projectMapItemId == nullptr || parent == nullptr || clonedItemId == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_CloneProjectMapItemToViewMap", projectMapItemId); err != NoError) return err;
    const NodNavigator* sursa = GasesteNod(*projectMapItemId);
    const NodNavigator* p = GasesteNod(*parent);
    if (sursa == nullptr || p == nullptr) return APIERR_NOTFOUND;
    if (!EVedere(sursa->item.itemType)) return APIERR_NOTVIEW;
    // Into the View Map's root or one of its folders.
    if (p->item.mapId != 2 || EVedere(p->item.itemType)) return APIERR_BADPARAMETERS;
    if (P().cloneFaraGuid) {
        *clonedItemId = APINULLGuid;
        return NoError;
    }
    // The copy takes along the type, floor, database and saved settings of the source, so the
    // clone starts with the same view. Children are not cloned.
    NodNavigator n = *sursa;
    n.item.guid = GS::Guid::Generate().ToAPIGuid();
    n.item.mapId = 2;
    n.item.customName = false;
    n.parinte = *parent;
    auto& nav = P().navigator;
    // With no sibling given, the clone goes before the other children, so the latest clone is
    // listed first.
    nav.insert(LocDupa(*parent, nullptr), n);
    *clonedItemId = n.item.guid;
    P().schimbat = true;
    return NoError;
}

// Takes over the name in each successful call, and the settings only when a view is passed. That
// lets a folder be renamed with a null view, while settings for a folder are refused.
GSErrCode ACAPI_Navigator_ChangeNavigatorView(API_NavigatorItem* item, API_NavigatorView* view) {
    if (item == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_ChangeNavigatorView", &item->guid); err != NoError) return err;
    NodNavigator* n = GasesteNod(item->guid);
    if (n == nullptr) return APIERR_NOTFOUND;
    if (view != nullptr && !EVedere(n->item.itemType)) return APIERR_NOTVIEW;
    GS::ucsncpy(n->item.uName, item->uName, 255);
    n->item.uName[255] = 0;
    n->item.customName = item->customName;
    P().schimbat = true;
    if (view == nullptr) return NoError;
    // Zero means the view has no scale of its own: a saved scale of 50 is kept as 50, while an
    // unsaved or non-positive one becomes 0 and GetNavigatorView falls back to the database.
    n->scara = view->saveDScale && view->drawingScale > 0 ? view->drawingScale : 0;
    n->salvat = *view;
    // These blocks belong to the caller. Keeping their addresses would leave dangling pointers
    // that GetNavigatorView would later copy into its answer.
    n->salvat.layerStats = nullptr;
    n->salvat.penTable = nullptr;
    n->salvat.modelViewOpt = nullptr;
    n->salvat.dimPrefs = nullptr;
    // The names come from the caller's buffers, so the last character is forced to zero to keep
    // later reads inside the arrays.
    n->salvat.layerCombination[255] = n->salvat.penSetName[255] = 0;
    n->salvat.modelViewOptName[127] = n->salvat.dimName[127] = 0;
    n->salvat.overrideCombination[255] = 0;
    // What it saves without a name stays its own, through the saves flags just stored.
    n->setariProprii = false;
    P().schimbat = true;
    return NoError;
}

// Clears the caller's pointer after releasing the block, so a second call does not get the old
// address.
void ACAPI_FreeGDLModelViewOptionsPtr(void** gdlOptions) {
    if (gdlOptions == nullptr) return;
    GSPtr p = static_cast<GSPtr>(*gdlOptions);
    BMKillPtr(&p);
    *gdlOptions = nullptr;
}

namespace gazda::control {

API_Guid RadacinaNavigator(Int32 harta) { return Radacina(harta); }

API_Guid AdaugaInNavigator(Int32 harta, const API_Guid& parinte, API_NavigatorItemTypeID tip, const std::string& nume,
                           const std::string& id, Int16 etaj, const API_DatabaseInfo* baza) {
    return AdaugaNod(harta, parinte, tip, GS::UniString(nume.c_str()), id, etaj, baza);
}

// Sets the scale and the own-settings flag without touching the saved names. A scale of 0 removes
// the view's own scale, and an unknown item is ignored.
void SetariVedere(const API_Guid& item, double scara, bool proprii) {
    if (NodNavigator* n = GasesteNod(item)) n->scara = scara, n->setariProprii = proprii;
}

void SetariVedereSalvate(const API_Guid& item, const API_NavigatorView& setari) {
    NodNavigator* n = GasesteNod(item);
    if (n == nullptr) return;
    n->salvat = setari;
    // As in ACAPI_Navigator_ChangeNavigatorView, the pointers are dropped because the blocks
    // remain with whoever passed them. The setariProprii flag keeps its value here.
    n->salvat.layerStats = nullptr;
    n->salvat.penTable = nullptr;
    n->salvat.modelViewOpt = nullptr;
    n->salvat.dimPrefs = nullptr;
    n->scara = setari.saveDScale ? setari.drawingScale : 0;
}

// Gives what is stored, not what GetNavigatorView would answer: without an own scale drawingScale
// is 0 instead of the database's, and no blocks are allocated. An unknown item gives default
// settings.
API_NavigatorView SetariSalvate(const API_Guid& item) {
    const NodNavigator* n = GasesteNod(item);
    if (n == nullptr) return {};
    API_NavigatorView r = n->salvat;
    r.drawingScale = n->scara;
    r.saveDScale = n->scara > 0;
    return r;
}

void DosarFaraGuid(bool da) { P().dosarFaraGuid = da; }
void CloneFaraGuid(bool da) { P().cloneFaraGuid = da; }

// A flat list of all levels without the root, in stored order, so on the Project Map the stories
// come first.
std::vector<API_NavigatorItem> Navigator(Int32 harta) {
    Radacina(harta);
    std::vector<API_NavigatorItem> r;
    for (const auto& n : P().navigator)
        if (n.item.mapId == harta && n.parinte != APINULLGuid) r.push_back(n.item);
    return r;
}

}  // namespace gazda::control
