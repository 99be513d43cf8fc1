#include "Selectie.hpp"

#include <map>
#include <set>

#include "Tipuri.hpp"

namespace selectie {

std::vector<API_Guid> Elementele() {
    API_SelectionInfo info{};
    GS::Array<API_Neig> vecini;
    GSErrCode cod = ACAPI_Selection_Get(&info, &vecini, false, true);
    if (info.marquee.coords != nullptr) BMKillTypedHandle(info.marquee.coords);
    std::vector<API_Guid> r;
    if (cod != NoError) return r;
    std::set<API_Guid> vazute;
    for (const auto& n : vecini)
        if (vazute.insert(n.guid).second) r.push_back(n.guid);
    return r;
}

std::string Rezumat() {
    std::map<std::string, int> numar;
    for (const auto& g : Elementele()) {
        API_Elem_Head h{};
        h.guid = g;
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
