/*
 * Gathers the project's layouts and views through the host's API and turns them into JSON answers,
 * beside the small helpers that the exports share. Detalii reduces the request to a set of layout
 * ids, then lets three writers append to one JSON object: layouts, project views, saved views. The
 * host lists elements of the current database, so the readers switch databases first and
 * baze::Revine objects created before the switches bring the old one back. Counting and writing
 * the project views are separate passes, joined by VederiNumarate, where a negative count means
 * that nothing was counted.
 */
#include "Planse/Planse.hpp"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string_view>

#include "Baze/Baze.hpp"
#include "Layout.hpp"
#include "Navigator/Harta.hpp"
#include "Navigator/SetariSalvate.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace planse {

// A failed listing gives an empty vector, and a layout whose information cannot be read is
// skipped, so the result may be shorter than the host's list but keeps its order.
std::vector<Plansa> Toate() {
    GS::Array<API_DatabaseUnId> ids;
    if (ACAPI_Database_GetLayoutDatabases(nullptr, &ids) != NoError) return {};
    std::vector<Plansa> r;
    for (const API_DatabaseUnId& id : ids) {
        // The type and the database id tell the host which window is asked about; reference, name
        // and title are read from the same record after the call.
        API_WindowInfo info{};
        info.typeID = APIWind_LayoutID;
        info.databaseUnId = id;
        if (ACAPI_Window_GetDatabaseInfo(&info) != NoError) continue;
        Plansa p;
        p.baza = id.elemSetId;
        p.id = raspuns::Utf8PanaLaZero(GS::Guid(id.elemSetId).ToUniString());
        p.ref = GS::UniString(info.ref);
        p.nume = GS::UniString(info.name);
        p.titlu = GS::UniString(info.title);
        r.push_back(std::move(p));
    }
    return r;
}

// The folder may already be there from an earlier export: CreeazaDosar accepts that as success, so
// calling this before each save is fine.
std::wstring DosarTemporar() {
    std::wstring d = platforma::Uneste(platforma::DosarCunoscut(platforma::Dosar::Temporar), std::wstring(L"VELTO-planse"));
    platforma::CreeazaDosar(d);
    return d;
}

std::wstring NumeFisier(const Plansa& p) {
    GS::UniString baza = p.titlu;
    // Append changes the string it is called on, so it works on a copy of the reference and the
    // record stays as it was.
    if (baza.IsEmpty()) baza = GS::UniString(p.ref).Append(GS::UniString(" ")).Append(p.nume);
    std::wstring n = platforma::Lat(raspuns::Utf8PanaLaZero(baza));
    // Control characters and those reserved in file names are replaced one for one, so the length
    // stays the same: "A-01: Parter/Etaj" becomes "A-01- Parter-Etaj".
    for (wchar_t& c : n)
        if (c < 0x20 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos) c = L'-';
    while (!n.empty() && (n.back() == L' ' || n.back() == L'.')) n.pop_back();
    // Reached also when the title held nothing but spaces and dots, since the loop above removes
    // them all: "..." ends as "plansa.pdf".
    if (n.empty()) n = L"plansa";
    // The limit applies before the extension is added, so the full name has at most 124
    // characters.
    if (n.size() > 120) n.resize(120);
    return n + L".pdf";
}

void ScrieFisier(raspuns::Scriitor& w, const std::string& id, const std::wstring& nume, const std::wstring& cale) {
    w.StartObject();
    raspuns::Cheie(w, "id", id);
    raspuns::Cheie(w, "nume", platforma::Ingust(nume));
    raspuns::Cheie(w, "cale", platforma::Ingust(cale));
    w.EndObject();
}

// Builds the answer around a callback, so that an export can do its work while the "fisiere" array
// is open and write an entry as soon as a file is ready.
std::string RaspunsExport(const std::function<void(raspuns::Scriitor&)>& fisiere, const std::vector<std::string>& erori,
                          const bool* eraIn3D) {
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        w.Key("exportat");
        w.Bool(true);
        // The pointer carries three states: null leaves the key out, otherwise the key says true
        // or false.
        if (eraIn3D != nullptr) {
            w.Key("era_in_3d");
            w.Bool(*eraIn3D);
        }
        w.Key("fisiere");
        w.StartArray();
        // The callback may still add texts to the vector behind `erori`, so this call has to stay
        // ahead of the loop that reads it.
        fisiere(w);
        w.EndArray();
        w.Key("erori");
        w.StartArray();
        for (const std::string& e : erori) raspuns::Sir(w, e);
        w.EndArray();
    });
}

// `parametri` is untyped and passed on as it is, so nothing here notices a record that does not
// belong to `tip`; the caller must pair the two.
GSErrCode Salveaza(const std::wstring& cale, Int32 tip, const void* parametri) {
    IO::Location loc(platforma::Uni(cale));
    API_FileSavePars fsp{};
    fsp.fileTypeID = tip;
    // The record keeps only the address of `loc`, which therefore has to live until the save
    // returns.
    fsp.file = &loc;
    return ACAPI_ProjectOperation_Save(&fsp, parametri);
}

// Each axis is taken on its own, so a gap between the boxes is covered too: x from 0 to 4 and x
// from 6 to 9 give x from 0 to 9.
API_Box3D Reuniune(const API_Box3D& a, const API_Box3D& b) {
    return API_Box3D{std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::min(a.zMin, b.zMin),
                     std::max(a.xMax, b.xMax), std::max(a.yMax, b.yMax), std::max(a.zMax, b.zMax)};
}

// The outcome is kept in `citita` because a failed read leaves `info` without a window to go back
// to; E3D and PuneInapoi both depend on it.
Fereastra::Fereastra() { citita = ACAPI_Window_GetCurrentWindow(&info) == NoError; }

void Fereastra::PuneInapoi() const {
    if (citita) ACAPI_Window_ChangeWindow(&info);
}

}  // namespace planse

// ---- "planse_detalii" ----

namespace planse {

// Width is the shorter side in each row, and Format::Al relies on that to tell the two
// orientations apart.
const Format::Foaie Format::A[5] = {
    {"A0", 841, 1189}, {"A1", 594, 841}, {"A2", 420, 594}, {"A3", 297, 420}, {"A4", 210, 297},
};

namespace {

// Caps the layouts described in one answer; ScriePlansele sets "trunchiat" when there were more.
constexpr int kPlanse = 200;
// Allowed difference per side, exclusive: a side that is off by exactly 3 no longer matches.
constexpr double kToleranta = 3;  // mm

using raspuns::Scriitor;

// Takes the type of a navigator item. The numbering differs from that of TipVedereLegata: 2 is a
// story here and a section there, so the two functions cannot stand in for each other.
std::string TipItem(Int32 t) {
    switch (t) {
        case 2:
            return "etaj";
        case 3:
            return "sectiune";
        case 4:
            return "detaliu";
        case 5:
            return "perspectiva";
        case 6:
            return "axonometrie";
        case 7:
        case 8:
        case 19:
            return "lista";
        case 9:
            return "cuprins";
        case 20:
            return "fatada";
        case 21:
            return "fatada_interioara";
        case 22:
            return "foaie_lucru";
        case 23:
            return "document_3d";
        default:
            return "altul";
    }
}

// Takes the view type stored in a drawing's link, which has its own numbering, and answers with
// the same words as TipItem where both know the kind.
std::string TipVedereLegata(Int32 t) {
    switch (t) {
        case 1:
            return "etaj";
        case 2:
            return "sectiune";
        case 3:
            return "detaliu";
        case 4:
            return "perspectiva";
        case 5:
            return "axonometrie";
        case 6:
        case 7:
        case 15:
            return "lista";
        case 8:
            return "cuprins";
        case 9:
        case 10:
            return "camera";
        case 11:
            return "fatada";
        case 12:
            return "fatada_interioara";
        case 13:
            return "foaie_lucru";
        case 14:
            return "document_3d";
        default:
            return "necunoscut";
    }
}

// The view type is consulted only for a link to a view inside the project; for the other links the
// kind of link decides the word.
std::string TipDesen(const API_DrawingLinkInfo& l) {
    switch (l.linkType) {
        case API_DrawingLink_InternalViewpoint:
            return TipVedereLegata(l.viewType);
        case API_DrawingLink_ExternalViewpoint:
            return "vedere_externa";
        case API_DrawingLink_DWG:
            return "dwg";
        case API_DrawingLink_PDF:
            return "pdf";
        case API_DrawingLink_Image:
            return "imagine";
        default:
            return "altul";
    }
}

using raspuns::GuidText;

// The length is bounded by the array, so an id that fills it without a terminating zero is still
// read within its limits.
std::string Id(const API_NavigatorItem& i) { return std::string(i.uiId, strnlen(i.uiId, sizeof i.uiId)); }

long long Rotunjit(double x) { return static_cast<long long>(std::llround(x)); }

// The restriction: the layout ids of "planse", when it is an array.
std::set<std::string> Restrictia(const std::string& parametri) {
    // An empty set means no restriction to ScriePlansele, so missing, malformed or differently
    // shaped parameters lead to all layouts being listed.
    rapidjson::Document d;
    // Empty text is not valid JSON, so it is parsed as an empty object, whose length is the 2
    // given here.
    d.Parse(parametri.empty() ? "{}" : parametri.c_str(), parametri.empty() ? 2 : parametri.size());
    std::set<std::string> r;
    if (d.HasParseError() || !d.IsObject()) return r;
    const rapidjson::Value* m = raspuns::Membru(d, "planse");
    if (m == nullptr || !m->IsArray()) return r;
    // Entries that are not strings are passed over; the set also removes repeated ids.
    for (const auto& v : m->GetArray())
        if (v.IsString()) r.emplace(v.GetString(), v.GetStringLength());
    return r;
}

void ScrieDesen(Scriitor& w, const API_Element& e) {
    w.StartObject();
    raspuns::Cheie(w, "id", GuidText(e.header.guid));
    // The drawing's own scale and its resizing on the layout multiply: a drawing scale of 0.02
    // with a ratio of 0.5 gives 0.01, written as 100. A ratio that is not positive counts as 1.
    double produs = (e.drawing.ratio > 0 ? e.drawing.ratio : 1.0) * e.drawing.drawingScale;
    // Guards the division below; without a usable product the "scara" key is left out.
    if (produs > 1e-9) {
        w.Key("scara");
        w.Int64(Rotunjit(1 / produs));
    }
    API_DrawingLinkInfo l{};
    // When the link cannot be read, the object still closes properly and holds just the id and
    // perhaps the scale.
    if (ACAPI_Drawing_GetDrawingLink(e.header.guid, &l) == NoError) {
        raspuns::Cheie(w, "nume", raspuns::Utf8PanaLaZero(l.name));
        raspuns::Cheie(w, "numar", raspuns::Utf8PanaLaZero(l.number));
        raspuns::Cheie(w, "tip", TipDesen(l));
        if (l.linkedViewDeleted) {
            w.Key("vedere_stearsa");
            w.Bool(true);
        }
        if (l.linkType == API_DrawingLink_InternalViewpoint && l.linkedViewGuid != APINULLGuid) {
            raspuns::Cheie(w, "vedere_id", GuidText(l.linkedViewGuid));
            API_NavigatorItem sursa{};
            // The link names its source by guid only; name, reference and type come from this
            // second lookup, and their keys are missing when it fails.
            if (ACAPI_Navigator_GetNavigatorItem(&l.linkedViewGuid, &sursa) == NoError) {
                raspuns::Cheie(w, "sursa", raspuns::Utf8PanaLaZero(GS::UniString(sursa.uName)));
                raspuns::Cheie(w, "sursa_ref", Id(sursa));
                raspuns::Cheie(w, "sursa_tip", TipItem(sursa.itemType));
                if (sursa.itemType == API_StoryNavItem) {
                    w.Key("etaj");
                    w.Int(sursa.floorNum);
                }
            }
        }
    }
    w.EndObject();
}

// Leaves the layout current: the listing of the layouts puts back what was current before.
void ScrieDesenele(Scriitor& w, const API_DatabaseInfo& plansa) {
    w.Key("desene");
    w.StartArray();
    // The host call takes a pointer it may write through, while the parameter is const, hence the
    // copy.
    API_DatabaseInfo baza = plansa;
    // Drawings are listed from the current database, so the switch has to succeed first. When it
    // fails the array stays empty, which keeps the JSON whole.
    if (ACAPI_Database_ChangeCurrentDatabase(&baza) == NoError) {
        GS::Array<API_Guid> desene;
        ACAPI_Element_GetElemList(ElemType(API_DrawingID), &desene);
        for (const API_Guid& g : desene) {
            API_Element e{};
            e.header.guid = g;
            if (ACAPI_Element_Get(&e) == NoError) ScrieDesen(w, e);
        }
    }
    w.EndArray();
}

void ScriePlansa(Scriitor& w, const API_DatabaseUnId& id, const std::string& text) {
    API_DatabaseInfo info{};
    info.typeID = APIWind_LayoutID;
    info.databaseUnId = id;
    // Leaving before StartObject adds nothing to the array, so an unreadable layout does not
    // appear as a half-filled object.
    if (ACAPI_Window_GetDatabaseInfo(&info) != NoError) return;
    w.StartObject();
    raspuns::Cheie(w, "id", text);
    raspuns::Cheie(w, "ref", raspuns::Utf8PanaLaZero(GS::UniString(info.ref)));
    raspuns::Cheie(w, "nume", raspuns::Utf8PanaLaZero(GS::UniString(info.name)));
    raspuns::Cheie(w, "titlu", raspuns::Utf8PanaLaZero(GS::UniString(info.title)));
    API_LayoutInfo hartie{};
    if (ACAPI_Navigator_GetLayoutSets(&hartie, &id) == NoError) {
        // After a successful call this block of custom data is ours to free; nothing in it is
        // used, so it goes at once. Deleting a null pointer does nothing.
        delete hartie.customData;
        w.Key("latime_mm");
        raspuns::Real(w, hartie.sizeX, 1);
        w.Key("inaltime_mm");
        raspuns::Real(w, hartie.sizeY, 1);
        raspuns::Cheie(w, "format", Format::Al(hartie.sizeX, hartie.sizeY));
    }
    API_DatabaseInfo master{};
    master.typeID = APIWind_MasterLayoutID;
    // The master's id comes from the layout record read above, so this lookup has to follow it.
    master.databaseUnId = info.masterLayoutUnId;
    if (ACAPI_Window_GetDatabaseInfo(&master) == NoError)
        raspuns::Cheie(w, "master", raspuns::Utf8PanaLaZero(GS::UniString(master.name)));
    ScrieDesenele(w, info);
    w.EndObject();
}

// Every element of the type on the floor plan, one per story.
void NumaraPeEtaje(API_ElemTypeID tip, std::map<Int16, int>* peEtaj) {
    // Adds to the map without clearing it, and leaves it alone when the listing fails. The list
    // covers the current database, so the floor plan has to be open by then.
    GS::Array<API_Guid> lista;
    if (ACAPI_Element_GetElemList(ElemType(tip), &lista) != NoError) return;
    for (const API_Guid& g : lista) {
        API_Elem_Head cap{};
        cap.guid = g;
        if (ACAPI_Element_GetHeader(&cap) == NoError) ++(*peEtaj)[cap.floorInd];
    }
}

// A story without such elements never got an entry in the map, so a missing key is read as zero.
int Din(const std::map<Int16, int>& m, Int16 etaj) {
    auto it = m.find(etaj);
    return it == m.end() ? 0 : it->second;
}

}  // namespace

// Compares both sides with every size, landscape first. For 419 by 298 both differences from 420
// by 297 are 1, which gives "A3 orizontal"; neighbouring sizes lie much further apart than the
// tolerance.
std::string Format::Al(double latime, double inaltime) {
    auto aproape = [](double a, double b) { return std::abs(a - b) < kToleranta; };
    for (const Foaie& f : A) {
        if (aproape(latime, f.inaltime) && aproape(inaltime, f.latime)) return std::string(f.nume) + " orizontal";
        if (aproape(latime, f.latime) && aproape(inaltime, f.inaltime)) return std::string(f.nume) + " vertical";
    }
    return "nestandard";
}

// Switches the current database and stays there, which NumaraVederile uses on purpose for the
// floor plan. The total includes elements whose header cannot be read, so the sum over stories may
// be smaller than the returned number.
int CoteInBaza(API_WindowInfo baza, std::map<Int16, int>* peEtaj) {
    if (ACAPI_Database_ChangeCurrentDatabase(&baza) != NoError) return -1;
    int n = 0;
    for (API_ElemTypeID tip : {API_DimensionID, API_LevelDimensionID}) {
        GS::Array<API_Guid> lista;
        // A kind that cannot be listed contributes nothing, while the other kind is still counted.
        if (ACAPI_Element_GetElemList(ElemType(tip), &lista) != NoError) continue;
        n += static_cast<int>(lista.size());
        // Without a map the list's size is enough, which spares one host call per element.
        if (peEtaj == nullptr) continue;
        for (const API_Guid& g : lista) {
            API_Elem_Head cap{};
            cap.guid = g;
            if (ACAPI_Element_GetHeader(&cap) == NoError) ++(*peEtaj)[cap.floorInd];
        }
    }
    return n;
}

namespace {

// "planse" (at most kPlanse, only those named when the request names some), "total" and
// "trunchiat"; the database open before is open again after.
void ScriePlansele(Scriitor& w, const std::set<std::string>& restrictia) {
    GS::Array<API_DatabaseUnId> planse;
    // Throws before the first key is written; Detalii holds the JSON in a local buffer, so no
    // partial answer gets out.
    if (ACAPI_Database_GetLayoutDatabases(nullptr, &planse) != NoError) throw raspuns::Eroare("plansele nu s-au putut citi");
    w.Key("planse");
    w.StartArray();
    // Has to exist before the loop, because ScrieDesenele changes the current database for the
    // layouts it reads.
    baze::Revine inainte;
    int numarate = 0;
    bool trunchiat = false;
    for (const API_DatabaseUnId& id : planse) {
        std::string text = GuidText(id.elemSetId);
        if (!restrictia.empty() && restrictia.count(text) == 0) continue;
        // Counts the layouts that passed the restriction and stops at the first one beyond the
        // cap, so exactly 200 matches are complete and the 201st sets `trunchiat`.
        if (++numarate > kPlanse) {
            trunchiat = true;
            break;
        }
        ScriePlansa(w, id, text);
    }
    w.EndArray();
    w.Key("total");
    // The number of layouts in the project, regardless of the restriction and the cap.
    w.Int(static_cast<int>(planse.size()));
    if (trunchiat) {
        w.Key("trunchiat");
        w.Bool(true);
    }
}

// The project's views, with the walls and roofs of each story and the dimensions in each view's
// own database (-1: not counted).
struct VederiNumarate {
    // Runs parallel to `cote`: NumaraVederile pushes one count for each view, and ScrieVederile
    // reads both with the same index.
    std::vector<API_NavigatorItem> vederi;
    std::vector<int> cote;  // one per view
    std::map<Int16, int> pereti, acoperisuri;
};

// Counts in each view's database; the database open before is open again after.
VederiNumarate NumaraVederile() {
    baze::Revine inainte;
    API_WindowInfo plan{};
    plan.typeID = APIWind_FloorPlanID;
    VederiNumarate r;
    std::map<Int16, int> cote;
    // Besides counting, this call makes the floor plan current, which the wall and roof counts
    // after it need. Moving it below them would count in whatever database was open.
    CoteInBaza(plan, &cote);
    NumaraPeEtaje(API_WallID, &r.pereti);
    NumaraPeEtaje(API_RoofID, &r.acoperisuri);
    r.vederi = navigator::VederiProiect();
    for (const auto& v : r.vederi) {
        // Stays -1 for kinds of views that are not counted and for databases that cannot be
        // opened.
        int n = -1;
        if (v.itemType == API_SectionNavItem || v.itemType == API_ElevationNavItem ||
            v.itemType == API_InteriorElevationNavItem) {
            API_WindowInfo baza{};
            if (baze::BazaVederii(v, baza)) n = CoteInBaza(baza, nullptr);
        } else if (v.itemType == API_StoryNavItem) {
            // Stories share the floor plan's database, already counted above, so the number is
            // looked up by story instead of switching again.
            n = Din(cote, v.floorNum);
        }
        r.cote.push_back(n);
    }
    return r;
}

// "vederi": each view with its counts.
void ScrieVederile(Scriitor& w, const VederiNumarate& n) {
    w.Key("vederi");
    w.StartArray();
    for (std::size_t i = 0; i < n.vederi.size(); ++i) {
        const API_NavigatorItem& v = n.vederi[i];
        w.StartObject();
        raspuns::Cheie(w, "id", GuidText(v.guid));
        raspuns::Cheie(w, "tip", TipItem(v.itemType));
        raspuns::Cheie(w, "nume", raspuns::Utf8PanaLaZero(GS::UniString(v.uName)));
        raspuns::Cheie(w, "ref", Id(v));
        if (v.itemType == API_StoryNavItem) {
            w.Key("etaj");
            w.Int(v.floorNum);
            w.Key("pereti");
            w.Int(Din(n.pereti, v.floorNum));
            w.Key("acoperisuri");
            w.Int(Din(n.acoperisuri, v.floorNum));
        }
        // Zero is a real count and is written; a negative one leaves the key out.
        if (n.cote[i] >= 0) {
            w.Key("cote");
            w.Int(n.cote[i]);
        }
        w.EndObject();
    }
    w.EndArray();
}

// "vederi_view_map" (the saved views kept, with their folder and settings) and "dosare_view_map".
void ScrieHartaVederilor(Scriitor& w) {
    std::vector<navigator::Dosar> dosare;
    // One call delivers the views and fills the folders, which are written after the views at the
    // end.
    std::vector<navigator::Vedere> hartaVederi = navigator::Vederile(&dosare, nullptr);
    w.Key("vederi_view_map");
    w.StartArray();
    for (auto& v : hartaVederi) {
        if (!navigator::Pastrat(v.item.itemType)) continue;
        w.StartObject();
        raspuns::Cheie(w, "id", GuidText(v.item.guid));
        raspuns::Cheie(w, "tip", TipItem(v.item.itemType));
        raspuns::Cheie(w, "nume", raspuns::Utf8PanaLaZero(GS::UniString(v.item.uName)));
        if (v.item.itemType == API_StoryNavItem) {
            w.Key("etaj");
            w.Int(v.item.floorNum);
        }
        navigator::ScrieCale(w, "dosar", v.cale);
        navigator::ScrieSetarile(w, v.item);
        w.EndObject();
    }
    w.EndArray();
    navigator::ScrieDosare(w, "dosare_view_map", dosare);
}

}  // namespace

std::string Detalii(const std::string& parametri) {
    // The request narrows the layouts alone; both kinds of views are listed in full whatever it
    // says.
    const std::set<std::string> restrictia = Restrictia(parametri);
    rapidjson::StringBuffer b;
    Scriitor w(b);
    w.StartObject();
    ScriePlansele(w, restrictia);
    ScrieVederile(w, NumaraVederile());
    ScrieHartaVederilor(w);
    w.EndObject();
    return std::string(b.GetString(), b.GetSize());
}

}  // namespace planse
