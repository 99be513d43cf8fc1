// The command "nor_puncte": the point clouds of the 3D model, listed or analysed (heights,
// horizontal slices, vertical profiles). Read-only.
#pragma once

#include <string>

namespace nor_puncte {

// Answers the analysis that "actiune" names; throws raspuns::Eroare for a refusal.
std::string Executa(const std::string& parametri);  // fir principal

}  // namespace nor_puncte
