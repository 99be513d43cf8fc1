// Databases and windows: the floor plan and the databases beside it (sections, elevations,
// details, worksheets, layouts, masters), which one is current, which window is in front.
#include "Database.hpp"

#include "Control.hpp"
#include "Model.hpp"
#include "NavigatorIntern.hpp"

using namespace gazda;

namespace {

// The record is wiped before it is filled, so whatever the caller passed in it is lost. Callers
// that still need an input value must read it beforehand.
void Completeaza(const Baza& b, API_DatabaseInfo* info) {
    *info = API_DatabaseInfo{};
    info->typeID = b.tip;
    info->databaseUnId.elemSetId = b.id;
    GS::ucsncpy(info->name, b.nume.ToUStr(), 255);
    GS::ucsncpy(info->ref, b.ref.ToUStr(), 255);
    GS::ucsncpy(info->title, b.titlu.ToUStr(), 255);
    info->masterLayoutUnId.elemSetId = b.master;
}

// The 3D window has no database of its own and shares the floor plan's.
bool EPlan(API_DatabaseTypeID tip) { return tip == APIWind_FloorPlanID || tip == APIWind_3DModelID; }

// The database a record names: the floor plan by its type alone, any other by type and id.
Baza* Gaseste(const API_DatabaseInfo& info) {
    // The floor plan must be the first database in the list; its id is not compared.
    if (EPlan(info.typeID)) return P().baze.front().get();
    for (auto& b : P().baze)
        if (b->tip == info.typeID && b->id == info.databaseUnId.elemSetId) return b.get();
    return nullptr;
}

// The common body of the list functions below: it collects the ids of the databases of one type,
// in the order the project keeps them. The caller's API name is passed on, so that Intrare sees
// the function actually called. A project with no such database gives an empty array and no error.
GSErrCode Lista(const char* functie, API_DatabaseTypeID tip, GS::Array<API_DatabaseUnId>* ids) {
    if (ids == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare(functie); err != NoError) return err;
    ids->clear();
    for (const auto& b : P().baze)
        if (b->tip == tip) ids->Push(API_DatabaseUnId{b->id});
    return NoError;
}

}  // namespace

GSErrCode ACAPI_Database_GetCurrentDatabase(API_DatabaseInfo* info) {
    if (info == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Database_GetCurrentDatabase"); err != NoError) return err;
    if (P().bazaCurenta == nullptr) return APIERR_BADDATABASE;
    Completeaza(*P().bazaCurenta, info);
    return NoError;
}

GSErrCode ACAPI_Database_ChangeCurrentDatabase(const API_DatabaseInfo* info) {
    if (info == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Database_ChangeCurrentDatabase"); err != NoError) return err;
    Baza* b = Gaseste(*info);
    if (b == nullptr) return APIERR_BADDATABASE;
    // The current database changes without the front window, so from here on the two may differ.
    P().bazaCurenta = b;
    return NoError;
}

GSErrCode ACAPI_Window_GetCurrentWindow(API_WindowInfo* info) {
    if (info == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Window_GetCurrentWindow"); err != NoError) return err;
    if (P().fereastra == nullptr) return APIERR_BADDATABASE;
    Completeaza(*P().fereastra, info);
    // The type is put back from the window, since Completeaza writes the database's own. With the
    // 3D window in front, the database is the floor plan but the type reported must be 3D.
    info->typeID = P().fereastraCurenta;
    return NoError;
}

GSErrCode ACAPI_Window_ChangeWindow(const API_WindowInfo* info) {
    if (info == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Window_ChangeWindow"); err != NoError) return err;
    Baza* b = Gaseste(*info);
    if (b == nullptr) return APIERR_BADDATABASE;
    // The type is kept as asked for, because the database found cannot tell a 3D window from the
    // floor plan.
    P().fereastraCurenta = info->typeID;
    P().fereastra = b;
    // Bringing a window to the front also makes its database current;
    // ACAPI_Database_ChangeCurrentDatabase does not work the other way round.
    P().bazaCurenta = b;
    return NoError;
}

GSErrCode ACAPI_Window_GetDatabaseInfo(API_DatabaseInfo* info) {
    if (info == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Window_GetDatabaseInfo", &info->databaseUnId.elemSetId); err != NoError) return err;
    const Baza* b = Gaseste(*info);
    if (b == nullptr) return APIERR_BADDATABASE;
    // Saved before Completeaza overwrites it, so a question about the 3D window is answered with
    // the 3D type and not with the floor plan's.
    API_DatabaseTypeID tip = info->typeID;
    Completeaza(*b, info);
    info->typeID = tip;
    return NoError;
}

GSErrCode ACAPI_Database_GetLayoutDatabases(const API_DatabaseUnId* parinte, GS::Array<API_DatabaseUnId>* ids) {
    if (parinte != nullptr) return APIERR_BADPARAMETERS;  // subsets of the Layout Book are not kept
    return Lista("ACAPI_Database_GetLayoutDatabases", APIWind_LayoutID, ids);
}
GSErrCode ACAPI_Database_GetMasterLayoutDatabases(GS::Array<API_DatabaseUnId>* ids) {
    return Lista("ACAPI_Database_GetMasterLayoutDatabases", APIWind_MasterLayoutID, ids);
}
GSErrCode ACAPI_Database_GetSectionDatabases(GS::Array<API_DatabaseUnId>* ids) {
    return Lista("ACAPI_Database_GetSectionDatabases", APIWind_SectionID, ids);
}
GSErrCode ACAPI_Database_GetElevationDatabases(GS::Array<API_DatabaseUnId>* ids) {
    return Lista("ACAPI_Database_GetElevationDatabases", APIWind_ElevationID, ids);
}
GSErrCode ACAPI_Database_GetInteriorElevationDatabases(GS::Array<API_DatabaseUnId>* ids) {
    return Lista("ACAPI_Database_GetInteriorElevationDatabases", APIWind_InteriorElevationID, ids);
}
GSErrCode ACAPI_Database_GetWorksheetDatabases(GS::Array<API_DatabaseUnId>* ids) {
    return Lista("ACAPI_Database_GetWorksheetDatabases", APIWind_WorksheetID, ids);
}
GSErrCode ACAPI_Database_GetDetailDatabases(GS::Array<API_DatabaseUnId>* ids) {
    return Lista("ACAPI_Database_GetDetailDatabases", APIWind_DetailID, ids);
}

namespace gazda::control {

API_DatabaseInfo BazaCurenta() {
    API_DatabaseInfo info{};
    // With no current database the record stays zeroed; there is no error to return here.
    if (P().bazaCurenta != nullptr) Completeaza(*P().bazaCurenta, &info);
    return info;
}

API_DatabaseInfo Fereastra() {
    API_DatabaseInfo info{};
    if (P().fereastra != nullptr) Completeaza(*P().fereastra, &info);
    // Same correction as in ACAPI_Window_GetCurrentWindow, and made even when there is no window
    // database.
    info.typeID = P().fereastraCurenta;
    return info;
}

}  // namespace gazda::control

GSErrCode ACAPI_Database_NewDatabase(API_DatabaseInfo* info, const API_Guid*, const API_Guid*) {
    if (info == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Database_NewDatabase"); err != NoError) return err;
    // Worksheets and master layouts are the two kinds that can be made this way.
    if (info->typeID != APIWind_WorksheetID && info->typeID != APIWind_MasterLayoutID) return APIERR_BADPARAMETERS;
    auto b = std::make_unique<Baza>();
    b->tip = info->typeID;
    b->id = GS::Guid::Generate().ToAPIGuid();
    // Name and reference are copied out of the caller's record before Completeaza wipes that same
    // record.
    b->nume = GS::UniString(info->name);
    b->ref = GS::UniString(info->ref);
    b->titlu = b->nume;
    // Gives the caller the new id. It has to come before the move below, after which b is empty.
    Completeaza(*b, info);
    P().baze.push_back(std::move(b));
    // A worksheet also gets a node in the navigator's worksheet folder, while a master layout gets
    // none here. The record is used after refilling, so the node is given the new id.
    if (info->typeID == APIWind_WorksheetID)
        AdaugaNod(1, DosarProiect(API_WorksheetDrawingNavItem), API_WorksheetDrawingNavItem, GS::UniString(info->name),
                  GS::UniString(info->ref).ToUtf8(), 0, info);
    // The project is marked as changed, but the new database becomes neither current nor the front
    // window.
    P().schimbat = true;
    return NoError;
}

GSErrCode ACAPI_Drawing_GetDrawingScale(double* scale) {
    if (scale == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Drawing_GetDrawingScale"); err != NoError) return err;
    // The scale belongs to the database, so the answer depends on which one is current, not on the
    // front window.
    if (P().bazaCurenta == nullptr) return APIERR_BADDATABASE;
    *scale = P().bazaCurenta->scara;
    return NoError;
}

namespace gazda::control {

void SeteazaScaraDesenului(double scara) {
    // Without a current database the call does nothing.
    if (P().bazaCurenta != nullptr) P().bazaCurenta->scara = scara;
}

}  // namespace gazda::control
