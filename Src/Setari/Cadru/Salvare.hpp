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
// What came of a save: Archicad's code, and what went wrong beside it, as the sentence for the
// assistant (empty when nothing did).
struct Salvat {
    GSErrCode cod = NoError;
    std::string eroare;
};
// Saves the open project as a file of the type at `cale`, losing nothing that was there: what is
// there (a file, or a link itself, never written through) is first moved aside in the same folder,
// and put back as it was when the save fails or leaves no file, together with removing what the
// failed save left. The moved file is deleted only once the new one is there. The save is made at
// `cale` itself, since Archicad may go on with the saved file as the open project.
Salvat SalveazaCa(const std::string& cale, Int32 tip);  // fir principal

}  // namespace setari
