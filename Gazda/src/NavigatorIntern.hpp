// The navigator's trees inside the host: what creating a view adds to the Project Map (Navigator.cpp).
#pragma once

#include <string>

#include "Model.hpp"

namespace gazda {

// The root of a map (1 Project Map, 2 View Map), made on first use; the Project Map shows every
// story of the project at its top.
API_Guid Radacina(Int32 harta);
// A new item under `parinte` (null: the map's root), after its last child.
API_Guid AdaugaNod(Int32 harta, const API_Guid& parinte, API_NavigatorItemTypeID tip, const GS::UniString& nume,
                   const std::string& id, Int16 etaj, const API_DatabaseInfo* baza);
// The Project Map folder that keeps views of a kind (sections, elevations, worksheets), made on first use.
API_Guid DosarProiect(API_NavigatorItemTypeID tip);
// The item and everything below it.
void ScoateNod(const API_Guid& g);
NodNavigator* GasesteNod(const API_Guid& g);
// Whether an item is a view (not a map's root or a folder).
bool EVedere(API_NavigatorItemTypeID t);

}  // namespace gazda
