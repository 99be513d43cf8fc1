/*
 * Answers where the user's folders, the temporary folder, the program's folder and the
 * installations are, from environment variables first and system sources or fixed paths after.
 * Failure is reported as an empty string, so callers must test for it before joining paths. The
 * temporary folder is the one that is also created and checked on disk.
 */
#include "Folders.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// An unset variable and an empty one look the same to callers.
std::string Variabila(const char* nume) {
    const char* valoare = std::getenv(nume);
    return valoare != nullptr ? std::string(valoare) : std::string();
}

// `b` when `a` is empty; `a` + `b` when `a` ends in '/'; otherwise `a` + "/" + `b`.
std::string Uneste(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    return a.back() == '/' ? a + b : a + "/" + b;
}

// Everything before the last '/'; "/" when that is the first character; empty without '/'.
std::string Parinte(const std::string& cale) {
    const std::size_t k = cale.rfind('/');
    if (k == std::string::npos) return {};
    return k == 0 ? std::string("/") : cale.substr(0, k);
}

// Without a home the result is empty, not a path relative to the working directory.
std::string InAcasa(const char* nume) {
    const std::string acasa = NSHomeDirectory();
    return acasa.empty() ? std::string() : Uneste(acasa, nume);
}

std::string SuportAplicatii() {
    const std::string xdg = Variabila("XDG_DATA_HOME");
    // The XDG rules require an absolute path; a relative one is ignored.
    if (!xdg.empty() && xdg.front() == '/') return xdg;
    return InAcasa(".local/share");
}

std::string CaleaProgramului() {
    char tampon[4096];
    const ssize_t n = readlink("/proc/self/exe", tampon, sizeof tampon);
    // readlink adds no terminator and cuts silently, so a completely filled buffer is treated as a
    // cut path.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof tampon) return {};
    return std::string(tampon, static_cast<std::size_t>(n));
}

}  // namespace

std::string NSHomeDirectory() {
    const std::string home = Variabila("HOME");
    if (!home.empty()) return home;
    struct passwd intrare {};
    struct passwd* gasit = nullptr;
    std::vector<char> tampon(16384);
    // A missing user gives 0 with a null result, hence both tests. The strings point into `tampon`
    // and are copied before it goes.
    if (getpwuid_r(getuid(), &intrare, tampon.data(), tampon.size(), &gasit) != 0 || gasit == nullptr) return {};
    return gasit->pw_dir != nullptr ? std::string(gasit->pw_dir) : std::string();
}

std::string NSSearchPathForDirectory(NSSearchPathDirectory directory) {
    switch (directory) {
        case NSDesktopDirectory:
            return InAcasa("Desktop");
        case NSDocumentDirectory:
            return InAcasa("Documents");
        case NSDownloadsDirectory:
            return InAcasa("Downloads");
        case NSApplicationSupportDirectory:
            return SuportAplicatii();
    }
    return {};
}

std::string NSTemporaryDirectory() {
    std::string baza = Variabila("TMPDIR");
    while (baza.size() >= 2 && baza.back() == '/') baza.pop_back();
    if (baza.empty()) baza = "/tmp";
    // One folder per user, such as /tmp/velto-1000.
    const std::string dosar = Uneste(baza, "velto-" + std::to_string(getuid()));
    if (mkdir(dosar.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    // lstat does not follow links, so a link under this name is refused, as is another user's
    // folder.
    if (lstat(dosar.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return {};
    // An existing folder open to others is narrowed: 0755 & 077 leaves 055, so it becomes 0700.
    if ((st.st_mode & 077) != 0 && chmod(dosar.c_str(), 0700) != 0) return {};
    return dosar;
}

std::string MainBundleFolder() {
    const std::string setat = Variabila("VELTO_DOSAR_ARCHICAD");
    return !setat.empty() ? setat : Parinte(CaleaProgramului());
}

std::vector<std::string> InstallationRoots() {
    const std::string lista = Variabila("VELTO_RADACINI_INSTALARI");
    if (lista.empty()) return {"/Applications/GRAPHISOFT", "/Applications/Graphisoft"};
    std::vector<std::string> radacini;
    std::size_t i = 0;
    // Empty pieces are skipped: "/a::/b" gives "/a" and "/b". The last step sets i past the size,
    // ending the loop. A list of only colons gives no roots, not the defaults.
    while (i <= lista.size()) {
        std::size_t sfarsit = lista.find(':', i);
        if (sfarsit == std::string::npos) sfarsit = lista.size();
        if (sfarsit > i) radacini.push_back(lista.substr(i, sfarsit - i));
        i = sfarsit + 1;
    }
    return radacini;
}
