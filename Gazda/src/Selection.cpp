/*
 * Keeps the project's selection list, marquee, highlight table and zoom requests in the state
 * reached through P(), and serves them to two groups of callers. The ACAPI functions pass through
 * Intrare first and hand back its error before touching that state, while the control functions
 * read or set the state directly. Selection changes made by guid list finish with
 * SelectiaS_aSchimbat, called once the new list is complete.
 */
#include "Selection.hpp"

#include <cstring>

#include "Control.hpp"
#include "Memory.hpp"
#include "Model.hpp"

using namespace gazda;

namespace gazda {
void SelectiaS_aSchimbat();
}

GSErrCode ACAPI_Element_ElemTypeToNeigID(const API_ElemType& type, API_NeigID& neigID) {
    if (GSErrCode err = Intrare("ACAPI_Element_ElemTypeToNeigID"); err != NoError) return err;
    switch (type.typeID) {
        case API_ZombieElemID:
        case API_SectElemID:
        case API_HotlinkID:
            return APIERR_BADELEMTYPE;
        default:
            neigID = APINeig_Elem;
            return NoError;
    }
}

// A null neigs asks for the summary alone. The marquee coordinate handle is allocated here and no
// copy of it is kept, so releasing it falls to the caller.
GSErrCode ACAPI_Selection_Get(API_SelectionInfo* info, GS::Array<API_Neig>* neigs, bool, bool, API_SelRelEnum) {
    if (info == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Selection_Get"); err != NoError) return err;
    const Proiect& p = P();
    *info = API_SelectionInfo{};
    if (neigs != nullptr) neigs->Clear();
    // By this point info is reset and neigs emptied, so the caller sees no stale data along with
    // this error.
    if (p.selectie.empty() && p.marquee.tip == API_SelEmpty) return APIERR_NOSELECTION;
    // A marquee decides the reported type even when elements are selected too; sel_nElem still
    // counts the list.
    info->typeID = p.marquee.tip != API_SelEmpty ? p.marquee.tip : API_SelElems;
    info->sel_nElem = static_cast<Int32>(p.selectie.size());
    if (neigs != nullptr)
        for (const auto& n : p.selectie) neigs->Push(n);
    if (p.marquee.tip != API_SelEmpty) {
        info->marquee.box = p.marquee.box;
        info->marquee.boxRotAngle = p.marquee.unghi;
        if (!p.marquee.coords.empty()) {
            info->marquee.coords = BMAllocateTypedHandle<API_Coord>(p.marquee.coords.size());
            if (info->marquee.coords == nullptr) return APIERR_OUTOFMEMORY;
            std::memcpy(*info->marquee.coords, p.marquee.coords.data(), p.marquee.coords.size() * sizeof(API_Coord));
            // Entry 0 is a placeholder and is not counted: 5 stored entries give nCoords 4.
            info->marquee.nCoords = static_cast<Int32>(p.marquee.coords.size()) - 1;
        }
    }
    return NoError;
}

GSErrCode ACAPI_Selection_Select(const GS::Array<API_Neig>& selNeigs, bool add) {
    if (GSErrCode err = Intrare("ACAPI_Selection_Select"); err != NoError) return err;
    // The guids are checked before the list changes, so one unknown guid leaves the old selection
    // whole.
    for (const auto& n : selNeigs)
        if (GasesteElement(n.guid) == nullptr) return APIERR_BADID;
    if (!add) P().selectie.clear();
    for (const auto& n : selNeigs) {
        bool deja = false;
        // Duplicates are dropped, also within the request: adding A, A, B to a list holding A
        // gives A, B.
        for (const auto& s : P().selectie) deja = deja || s.guid == n.guid;
        if (!deja) P().selectie.push_back(API_Neig{APINeig_Elem, n.guid, 0});
    }
    SelectiaS_aSchimbat();
    return NoError;
}

GSErrCode ACAPI_Selection_DeselectAll() {
    if (GSErrCode err = Intrare("ACAPI_Selection_DeselectAll"); err != NoError) return err;
    P().selectie.clear();
    P().marquee = Marquee{};
    SelectiaS_aSchimbat();
    return NoError;
}

GSErrCode ACAPI_UserInput_SetElementHighlight(const GS::HashTable<API_Guid, API_RGBAColor>& highlight, const std::optional<bool>&,
                                              const std::optional<API_RGBAColor>&) {
    if (GSErrCode err = Intrare("ACAPI_UserInput_SetElementHighlight"); err != NoError) return err;
    // The new table replaces the old one rather than merging with it.
    P().evidentiere = highlight;
    return NoError;
}

GSErrCode ACAPI_UserInput_ClearElementHighlight() {
    if (GSErrCode err = Intrare("ACAPI_UserInput_ClearElementHighlight"); err != NoError) return err;
    P().evidentiere.Clear();
    return NoError;
}

GSErrCode ACAPI_View_ZoomToElements(const GS::Array<API_Guid>& elements) {
    if (GSErrCode err = Intrare("ACAPI_View_ZoomToElements"); err != NoError) return err;
    // Requests pile up in call order, one entry per call, for Zoomuri to return.
    P().zoomuri.push_back(elements);
    return NoError;
}

namespace gazda::control {

GS::HashTable<API_Guid, API_RGBAColor> Evidentiere() { return P().evidentiere; }
std::vector<std::vector<API_Guid>> Zoomuri() { return P().zoomuri; }
std::vector<API_Guid> Selectia() {
    std::vector<API_Guid> r;
    for (const auto& n : P().selectie) r.push_back(n.guid);
    return r;
}

// Replaces the list with the guids as given, without the lookup and duplicate test of
// ACAPI_Selection_Select.
void Selecteaza(const std::vector<API_Guid>& elemente) {
    P().selectie.clear();
    for (const auto& g : elemente) P().selectie.push_back(API_Neig{APINeig_Elem, g, 0});
    SelectiaS_aSchimbat();
}

void SelecteazaCuMarquee(API_SelTypeID tip, const std::vector<API_Coord>& puncte, const API_Box& box, double unghi) {
    Marquee& m = P().marquee;
    m.tip = tip;
    m.coords.clear();
    // The placeholder goes in only with real points; an empty list leaves coords empty, and
    // ACAPI_Selection_Get then reports the box without a coordinate handle.
    if (!puncte.empty()) {
        m.coords.push_back(API_Coord{0, 0});
        m.coords.insert(m.coords.end(), puncte.begin(), puncte.end());
    }
    m.box = box;
    m.unghi = unghi;
}

std::vector<API_Guid> Elemente(API_ElemTypeID tip) {
    std::vector<API_Guid> r;
    for (const auto& b : P().baze)
        for (const auto& e : b->elemente)
            if (e->Tip() == tip) r.push_back(e->Guid());
    return r;
}

bool ExistaElementul(const API_Guid& g) { return GasesteElement(g) != nullptr; }

}  // namespace gazda::control
