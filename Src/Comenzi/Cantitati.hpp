// Quantities: "materiale" (building materials part by part) and "suprafete" (measured surfaces,
// and placed objects counted by story and part).
#pragma once

#include <string>

namespace comenzi {

std::string Materiale(const std::string& parametri);  // fir principal
std::string Suprafete(const std::string& parametri);  // fir principal

}  // namespace comenzi
