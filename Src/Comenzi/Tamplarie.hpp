// Doors and windows in element records: where an opening sits between rooms, and the joinery
// that the "tamplarie" option of "elemente" adds.
#pragma once

#include <string>

#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"

namespace comenzi {

// "1.01 Living": the zone's number and name, the name alone without a number; empty when the
// zone cannot be read.
std::string ZonaPentruOm(const API_Guid& zona);  // fir principal
// "pozitie" (exterior or interior), "aceeasi_zona" and "intre_incaperi" of an opening.
void ScriePozitieGol(raspuns::Scriitor& w, const API_Element& gol);  // fir principal
// The opening's id, library part, sides, wall and its chosen GDL parameters.
void ScrieTamplarie(raspuns::Scriitor& w, const API_Element& gol);  // fir principal

}  // namespace comenzi
