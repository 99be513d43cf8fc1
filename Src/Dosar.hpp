// The project's link to a Velto-ai folder, kept in a Project Info row "Dosar Velto-ai" (the choice
// is told to the service first: legatura::DosarAles).
#pragma once

#include <string>

#include "Gazda.hpp"

namespace dosar {

// The row's fixed identifier.
extern const GS::Guid GuidRind;

// "D-" and 1 to 10 digits.
bool FormaBuna(const std::string& cod);                     // orice fir
bool Rindul(GS::UniString* cheie, GS::UniString* valoare);  // fir principal
// The linked folder; "" when none is.
std::string Citeste();  // fir principal
// Links the project to the folder `cod` (empty: unlinks) as one undoable step; "" or the reason.
std::string Scrie(const std::string& cod);  // fir principal

}  // namespace dosar
