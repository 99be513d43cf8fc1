#include "Jurnal.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <stdexcept>

#include "Intrare.hpp"
#include "Platforma/Platforma.hpp"

namespace jurnal {

std::mutex lacat;
std::deque<Raport> deTrimis;
std::set<std::string> puse;
std::mutex lacatRapoarte;

namespace {

constexpr std::uint64_t MarimeMaxima = 1024 * 1024;
constexpr std::size_t MaxRapoarte = 20;
constexpr std::size_t MaxMesaj = 2000;
constexpr std::size_t MaxDetalii = 12000;
constexpr std::size_t MarimeRand = 64 * 1024;

// The text with every control character but the tab written as an escape, so it stays on one line.
std::string FaraControl(const std::string& deScris) {
    // A line quotes at most this much: texts from outside may be megabytes, and the log is not the place.
    const std::string text = deScris.size() > MarimeRand ? intrare::Ecou(deScris, MarimeRand) : intrare::Utf8Curat(deScris);
    std::string rezultat;
    rezultat.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F)
            rezultat.push_back(c);
        else if (c == '\t')
            rezultat.push_back(c);
        else if (c == '\n')
            rezultat += "\\n";
        else if (c == '\r')
            rezultat += "\\r";
        else {
            char cod[5];
            std::snprintf(cod, sizeof cod, "\\x%02x", b);
            rezultat += cod;
        }
    }
    return rezultat;
}

void Roteste(const std::wstring& cale) {
    if (platforma::Marime(cale) > MarimeMaxima) platforma::Muta(cale, cale + L".1", true);
}

// The log's folder, never through a link; -1 when it cannot be opened so.
int DeschideDosarul(const std::wstring& dosar) {
    return open(platforma::Ingust(dosar).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The log open for appending, and the file it was opened as.
struct Deschis {
    platforma::Fisier f;
    dev_t dispozitiv = 0;
    ino_t nod = 0;
};

// Opens the log for appending, creating it 0600, never through a link: one planted at its name or at
// its folder's is not written through (a link to the project's file would spoil the project). Only
// a regular file is written, and never waited on; only the one this process's user made, with no
// other name (a hard link planted at the log's name is another file's second name).
Deschis Deschide(const std::wstring& cale) {
    const int dosar = DeschideDosarul(platforma::Parinte(cale));
    if (dosar < 0) return {};
    const int fd = openat(dosar, platforma::Ingust(platforma::NumeDinCale(cale)).c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
    close(dosar);
    if (fd < 0) return {};
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != geteuid() ||
        fcntl(fd, F_SETFL, O_APPEND) != 0) {
        close(fd);
        return {};
    }
    // The log holds project names and commands: for the user's eyes only.
    fchmod(fd, S_IRUSR | S_IWUSR);
    Deschis d{platforma::Fisier(fdopen(fd, "ab")), st.st_dev, st.st_ino};
    if (!d.f) close(fd);
    return d;
}

// The log stays open between lines while its name still names the file it opened (a line costs a
// look at the name and a write, not a folder's and a file's opening); it is opened again as above
// when the file was moved aside by a rotation, deleted or replaced, by this process or another.
void AdaugaRandul(const std::wstring& cale, const std::string& text) {
    static Deschis deschis;
    struct stat st {};
    const bool acelasi = deschis.f && lstat(platforma::Ingust(cale).c_str(), &st) == 0 && st.st_dev == deschis.dispozitiv &&
                         st.st_ino == deschis.nod && static_cast<std::uint64_t>(st.st_size) <= MarimeMaxima;
    if (!acelasi) {
        deschis = {};
        Roteste(cale);
        deschis = Deschide(cale);
        if (!deschis.f) return;
    }
    const std::string rand =
        platforma::AcumLocalCuMs() + " [" + std::to_string(platforma::IdFir()) + "] " + FaraControl(text) + "\r\n";
    std::fwrite(rand.data(), 1, rand.size(), deschis.f.get());
    std::fflush(deschis.f.get());
}

}  // namespace

std::wstring Calea() {
    const std::wstring suport = platforma::DosarCunoscut(platforma::Dosar::SuportAplicatii);
    if (suport.empty()) return {};
    const std::wstring dosar = platforma::Uneste(suport, L"VELTO");
    mkdir(platforma::Ingust(dosar).c_str(), S_IRWXU);
    if (const int fd = DeschideDosarul(dosar); fd >= 0) {
        fchmod(fd, S_IRWXU);
        close(fd);
    }
    return platforma::Uneste(dosar, L"velto-addon.log");
}

void Scrie(const std::string& text) {
    try {
        const std::lock_guard<std::mutex> l(lacat);
        static const std::wstring cale = Calea();
        if (cale.empty()) return;
        AdaugaRandul(cale, text);
    } catch (const std::exception&) {
        // Out of memory while forming the line: the line is dropped, as the log never throws.
    }
}

void Eroare(const std::string& loc, const std::string& tip, const std::string& mesaj, const std::string& detalii) {
    try {
        Scrie(loc + " EROARE: " + tip + ": " + mesaj);
        const std::lock_guard<std::mutex> l(lacatRapoarte);
        if (puse.size() >= MaxRapoarte) return;
        if (!puse.insert(loc + "|" + tip).second) return;
        deTrimis.push_back(Raport{tip, platforma::Primii(mesaj, MaxMesaj), platforma::Primii(detalii, MaxDetalii), loc});
    } catch (const std::exception&) {
        // A memory or length failure abandons this report only.
    }
}

bool IaDeTrimis(Raport* out) {
    const std::lock_guard<std::mutex> l(lacatRapoarte);
    if (deTrimis.empty()) return false;
    *out = std::move(deTrimis.front());
    deTrimis.pop_front();
    return true;
}

}  // namespace jurnal
