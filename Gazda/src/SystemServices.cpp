/*
 * Emulates on a POSIX host the code-signature check, the move to the trash and the run of a tool
 * as administrator, with outcomes scripted through the gazda::control functions. Both sides meet
 * in one mutex-guarded state: the control functions set answers and hooks there, and the emulated
 * calls read them and record the paths checked and the command lines asked for. Trashing and tool
 * runs do real work on the file system and real processes once the script lets them through.
 */
#include "SystemServices.hpp"

#include "Folders.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <mutex>

#include "ControlSystemServices.hpp"

extern char** environ;

namespace {

// Scripted answers and records of calls together; each field is read and written with lacat held.
struct Servicii {
    std::mutex lacat;
    gazda::control::VerdictSemnatura verdict;
    std::vector<std::string> verificate;
    // Zero lets the trash work, a positive count fails that many calls, and a negative one fails
    // them until it is set again.
    int cosEsueaza = 0;
    std::function<void()> dupaCos;
    bool drepturi = false;
    std::function<void()> dupaAdministrator;
    std::vector<std::vector<std::string>> rulari;
};

Servicii& S() {
    static Servicii s;
    return s;
}

bool EsteDosar(const std::string& cale) {
    struct stat st {};
    return stat(cale.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat looks at the link itself, so a symbolic link whose target is gone still counts as existing
// and can be trashed.
bool Exista(const std::string& cale) {
    struct stat st {};
    return lstat(cale.c_str(), &st) == 0;
}

// The freedesktop Trash of the user: "Trash" in the data folder that Application Support stands for
// ($XDG_DATA_HOME, else ~/.local/share); none when that folder is not absolute.
std::string Cosul() {
    const std::string date = NSSearchPathForDirectory(NSApplicationSupportDirectory);
    return !date.empty() && date.front() == '/' ? date + "/Trash" : std::string();
}

std::string NumeDin(const std::string& cale) {
    // Trailing slashes go first, so "/a/b.app/" gives "b.app" and not an empty name.
    std::string c = cale;
    while (c.size() > 1 && c.back() == '/') c.pop_back();
    auto i = c.rfind('/');
    return i == std::string::npos ? c : c.substr(i + 1);
}

std::string DataIso() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char b[32];
    std::strftime(b, sizeof b, "%Y-%m-%dT%H:%M:%S", &tm);
    return b;
}

// Returns the exit status, or -1 when the wait fails or a signal ended the child. A wait
// interrupted by a signal is simply repeated.
int Asteapta(pid_t copil) {
    int stare = 0;
    while (waitpid(copil, &stare, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(stare) ? WEXITSTATUS(stare) : -1;
}

}  // namespace

OSStatus SecStaticCodeCreateWithPath(const std::string& path, SecStaticCode* code) {
    std::lock_guard<std::mutex> g(S().lacat);
    // Recorded before the test, so paths refused as unsigned are listed too. A path that is not a
    // folder is unsigned whatever the verdict says.
    S().verificate.push_back(path);
    if (!EsteDosar(path) || S().verdict.fel == gazda::control::VerdictSemnatura::Fel::Nesemnat) return errSecCSUnsigned;
    code->path = path;
    return errSecSuccess;
}

OSStatus SecStaticCodeCheckValidity(const SecStaticCode&) {
    std::lock_guard<std::mutex> g(S().lacat);
    return S().verdict.fel == gazda::control::VerdictSemnatura::Fel::Invalida ? S().verdict.cod : errSecSuccess;
}

OSStatus SecCodeCopySigningInformation(const SecStaticCode&, std::string* teamIdentifier) {
    std::lock_guard<std::mutex> g(S().lacat);
    *teamIdentifier = S().verdict.echipa;
    return errSecSuccess;
}

bool TrashItem(const std::string& path, std::string* resultingPath) {
    {
        std::lock_guard<std::mutex> g(S().lacat);
        if (S().cosEsueaza != 0) {
            // With 2, two calls fail and the third goes through; a negative count is never
            // stepped, so it never runs out.
            if (S().cosEsueaza > 0) --S().cosEsueaza;
            return false;
        }
    }
    const std::string cos = Cosul();
    if (cos.empty() || !Exista(path)) return false;
    // Results are ignored because the folders usually exist already; a real failure shows when the
    // info file cannot be created. Each call makes one level only, so the data folder must exist
    // beforehand.
    mkdir(cos.c_str(), 0700);
    mkdir((cos + "/files").c_str(), 0700);
    mkdir((cos + "/info").c_str(), 0700);
    const std::string nume = NumeDin(path);
    for (int i = 1; i < 1000; ++i) {
        // Names tried are "x", then "x.2", "x.3" and so on up to "x.999".
        const std::string numeCos = i == 1 ? nume : nume + "." + std::to_string(i);
        const std::string info = cos + "/info/" + numeCos + ".trashinfo";
        // O_EXCL makes creating the info file an atomic claim on the name: a second process
        // trashing the same name fails here and moves to the next number.
        const int fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd < 0) continue;
        close(fd);
        const std::string tinta = cos + "/files/" + numeCos;
        // rename would silently replace an existing file, so the target is checked first. On
        // failure the claim is withdrawn; a taken target leads to the next name, anything else,
        // such as a trash on another file system, ends the attempt.
        if (Exista(tinta) || std::rename(path.c_str(), tinta.c_str()) != 0) {
            unlink(info.c_str());
            if (Exista(tinta)) continue;
            return false;
        }
        std::ofstream(info) << "[Trash Info]\nPath=" << path << "\nDeletionDate=" << DataIso() << "\n";
        *resultingPath = tinta;
        std::function<void()> dupa;
        {
            std::lock_guard<std::mutex> g(S().lacat);
            // The swap empties the slot, so the hook runs once. It is called after the lock is
            // released because the mutex is not recursive and a hook may call the control
            // functions.
            dupa.swap(S().dupaCos);
        }
        if (dupa) dupa();
        return true;
    }
    return false;
}

int AuthorizationRunTool(const std::string& tool, const std::vector<std::string>& arguments) {
    {
        std::lock_guard<std::mutex> g(S().lacat);
        std::vector<std::string> rulare{tool};
        rulare.insert(rulare.end(), arguments.begin(), arguments.end());
        // Logged before the rights are looked at, so a refused run, which returns 1, appears in
        // the record as well.
        S().rulari.push_back(rulare);
        if (!S().drepturi) return 1;
    }
    std::vector<std::string> argumente{tool};
    argumente.insert(argumente.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of argumente, which must stay unchanged until the spawn
    // returns.
    for (auto& a : argumente) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actiuni;
    posix_spawn_file_actions_init(&actiuni);
    posix_spawn_file_actions_addopen(&actiuni, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actiuni, 2, "/dev/null", O_WRONLY, 0);
    pid_t copil = 0;
    const int pornit = posix_spawn(&copil, tool.c_str(), &actiuni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actiuni);
    const int cod = pornit == 0 ? Asteapta(copil) : -1;
    // The hook fires even if the tool failed to start or returned an error, but not when the
    // rights were refused.
    std::function<void()> dupa;
    {
        std::lock_guard<std::mutex> g(S().lacat);
        dupa.swap(S().dupaAdministrator);
    }
    if (dupa) dupa();
    return cod;
}

namespace gazda::control {

void SemnaturaDeCod(const VerdictSemnatura& verdict) {
    std::lock_guard<std::mutex> g(S().lacat);
    S().verdict = verdict;
}

std::vector<std::string> SemnaturiVerificate() {
    std::lock_guard<std::mutex> g(S().lacat);
    return S().verificate;
}

void EsueazaCosul(int deCate) {
    std::lock_guard<std::mutex> g(S().lacat);
    S().cosEsueaza = deCate;
}

void DupaCos(std::function<void()> lucru) {
    std::lock_guard<std::mutex> g(S().lacat);
    S().dupaCos = std::move(lucru);
}

void DrepturiDeAdministrator(bool date) {
    std::lock_guard<std::mutex> g(S().lacat);
    S().drepturi = date;
}

void DupaAdministrator(std::function<void()> lucru) {
    std::lock_guard<std::mutex> g(S().lacat);
    S().dupaAdministrator = std::move(lucru);
}

std::vector<std::vector<std::string>> RulariCaAdministrator() {
    std::lock_guard<std::mutex> g(S().lacat);
    return S().rulari;
}

// Drops records and scripted answers alike, including hooks that have not fired yet.
void UitaServiciileSistemului() {
    std::lock_guard<std::mutex> g(S().lacat);
    S().verdict = {};
    S().verificate.clear();
    S().cosEsueaza = 0;
    S().dupaCos = nullptr;
    S().drepturi = false;
    S().dupaAdministrator = nullptr;
    S().rulari.clear();
}

}  // namespace gazda::control
