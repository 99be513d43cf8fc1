#include "Planse.hpp"

#include <algorithm>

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
    bool limita = adancime > kAdancime || vederi->size() > kVederi;
    if (ACAPI_Navigator_GetNavigatorChildrenItems(&parinte, &copii) != NoError) return;
    if (limita) {
        // Only an item with something below it leaves views out.
        if (taiat != nullptr && !copii.empty()) *taiat = true;
        return;
    }
    for (const auto& c : copii) {
        if (Pastrat(c.itemType)) vederi->push_back(c);
        Parcurge(c, adancime + 1, vederi, taiat);
    }
}

std::vector<API_NavigatorItem> VederiProiect(bool* taiat) { return Harta(1, nullptr, taiat); }

std::vector<API_NavigatorItem> VederiViewMap(API_Guid* radacina, bool* taiat) { return Harta(2, radacina, taiat); }

}  // namespace planse
