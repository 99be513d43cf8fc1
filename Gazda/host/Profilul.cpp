/*
 * Finds the per-user data folder from the environment, creates the host's own folder in it on
 * demand, and hands file paths there to the control side, which does the loading and keeping.
 */
#include "Profilul.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "Control.hpp"
#include "ControlWindowSystem.hpp"

namespace profilul {

namespace {

std::string Baza() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is passed over, so the folder never depends on the working
    // directory.
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    return std::string(home) + "/.local/share";
}

// Creates each missing folder of the path; the last one is the user's alone.
bool CreeazaDosarul(const std::string& cale) {
    // Starts at 1 to skip the leading slash: "/a/b" makes "/a" at i = 2, then "/a/b" at i = 4.
    for (std::size_t i = 1; i <= cale.size(); ++i) {
        if (i < cale.size() && cale[i] != '/') continue;
        std::string parte = cale.substr(0, i);
        if (::mkdir(parte.c_str(), i == cale.size() ? 0700 : 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST also comes back for a plain file, so the final path must prove to be a folder.
    struct stat st {};
    return ::stat(cale.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string Dosar() {
    std::string baza = Baza();
    if (baza.empty()) return {};
    std::string dosar = baza + "/velto-gazda";
    return CreeazaDosarul(dosar) ? dosar : std::string();
}

std::string PastreazaSeiful() {
    std::string dosar = Dosar();
    if (dosar.empty()) return "nu exista dosarul profilului";
    return gazda::control::PastreazaSeifulIn(dosar + "/seif.json");
}

std::string PastreazaValorileImplicite() {
    std::string dosar = Dosar();
    if (dosar.empty()) return "nu exista dosarul profilului";
    return gazda::control::PastreazaValorileImpliciteIn(dosar + "/valori-implicite.txt");
}

}  // namespace profilul
