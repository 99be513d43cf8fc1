/*
 * Loads an add-on module, keeps what it registers with the host and drives it afterwards.
 * `IncarcaAddOn` finds the code and resources from a path, registers the JSON resources, then runs
 * the module's entry points. The `ACAPI_` functions store menus, texts and handlers in the one
 * state object behind `S()`, from which `Eveniment`, `AlegeMeniu` and `SelectiaS_aSchimbat` call
 * back into the module. Resources must be registered before the menus that refer to them, and
 * `DescarcaAddOn` must drop the stored handlers before the module is closed.
 */
#include "AddOn.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include <rapidjson/document.h>

#include "Control.hpp"
#include "EventLoop.hpp"
#include "Menu.hpp"
#include "Model.hpp"
#include "Notify.hpp"

namespace gazda {
void SeteazaIdAddOn(API_ModulID id);
void UitaServiciile();
}  // namespace gazda

namespace {

constexpr GSResModule kModulResurse = 1;

// `maner` stays null until a handler is installed; until then `AlegeMeniu` answers APIERR_NOTFOUND
// although the menu is registered.
struct MeniuInregistrat {
    std::vector<GS::UniString> texte;  // title, then items 1..n
    APIMenuCommandProc maner = nullptr;
};

struct DialogResursa {
    GS::UniString titlu;
    std::vector<GS::UniString> articole;  // the items' initial texts, items from 1
};

// `meniuriResurse` holds the lists as read from the JSON, `meniuri` the copies made at
// registration. Changing an item's text touches only the copy, so registering the menu again
// brings the resource's texts back.
struct Stare {
    std::map<Int32, std::vector<GS::UniString>> stringuri;
    std::map<Int32, DialogResursa> dialoguri;
    std::map<Int32, std::vector<GS::UniString>> meniuriResurse;
    std::map<Int16, MeniuInregistrat> meniuri;
    API_ServerApplicationInfo versiune{29, 0, 3000, GS::UniString("RO")};
    std::atomic<int> keepInMemory{0};
    APIProjectEventHandlerProc evenimente = nullptr;
    Int32 mascaEvenimente = 0;
    APISelectionChangeHandlerProc selectie = nullptr;
    void* modul = nullptr;
    FreeDataFn freeData = nullptr;
};

// Built on the first call, so nothing depends on the order in which static objects are
// initialised.
Stare& S() {
    static Stare s;
    return s;
}

// An element that is not a string becomes an empty text instead of being skipped, so the later
// ones keep their index: in ["A", 5, "C"], "C" is still the third.
std::vector<GS::UniString> Lista(const rapidjson::Value& v) {
    std::vector<GS::UniString> r;
    if (!v.IsArray()) return r;
    for (const auto& e : v.GetArray()) r.emplace_back(e.IsString() ? e.GetString() : "");
    return r;
}

namespace fs = std::filesystem;

// Archicad loads an add-on as its bundle folder: NAME.bundle/Contents/MacOS/NAME is the code,
// NAME.bundle/Contents/Resources holds its resources (here JSON files, registered in name order).
// The module file itself is taken too; its resources are found when it sits in a bundle.
struct Pachet {
    fs::path modul;
    fs::path resurse;  // empty: none

    std::vector<std::string> Resurse() const {
        std::vector<fs::path> fisiere;
        std::error_code ec;
        if (!resurse.empty() && fs::is_directory(resurse, ec))
            for (const auto& f : fs::directory_iterator(resurse, ec))
                if (f.is_regular_file(ec) && f.path().extension() == ".json") fisiere.push_back(f.path());
        // Directory iteration has no defined order. Sorting fixes which file wins when two define
        // the same id: with a.json and b.json, the entry of b.json replaces the other.
        std::sort(fisiere.begin(), fisiere.end());
        std::vector<std::string> texte;
        for (const auto& f : fisiere) {
            std::ifstream in(f, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            texte.push_back(text.str());
        }
        return texte;
    }
};

// For a folder, /x/VELTO.bundle gives the module /x/VELTO.bundle/Contents/MacOS/VELTO. Any other
// path is taken as the module itself, with resources only if its parent folders are named
// Contents/MacOS.
Pachet PachetulDin(const std::string& cale) {
    fs::path p(cale);
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
        // With a trailing slash the last path component is empty, and so would be the stem that
        // names the module; the parent path is the same folder without the slash.
        if (!p.has_filename()) p = p.parent_path();  // "VELTO.bundle/"
        return {p / "Contents" / "MacOS" / p.stem(), p / "Contents" / "Resources"};
    }
    fs::path macos = p.parent_path();
    if (macos.filename() == "MacOS" && macos.parent_path().filename() == "Contents")
        return {p, macos.parent_path() / "Resources"};
    return {p, {}};
}

}  // namespace

GSResModule ACAPI_GetOwnResModule() { return kModulResurse; }

// `index` counts from 1. The output is emptied before the lookup, so after an unknown id or an
// index out of range it holds no old text. The module argument is ignored: all resources share one
// table.
bool RSGetIndString(GS::UniString* str, Int32 resID, Int32 index, GSResModule) {
    if (str == nullptr) return false;
    *str = GS::UniString();
    auto it = S().stringuri.find(resID);
    if (it == S().stringuri.end() || index < 1 || static_cast<std::size_t>(index) > it->second.size()) return false;
    *str = it->second[static_cast<std::size_t>(index - 1)];
    return true;
}

// Counts the requests to stay; a call with false does not lower the count.
void ACAPI_KeepInMemory(bool keep) {
    if (keep) ++S().keepInMemory;
}

GSErrCode ACAPI_GetReleaseNumber(API_ServerApplicationInfo* info) {
    if (GSErrCode err = gazda::Intrare("ACAPI_GetReleaseNumber"); err != NoError) return err;
    if (info == nullptr) return APIERR_BADPARAMETERS;
    *info = S().versiune;
    return NoError;
}

// Copies the resource list under the same id, so the resource has to be there already. Registering
// a menu again replaces its texts but keeps an installed handler.
GSErrCode ACAPI_MenuItem_RegisterMenu(Int16 menuStrResID, Int16, Int32, Int32) {
    if (GSErrCode err = gazda::Intrare("ACAPI_MenuItem_RegisterMenu"); err != NoError) return err;
    auto it = S().meniuriResurse.find(menuStrResID);
    if (it == S().meniuriResurse.end()) return APIERR_NOTFOUND;
    S().meniuri[menuStrResID].texte = it->second;
    return NoError;
}

GSErrCode ACAPI_MenuItem_InstallMenuHandler(Int16 menuStrResID, APIMenuCommandProc handler) {
    if (GSErrCode err = gazda::Intrare("ACAPI_MenuItem_InstallMenuHandler"); err != NoError) return err;
    auto it = S().meniuri.find(menuStrResID);
    if (it == S().meniuri.end()) return APIERR_NOTFOUND;
    it->second.maner = handler;
    return NoError;
}

GSErrCode ACAPI_MenuItem_SetMenuItemText(const API_MenuItemRef* ref, const char* itemText, const GS::UniString& itemUniText) {
    if (GSErrCode err = gazda::Intrare("ACAPI_MenuItem_SetMenuItemText"); err != NoError) return err;
    if (ref == nullptr) return APIERR_BADPARAMETERS;
    auto it = S().meniuri.find(ref->menuResID);
    if (it == S().meniuri.end() || ref->itemIndex < 1) return APIERR_NOTFOUND;
    auto& texte = it->second.texte;
    // Slot 0 is the title, so item n needs n + 1 slots. Setting item 5 of a menu with a title and
    // two items grows the list from 3 to 6, with items 3 and 4 empty.
    if (texte.size() <= static_cast<std::size_t>(ref->itemIndex)) texte.resize(static_cast<std::size_t>(ref->itemIndex) + 1);
    texte[static_cast<std::size_t>(ref->itemIndex)] = itemText != nullptr ? GS::UniString(itemText) : itemUniText;
    return NoError;
}

// There is one handler and one mask; a later call replaces both, and a null handler ends the
// notifications.
GSErrCode ACAPI_ProjectOperation_CatchProjectEvent(Int32 eventMask, APIProjectEventHandlerProc handler) {
    if (GSErrCode err = gazda::Intrare("ACAPI_ProjectOperation_CatchProjectEvent"); err != NoError) return err;
    S().evenimente = handler;
    S().mascaEvenimente = eventMask;
    return NoError;
}

GSErrCode ACAPI_Notification_CatchSelectionChange(APISelectionChangeHandlerProc handler) {
    if (GSErrCode err = gazda::Intrare("ACAPI_Notification_CatchSelectionChange"); err != NoError) return err;
    S().selectie = handler;
    return NoError;
}

namespace gazda {
// Both outputs must be valid pointers; they are left untouched when the id is unknown.
bool ResursaDialog(Int32 id, GS::UniString* titlu, std::vector<GS::UniString>* articole) {
    auto it = S().dialoguri.find(id);
    if (it == S().dialoguri.end()) return false;
    *titlu = it->second.titlu;
    *articole = it->second.articole;
    return true;
}

void SelectiaS_aSchimbat() {
    if (S().selectie != nullptr) S().selectie(nullptr);
}
}  // namespace gazda

namespace gazda::control {

int KeepInMemory() { return S().keepInMemory.load(); }

// Text that does not parse to a JSON object changes nothing. Each id found replaces its whole
// earlier entry, while ids not mentioned stay, so several files add up.
void InregistreazaResurse(const char* json) {
    rapidjson::Document d;
    d.Parse(json);
    if (!d.IsObject()) return;
    if (d.HasMember("stringuri") && d["stringuri"].IsObject())
        for (const auto& m : std::as_const(d)["stringuri"].GetObject())
            S().stringuri[std::atoi(m.name.GetString())] = Lista(m.value);
    if (d.HasMember("meniuri") && d["meniuri"].IsObject())
        for (const auto& m : std::as_const(d)["meniuri"].GetObject())
            S().meniuriResurse[std::atoi(m.name.GetString())] = Lista(m.value);
    if (d.HasMember("dialoguri") && d["dialoguri"].IsObject())
        for (const auto& m : std::as_const(d)["dialoguri"].GetObject()) {
            if (!m.value.IsObject()) continue;
            auto titlu = m.value.FindMember("titlu");
            auto articole = m.value.FindMember("articole");
            S().dialoguri[std::atoi(m.name.GetString())] = DialogResursa{
                GS::UniString(titlu != m.value.MemberEnd() && titlu->value.IsString() ? titlu->value.GetString() : ""),
                articole != m.value.MemberEnd() ? Lista(articole->value) : std::vector<GS::UniString>{}};
        }
    // The id is taken only as an array of exactly two unsigned integers; otherwise the one set
    // before stays.
    if (d.HasMember("mdid") && d["mdid"].IsArray() && d["mdid"].Size() == 2 && d["mdid"][0].IsUint() && d["mdid"][1].IsUint())
        SeteazaIdAddOn(API_ModulID{d["mdid"][0].GetUint(), d["mdid"][1].GetUint()});
}

// Menus already registered keep their texts and handlers, as they are copies.
void UitaResursele() {
    S().stringuri.clear();
    S().meniuriResurse.clear();
    S().dialoguri.clear();
}

void SeteazaVersiunea(Int32 principala, Int32 build, const std::string& limba) {
    S().versiune = API_ServerApplicationInfo{principala, 0, build, GS::UniString(limba)};
}

// Event ids are bits of the mask: with mask 5, events 1 and 4 reach the handler and event 2 does
// not.
void Eveniment(API_NotifyEventID ev) {
    if (S().evenimente != nullptr && (S().mascaEvenimente & ev) != 0) S().evenimente(ev, 0);
}

// Runs the handler directly and returns its code. The item number is passed on without being
// compared with the menu's texts.
GSErrCode AlegeMeniu(Int16 meniu, Int16 articol) {
    auto it = S().meniuri.find(meniu);
    if (it == S().meniuri.end() || it->second.maner == nullptr) return APIERR_NOTFOUND;
    API_MenuParams p{};
    p.menuItemRef.menuResID = meniu;
    p.menuItemRef.itemIndex = articol;
    return it->second.maner(&p);
}

std::string TextMeniu(Int16 meniu, Int16 articol) {
    auto it = S().meniuri.find(meniu);
    if (it == S().meniuri.end() || articol < 0 || static_cast<std::size_t>(articol) >= it->second.texte.size()) return {};
    return it->second.texte[static_cast<std::size_t>(articol)].ToUtf8();
}

// Returns an empty text on success, otherwise the reason. RTLD_NOW resolves the module's symbols
// here, so a missing function shows as a load error instead of at its first call.
std::string IncarcaAddOn(const std::string& cale) {
    const Pachet pachet = PachetulDin(cale);
    void* modul = dlopen(pachet.modul.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (modul == nullptr) return std::string("nu se incarca: ") + dlerror();
    auto check = reinterpret_cast<CheckEnvironmentFn>(dlsym(modul, "CheckEnvironment"));
    auto reg = reinterpret_cast<RegisterInterfaceFn>(dlsym(modul, "RegisterInterface"));
    auto init = reinterpret_cast<InitializeFn>(dlsym(modul, "Initialize"));
    auto fin = reinterpret_cast<FreeDataFn>(dlsym(modul, "FreeData"));
    if (check == nullptr || reg == nullptr || init == nullptr || fin == nullptr) {
        dlclose(modul);
        return "lipseste un punct de intrare";
    }
    // Has to come before the entry points: a menu registered from them is looked up in these
    // resources.
    for (const std::string& resurse : pachet.Resurse()) InregistreazaResurse(resurse.c_str());
    // Stored before the entry points run, so `SimbolAddOn` works during them and `DescarcaAddOn`
    // can still close the module when one of them refuses.
    S().modul = modul;
    S().freeData = fin;
    API_EnvirParams env{};
    env.serverInfo = S().versiune;
    if (check(&env) != APIAddon_Normal) return "CheckEnvironment nu a cerut incarcarea";
    if (GSErrCode err = reg(); err != NoError) return "RegisterInterface: cod " + std::to_string(err);
    if (GSErrCode err = init(); err != NoError) return "Initialize: cod " + std::to_string(err);
    return {};
}

void DescarcaAddOn() {
    if (S().modul == nullptr) return;
    // The project closes and the quit event goes out while the module's handlers are still
    // installed; only then does its FreeData run.
    InchideProiectul();
    Eveniment(APINotify_Quit);
    if (S().freeData != nullptr) S().freeData();
    // These pointers lead into the module's code, which may be unmapped by dlclose, so they are
    // cleared before it. The JSON resources stay registered.
    S().evenimente = nullptr;
    S().selectie = nullptr;
    S().meniuri.clear();
    UitaServiciile();
    UitaCeasurile();
    UitaLucrarile();
    dlclose(S().modul);
    S().modul = nullptr;
    S().freeData = nullptr;
}

void* SimbolAddOn(const char* nume) { return S().modul != nullptr ? dlsym(S().modul, nume) : nullptr; }

}  // namespace gazda::control
