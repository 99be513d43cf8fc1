// The walk of the navigator's maps, folder paths, and the folders and places of View Map items.
#include "Navigator/Harta.hpp"

#include <algorithm>

#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace navigator {

using raspuns::Ghilimele;
using raspuns::Mici;
using raspuns::Scriitor;

namespace {

constexpr Int32 kViewMap = 2;
// Items nine levels below the root are still listed, but not what lies under them.
constexpr int kAdancime = 8;
// Tested on entering an item, not on each addition, so the list can pass 500: a folder with 700
// views gives all 700, and the walk then opens nothing more.
constexpr std::size_t kVederi = 500;
constexpr std::size_t kNiveluri = 8;
constexpr std::size_t kNumeMaxim = 120;  // bytes
constexpr UInt32 kUnitati = API_NavigatorNameLen;

API_NavigatorItem Item(const API_Guid& g, Int32 harta = kViewMap) {
    API_NavigatorItem i{};
    i.guid = g;
    i.mapId = harta;
    return i;
}

bool Copiii(const API_Guid& parinte, GS::Array<API_NavigatorItem>* copii) {
    API_NavigatorItem p = Item(parinte);
    return ACAPI_Navigator_GetNavigatorChildrenItems(&p, copii) == NoError;
}

// Both sides go through raspuns::Mici before they are compared; paths of different depth never
// match, so a prefix is not taken for the whole.
bool Aceeasi(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Mici(raspuns::Uni(a[i])) != Mici(raspuns::Uni(b[i]))) return false;
    return true;
}

// Cuts at each slash, trims spaces and drops empty pieces: "01 Planuri / /DTAC/" gives "01
// Planuri" and "DTAC". No text is refused here, so the result is an empty string; CitesteCale
// checks the names afterwards.
std::string DinText(const std::string& text, std::vector<std::string>* cale) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t slash = text.find('/', start);
        std::string bucata = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        std::size_t a = bucata.find_first_not_of(' ');
        if (a != std::string::npos) cale->push_back(bucata.substr(a, bucata.find_last_not_of(' ') - a + 1));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return "";
}

// A new folder `nume` in `parinte`, after its last child; "" or the error.
std::string DosarNou(const std::string& nume, const API_Guid& parinte, API_Guid* nou) {
    API_NavigatorItem item{};
    item.mapId = kViewMap;
    item.itemType = API_FolderNavItem;
    GS::UniString u = raspuns::Uni(nume);
    GS::ucsncpy(item.uName, u.ToUStr(), kUnitati);
    item.uName[kUnitati] = 0;
    // Vederile passes over a lone top folder that is not custom-named, so without this a first
    // folder made here could be taken for the host's own and drop out of the paths.
    item.customName = true;
    API_Guid dupa = UltimulCopil(parinte, APINULLGuid);
    GSErrCode err = ACAPI_Navigator_NewNavigatorView(&item, nullptr, &parinte, dupa == APINULLGuid ? nullptr : &dupa);
    if (err != NoError || item.guid == APINULLGuid)
        return "dosarul " + Ghilimele(nume) + " nu s-a putut face în View Map (" + std::to_string(err) + ")";
    *nou = item.guid;
    return "";
}

// Any item of the map but a folder or an item of no kind.
bool EVedere(API_NavigatorItemTypeID tip) { return tip != API_UndefinedNavItem && tip != API_FolderNavItem; }

std::vector<API_NavigatorItem> Harta(Int32 harta, API_Guid* radacina, bool* taiat) {
    // Cleared before anything can fail, so an unreadable map gives an empty list, taiat false and
    // radacina untouched.
    if (taiat != nullptr) *taiat = false;
    API_NavigatorSet set{};
    set.mapId = harta;
    Int32 index = 0;
    if (ACAPI_Navigator_GetNavigatorSet(&set, &index) != NoError) return {};
    if (radacina != nullptr) *radacina = set.rootGuid;
    API_NavigatorItem rad = Item(set.rootGuid, harta);
    std::vector<Vedere> vederi;
    std::vector<std::string> cale;
    // Asked always, so the items at the limits are read alike whether the caller wants to know or not.
    bool taiate = false;
    Parcurge(rad, cale, 0, {harta, Pastrat, &vederi, nullptr, &taiate});
    if (taiat != nullptr) *taiat = taiate;
    std::vector<API_NavigatorItem> r;
    r.reserve(vederi.size());
    for (const auto& v : vederi) r.push_back(v.item);
    return r;
}

}  // namespace

// Walks depth first with one shared path: a folder adds its name before its children are visited
// and takes it off after, so cale leaves as it came. A folder is recorded with its own name in the
// path, a view with just the folders above it. Items that are not kept are still opened, as views
// may lie below them.
void Parcurge(const API_NavigatorItem& item, std::vector<std::string>& cale, int adancime, const Parcurgere& p) {
    const bool limita = adancime > kAdancime || p.vederi->size() > kVederi;
    // A caller that does not ask about omissions stops here at once; for the others one more query
    // tells whether the item has children.
    if (limita && p.taiat == nullptr) return;
    API_NavigatorItem parinte = item;
    GS::Array<API_NavigatorItem> copii;
    if (ACAPI_Navigator_GetNavigatorChildrenItems(&parinte, &copii) != NoError) return;
    if (limita) {
        // Only an item with something below it leaves views out.
        if (!copii.empty()) *p.taiat = true;
        return;
    }
    for (auto& c : copii) {
        c.mapId = p.harta;
        const bool dosar = c.itemType == API_FolderNavItem;
        if (dosar) {
            cale.push_back(raspuns::Utf8PanaLaZero(GS::UniString(c.uName)));
            if (p.dosare != nullptr) p.dosare->push_back({cale, c.guid});
        } else if (p.pastreaza(c.itemType)) {
            p.vederi->push_back({c, cale});
        }
        Parcurge(c, cale, adancime + 1, p);
        if (dosar) cale.pop_back();
    }
}

bool Pastrat(API_NavigatorItemTypeID tip) {
    static const API_NavigatorItemTypeID tipuri[] = {
        API_StoryNavItem,         API_SectionNavItem,           API_DetailDrawingNavItem,
        API_ElevationNavItem,     API_InteriorElevationNavItem, API_WorksheetDrawingNavItem,
        API_DocumentFrom3DNavItem};
    return std::find(std::begin(tipuri), std::end(tipuri), tip) != std::end(tipuri);
}

std::vector<API_NavigatorItem> VederiProiect(bool* taiat) { return Harta(1, nullptr, taiat); }

std::vector<API_NavigatorItem> VederiViewMap(API_Guid* radacina, bool* taiat) { return Harta(kViewMap, radacina, taiat); }

std::vector<Vedere> Vederile(std::vector<Dosar>* dosare, API_Guid* radacina) {
    API_NavigatorSet set{};
    set.mapId = kViewMap;
    Int32 index = 0;
    // On failure radacina is left alone; Dosarul relies on this, as its null start value then
    // tells it that the map was not read.
    if (ACAPI_Navigator_GetNavigatorSet(&set, &index) != NoError) return {};
    API_NavigatorItem rad = Item(set.rootGuid);
    GS::Array<API_NavigatorItem> copii;
    // The host's own top folder (the project's, not named by hand) holds the map; a folder someone
    // made and named stays part of every path, even while it is the only one.
    if (Copiii(set.rootGuid, &copii) && copii.size() == 1 && copii[0].itemType == API_FolderNavItem && !copii[0].customName) {
        // Starting from that folder keeps its name out of the paths: a view in "DTAC" inside "01
        // Planuri" gets those two names alone.
        rad = copii[0];
        rad.mapId = kViewMap;
    }
    if (radacina != nullptr) *radacina = rad.guid;
    std::vector<Vedere> vederi;
    std::vector<std::string> cale;
    // With no taiat passed, the walk's limits apply without being reported.
    Parcurge(rad, cale, 0, {kViewMap, EVedere, &vederi, dosare, nullptr});
    return vederi;
}

std::string TextCale(const std::vector<std::string>& cale) {
    std::string r;
    for (const auto& n : cale) r += (r.empty() ? "" : " / ") + n;
    return r;
}

// An absent key is no error and leaves the path empty, which Dosarul takes as the root; a value
// that is neither text nor array is refused. In a text every slash separates levels, so a name
// holding one can come only through the array form.
std::string CitesteCale(const rapidjson::Value& cerere, const char* cheie, std::vector<std::string>* cale) {
    cale->clear();
    // FindMember may be called only on an object; the placeholder iterator is never compared,
    // because the test below checks IsObject first.
    auto m = cerere.IsObject() ? cerere.FindMember(cheie) : rapidjson::Value::ConstMemberIterator();
    if (!cerere.IsObject() || m == cerere.MemberEnd()) return "";
    const rapidjson::Value& v = m->value;
    if (v.IsString()) {
        DinText(std::string(v.GetString(), v.GetStringLength()), cale);
    } else if (v.IsArray()) {
        // Empty entries and those that are not texts are skipped; unlike in the text form, the
        // rest keep their outer spaces.
        for (const auto& x : v.GetArray())
            if (x.IsString() && x.GetStringLength() > 0) cale->emplace_back(x.GetString(), x.GetStringLength());
    } else {
        return std::string("`") + cheie + "` e calea dosarului din View Map: [\"01 Planuri\", \"DTAC\"] sau \"01 Planuri/DTAC\"";
    }
    if (cale->size() > kNiveluri) return "dosarul din View Map are cel mult 8 niveluri";
    for (const auto& n : *cale) {
        if (n.size() > kNumeMaxim) return "numele unui dosar din View Map are cel mult 120 de caractere";
        if (std::string r = raspuns::NumeNou(n, "numele unui dosar din View Map"); !r.empty()) return r;
    }
    return "";
}

void ScrieCale(Scriitor& w, const char* cheie, const std::vector<std::string>& cale) {
    w.Key(cheie);
    w.StartArray();
    for (const auto& n : cale) raspuns::Sir(w, n);
    w.EndArray();
}

void ScrieDosare(Scriitor& w, const char* cheie, const std::vector<Dosar>& dosare) {
    w.Key(cheie);
    w.StartArray();
    for (const auto& d : dosare) {
        w.StartArray();
        for (const auto& n : d.cale) raspuns::Sir(w, n);
        w.EndArray();
    }
    w.EndArray();
}

// Follows the path one level at a time from the root. prefix grows by one name per turn, so for
// "01 Planuri", "DTAC" it looks first for the one-name path, then for the two-name one, and a
// "DTAC" elsewhere does not match. An empty path returns the root.
API_Guid Dosarul(const std::vector<std::string>& cale, bool creeaza, std::string* eroare) {
    std::vector<Dosar> dosare;
    API_Guid radacina{};
    Vederile(&dosare, &radacina);
    if (radacina == APINULLGuid) {
        *eroare = "View Map nu s-a putut citi";
        return APINULLGuid;
    }
    API_Guid curent = radacina;
    std::vector<std::string> prefix;
    for (const auto& nume : cale) {
        prefix.push_back(nume);
        auto gasit = std::find_if(dosare.begin(), dosare.end(),
                                  [&](const Dosar& d) { return d.guid != APINULLGuid && Aceeasi(d.cale, prefix); });
        if (gasit != dosare.end()) {
            curent = gasit->guid;
            continue;
        }
        // A missing folder is not an error: null comes back with eroare untouched, which tells it
        // apart from a failure.
        if (!creeaza) return APINULLGuid;
        API_Guid nou{};
        if (std::string e = DosarNou(nume, curent, &nou); !e.empty()) {
            *eroare = e;
            return APINULLGuid;
        }
        dosare.push_back({prefix, nou});
        curent = nou;
    }
    return curent;
}

// Null means that no child is left after the exclusion, or that the children could not be read; a
// null exclus leaves none out.
API_Guid UltimulCopil(const API_Guid& parinte, const API_Guid& exclus) {
    GS::Array<API_NavigatorItem> copii;
    if (!Copiii(parinte, &copii)) return APINULLGuid;
    for (auto it = copii.rbegin(); it != copii.rend(); ++it)
        if (it->guid != exclus) return it->guid;
    return APINULLGuid;
}

GSErrCode LaCoada(const API_Guid& item, const API_Guid& dosar) {
    // The item itself is excluded, since it may already be last in the folder and cannot be placed
    // after itself.
    API_Guid ultimul = UltimulCopil(dosar, item);
    if (ultimul == APINULLGuid) return NoError;
    return ACAPI_Navigator_SetNavigatorItemPosition(&item, &dosar, &ultimul);
}

GSErrCode MutaInViewMap(const API_Guid& item, const API_Guid& parinte, const API_Guid& frate) {
    // A null frate is passed on as no preceding item, not as a guid to look for.
    return ACAPI_Navigator_SetNavigatorItemPosition(&item, &parinte, frate == APINULLGuid ? nullptr : &frate);
}

}  // namespace navigator
