// The folder the user chose in the palette, told to the service over the running connection.
#pragma once

#include <string>

namespace legatura {

// Tells the service the folder `cod` (empty: none). When its answer names it as the account's
// folder, the connection sends it as the project's folder from then on. "" or the reason.
std::string DosarAles(const std::string& cod);  // fir principal

}  // namespace legatura
