// The read commands of attributes and preferences: "atribute" (the attributes of each kind, by
// name, with a filter) and "preferinte" (the working units).
#pragma once

#include <string>

namespace comenzi {

// Throw raspuns::Eroare.
std::string Atribute(const std::string& parametri);  // fir principal
std::string Preferinte();                            // fir principal

}  // namespace comenzi
