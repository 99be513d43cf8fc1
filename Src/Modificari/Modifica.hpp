// The "modifica" command: reads the request (or the approved proposal), prepares every operation,
// then takes the consent road the request calls for: the approved plan, the chat's "da", or the
// dialog in Archicad.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Gazda.hpp"
#include "Plan/Plan.hpp"

namespace modificari {

// Throws raspuns::Eroare for refusals.
std::string Modifica(const std::string& parametri);  // fir principal

// A kind as an approved plan weighs it, from its row: its phrase for the user and whether it
// deletes; none for a kind no row names. The plan learns the kinds only through this.
std::optional<plan::Fel> FelPentruPlan(const std::string& tip);  // orice fir
// Whether plan `id` covers changes of one element each, of the kinds `tipuri`, each on the stories
// `etaje`, each weighed by its kind's row; on refusal `*motiv` gets the sentence for the assistant.
bool AcoperaInPlan(const std::string& id, const std::vector<std::string>& tipuri, const std::vector<Int16>& etaje,
                   std::string* motiv);  // fir principal

}  // namespace modificari
