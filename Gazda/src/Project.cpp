/*
 * Answers the calls about the project as a whole: its identity, stories, preferences and opening.
 * The entry points check their arguments, pass through Intrare and stop on its error, then work on
 * the one project behind P(). Story commands other than "go to" and preferences other than the
 * working units are handed on. Opening exchanges the entire P(), after which the index has to be
 * rebuilt.
 */
#include "Project.hpp"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Control.hpp"
#include "Memory.hpp"
#include "Model.hpp"

using namespace gazda;

namespace gazda {
// Preferences.cpp: the records other than the working units.
GSErrCode CitestePreferinte(void* prefs, API_PrefsTypeID tip);
GSErrCode ScriePreferinte(const void* prefs, API_PrefsTypeID tip);
// Story.cpp: every story command but "go to".
GSErrCode ComandaEtaj(const API_StoryCmdType& cmd);
}  // namespace gazda

GSErrCode ACAPI_ProjectOperation_Project(API_ProjectInfo* info) {
    if (info == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_ProjectOperation_Project"); err != NoError) return err;
    const Proiect& p = P();
    *info = API_ProjectInfo{};
    // The record is cleared before this test, so with no project open the caller gets an error and
    // an empty record.
    if (!p.deschis) return APIERR_GENERAL;
    info->untitled = p.nesalvat;
    info->teamwork = p.teamwork;
    info->modified = p.schimbat;
    // The strings and the location are allocated here and become the caller's to delete. An
    // untitled project has no name or path to give, so they stay unset.
    if (!p.nesalvat) {
        info->projectName = new GS::UniString(p.nume);
        info->projectPath = new GS::UniString(p.cale);
        info->location = new IO::Location(p.cale);
    }
    return NoError;
}

GSErrCode ACAPI_ProjectSetting_GetStorySettings(API_StoryInfo* info, UInt32) {
    if (info == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_ProjectSetting_GetStorySettings"); err != NoError) return err;
    const auto& etaje = P().etaje;
    *info = API_StoryInfo{};
    // No stories is a valid answer: success with a cleared record. It also keeps front() and
    // back() below from being called on an empty list.
    if (etaje.empty()) return NoError;
    info->data = BMAllocateTypedHandle<API_StoryType>(etaje.size());
    if (info->data == nullptr) return APIERR_OUTOFMEMORY;
    for (std::size_t i = 0; i < etaje.size(); ++i) {
        API_StoryType& s = (*info->data)[i];
        s.index = etaje[i].index;
        s.level = etaje[i].cota;
        s.dispOnSections = etaje[i].pePlanuri;
        GS::ucsncpy(s.uName, etaje[i].nume.ToUStr(), 255);
    }
    // Taking the ends of the list as first and last story relies on etaje being kept in index
    // order.
    info->firstStory = etaje.front().index;
    info->lastStory = etaje.back().index;
    info->actStory = P().etajActiv;
    return NoError;
}

GSErrCode ACAPI_ProjectSetting_ChangeStorySettings(API_StoryCmdType* cmd) {
    if (cmd == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_ProjectSetting_ChangeStorySettings"); err != NoError) return err;
    if (cmd->action != APIStory_GoTo) return ComandaEtaj(*cmd);
    // Going to a story changes nothing but the active index, and is not noted for undo; an unknown
    // index leaves the active story as it was.
    if (GasesteEtaj(cmd->index) == nullptr) return APIERR_BADINDEX;
    P().etajActiv = cmd->index;
    return NoError;
}

GSErrCode ACAPI_ProjectSetting_GetPreferences(void* prefs, API_PrefsTypeID prefsType) {
    if (prefs == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_ProjectSetting_GetPreferences"); err != NoError) return err;
    if (prefsType != APIPrefs_WorkingUnitsID) return CitestePreferinte(prefs, prefsType);
    *static_cast<API_WorkingUnitPrefs*>(prefs) = P().unitati;
    return NoError;
}

namespace gazda::control {
void InchideProiectul() {
    ProiectGol();
    // The project is already emptied and marked closed when the event goes out, so handlers see
    // the final state.
    P().deschis = false;
    Eveniment(APINotify_Close);
}
API_DatabaseTypeID FereastraCurenta() { return P().fereastraCurenta; }
void SeteazaFereastra(API_DatabaseTypeID tip) { P().fereastraCurenta = tip; }
}  // namespace gazda::control

GSErrCode ACAPI_ProjectSetting_SetPreferences(void* prefs, API_PrefsTypeID prefsType) {
    if (prefs == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_ProjectSetting_SetPreferences"); err != NoError) return err;
    // This stands before the hand-over because the writers in Preferences.cpp note their undo
    // without testing for an open step themselves.
    if (!InPas()) return APIERR_NOUNDOSCOPE;
    if (prefsType != APIPrefs_WorkingUnitsID) return ScriePreferinte(prefs, prefsType);
    const auto& nou = *static_cast<const API_WorkingUnitPrefs*>(prefs);
    if (nou.lenDecimals < 0 || nou.lenDecimals > 5) return APIERR_BADPARAMETERS;
    API_WorkingUnitPrefs vechi = P().unitati;
    P().unitati = nou;
    // The lambda looks P() up again when it runs and holds the old units by value, so it does not
    // depend on this call's locals.
    Noteaza([vechi] { P().unitati = vechi; });
    return NoError;
}

namespace {

// A file that cannot be read, or is no project of this host, leaves the open project as it was:
// the file is loaded beside it first, and only then does the project change hands.
GSErrCode Deschide(const std::string& cale) {
    std::ifstream f(cale, std::ios::binary);
    if (!f) return APIERR_NOTFOUND;
    std::stringstream text;
    text << f.rdbuf();
    char absolut[PATH_MAX];
    // The absolute path keeps the project's location valid if the working directory changes; the
    // given path serves when it cannot be resolved.
    const std::string unde = realpath(cale.c_str(), absolut) != nullptr ? std::string(absolut) : cale;

    // The loader fills P() itself, so the open project is moved aside, the loaded one taken out,
    // and the old one put back before the error is even looked at.
    Proiect vechi = std::move(P());
    const GSErrCode err = control::IncarcaProiectDinText(text.str(), unde);
    Proiect nou = std::move(P());
    P() = std::move(vechi);
    // Rebuilt after each exchange so that the index describes the project now in place, on the
    // failure path too.
    ReconstruiesteIndexul();
    if (err != NoError) return err;

    // Close is announced while the old project is still in place, Open once the new one is
    // complete.
    control::Eveniment(APINotify_Close);
    P() = std::move(nou);
    ReconstruiesteIndexul();
    // Undo notes write into whatever P() holds, so those of the old project would put its values
    // into the new one.
    GolesteUndo();
    control::Eveniment(APINotify_Open);
    return NoError;
}

}  // namespace

GSErrCode ACAPI_ProjectOperation_Open(const API_FileOpenPars* pars) {
    if (pars == nullptr || pars->file == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_ProjectOperation_Open"); err != NoError) return err;
    if (pars->fileTypeID != APIFType_PlanFile && pars->fileTypeID != APIFType_A_PlanFile) return APIERR_BADPARAMETERS;
    // Opening discards the undo notes, which an open step still needs.
    if (InPas()) return APIERR_REFUSED;
    return Deschide(pars->file->Path().ToUtf8());
}

namespace gazda::control {
// Goes straight to Deschide, without the file type, Intrare and undo step checks of the public
// call.
GSErrCode DeschideProiectul(const std::string& cale) { return Deschide(cale); }
}  // namespace gazda::control

namespace gazda::control {
void SchimbariNesalvate(bool are) { P().schimbat = are; }
bool AreSchimbariNesalvate() { return P().schimbat; }
}  // namespace gazda::control
