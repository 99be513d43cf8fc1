// Master layouts and the layouts of the Layout Book: removing a master again, and new layouts
// made on a master.
#include <algorithm>
#include <cstring>
#include <string>

#include "Database.hpp"
#include "Model.hpp"
#include "NavigatorIntern.hpp"

using namespace gazda;

namespace {

bool Foloseste(const Baza& plansa, const Baza& master) { return plansa.tip == APIWind_LayoutID && plansa.master == master.id; }

// The database goes, with its elements and its items in the maps; a window or current database
// that showed it falls back on the floor plan.
void ScoateBaza(std::size_t i) {
    Proiect& p = P();
    Baza* b = p.baze[i].get();
    for (const auto& e : b->elemente) ScoateDinIndex(e->Guid());
    std::vector<API_Guid> noduri;
    for (const auto& n : p.navigator)
        if (n.item.db.typeID == b->tip && n.item.db.databaseUnId.elemSetId == b->id) noduri.push_back(n.item.guid);
    for (const auto& g : noduri) ScoateNod(g);
    if (p.bazaCurenta == b) p.bazaCurenta = p.baze.front().get();
    if (p.fereastra == b) p.fereastra = p.baze.front().get(), p.fereastraCurenta = APIWind_FloorPlanID;
    p.baze.erase(p.baze.begin() + static_cast<std::ptrdiff_t>(i));
    p.schimbat = true;
    ModelSchimbat();
}

}  // namespace

GSErrCode ACAPI_Database_DeleteDatabase(const API_DatabaseInfo* info) {
    if (info == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Database_DeleteDatabase", &info->databaseUnId.elemSetId); err != NoError) return err;
    if (info->typeID != APIWind_MasterLayoutID && info->typeID != APIWind_WorksheetID) return APIERR_BADPARAMETERS;
    auto& baze = P().baze;
    auto it = std::find_if(baze.begin(), baze.end(),
                           [&](const auto& b) { return b->tip == info->typeID && b->id == info->databaseUnId.elemSetId; });
    if (it == baze.end()) return APIERR_BADDATABASE;
    // A master that layouts use stays: they would lose their frame.
    for (const auto& b : baze)
        if (Foloseste(*b, **it)) return APIERR_REFUSED;
    ScoateBaza(static_cast<std::size_t>(it - baze.begin()));
    return NoError;
}

// A new layout at the end of the Layout Book on the master: the record's settings, the master's
// where the record leaves them empty (no paper size, no name). Outside undo, as in Archicad.
GSErrCode ACAPI_Navigator_CreateLayout(const API_LayoutInfo* info, const API_DatabaseUnId* master, const API_Guid*) {
    if (info == nullptr || master == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_CreateLayout", &master->elemSetId); err != NoError) return err;
    auto& baze = P().baze;
    auto m = std::find_if(baze.begin(), baze.end(),
                          [&](const auto& b) { return b->tip == APIWind_MasterLayoutID && b->id == master->elemSetId; });
    if (m == baze.end()) return APIERR_BADDATABASE;
    auto b = std::make_unique<Baza>();
    b->tip = APIWind_LayoutID;
    b->id = GS::Guid::Generate().ToAPIGuid();
    b->master = master->elemSetId;
    SetariPlansa& s = b->plansa;
    s = (*m)->plansa;
    if (info->sizeX > 0 && info->sizeY > 0) {
        s.latime = info->sizeX, s.inaltime = info->sizeY;
        s.stanga = info->leftMargin, s.sus = info->topMargin, s.dreapta = info->rightMargin, s.jos = info->bottomMargin;
    }
    GS::UniString nume(info->layoutName);
    if (!nume.IsEmpty()) s.nume = nume;
    s.numarPropriu = info->customLayoutNumbering;
    s.numar = info->customLayoutNumbering
                  ? std::string(info->customLayoutNumber, strnlen(info->customLayoutNumber, sizeof info->customLayoutNumber))
                  : std::string();
    if (info->customData != nullptr) {
        s.date.clear();
        for (const auto& d : *info->customData) s.date.emplace_back(d.first, d.second);
    }
    std::size_t planse = 1 + static_cast<std::size_t>(std::count_if(baze.begin(), baze.end(),
                                                                    [](const auto& x) { return x->tip == APIWind_LayoutID; }));
    b->nume = s.nume;
    b->titlu = s.nume;
    b->ref = s.numarPropriu ? GS::UniString(s.numar, CC_Default) : GS::UniString(std::to_string(planse));
    baze.push_back(std::move(b));
    P().schimbat = true;
    ModelSchimbat();
    return NoError;
}
