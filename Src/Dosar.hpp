// The project's link to a Velto-ai folder, kept in a Project Info row "Dosar Velto-ai", and the
// choice of that folder told to the service.
#pragma once

#include <string>

#include "Gazda.hpp"

namespace dosar {

// The row's fixed identifier.
extern const GS::Guid GuidRind;

// "D-" and 1 to 10 digits.
bool FormaBuna(const std::string& cod);  // orice fir
bool Rindul(GS::UniString* cheie, GS::UniString* valoare);  // fir principal
// The linked folder; "" when none is.
std::string Citeste();  // fir principal
// Links the project to the folder `cod` (empty: unlinks) as one undoable step; "" or the reason.
std::string Scrie(const std::string& cod);  // fir principal
// The folder `cod` that the user chose in the palette (empty: none), told to the service over the
// running connection. When the service's answer names it as the account's folder, the connection
// sends it as the project's folder from then on. "" or the reason.
std::string DosarAles(const std::string& cod);  // fir principal

}  // namespace dosar
