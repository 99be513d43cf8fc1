// The records that every read answer writes the same way: elements, zones, stories, the
// structure of a wall, slab or beam, and the names of attributes.
#pragma once

#include <string>
#include <vector>

#include "Comenzi/Nume.hpp"
#include "Etaje.hpp"
#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"

namespace comenzi {

// A point as [x, y], metres rounded to 3 decimals.
void Punct(raspuns::Scriitor& w, const API_Coord& c);                    // orice fir
void Punct(raspuns::Scriitor& w, const char* nume, const API_Coord& c);  // orice fir

void ScrieEtaj(raspuns::Scriitor& w, const etaje::Etaj& etaj);                                          // orice fir
void ScrieZona(raspuns::Scriitor& w, const API_Element& zona);                                          // fir principal
void ScrieElement(raspuns::Scriitor& w, const API_Element& element, bool proprietati, bool tamplarie);  // fir principal

// The structure members of a wall, slab, roof or shell: its building material, composite or
// profile, the attribute names given by `nume` (a reader, or a cache of one).
template <class Nume>
void StructuraCu(raspuns::Scriitor& w, API_ModelElemStructureType tip, const API_AttributeIndex& material,
                 const API_AttributeIndex* compozit,
                 Nume&& nume) {  // fir principal
    if (tip == API_BasicStructure) {
        raspuns::Cheie(w, "material", nume(API_BuildingMaterialID, material));
    } else if (tip == API_CompositeStructure && compozit != nullptr) {
        raspuns::Cheie(w, "compozit", nume(API_CompWallID, *compozit));
    } else if (tip == API_ProfileStructure) {
        raspuns::Cheie(w, "structura", "profil");
    }
}
// The same, the names read as they are needed.
void ScrieStructura(raspuns::Scriitor& w, API_ModelElemStructureType tip, const API_AttributeIndex& material,
                    const API_AttributeIndex* compozit);  // fir principal
// The structure of a column's or a beam's first segment.
void StructuraSegment(raspuns::Scriitor& w, const API_Guid& g, UInt64 masca, bool stalp);  // fir principal

// The length of a stair's walking or base line, the points its handle holds.
double LungimeLinie(const API_StairPolylineData& linie);  // orice fir

}  // namespace comenzi
