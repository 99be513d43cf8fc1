/*
 * Wraps POSIX and std::filesystem calls for looking at, reading, writing, moving and listing files
 * and folders, and probes whether a folder can be listed at all. Questions asked through Stare
 * follow links, while those asked through Despre describe the entry itself. CitesteTot reads
 * through DeschideCitire, which settles type and size on the open descriptor. PoateCiti runs its
 * probe on a detached thread; `sonde`, guarded by lacatSonde, is the state shared between calls,
 * and each Sonda carries one answer back to its waiter.
 */
#include "Platforma/Platforma.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platforma {

namespace {

struct InchideDosar {
    void operator()(DIR* d) const { closedir(d); }
};
using Listare = std::unique_ptr<DIR, InchideDosar>;

bool Stare(const std::wstring& p, struct stat* st) { return stat(Ingust(p).c_str(), st) == 0; }

// False for what is neither a file nor a folder (a pipe, a device, a socket), also behind a link:
// reading one may never end. A link whose target is missing is told as it is.
bool IntrareDin(const std::string& dosar, const char* nume, const struct stat& propriu, Intrare* iesire) {
    Intrare& e = *iesire;
    e.nume = Lat(nume);
    e.esteLegatura = S_ISLNK(propriu.st_mode);
    e.esteDosar = S_ISDIR(propriu.st_mode);
    if (e.esteLegatura) {
        struct stat tinta {};
        const bool are = stat(Uneste(dosar, std::string(nume)).c_str(), &tinta) == 0;
        if (are && !S_ISDIR(tinta.st_mode) && !S_ISREG(tinta.st_mode)) return false;
        // A link with a missing target stays an entry, but not a folder.
        e.esteDosar = are && S_ISDIR(tinta.st_mode);
    } else if (!e.esteDosar && !S_ISREG(propriu.st_mode)) {
        return false;
    }
    e.ascuns = nume[0] == '.';
    e.marime = e.esteDosar ? 0 : static_cast<std::int64_t>(propriu.st_size);
    e.modificat = static_cast<std::int64_t>(propriu.st_mtime);
    return true;
}

// Moves without replacing; where the file system has no such rename, a hard link and an unlink
// give the same answer for files.
bool MutaExclusiv(const std::string& din, const std::string& spre) {
    if (renameat2(AT_FDCWD, din.c_str(), AT_FDCWD, spre.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two say that the rename without replacing is not supported here. Any other error,
    // such as EEXIST, is a real refusal and must not reach the fallback.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // `link` fails when `spre` exists, which keeps the promise not to replace.
    if (link(din.c_str(), spre.c_str()) != 0) return false;
    return unlink(din.c_str()) == 0;
}

// Shared by the waiting caller and the probe thread, and kept alive by whichever ends last. `m`
// guards both flags; `deschis` means something only once `gata` is true.
struct Sonda {
    std::mutex m;
    std::condition_variable cv;
    bool gata = false;
    bool deschis = false;
};

}  // namespace

bool Exista(const std::wstring& p) {
    struct stat st {};
    // `stat` fails on a dangling link, so `lstat` then asks about the link itself.
    return Stare(p, &st) || lstat(Ingust(p).c_str(), &st) == 0;
}

bool EsteDosar(const std::wstring& p) {
    struct stat st {};
    return Stare(p, &st) && S_ISDIR(st.st_mode);
}

bool EsteFisier(const std::wstring& p) {
    struct stat st {};
    return Stare(p, &st) && S_ISREG(st.st_mode);
}

bool CreeazaDosar(const std::wstring& p) { return mkdir(Ingust(p).c_str(), 0755) == 0 || errno == EEXIST; }

bool Sterge(const std::wstring& p) { return unlink(Ingust(p).c_str()) == 0; }

std::string Canonica(const std::string& cale, Rezolvare cat) {
    if (cale.empty()) return {};
    std::error_code e;
    const std::filesystem::path c =
        cat == Rezolvare::Toata ? std::filesystem::canonical(cale, e) : std::filesystem::weakly_canonical(cale, e);
    return e ? std::string() : c.string();
}

FisierReal Rezolva(const std::string& cale) {
    const std::string real = Canonica(cale);
    DespreIntrare d;
    // `real` has its links resolved already, so Despre, which follows none, sees the file itself.
    if (real.empty() || !Despre(real, &d) || d.fel != Fel::Fisierul) return {};
    return {real, d.dispozitiv, d.inod};
}

bool AcelasiFisier(const std::string& a, const std::string& b) {
    const std::string ra = Canonica(a, Rezolvare::CatExista);
    // Without the test for empty, two paths that both fail to resolve would count as the same
    // file. This comparison also serves paths that do not exist yet, for which `equivalent` cannot
    // answer.
    if (!ra.empty() && ra == Canonica(b, Rezolvare::CatExista)) return true;
    std::error_code e;
    return std::filesystem::equivalent(a, b, e) && !e;
}

bool Muta(const std::wstring& din, const std::wstring& spre, bool inlocuieste) {
    const std::string a = Ingust(din);
    const std::string b = Ingust(spre);
    return inlocuieste ? std::rename(a.c_str(), b.c_str()) == 0 : MutaExclusiv(a, b);
}

// Non-blocking at the opening, so that a pipe put where a file was checked never waits for a writer.
Fisier DeschideCitire(const std::wstring& p, std::uint64_t* marime) {
    const int fd = open(Ingust(p).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    // Setting the flags to 0 clears O_NONBLOCK, which was wanted only for the opening. Until
    // `fdopen` succeeds nothing owns `fd`, so each failure closes it by hand.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        return nullptr;
    }
    Fisier f(fdopen(fd, "rb"));
    if (!f) {
        close(fd);
        return nullptr;
    }
    *marime = static_cast<std::uint64_t>(st.st_size);
    return f;
}

bool CitesteTot(const std::wstring& p, std::string* continut, std::uint64_t maxim) {
    continut->clear();
    std::uint64_t marime = 0;
    const Fisier f = DeschideCitire(p, &marime);
    if (!f || marime > maxim) return false;
    std::vector<char> bucata(64 * 1024);
    std::size_t n = 0;
    // A file of 150000 bytes is read as 65536, 65536 and 18928. Bytes added after the opening are
    // not read.
    for (std::uint64_t ramas = marime; ramas > 0; ramas -= n) {
        n = std::fread(bucata.data(), 1, static_cast<std::size_t>(std::min<std::uint64_t>(ramas, bucata.size())), f.get());
        // A file that became shorter ends here; otherwise `ramas` would stop shrinking and the
        // loop would never end.
        if (n == 0) break;
        continut->append(bucata.data(), n);
    }
    return true;
}

bool ScrieTot(const std::wstring& p, const std::string& continut) {
    const std::string cale = Ingust(p);
    // "wb" empties an existing file at once, so its old content is gone even when the writing
    // fails.
    Fisier f(std::fopen(cale.c_str(), "wb"));
    if (!f) return false;
    const bool scris = std::fwrite(continut.data(), 1, continut.size(), f.get()) == continut.size();
    // Buffered bytes may reach the disk only at the closing, so its result counts too. `release`
    // keeps the deleter from closing the stream again.
    const bool inchis = std::fclose(f.release()) == 0;
    if (scris && inchis) return true;
    unlink(cale.c_str());
    return false;
}

Fisier DeschideAdaugare(const std::wstring& p) { return Fisier(std::fopen(Ingust(p).c_str(), "ab")); }

std::uint64_t Marime(const std::wstring& p) {
    struct stat st {};
    return Stare(p, &st) && S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
}

void Parcurge(const std::wstring& dosar, const std::function<bool(const Intrare&)>& f) {
    const std::string cale = Ingust(dosar);
    const Listare d(opendir(cale.c_str()));
    if (!d) return;
    while (const dirent* e = readdir(d.get())) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        struct stat propriu {};
        // An entry deleted since it was listed is passed over.
        if (lstat(Uneste(cale, std::string(e->d_name)).c_str(), &propriu) != 0) continue;
        Intrare intrare;
        if (!IntrareDin(cale, e->d_name, propriu, &intrare)) continue;
        if (!f(intrare)) break;
    }
}

void ParcurgeNume(const std::string& dosar, const std::function<bool(const char* nume, Fel fel)>& f) {
    const Listare d(opendir(dosar.c_str()));
    if (!d) return;
    while (const dirent* e = readdir(d.get())) {
        const char* n = e->d_name;
        // Drops just "." and ".."; names such as ".a" or "..." go on to `f`.
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        unsigned char tip = e->d_type;
        // Some file systems leave the kind out of the listing; only then is the entry's status
        // read, without following a link.
        if (tip == DT_UNKNOWN) {
            struct stat propriu {};
            if (fstatat(dirfd(d.get()), n, &propriu, AT_SYMLINK_NOFOLLOW) != 0) continue;
            // DT_FIFO stands here for whatever is no link, folder or regular file; it becomes
            // `Altceva` below.
            tip = S_ISLNK(propriu.st_mode)   ? DT_LNK
                  : S_ISDIR(propriu.st_mode) ? DT_DIR
                  : S_ISREG(propriu.st_mode) ? DT_REG
                                             : DT_FIFO;
        }
        const Fel fel = tip == DT_REG   ? Fel::Fisierul
                        : tip == DT_DIR ? Fel::Dosarul
                        : tip == DT_LNK ? Fel::Legatura
                                        : Fel::Altceva;
        if (!f(n, fel)) break;
    }
}

bool Detalii(const std::string& cale, std::int64_t* marime, std::int64_t* modificat) {
    DespreIntrare d;
    if (!Despre(cale, &d)) return false;
    *marime = d.marime;
    *modificat = d.secunde;
    return true;
}

Fel FelDinMod(std::uint32_t mod) {
    const auto m = static_cast<mode_t>(mod);
    // Only the type bits decide: octal 0100644 gives `Fisierul`, while a bare 0644 gives
    // `Altceva`.
    return S_ISREG(m) ? Fel::Fisierul : S_ISDIR(m) ? Fel::Dosarul : S_ISLNK(m) ? Fel::Legatura : Fel::Altceva;
}

bool Despre(const std::string& cale, DespreIntrare* d) {
    struct stat st {};
    if (lstat(cale.c_str(), &st) != 0) return false;
    d->fel = FelDinMod(st.st_mode);
    d->dispozitiv = static_cast<std::uint64_t>(st.st_dev);
    d->inod = static_cast<std::uint64_t>(st.st_ino);
    d->mod = static_cast<std::uint32_t>(st.st_mode);
    d->marime = static_cast<std::int64_t>(st.st_size);
    d->secunde = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    d->nanosecunde = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return true;
}

bool EsteLegatura(const std::string& cale) {
    DespreIntrare d;
    return Despre(cale, &d) && d.fel == Fel::Legatura;
}

bool EsteFisierDirect(const std::string& cale) {
    DespreIntrare d;
    return Despre(cale, &d) && d.fel == Fel::Fisierul;
}

// `access` judges by the real user id, not the effective one, and the answer holds only for the
// moment of asking.
bool ScriereIngaduita(const std::wstring& p) { return access(Ingust(p).c_str(), W_OK) == 0; }

bool StergeDosarGol(const std::wstring& p) { return rmdir(Ingust(p).c_str()) == 0; }

// Unlike CreeazaDosar, an existing name is a failure here, so true means that this call made the
// folder.
bool DosarNou(const std::wstring& p) { return mkdir(Ingust(p).c_str(), 0700) == 0; }

bool Schimba(const std::wstring& a, const std::wstring& b) {
    // Both names must exist, since each entry takes the other's place.
    return renameat2(AT_FDCWD, Ingust(a).c_str(), AT_FDCWD, Ingust(b).c_str(), RENAME_EXCHANGE) == 0;
}

namespace {

// The probes that have not answered, by folder; each one's thread removes it when it ends.
std::mutex lacatSonde;
// An entry is added before its thread starts, so the size also counts probes whose callers have
// stopped waiting.
std::map<std::string, std::shared_ptr<Sonda>> sonde;

}  // namespace

int PoateCiti(const std::wstring& dosar, unsigned ms, const std::function<bool()>& oprit,
              const std::function<bool(const std::string&)>& deschide) {
    const std::string cale = Ingust(dosar);
    auto sonda = std::make_shared<Sonda>();
    {
        const std::lock_guard<std::mutex> g(lacatSonde);
        // Counting and adding happen under one lock, so two callers cannot both take the last
        // place or probe the same folder.
        if (sonde.count(cale) != 0 || sonde.size() >= static_cast<std::size_t>(SondeMaxime)) return 2;
        sonde.emplace(cale, sonda);
    }
    try {
        // Everything is captured by value, because the thread may still run after the caller has
        // returned.
        std::thread([sonda, cale, deschide] {
            const bool deschis = deschide ? deschide(cale) : Listare(opendir(cale.c_str())) != nullptr;
            {
                // The entry goes before the answer is announced, so a caller that has its answer
                // can probe the same folder again at once. The two mutexes are held one after the
                // other, never together.
                const std::lock_guard<std::mutex> g(lacatSonde);
                sonde.erase(cale);
            }
            const std::lock_guard<std::mutex> lacat(sonda->m);
            sonda->deschis = deschis;
            sonda->gata = true;
            sonda->cv.notify_all();
        }).detach();
    } catch (...) {
        const std::lock_guard<std::mutex> g(lacatSonde);
        // No thread will remove the entry; left behind, it would answer 2 for this folder from
        // then on and use up one of the places.
        sonde.erase(cale);
        throw;
    }
    const auto termen = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock<std::mutex> lacat(sonda->m);
    // A stop is looked at every 50 ms, so a search ends promptly when the connection stops.
    while (!sonda->gata && !(oprit && oprit())) {
        // With `ms` 120 the waits end at about 50, 100 and 120 ms. `oprit` is called with
        // `sonda->m` held, so a slow one also delays the probe's answer.
        const auto pas = std::min(termen, std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
        sonda->cv.wait_until(lacat, pas, [&] { return sonda->gata; });
        if (std::chrono::steady_clock::now() >= termen) break;
    }
    // Looked at again after the loop, so an answer that arrives right at the deadline still
    // counts.
    if (!sonda->gata) return 2;
    return sonda->deschis ? 0 : 1;
}

int SondeInCurs() {
    const std::lock_guard<std::mutex> g(lacatSonde);
    return static_cast<int>(sonde.size());
}

}  // namespace platforma
