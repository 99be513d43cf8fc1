/*
 * Switches the host between databases and puts the earlier one back, and finds databases by name,
 * GUID or navigator item. The guards save the current state when constructed and restore in the
 * destructor only what they managed to read or change. The finders list the ids of one kind, ask
 * Descriere about each until one fits, and fill the caller's record only on success.
 * MasterDupaNume, PlansaDupaNume and FoaiaDupaNume also pass their outcome through Noteaza, which
 * records it and turns it into the returned bool. Their usual follow-up is an InBaza built on the
 * record found.
 */
#include "Baze/Baze.hpp"

#include <cstring>
#include <utility>
#include <vector>

#include "Efect.hpp"
#include "Jurnal.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace baze {

namespace {

// The floor plan and the 3D model count as one place here, so InBaza accepts either as the target
// reached when the other was asked for.
bool EPlan(API_DatabaseTypeID tip) { return tip == APIWind_FloorPlanID || tip == APIWind_3DModelID; }

bool AceeasiBaza(const API_DatabaseInfo& a, const API_DatabaseInfo& b) {
    // For these two kinds the set id is not looked at; one of them against, say, a layout is never
    // the same database.
    if (EPlan(a.typeID) || EPlan(b.typeID)) return EPlan(a.typeID) && EPlan(b.typeID);
    return a.typeID == b.typeID && a.databaseUnId.elemSetId == b.databaseUnId.elemSetId;
}

GS::UniString Mici(GS::UniString s) { return s.ToLowerCase(), s; }

// `nume` is the wanted name or pattern and `text` the host's name; swapping them would treat the
// host's name as the pattern.
bool Potriveste(const GS::UniString& nume, const GS::uchar_t* text, Nume fel) {
    GS::UniString t(text);
    return fel == Nume::Tipar ? raspuns::Potriveste(nume, t) : Mici(nume) == Mici(t);
}

// Archicad's description of one database of a kind; false when it gives none.
bool Descriere(API_DatabaseTypeID tip, const API_DatabaseUnId& id, API_WindowInfo& info) {
    // Cleared first, so nothing from an earlier use of the record goes into the query.
    info = API_WindowInfo{};
    info.typeID = tip;
    info.databaseUnId = id;
    return ACAPI_Window_GetDatabaseInfo(&info) == NoError;
}

// The finder's note: the database found, or none.
bool Noteaza(const std::string& despre, const API_WindowInfo* gasita) {
    // A miss is recorded too, so the effect also tells that the name was looked for and not found.
    efect::Citit(despre, gasita != nullptr ? raspuns::GuidText(gasita->databaseUnId.elemSetId) : "lipsă");
    return gasita != nullptr;
}

}  // namespace

InBaza::InBaza(const API_WindowInfo& tinta) {
    // Window and database are both read before either is switched, since changing one can move the
    // other.
    areFereastra = ACAPI_Window_GetCurrentWindow(&fereastra) == NoError;
    areBaza = ACAPI_Database_GetCurrentDatabase(&baza) == NoError;
    // Both switches are tried even when the first fails; the check below decides, not their codes.
    GSErrCode errBaza = ACAPI_Database_ChangeCurrentDatabase(&tinta);
    GSErrCode errFereastra = ACAPI_Window_ChangeWindow(&tinta);
    // Only the current database decides where elements go: whichever call was accepted, the
    // switch counts only once Archicad says the target is the current database.
    API_DatabaseInfo acum{};
    reusit = ACAPI_Database_GetCurrentDatabase(&acum) == NoError && AceeasiBaza(acum, tinta);
    // Refused calls are logged even when the target did become current, so a log line here does
    // not by itself mean that Reusit() is false.
    if (errBaza != NoError || errFereastra != NoError)
        jurnal::Scrie("InBaza: baza " + std::to_string(errBaza) + ", fereastra " + std::to_string(errFereastra));
    else if (!reusit)
        jurnal::Scrie("InBaza: alta baza a ramas curenta");
}

InBaza::~InBaza() {
    // The window goes back first and the database last, so the saved database has the final word
    // even if the window change moved it.
    if (areFereastra) ACAPI_Window_ChangeWindow(&fereastra);
    if (areBaza) ACAPI_Database_ChangeCurrentDatabase(&baza);
}

PePlan::PePlan() {
    // When the floor plan is already current, or the current database can't be read, nothing is
    // switched and `schimbat` stays false: there would be nothing to return to.
    if (ACAPI_Database_GetCurrentDatabase(&inainte) != NoError || inainte.typeID == APIWind_FloorPlanID) return;
    API_DatabaseInfo plan{};
    plan.typeID = APIWind_FloorPlanID;
    schimbat = ACAPI_Database_ChangeCurrentDatabase(&plan) == NoError;
}

PePlan::~PePlan() {
    if (schimbat) ACAPI_Database_ChangeCurrentDatabase(&inainte);
}

// Only remembers; unlike PePlan it switches nothing itself, so the restore depends on the reading
// alone.
Revine::Revine() { citita = ACAPI_Database_GetCurrentDatabase(&inainte) == NoError; }

Revine::~Revine() {
    if (citita) ACAPI_Database_ChangeCurrentDatabase(&inainte);
}

bool MasterDupaNume(const std::string& nume, API_WindowInfo& info, Nume fel) {
    const std::string despre = nume.empty() ? std::string("masterul implicit (VELTO*)") : "masterul " + raspuns::Ghilimele(nume);
    GS::Array<API_DatabaseUnId> ids;
    if (ACAPI_Database_GetMasterLayoutDatabases(&ids) != NoError) return Noteaza(despre, nullptr);
    GS::UniString tipar = raspuns::Uni(nume.empty() ? std::string("VELTO*") : nume);
    // With the exact mode the star in "VELTO*" would be compared as a plain character, so the
    // default search is forced to be a pattern.
    if (nume.empty()) fel = Nume::Tipar;
    API_WindowInfo primul{};
    bool arePrimul = false;
    for (const auto& id : ids) {
        API_WindowInfo m{};
        if (!Descriere(APIWind_MasterLayoutID, id, m)) continue;
        // The fallback is taken before the name test, as the first master the host could describe.
        if (!arePrimul) primul = m, arePrimul = true;
        if (Potriveste(tipar, m.name, fel)) {
            info = m;
            return Noteaza(despre, &info);
        }
    }
    // Only an empty name may fall back. With masters "A3" and "VELTO A2", an empty name gives
    // "VELTO A2"; with "A3" alone it gives "A3"; asking for "A1" finds nothing in either case.
    if (!nume.empty() || !arePrimul) return Noteaza(despre, nullptr);
    info = primul;
    return Noteaza(despre, &info);
}

bool PlansaDupaNume(const std::string& text, API_WindowInfo& info, Nume fel) {
    // Returns before anything is noted, as no search took place.
    if (text.empty()) return false;
    const std::string despre = "planșa " + raspuns::Ghilimele(text);
    GS::Array<API_DatabaseUnId> ids;
    if (ACAPI_Database_GetLayoutDatabases(nullptr, &ids) != NoError) return Noteaza(despre, nullptr);
    GS::UniString t = raspuns::Uni(text);
    for (const auto& id : ids) {
        API_WindowInfo p{};
        if (!Descriere(APIWind_LayoutID, id, p)) continue;
        // The fields are tried on one layout before moving to the next, so an earlier layout
        // matching by title wins over a later one matching by name. The GUID must equal the text
        // exactly, letter case included.
        if (Potriveste(t, p.name, fel) || Potriveste(t, p.ref, fel) || Potriveste(t, p.title, fel) ||
            raspuns::GuidText(id.elemSetId) == text) {
            info = p;
            return Noteaza(despre, &info);
        }
    }
    return Noteaza(despre, nullptr);
}

bool FoaiaDupaNume(const std::string& nume, API_WindowInfo& info) {
    if (nume.empty()) return false;
    const std::string despre = "foaia de lucru " + raspuns::Ghilimele(nume);
    GS::Array<API_DatabaseUnId> ids;
    if (ACAPI_Database_GetWorksheetDatabases(&ids) != NoError) return Noteaza(despre, nullptr);
    GS::UniString tipar = raspuns::Uni(nume);
    for (const auto& id : ids) {
        API_WindowInfo f{};
        if (!Descriere(APIWind_WorksheetID, id, f)) continue;
        // Always read as a pattern: a worksheet name holding "*" or "?" matches more than itself.
        if (raspuns::Potriveste(tipar, GS::UniString(f.name)) || raspuns::Potriveste(tipar, GS::UniString(f.ref))) {
            info = f;
            return Noteaza(despre, &info);
        }
    }
    return Noteaza(despre, nullptr);
}

bool BazaVederii(const API_NavigatorItem& item, API_WindowInfo& info) {
    API_DatabaseTypeID tip;
    GSErrCode (*lista)(GS::Array<API_DatabaseUnId>*) = nullptr;
    switch (item.itemType) {
        case API_SectionNavItem:
            tip = APIWind_SectionID, lista = ACAPI_Database_GetSectionDatabases;
            break;
        case API_ElevationNavItem:
            tip = APIWind_ElevationID, lista = ACAPI_Database_GetElevationDatabases;
            break;
        case API_InteriorElevationNavItem:
            tip = APIWind_InteriorElevationID, lista = ACAPI_Database_GetInteriorElevationDatabases;
            break;
        // Other items need no search, so `tip` and `lista` stay unused on this path.
        default:
            info = item.db;
            return true;
    }
    GS::Array<API_DatabaseUnId> ids;
    if (lista(&ids) != NoError) return false;
    GS::UniString nume(item.uName);
    // The read is bounded by the field's size, so it doesn't rely on a terminator.
    GS::UniString id = raspuns::Uni(std::string(item.uiId, strnlen(item.uiId, sizeof item.uiId)));
    API_WindowInfo doarNume{};
    bool areNume = false;
    for (const auto& d : ids) {
        API_WindowInfo v{};
        if (!Descriere(tip, d, v) || GS::UniString(v.name) != nume) continue;
        // Name and ID together decide at once. With sections S-01 and S-02 both named "Fatada", an
        // item with ID S-02 passes over the first and returns the second; an item with ID S-09
        // gets the first, kept below as second choice.
        if (GS::UniString(v.ref) == id) {
            info = v;
            return true;
        }
        if (!areNume) doarNume = v, areNume = true;
    }
    if (areNume) info = doarNume;
    return areNume;
}

GSErrCode SetariPlansei(const API_DatabaseUnId& baza, API_LayoutInfo* info) {
    *info = API_LayoutInfo{};
    GSErrCode err = ACAPI_Navigator_GetLayoutSets(info, &baza);
    // The record was emptied before the call, so if the host filled nothing this deletes a null
    // pointer, which does nothing. The null set next keeps a caller from using or freeing the
    // released data.
    delete info->customData;
    info->customData = nullptr;
    return err;
}

std::vector<API_DatabaseInfo> Celelalte() {
    using Lista = GSErrCode (*)(GS::Array<API_DatabaseUnId>*);
    // The order of the rows is the order of the result. Layouts go through a lambda because their
    // listing takes one more argument than the others.
    static const std::pair<API_DatabaseTypeID, Lista> kFeluri[] = {
        {APIWind_SectionID, ACAPI_Database_GetSectionDatabases},
        {APIWind_ElevationID, ACAPI_Database_GetElevationDatabases},
        {APIWind_InteriorElevationID, ACAPI_Database_GetInteriorElevationDatabases},
        {APIWind_WorksheetID, ACAPI_Database_GetWorksheetDatabases},
        {APIWind_DetailID, ACAPI_Database_GetDetailDatabases},
        {APIWind_LayoutID, [](GS::Array<API_DatabaseUnId>* ids) { return ACAPI_Database_GetLayoutDatabases(nullptr, ids); }},
        {APIWind_MasterLayoutID, ACAPI_Database_GetMasterLayoutDatabases},
    };
    std::vector<API_DatabaseInfo> r;
    for (const auto& [tip, lista] : kFeluri) {
        GS::Array<API_DatabaseUnId> ids;
        if (lista(&ids) != NoError) continue;
        for (const API_DatabaseUnId& id : ids) {
            // Only the kind and the id are filled, enough to switch to the database; names have to
            // be asked for separately.
            API_DatabaseInfo b{};
            b.typeID = tip;
            b.databaseUnId = id;
            r.push_back(b);
        }
    }
    return r;
}

}  // namespace baze
