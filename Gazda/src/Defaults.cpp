/*
 * Switches the active tool and opens a tool's settings dialog, which runs in DialogDeSetari and
 * gets its answer there. Both functions refuse the zombie type, and what they do is kept in the
 * project for the control functions to read.
 */
#include "Defaults.hpp"

#include "Control.hpp"
#include "Model.hpp"

using namespace gazda;

namespace gazda {
// Declared here by hand and defined in Dialog.cpp, so the two signatures must be kept the same.
int DialogDeSetari(const std::string& titlu);
}

GSErrCode ACAPI_Toolbox_SetToolBoxMode(API_ToolBoxItem* toolBoxItem) {
    if (toolBoxItem == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Toolbox_SetToolBoxMode"); err != NoError) return err;
    if (toolBoxItem->type.typeID == API_ZombieElemID) return APIERR_BADELEMTYPE;
    P().uneltaActiva = toolBoxItem->type.typeID;
    return NoError;
}

GSErrCode ACAPI_Dialog_SettingsDialog(API_ToolBoxItem* toolBoxItem, const API_Guid* elemGuid, void*) {
    if (toolBoxItem == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Dialog_SettingsDialog", elemGuid); err != NoError) return err;
    if (toolBoxItem->type.typeID == API_ZombieElemID) return APIERR_BADELEMTYPE;
    // Noted before the dialog runs, so a cancelled one is listed too.
    P().dialoguriDeSetari.push_back(toolBoxItem->type.typeID);
    int buton = DialogDeSetari("Setari implicite, unealta " + std::to_string(toolBoxItem->type.typeID));
    // A missing answer comes back as button 2 and so ends as a cancel.
    return buton == 1 ? NoError : APIERR_CANCEL;
}

namespace gazda::control {
API_ElemTypeID UneltaActiva() { return P().uneltaActiva; }
std::vector<API_ElemTypeID> DialoguriDeSetari() { return P().dialoguriDeSetari; }
}  // namespace gazda::control
