// The control side of layouts, drawings, saving and special folders (Layout.cpp, Save.cpp).
// Layouts and masters come from the project file's "baze" with their "hartie", "nume_plansa",
// "numar_propriu" and "date"; drawings are its elements of type "drawing".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Layout.hpp"
#include "Project.hpp"

namespace gazda::control {

// The link the drawing reports from now on, in place of the one its source view gives.
void LegaturaDesen(const API_Guid& desen, const API_DrawingLinkInfo& legatura);

// Saves answer 0 and write no file.
void SalvareFaraFisier(bool faraFisier);
// A full disk: from now on a save writes only the first `octeti` bytes of its file where the writer
// put it (through a link, as the writer does) and answers APIERR_GENERAL; the default, none.
void SalvareDiscPlin(std::optional<std::uintmax_t> octeti);
// After a save the open project goes on as the saved file (its name and path).
void SalvareDeschideFisierul(bool deschide);
// A special folder's path (default: $HOME/Documents for 6, $HOME/.gazda/Templates for 11).
void DosarSpecial(API_SpecFolderID id, const std::string& cale);
// The special folder answers `cod` (0: answers again).
void DosarSpecialRefuzat(API_SpecFolderID id, GSErrCode cod);
// Every knob above back to its default.
void SalvareImplicita();

}  // namespace gazda::control
