// What the domains that save the open project as another file share: Archicad's special folders,
// the add-on's folders in the user's documents, and the save itself.
#pragma once

#include <string>

#include "Gazda.hpp"

namespace setari {

// The path of one of Archicad's special folders as UTF-8; "" when Archicad gives none.
std::string DosarSpecial(API_SpecFolderID id);  // fir principal
// The user's documents folder (as Archicad tells it), then "Velto-ai", then `sub`; both levels are
// created when missing. "" when Archicad gives no documents folder.
std::string DosarVelto(const std::string& sub);  // fir principal
// Saves the open project as a file of the type at `cale`; Archicad's code.
GSErrCode SalveazaCa(const std::string& cale, Int32 tip);  // fir principal

}  // namespace setari
