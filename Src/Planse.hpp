// Layouts and views of the project: the walk of the navigator's maps that finds the views a
// layout can show.
#pragma once

#include <vector>

#include "Gazda.hpp"

namespace planse {

// The views of the Project Map (stories, sections, details, elevations, interior elevations,
// worksheets, 3D documents), depth first in the navigator's order, each marked with map 1.
// The walk goes at most nine levels below the root and stops descending once more than 500
// views are listed; `taiat`, when given, tells whether it left out items for that reason.
std::vector<API_NavigatorItem> VederiProiect(bool* taiat = nullptr);  // fir principal
// The same walk over the public View Map (map 2); `radacina` receives its root's GUID.
std::vector<API_NavigatorItem> VederiViewMap(API_Guid* radacina = nullptr, bool* taiat = nullptr);  // fir principal

// One level of the walk: the children of `item` at `adancime` below the root, appended to `vederi`.
void Parcurge(const API_NavigatorItem& item, int adancime, std::vector<API_NavigatorItem>* vederi, bool* taiat = nullptr);  // fir principal

}  // namespace planse
