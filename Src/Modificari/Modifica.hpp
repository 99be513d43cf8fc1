// The "modifica" command: reads the request (or the approved proposal), prepares every operation,
// then takes the consent road the request calls for: the approved plan, the chat's "da", or the
// dialog in Archicad.
#pragma once

#include <string>

namespace modificari {

// Throws raspuns::Eroare for refusals.
std::string Modifica(const std::string& parametri);  // fir principal

}  // namespace modificari
