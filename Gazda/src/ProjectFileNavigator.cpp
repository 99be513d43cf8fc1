// The navigator in the host's project files: the Project Map and the View Map as one list of items
// in display order, each with its parent, and the saved settings of the views.
//
// "navigator":[{"guid","harta":1|2,"tip":<item type>,"parinte" (absent for a map's root),"nume",
//   "nume_propriu","id","etaj","baza":{"tip","guid","nume","ref","titlu"},"scara","setari_proprii",
//   "salvat":{"straturi","salveaza_straturi","creioane","salveaza_creioane","optiuni",
//             "salveaza_optiuni","cote","salveaza_cote","renovare","suprascrieri"}}]
// A root's name is the project's. An item whose parent is missing, of another map or below itself
// is left out with everything below it.
#include <cstdio>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "NavigatorIntern.hpp"
#include "ProjectFileParts.hpp"

namespace gazda::fisier {

namespace {

// Works on the plain number from the file, so a type outside this list is refused whatever the
// earlier cast made of it. CitesteNavigator drops such an item, and Legate then drops what hangs
// below it.
bool TipCunoscut(int t) {
    switch (t) {
        case API_UndefinedNavItem:
        case API_StoryNavItem:
        case API_SectionNavItem:
        case API_DetailDrawingNavItem:
        case API_PerspectiveNavItem:
        case API_AxonometryNavItem:
        case API_ElevationNavItem:
        case API_InteriorElevationNavItem:
        case API_WorksheetDrawingNavItem:
        case API_DocumentFrom3DNavItem:
        case API_FolderNavItem:
            return true;
        default:
            return false;
    }
}

// N is deduced from the target array, so the bound follows the field's own size. A text that
// doesn't fit is cut to N - 1 bytes, and the terminator is written in either case.
template <std::size_t N>
void CopiazaText(char (&dest)[N], const std::string& s) {
    std::snprintf(dest, N, "%s", s.c_str());
}

// Missing members read as 0, the null guid or empty text. The 256 has to match the three arrays,
// because CopiazaUtf16 takes a bare pointer and can't check it.
void CitesteBaza(const Value& b, API_DatabaseInfo& db) {
    db.typeID = static_cast<API_DatabaseTypeID>(Intreg(b, "tip"));
    db.databaseUnId.elemSetId = GuidMembru(b, "guid");
    CopiazaUtf16(db.name, 256, Text(b, "nume"));
    CopiazaUtf16(db.ref, 256, Text(b, "ref"));
    CopiazaUtf16(db.title, 256, Text(b, "titlu"));
}

// Each name and its flag are read on their own: a name without its flag is kept with the flag
// false. The keys must stay the same as in ScrieSalvat.
void CitesteSalvat(const Value& s, API_NavigatorView& v) {
    CopiazaText(v.layerCombination, Text(s, "straturi"));
    v.saveLaySet = Logic(s, "salveaza_straturi");
    CopiazaText(v.penSetName, Text(s, "creioane"));
    v.savePenSet = Logic(s, "salveaza_creioane");
    CopiazaText(v.modelViewOptName, Text(s, "optiuni"));
    v.saveMVO = Logic(s, "salveaza_optiuni");
    CopiazaText(v.dimName, Text(s, "cote"));
    v.saveDim = Logic(s, "salveaza_cote");
    v.renovationFilterGuid = GuidMembru(s, "renovare");
    CopiazaUtf16(v.overrideCombination, 256, Text(s, "suprascrieri"));
}

// Refuses nothing: a member that is missing or of another kind takes its default, and
// CitesteNavigator judges the finished item by its map, type and guid.
NodNavigator CitesteNod(const Value& v) {
    NodNavigator n;
    n.item.guid = GuidMembru(v, "guid");
    n.item.mapId = Intreg(v, "harta");
    n.item.itemType = static_cast<API_NavigatorItemTypeID>(Intreg(v, "tip"));
    n.parinte = GuidMembru(v, "parinte");
    CopiazaUtf16(n.item.uName, 256, Text(v, "nume"));
    n.item.customName = Logic(v, "nume_propriu");
    CopiazaText(n.item.uiId, Text(v, "id"));
    n.item.floorNum = static_cast<Int16>(Intreg(v, "etaj"));
    if (const Value* baza = Obiect(v, "baza")) CitesteBaza(*baza, n.item.db);
    const double scara = RealMembru(v, "scara");
    // 100 stays 100, while -50 or 2000000 becomes 0, which ScrieNod takes as no scale and leaves
    // out of the file.
    n.scara = scara > 0 && scara <= 1e6 ? scara : 0;
    n.setariProprii = Logic(v, "setari_proprii");
    if (const Value* salvat = Obiect(v, "salvat")) CitesteSalvat(*salvat, n.salvat);
    return n;
}

// The items whose parents lead, through items of their own map, up to the first root of that map,
// in the file's order.
std::vector<NodNavigator> Legate(const std::vector<NodNavigator>& toate) {
    // Positions by guid, so that a parent may stand after its children in the file. The guids are
    // already unique here, since CitesteNavigator lets only the first of each through.
    std::unordered_map<API_Guid, std::size_t> loc;
    std::unordered_set<API_Guid> radacini;
    std::set<Int32> harti;
    for (std::size_t i = 0; i < toate.size(); ++i) {
        loc.emplace(toate[i].item.guid, i);
        // The insert into harti succeeds once per map, so a second root of the same map never
        // enters radacini, and it is left out with its subtree.
        if (toate[i].parinte == APINULLGuid && harti.insert(toate[i].item.mapId).second) radacini.insert(toate[i].item.guid);
    }
    // PeDrum marks the items of the walk in progress; Legat and Lasat are final and let later
    // walks stop early.
    enum Stare : char { Necunoscut, PeDrum, Legat, Lasat };
    std::vector<Stare> stare(toate.size(), Necunoscut);
    // Climbs from each item until the answer is known and gives that answer to the whole path, so
    // no item is climbed through twice. With C under B under root A, and C first in the file, the
    // walk from C settles all three, and those from B and A end at their first test.
    for (std::size_t i = 0; i < toate.size(); ++i) {
        std::vector<std::size_t> drum;
        Stare rezultat = Lasat;
        for (std::size_t j = i;;) {
            if (stare[j] == Legat || stare[j] == Lasat) {
                rezultat = stare[j];
                break;
            }
            // Finished walks have replaced their PeDrum marks, so meeting one means the climb has
            // returned to its own path. The result is still Lasat, which drops the whole loop;
            // without this test the climb would not end.
            if (stare[j] == PeDrum) break;  // a loop of parents
            stare[j] = PeDrum;
            drum.push_back(j);
            const NodNavigator& n = toate[j];
            if (n.parinte == APINULLGuid) {
                if (radacini.count(n.item.guid) != 0) rezultat = Legat;
                break;
            }
            auto p = loc.find(n.parinte);
            // Stopping here leaves Lasat, so the items already on the path go together with the
            // one whose parent doesn't fit.
            if (p == loc.end() || toate[p->second].item.mapId != n.item.mapId) break;
            j = p->second;
        }
        for (std::size_t k : drum) stare[k] = rezultat;
    }
    // A separate pass in index order, because the walks settle items in the order of climbing and
    // not in that of the file.
    std::vector<NodNavigator> r;
    for (std::size_t i = 0; i < toate.size(); ++i)
        if (stare[i] == Legat) r.push_back(toate[i]);
    return r;
}

void ScrieSalvat(Scriitor& w, const API_NavigatorView& v) {
    w.Key("salvat");
    w.StartObject();
    w.Key("straturi"), w.String(v.layerCombination);
    w.Key("salveaza_straturi"), w.Bool(v.saveLaySet);
    w.Key("creioane"), w.String(v.penSetName);
    w.Key("salveaza_creioane"), w.Bool(v.savePenSet);
    w.Key("optiuni"), w.String(v.modelViewOptName);
    w.Key("salveaza_optiuni"), w.Bool(v.saveMVO);
    w.Key("cote"), w.String(v.dimName);
    w.Key("salveaza_cote"), w.Bool(v.saveDim);
    // Key and value are joined by a comma so that both fall under the one if; as two statements
    // without braces, the value would be written even when its key is not.
    if (v.renovationFilterGuid != APINULLGuid) w.Key("renovare"), Sir(w, v.renovationFilterGuid);
    w.Key("suprascrieri"), Sir(w, GS::UniString(v.overrideCombination));
    w.EndObject();
}

void ScrieNod(Scriitor& w, const NodNavigator& n) {
    w.StartObject();
    w.Key("guid"), Sir(w, n.item.guid);
    w.Key("harta"), w.Int(n.item.mapId);
    w.Key("tip"), w.Int(n.item.itemType);
    // A root ends here with guid, map and type only. Its name is not stored, so after reading it
    // has to come from NumeleRadacinilor.
    if (n.parinte == APINULLGuid) {
        w.EndObject();
        return;
    }
    w.Key("parinte"), Sir(w, n.parinte);
    w.Key("nume"), Sir(w, GS::UniString(n.item.uName));
    w.Key("nume_propriu"), w.Bool(n.item.customName);
    w.Key("id"), w.String(n.item.uiId);
    w.Key("etaj"), w.Int(n.item.floorNum);
    if (n.item.db.databaseUnId.elemSetId != APINULLGuid) {
        w.Key("baza");
        w.StartObject();
        w.Key("tip"), w.Int(n.item.db.typeID);
        w.Key("guid"), Sir(w, n.item.db.databaseUnId.elemSetId);
        w.Key("nume"), Sir(w, GS::UniString(n.item.db.name));
        w.Key("ref"), Sir(w, GS::UniString(n.item.db.ref));
        w.Key("titlu"), Sir(w, GS::UniString(n.item.db.title));
        w.EndObject();
    }
    if (n.scara > 0) w.Key("scara"), w.Double(n.scara);
    if (n.setariProprii) w.Key("setari_proprii"), w.Bool(true);
    // Saved settings are written just for the types EVedere accepts; on an item of another type
    // they don't outlive a save.
    if (EVedere(n.item.itemType)) ScrieSalvat(w, n.salvat);
    w.EndObject();
}

}  // namespace

void CitesteNavigator(const Value& d) {
    const Value* navigator = Tablou(d, "navigator");
    // Without the array the present list stays as it is; with one, even an empty one, the list is
    // replaced as a whole at the end.
    if (navigator == nullptr) return;
    std::vector<NodNavigator> toate;
    std::unordered_set<API_Guid> vazute;
    for (const auto& v : navigator->GetArray()) {
        if (!v.IsObject()) continue;
        NodNavigator n = CitesteNod(v);
        const bool harta = n.item.mapId == 1 || n.item.mapId == 2;
        // The insert into vazute comes last on purpose: an item refused for its map or type
        // doesn't use up its guid, and a later valid item with the same guid is still taken. Among
        // valid duplicates the first wins.
        if (!harta || !TipCunoscut(n.item.itemType) || n.item.guid == APINULLGuid || !vazute.insert(n.item.guid).second) continue;
        toate.push_back(n);
    }
    P().navigator = Legate(toate);
}

void ScrieNavigator(Scriitor& w) {
    // An empty list writes no key at all, so reading the file back takes the early return in
    // CitesteNavigator.
    if (P().navigator.empty()) return;
    w.Key("navigator");
    w.StartArray();
    for (const auto& n : P().navigator) ScrieNod(w, n);
    w.EndArray();
}

// The roots hold a copy of the project's name, so this has to run after both the list and the name
// are in place, and again when the name changes.
void NumeleRadacinilor() {
    for (auto& n : P().navigator)
        if (n.parinte == APINULLGuid) {
            GS::ucsncpy(n.item.uName, P().nume.ToUStr(), 255);
            // The copy stops at 255 units, and the last place is closed by hand so that a longer
            // name still ends.
            n.item.uName[255] = 0;
        }
}

}  // namespace gazda::fisier
