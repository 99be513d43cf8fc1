/*
 * Gives the selected elements as a list of ids and lets a stored proposal see the selection it was
 * made on. Elementele first looks for a list saved in the effect's context; without one it asks
 * Archicad, and saves the answer as text while an effect is active. Text and DinText must
 * therefore stay inverses of each other, and Rezumat counts over the same list.
 */
#include "Selectie.hpp"

#include <map>
#include <set>

#include "Efect.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Tipuri.hpp"

namespace selectie {

namespace {

std::string Text(const std::vector<API_Guid>& elemente) {
    std::string t;
    for (const API_Guid& g : elemente) t += (t.empty() ? "" : ",") + raspuns::GuidText(g);
    return t;
}

std::vector<API_Guid> DinText(const std::string& t) {
    std::vector<API_Guid> r;
    // Empty text skips the loop, so a saved empty selection comes back empty.
    for (std::size_t i = 0; i < t.size();) {
        std::size_t j = t.find(',', i);
        if (j == std::string::npos) j = t.size();
        r.push_back(raspuns::GuidDinText(t.substr(i, j - i)));
        i = j + 1;
    }
    return r;
}

std::vector<API_Guid> DinArchicad() {
    API_SelectionInfo info{};
    GS::Array<API_Neig> vecini;
    GSErrCode cod = ACAPI_Selection_Get(&info, &vecini, false, true);
    // The caller owns this handle, so it is freed before the error check can return.
    if (info.marquee.coords != nullptr) BMKillTypedHandle(info.marquee.coords);
    std::vector<API_Guid> r;
    if (cod != NoError) return r;
    std::set<API_Guid> vazute;
    // One element can appear with several selected points; the set keeps its first place.
    for (const auto& n : vecini)
        if (vazute.insert(n.guid).second) r.push_back(n.guid);
    return r;
}

}  // namespace

std::vector<API_Guid> Elementele() {
    // A change proposed on the selection works, at "da", on the elements selected when it was proposed.
    if (std::optional<std::string> t = efect::DinContext("selecția")) return DinText(*t);
    std::vector<API_Guid> r = DinArchicad();
    if (efect::Activ()) efect::Context("selecția", Text(r));
    return r;
}

std::string Rezumat() {
    std::map<std::string, int> numar;
    for (const auto& g : Elementele()) {
        API_Elem_Head h{};
        h.guid = g;
        // An element whose header cannot be read is left out of the counts.
        if (ACAPI_Element_GetHeader(&h) == NoError) ++numar[tipuri::Parametru(h.type.typeID)];
    }
    std::string r;
    for (const auto& [tip, n] : numar) {
        if (!r.empty()) r += ", ";
        r += tipuri::NumePentruOm(tip, n);
    }
    return r;
}

}  // namespace selectie
