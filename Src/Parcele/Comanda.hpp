// The "parcela" command: a land parcel of the floor plan's survey drawing found by its number,
// within a named administrative unit when one is given, marked and zoomed to. Changes nothing in
// the model.
#pragma once

#include <string>

#include "Gazda.hpp"
#include "Parcele/Index.hpp"
#include "Raspuns/Raspuns.hpp"

namespace parcele {

// The answer of the search; throws raspuns::Eroare for parameters it cannot use.
std::string Cauta(const std::string& parametri);  // fir principal

void Sir(raspuns::Scriitor& w, const char* cheie, const std::string& text);  // orice fir
// The member with the text, or null when there is none.
void SirSauNull(raspuns::Scriitor& w, const char* cheie, const std::string* text);  // orice fir
// The member "eticheta": the label's GUID, text, anchor and story.
void Eticheta(raspuns::Scriitor& w, const Text& t);  // orice fir

}  // namespace parcele
