/*
 * Counts elements by walking one database at a time, type by type, and handing each readable
 * header to the caller's test. The floor plan goes first, then, if asked, the databases from
 * Celelalte, each made current before its walk. One running total spans them all, so the limit
 * applies to the whole count and ends the walk as soon as it is reached.
 */
#include "Setari/Cadru/Numarare.hpp"

#include <utility>

#include "Baze/Baze.hpp"
#include "Luate.hpp"
#include "Tipuri.hpp"

namespace setari {

std::vector<API_DatabaseInfo> Celelalte() {
    using Lista = GSErrCode (*)(GS::Array<API_DatabaseUnId>*);
    // The row order is the order of the result; layouts are wrapped because their call takes an
    // extra first argument.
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
            API_DatabaseInfo b{};
            b.typeID = tip;
            b.databaseUnId = id;
            r.push_back(b);
        }
    }
    return r;
}

const std::vector<API_ElemTypeID>& NumaraElemente::Tipuri = tipuri::Numarate();

NumaraElemente::NumaraElemente(Test test, void* context, int limita, std::vector<API_Guid>* guiduri, Unde unde) {
    // Without this, a limit of 0 would still count one element, since the limit is tested after
    // counting.
    if (limita <= 0) return;
    {
        baze::PePlan plan;
        const bool plin = Numara(test, context, limita, guiduri);
        // Taken before the other databases add to the total: 3 on the plan and 2 in a section give
        // `pePlan` 3 and `numar` 5.
        pePlan = numar;
        if (plin) return;
    }
    if (unde == Unde::Plan) return;
    baze::Revine revine;
    // A database that cannot be made current is skipped, or the previous one would be counted
    // again.
    for (const API_DatabaseInfo& b : Celelalte())
        if (ACAPI_Database_ChangeCurrentDatabase(&b) == NoError && Numara(test, context, limita, guiduri)) return;
}

bool NumaraElemente::Numara(Test test, void* context, int limita, std::vector<API_Guid>* guiduri) {
    for (API_ElemTypeID tip : Tipuri) {
        GS::Array<API_Guid> lista;
        if (ACAPI_Element_GetElemList(ElemType(tip), &lista) != NoError) continue;
        for (const auto& g : lista) {
            // What an earlier item of the request deletes is no longer there for a later one.
            if (luate::StersDe(g)) continue;
            API_Elem_Head cap{};
            cap.guid = g;
            if (ACAPI_Element_GetHeader(&cap) != NoError || !test(cap, context)) continue;
            if (guiduri != nullptr) guiduri->push_back(g);
            // The element that reaches the limit is already in `guiduri`, so list and count agree.
            if (++numar >= limita) return true;
        }
    }
    return false;
}

Gasite InToateBazele(NumaraElemente::Test test, void* context) {
    Gasite r;
    NumaraElemente n(test, context, kFaraLimita, &r.guiduri, Unde::Toate);
    r.pePlan = static_cast<std::size_t>(n.PePlan());
    return r;
}

}  // namespace setari
