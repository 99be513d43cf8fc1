// What the domains that save the open project as another file share: Archicad's special folders,
// the add-on's folders in the user's documents, and the save itself.
#pragma once

#include <string>
#include <vector>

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
//
// While the old file is aside, a record of the add-on's support folder names both places, and the
// log says where the old file is; a save that Archicad did not survive (killed, crashed) is put
// right from it: `ReparaSalvarile` at the next start, and at the next save.
Salvat SalveazaCa(const std::string& cale, Int32 tip);  // fir principal
// The saves of an Archicad that stopped in the middle of them: each old file goes back to its place
// when nothing took that place. Where something did (the file the save was writing when it was cut
// off, whole or not), at the start (`laPornire`) that goes aside under a hidden name beside it and
// the old file goes back; otherwise, or when a move fails, the old file waits, and at the start is
// left aside. What the user must hear of it, one sentence per such file.
std::vector<std::string> ReparaSalvarile(bool laPornire);  // fir principal

}  // namespace setari
