/*
 * Holds files and folders open through descriptors, so that checks, locks and writes act on the
 * object opened, whatever its name points to later. Folders are opened by DeschideDosarul, and its
 * result lives in a Descriptor, whose destructor closes it; a flock lock taken through LacatDosar
 * or FisierTinut goes with that closing. Failures travel as an empty Descriptor (-1), which the
 * methods of DosarDeschis and ScriereFisier test before any system call.
 */
#include "Platforma/Platforma.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

namespace platforma {

namespace {

// O_NOFOLLOW refuses a link only at the last component of the path; links in the folders above it
// are still followed.
constexpr int kDosarFaraLegatura = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

Descriptor DeschideDosarul(const std::wstring& dosar) { return Descriptor(open(Ingust(dosar).c_str(), kDosarFaraLegatura)); }

// One write may take fewer bytes than asked: of 10 bytes, if 4 are taken, the next call starts at
// offset 4 with 6 left. With `n` 0 nothing is written and the answer is true.
bool ScrieToate(int fd, const char* octeti, std::size_t n) {
    for (std::size_t scris = 0; scris < n;) {
        const ssize_t k = write(fd, octeti + scris, n - scris);
        if (k <= 0) return false;
        scris += static_cast<std::size_t>(k);
    }
    return true;
}

}  // namespace

Descriptor::~Descriptor() {
    if (fd_ >= 0) close(fd_);
}

Descriptor& Descriptor::operator=(Descriptor&& o) noexcept {
    // The descriptor held before passes to `o` and is closed when `o` goes.
    std::swap(fd_, o.fd_);
    return *this;
}

int Descriptor::Elibereaza() { return std::exchange(fd_, -1); }

LacatDosar::LacatDosar(const std::wstring& dosar, Lacat fel) : d_(DeschideDosarul(dosar)) {
    if (d_) flock(d_.fd(), fel == Lacat::Comun ? LOCK_SH : LOCK_EX);
}

bool DosarTinut(const std::wstring& dosar) {
    const Descriptor d = DeschideDosarul(dosar);
    // An exclusive request collides with shared and exclusive locks alike. If it succeeds, the
    // lock goes when `d` closes; EWOULDBLOCK tells a held lock from other failures.
    return d && flock(d.fd(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

bool DosarPrivat(const std::wstring& p) {
    // The result is not needed: an existing folder makes this fail, and the opening below decides.
    mkdir(Ingust(p).c_str(), S_IRWXU);
    const Descriptor d = DeschideDosarul(p);
    return d && fchmod(d.fd(), S_IRWXU) == 0;
}

FisierTinut::FisierTinut(const std::wstring& scriere, const std::wstring& nume, const std::string& continut) {
    const std::string s = Ingust(scriere);
    Descriptor d(open(s.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!d) return;
    // The order matters: locked and filled before the rename, the file never appears under `nume`
    // unlocked or partial. The lock belongs to the opening, so it survives the rename.
    if (flock(d.fd(), LOCK_EX) != 0 || !ScrieToate(d.fd(), continut.data(), continut.size()) || !Muta(scriere, nume, false)) {
        unlink(s.c_str());
        return;
    }
    cale_ = nume;
    d_ = std::move(d);
}

void FisierTinut::Sterge() {
    if (d_) platforma::Sterge(cale_);
}

Citire CitesteNetinut(const std::wstring& p, std::size_t maxim, std::string* text) {
    text->clear();
    const Descriptor d(open(Ingust(p).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!d) return Citire::Nereusit;
    struct stat st {};
    if (fstat(d.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return Citire::Nereusit;
    if (flock(d.fd(), LOCK_EX | LOCK_NB) != 0) return Citire::Tinut;
    text->resize(maxim);
    std::size_t citit = 0;
    // Leaving by `break` skips the increment, so a -1 from `read` is never added to `citit`.
    for (ssize_t n = 0; citit < maxim; citit += static_cast<std::size_t>(n)) {
        n = read(d.fd(), text->data() + citit, maxim - citit);
        if (n <= 0) break;
    }
    text->resize(citit);
    return Citire::Citit;
}

FisierPropriu DeschideAdaugarePropriu(const std::wstring& p) {
    const Descriptor dosar = DeschideDosarul(Parinte(p));
    if (!dosar) return {};
    Descriptor d(openat(dosar.fd(), Ingust(NumeDinCale(p)).c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!d) return {};
    struct stat st {};
    // Checked on the open descriptor, so the name cannot change in between. F_SETFL replaces the
    // status flags: O_APPEND is repeated to keep it, while O_NONBLOCK is dropped.
    if (fstat(d.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != geteuid() ||
        fcntl(d.fd(), F_SETFL, O_APPEND) != 0)
        return {};
    fchmod(d.fd(), S_IRUSR | S_IWUSR);
    Fisier f(fdopen(d.fd(), "ab"));
    if (!f) return {};
    // The stream now owns the descriptor; without this it would be closed twice.
    d.Elibereaza();
    return {std::move(f), static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool ScriereFisier::Scrie(const char* octeti, std::size_t n) { return d_ && ScrieToate(d_.fd(), octeti, n); }

DosarDeschis::DosarDeschis(const std::wstring& cale) : d_(DeschideDosarul(cale)) {}

DosarDeschis DosarDeschis::Copie() const { return DosarDeschis(Descriptor(d_ ? dup(d_.fd()) : -1)); }

DosarDeschis DosarDeschis::Intra(const std::string& nume) const {
    return DosarDeschis(Descriptor(d_ ? openat(d_.fd(), nume.c_str(), kDosarFaraLegatura) : -1));
}

Facere DosarDeschis::FaDosar(const std::string& nume) const {
    if (!d_) return Facere::Nu;
    if (mkdirat(d_.fd(), nume.c_str(), 0755) == 0) return Facere::Nou;
    return errno == EEXIST ? Facere::Exista : Facere::Nu;
}

bool DosarDeschis::FaLegatura(const std::string& tinta, const std::string& nume) const {
    return d_ && symlinkat(tinta.c_str(), d_.fd(), nume.c_str()) == 0;
}

ScriereFisier DosarDeschis::FisierNou(const std::string& nume, std::uint32_t mod) const {
    if (!d_) return ScriereFisier();
    constexpr int kNou = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    return ScriereFisier(Descriptor(openat(d_.fd(), nume.c_str(), kNou, static_cast<mode_t>(mod))));
}

}  // namespace platforma
