/*
 * Walks the navigator's maps for views, lists the project's layouts, and supplies the steps that
 * the PDF exports share. A request for views goes through Harta, which fetches a map's root and
 * hands it to the recursive Parcurge; one vector, passed down by pointer, collects the result. An
 * export builds a Fereastra, switches windows, gets its path from DosarTemporar and NumeFisier,
 * calls Salveaza, puts the window back and reports through RaspunsExport. The Fereastra has to be
 * built before the first switch, because it remembers the window that is current at that moment.
 */
#include "Planse.hpp"

#include <algorithm>
#include <string_view>

#include "Platforma.hpp"
#include "Raspuns.hpp"

namespace planse {

namespace {

constexpr int kAdancime = 8;
constexpr std::size_t kVederi = 500;

bool Pastrat(API_NavigatorItemTypeID t) {
    static const API_NavigatorItemTypeID tipuri[] = {API_StoryNavItem, API_SectionNavItem, API_DetailDrawingNavItem,
                                                      API_ElevationNavItem, API_InteriorElevationNavItem,
                                                      API_WorksheetDrawingNavItem, API_DocumentFrom3DNavItem};
    return std::find(std::begin(tipuri), std::end(tipuri), t) != std::end(tipuri);
}

std::vector<API_NavigatorItem> Harta(Int32 harta, API_Guid* radacina, bool* taiat) {
    if (taiat != nullptr) *taiat = false;
    API_NavigatorSet set{};
    set.mapId = harta;
    Int32 index = 0;
    // On failure the list is empty and `radacina` keeps what the caller put there; `taiat` is
    // already false.
    if (ACAPI_Navigator_GetNavigatorSet(&set, &index) != NoError) return {};
    if (radacina != nullptr) *radacina = set.rootGuid;
    API_NavigatorItem rad{};
    rad.guid = set.rootGuid;
    rad.mapId = harta;
    std::vector<API_NavigatorItem> vederi;
    Parcurge(rad, 0, &vederi, taiat);
    for (auto& v : vederi) v.mapId = harta;
    return vederi;
}

}  // namespace

void Parcurge(const API_NavigatorItem& item, int adancime, std::vector<API_NavigatorItem>* vederi, bool* taiat) {
    GS::Array<API_NavigatorItem> copii;
    API_NavigatorItem parinte = item;
    // Both limits are tested once, on entry, so the list can pass 500: a folder of 600 views
    // reached with an empty list still adds all 600, and only their own children are cut.
    bool limita = adancime > kAdancime || vederi->size() > kVederi;
    // The children are fetched even at the limit, to learn whether anything is left out. A failed
    // fetch ends this branch without setting `taiat`.
    if (ACAPI_Navigator_GetNavigatorChildrenItems(&parinte, &copii) != NoError) return;
    if (limita) {
        // Only an item with something below it leaves views out.
        if (taiat != nullptr && !copii.empty()) *taiat = true;
        return;
    }
    for (const auto& c : copii) {
        // An item of another type is not listed but is still descended into, so views inside
        // folders are found.
        if (Pastrat(c.itemType)) vederi->push_back(c);
        Parcurge(c, adancime + 1, vederi, taiat);
    }
}

std::vector<API_NavigatorItem> VederiProiect(bool* taiat) { return Harta(1, nullptr, taiat); }

std::vector<API_NavigatorItem> VederiViewMap(API_Guid* radacina, bool* taiat) { return Harta(2, radacina, taiat); }

}  // namespace planse

namespace planse {

std::vector<Plansa> Toate() {
    GS::Array<API_DatabaseUnId> ids;
    if (ACAPI_Database_GetLayoutDatabases(nullptr, &ids) != NoError) return {};
    std::vector<Plansa> r;
    for (const API_DatabaseUnId& id : ids) {
        API_WindowInfo info{};
        info.typeID = APIWind_LayoutID;
        info.databaseUnId = id;
        // A layout whose details cannot be read is skipped, so the list may be shorter than `ids`.
        if (ACAPI_Window_GetDatabaseInfo(&info) != NoError) continue;
        Plansa p;
        p.baza = id.elemSetId;
        p.id = Utf8(GS::Guid(id.elemSetId).ToUniString());
        p.ref = GS::UniString(info.ref);
        p.nume = GS::UniString(info.name);
        p.titlu = GS::UniString(info.title);
        r.push_back(std::move(p));
    }
    return r;
}

std::string Utf8(const GS::UniString& s) { return raspuns::Utf8PanaLaZero(s); }

std::wstring DosarTemporar() {
    std::wstring d = platforma::Uneste(platforma::DosarCunoscut(platforma::Dosar::Temporar), std::wstring(L"VELTO-planse"));
    platforma::CreeazaDosar(d);
    return d;
}

// Falls back from the title to reference and name, then to "plansa" when nothing usable is left.
// "A-01 / Plan: parter." becomes "A-01 - Plan- parter.pdf". The stem is cut to 120 characters
// before the extension is added, so callers can rely on the last four being ".pdf".
std::wstring NumeFisier(const Plansa& p) {
    GS::UniString baza = p.titlu;
    if (baza.IsEmpty()) baza = GS::UniString(p.ref).Append(GS::UniString(" ")).Append(p.nume);
    std::wstring n = platforma::Lat(Utf8(baza));
    for (wchar_t& c : n)
        if (c < 0x20 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos) c = L'-';
    while (!n.empty() && (n.back() == L' ' || n.back() == L'.')) n.pop_back();
    if (n.empty()) n = L"plansa";
    if (n.size() > 120) n.resize(120);
    return n + L".pdf";
}

void ScrieFisier(raspuns::Scriitor& w, const std::string& id, const std::wstring& nume, const std::wstring& cale) {
    w.StartObject();
    raspuns::Text(w, "id", id);
    raspuns::Text(w, "nume", platforma::Ingust(nume));
    raspuns::Text(w, "cale", platforma::Ingust(cale));
    w.EndObject();
}

// `erori` is read only after `fisiere` has run, so that callback may still add to the vector it
// refers to. A null `eraIn3D` leaves its key out.
std::string RaspunsExport(const std::function<void(raspuns::Scriitor&)>& fisiere, const std::vector<std::string>& erori,
                          const bool* eraIn3D) {
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        w.Key("exportat");
        w.Bool(true);
        if (eraIn3D != nullptr) {
            w.Key("era_in_3d");
            w.Bool(*eraIn3D);
        }
        w.Key("fisiere");
        w.StartArray();
        fisiere(w);
        w.EndArray();
        w.Key("erori");
        w.StartArray();
        for (const std::string& e : erori) raspuns::Sir(w, e);
        w.EndArray();
    });
}

// `parametri` is untyped here: the caller has to pass the structure that belongs to `tip`.
GSErrCode Salveaza(const std::wstring& cale, Int32 tip, const void* parametri) {
    IO::Location loc(platforma::Uni(cale));
    API_FileSavePars fsp{};
    fsp.fileTypeID = tip;
    fsp.file = &loc;
    return ACAPI_ProjectOperation_Save(&fsp, parametri);
}

API_Box3D Reuniune(const API_Box3D& a, const API_Box3D& b) {
    return API_Box3D{std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::min(a.zMin, b.zMin),
                     std::max(a.xMax, b.xMax), std::max(a.yMax, b.yMax), std::max(a.zMax, b.zMax)};
}

Fereastra::Fereastra() { citita = ACAPI_Window_GetCurrentWindow(&info) == NoError; }

void Fereastra::PuneInapoi() const {
    // Without a successful read `info` describes no window, so nothing is switched.
    if (citita) ACAPI_Window_ChangeWindow(&info);
}

}  // namespace planse
