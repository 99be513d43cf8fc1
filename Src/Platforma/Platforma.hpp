// The add-on's view of the operating system: text conversions, paths, files and folders,
// clocks, identifiers, SHA-256 and P-256 signature checks. The sections below follow the files of
// Src/Platforma/. The known folders and opening a web address are asked of the host's system
// services; the rest uses the C++ library, POSIX, ICU and OpenSSL directly.
// Every function may run on any thread and reports failure in its result, never by an exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Types.hpp"

namespace platforma {

// Paths are '/'-separated; wide texts hold one Unicode code point per element.
inline constexpr wchar_t Separator = L'/';
inline constexpr char SeparatorIngust = '/';

// --- Text (Text.cpp) ---

// UTF-8 to wide; each malformed sequence becomes one U+FFFD.
std::wstring Lat(const std::string& utf8);  // orice fir
// Wide to UTF-8; elements that are no Unicode scalar value become U+FFFD.
std::string Ingust(const std::wstring& w);    // orice fir
GS::UniString Uni(const std::wstring& w);     // orice fir
std::wstring DinUni(const GS::UniString& s);  // orice fir
// Unicode default lower case, independent of the user's language; empty when `w` holds
// an element that is no Unicode scalar value.
std::wstring Mici(std::wstring w);  // orice fir
// Equal after lower-casing both sides (no normalisation).
bool LaFel(const std::wstring& a, const std::wstring& b);  // orice fir
// The first bytes of `text`, at most `n`, never ending inside a UTF-8 character (malformed text
// is cut at `n` bytes).
std::string Primii(const std::string& text, std::size_t n);  // orice fir

// --- Path text (Cai.cpp) ---

// `b` when `a` is empty; `a` + `b` when `a` ends in '/'; otherwise `a` + "/" + `b`.
std::wstring Uneste(const std::wstring& a, const std::wstring& b);  // orice fir
std::string Uneste(const std::string& a, const std::string& b);     // orice fir
// Everything before the last '/'; "/" when that is the first character; empty without '/'.
std::wstring Parinte(const std::wstring& p);  // orice fir
// The text after the last '/'.
std::wstring NumeDinCale(const std::wstring& p);  // orice fir
// The lower-cased text after the last '.' of the last path component; empty when the
// component has no '.' or begins with its only one (".pln").
std::wstring Extensia(const std::wstring& p);  // orice fir
// Drops trailing '/' but keeps "/" and a drive root such as "C:/".
std::wstring FaraSeparatorFinal(std::wstring p);  // orice fir
// Absolute, with empty, "." and ".." components resolved and no trailing '/'; relative paths
// start at the working directory. Empty when that cannot be read or `p` is empty. Only the text is
// worked on: links stay as written (`Canonica` resolves them on disk).
std::wstring CaleAbsoluta(const std::wstring& p);  // orice fir

// --- Known folders and locations, as the host tells them (Dosare.cpp) ---

enum class Dosar { Birou = 0, Documente = 1, Descarcari = 2, OneDrive = 3, SuportAplicatii = 4, Temporar = 5 };

// The known folder's path, empty when it cannot be found. The temporary folder is the user's own
// (mode 0700) under $TMPDIR, created on demand.
std::wstring DosarCunoscut(Dosar d);  // orice fir
// The first "OneDrive-*" folder (by code point order) of Library/CloudStorage in the home folder, else empty.
std::wstring OneDrive();  // orice fir
// The folder of the running Archicad installation.
std::wstring DosarArchicad();  // orice fir
// The add-on's own bundle folder, or its file when it is not inside a bundle.
std::wstring CaleaAddOnului();  // orice fir
// Archicad's install roots that exist as folders, each folder once.
std::vector<std::wstring> RadaciniInstalari();  // orice fir

// --- Files and folders (Fisiere.cpp) ---

struct InchideFisier {
    void operator()(std::FILE* f) const { std::fclose(f); }  // orice fir
};
using Fisier = std::unique_ptr<std::FILE, InchideFisier>;

// One entry of a folder, as `Parcurge` reports it.
struct Intrare {
    std::wstring nume;
    bool esteDosar = false;      // for a link: whether its target is a folder
    bool esteLegatura = false;   // the entry itself is a symbolic link
    bool ascuns = false;         // the name begins with '.'
    std::int64_t marime = 0;     // bytes of the entry itself; 0 for folders
    std::int64_t modificat = 0;  // seconds since 1970-01-01 UTC, of the entry itself
};

// A dangling link counts.
bool Exista(const std::wstring& p);     // orice fir
bool EsteDosar(const std::wstring& p);  // orice fir
// A regular file (links followed): not a folder, a pipe, a device or a socket.
bool EsteFisier(const std::wstring& p);  // orice fir
// Creates the one folder (0755); true also when anything of that name exists already.
bool CreeazaDosar(const std::wstring& p);  // orice fir
// A file, not a folder.
bool Sterge(const std::wstring& p);  // orice fir
// How much of a path `Canonica` needs on disk.
enum class Rezolvare {
    Toata,      // every component
    CatExista,  // what follows the last component that exists may be missing; it is kept, its "." and ".." resolved
};
// The path (UTF-8) with its links, "." and ".." resolved on disk, absolute when any of it exists; empty
// when `cale` is empty or does not resolve. `CaleAbsoluta` is the lexical form, which never looks at the disk.
std::string Canonica(const std::string& cale, Rezolvare cat = Rezolvare::Toata);  // orice fir
// The regular file a path (UTF-8) names once its links, "." and ".." are resolved, and which file it
// is on disk; `cale` is empty when no regular file is there.
struct FisierReal {
    std::string cale;
    std::uint64_t dispozitiv = 0;
    std::uint64_t inod = 0;
    bool operator==(const FisierReal&) const = default;
};
FisierReal Rezolva(const std::string& cale);  // orice fir
// Whether two paths (UTF-8) name one file: the same path once links, "." and ".." are resolved, or
// the same file on disk when both exist (a volume that ignores letter case, a hard link).
bool AcelasiFisier(const std::string& a, const std::string& b);  // orice fir
// Renames within one volume; without `inlocuieste` the move fails when `spre` exists.
bool Muta(const std::wstring& din, const std::wstring& spre, bool inlocuieste);  // orice fir
// Reads the whole regular file into `*continut`, as far as the size it had when opened; false when
// it cannot be opened, is no regular file or is larger than `maxim` bytes.
bool CitesteTot(const std::wstring& p, std::string* continut, std::uint64_t maxim = UINT64_MAX);  // orice fir
// Opens a regular file for reading (never waiting on a pipe or a device), with its size at the
// opening in `*marime`; null for anything else or on failure.
Fisier DeschideCitire(const std::wstring& p, std::uint64_t* marime);  // orice fir
// Writes all bytes; on any failure the partial file is deleted and false returned.
bool ScrieTot(const std::wstring& p, const std::string& continut);  // orice fir
// Opens for appending bytes, creating the file when missing; null on failure.
Fisier DeschideAdaugare(const std::wstring& p);  // orice fir
// The size of a regular file (links followed); 0 when unknown or for anything else.
std::uint64_t Marime(const std::wstring& p);  // orice fir
// One-level walk in the file system's order; stops when `f` returns false. Pipes, devices and
// sockets, and links to them, are left out: only files, folders and links to them (or to nothing).
void Parcurge(const std::wstring& dosar, const std::function<bool(const Intrare&)>& f);  // orice fir
// The kind of a folder entry as the listing itself tells it.
enum class Fel { Fisierul, Dosarul, Legatura, Altceva };
// One-level walk that reads no entry's status where the file system tells the kind in the listing
// (the fast road for long walks): each entry's name (bytes as on disk) and kind. Stops when `f`
// returns false; a folder that cannot be opened gives nothing.
void ParcurgeNume(const std::string& dosar, const std::function<bool(const char* nume, Fel fel)>& f);  // orice fir
// The size and modification time (seconds since 1970 UTC) of the entry itself; false when unknown.
bool Detalii(const std::string& cale, std::int64_t* marime, std::int64_t* modificat);  // orice fir
// What the entry at a path (UTF-8) is itself: a link is told as a link, never followed.
struct DespreIntrare {
    Fel fel = Fel::Altceva;
    std::uint64_t dispozitiv = 0;
    std::uint64_t inod = 0;
    std::uint32_t mod = 0;  // the type and permission bits, as the system gives them
    std::int64_t marime = 0;
    std::int64_t secunde = 0;      // modified, seconds since 1970-01-01 UTC
    std::int64_t nanosecunde = 0;  // and the nanoseconds within that second
};
// False, with `*d` untouched, when nothing is there (a dangling link is there).
bool Despre(const std::string& cale, DespreIntrare* d);  // orice fir
// The entry itself is a symbolic link (its target, if any, is not looked at).
bool EsteLegatura(const std::string& cale);  // orice fir
// The entry itself is a regular file: false for a link (to a file or to nothing), a folder or a pipe.
bool EsteFisierDirect(const std::string& cale);  // orice fir
// The kind a Unix mode's type bits tell (as archives keep them); `Altceva` for 0.
Fel FelDinMod(std::uint32_t mod);  // orice fir
// Whether this process may write in the entry (its permissions, links followed).
bool ScriereIngaduita(const std::wstring& p);  // orice fir
// Deletes an empty folder.
bool StergeDosarGol(const std::wstring& p);  // orice fir
// Creates a folder (0700) that nobody else had: false when anything of that name exists.
bool DosarNou(const std::wstring& p);  // orice fir
// Creates the one folder when missing and makes it the user's alone (0700), never through a link:
// a link at its name is left as it is. False when no folder of the user's could be opened there.
bool DosarPrivat(const std::wstring& p);  // orice fir
// Swaps two entries of one volume in one step (each takes the other's name); false where the
// file system cannot, with both left where they were.
bool Schimba(const std::wstring& a, const std::wstring& b);  // orice fir

// --- Descriptors: files and folders held open, locks (Descriptori.cpp) ---

// One open descriptor of the system, closed when it goes; empty (-1) when an opening failed.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}  // orice fir
    ~Descriptor();                            // orice fir
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }  // orice fir
    Descriptor& operator=(Descriptor&& o) noexcept;                   // orice fir
    int fd() const { return fd_; }                                    // orice fir
    explicit operator bool() const { return fd_ >= 0; }               // orice fir
    // Gives the descriptor up without closing it.
    int Elibereaza();  // orice fir

private:
    int fd_ = -1;
};

enum class Lacat { Comun, Exclusiv };

// A folder opened without following a link and locked, waiting for the lock; unlocked when it
// goes. A folder that cannot be opened so holds nothing. Locks are the system's advisory ones,
// per opening: two of one process exclude each other as two processes do.
class LacatDosar {
public:
    LacatDosar() = default;
    LacatDosar(const std::wstring& dosar, Lacat fel);                 // orice fir
    explicit operator bool() const { return static_cast<bool>(d_); }  // orice fir

private:
    Descriptor d_;
};

// Whether another opening holds a lock on the folder (never through a link); false when it
// cannot be opened.
bool DosarTinut(const std::wstring& dosar);  // orice fir

// A small file written beside its place and given its name only once whole and locked: made new
// under `scriere` (never through a link, 0600), locked exclusively, written, then renamed to `nume`
// without replacing anything. Whoever reads it by name meets it whole and locked while this lives;
// the lock goes with the object (or the process), the file stays unless `Sterge` took it.
class FisierTinut {
public:
    FisierTinut() = default;
    // Empty when a step fails; what was made under `scriere` is then deleted.
    FisierTinut(const std::wstring& scriere, const std::wstring& nume, const std::string& continut);  // orice fir
    explicit operator bool() const { return static_cast<bool>(d_); }                                  // orice fir
    // Deletes the file by its name while it is still locked.
    void Sterge();  // orice fir

private:
    std::wstring cale_;
    Descriptor d_;
};

enum class Citire { Citit, Tinut, Nereusit };
// Reads at most `maxim` bytes of a regular file, never through a link and never waiting: `Tinut`
// (nothing read) while another opening holds a lock on it, `Nereusit` when it cannot be opened or
// is no regular file. The lock it takes to look goes before it returns.
Citire CitesteNetinut(const std::wstring& p, std::size_t maxim, std::string* text);  // orice fir

// A file opened for appending by its own user: created 0600 when missing, never through a link at
// its name or its folder's, only a regular file with no other name (no hard link), owned by the
// process's user, never waited on; its permissions are made 0600. And which file it is on disk.
struct FisierPropriu {
    Fisier f;
    std::uint64_t dispozitiv = 0;
    std::uint64_t inod = 0;
};
FisierPropriu DeschideAdaugarePropriu(const std::wstring& p);  // orice fir

// Writes bytes to a file opened as `DosarDeschis::FisierNou` makes it.
class ScriereFisier {
public:
    ScriereFisier() = default;
    explicit ScriereFisier(Descriptor d) : d_(std::move(d)) {}        // orice fir
    explicit operator bool() const { return static_cast<bool>(d_); }  // orice fir
    // All `n` bytes, or false.
    bool Scrie(const char* octeti, std::size_t n);  // orice fir

private:
    Descriptor d_;
};

enum class Facere { Nou, Exista, Nu };

// A folder held open, the names in it worked on relative to it and never through a link: a folder
// renamed or replaced by a link meanwhile does not move what is made.
class DosarDeschis {
public:
    DosarDeschis() = default;
    // The folder at `cale`; empty when it cannot be opened or is a link.
    explicit DosarDeschis(const std::wstring& cale);                  // orice fir
    explicit operator bool() const { return static_cast<bool>(d_); }  // orice fir
    // The same folder, opened once more.
    DosarDeschis Copie() const;  // orice fir
    // The folder `nume` in it; empty when it is no folder or a link.
    DosarDeschis Intra(const std::string& nume) const;  // orice fir
    // Makes the folder `nume` (0755): `Exista` when anything of that name is there.
    Facere FaDosar(const std::string& nume) const;  // orice fir
    // Makes the symbolic link `nume` to `tinta`.
    bool FaLegatura(const std::string& tinta, const std::string& nume) const;  // orice fir
    // A new file `nume` with permissions `mod`, opened for writing; empty when anything of that name is there.
    ScriereFisier FisierNou(const std::string& nume, std::uint32_t mod) const;  // orice fir

private:
    explicit DosarDeschis(Descriptor d) : d_(std::move(d)) {}  // orice fir
    Descriptor d_;
};
// 0 when the folder opened for listing, 1 when it did not, 2 when no answer came within `ms`, or
// `oprit` turned true meanwhile. The listing runs on a thread of its own, which may outlive the call.
// The probes are bounded: a folder whose earlier probe has not answered yet, and any folder while
// `SondeMaxime` probes are unanswered, get 2 at once without a new thread. When no thread can be
// started, std::system_error is thrown, as for any thread the add-on cannot start. `deschide`
// replaces the opening of the folder (tests).
inline constexpr int SondeMaxime = 8;
int PoateCiti(const std::wstring& dosar, unsigned ms, const std::function<bool()>& oprit = {},
              const std::function<bool(const std::string&)>& deschide = {});  // orice fir
// The probes started and not answered yet.
int SondeInCurs();  // orice fir

// --- Memory in large pages (Memorie.cpp) ---

// A block of memory laid on large pages where the system has them (the start aligned to one, the
// system asked to back it so), plain memory elsewhere; its content is not cleared. Memory that
// cannot be had throws std::bad_alloc, as `new` does.
class PaginiMari {
public:
    PaginiMari() = default;
    explicit PaginiMari(std::size_t octeti);  // orice fir
    ~PaginiMari();                            // orice fir
    PaginiMari(const PaginiMari&) = delete;
    PaginiMari& operator=(const PaginiMari&) = delete;
    PaginiMari(PaginiMari&& o) noexcept { swap(o); }  // orice fir
    PaginiMari& operator=(PaginiMari&& o) noexcept {  // orice fir
        swap(o);
        return *this;
    }
    void* date() const { return p_; }          // orice fir
    std::size_t octeti() const { return n_; }  // orice fir
    // Holds at least `octeti` afterwards. The pages held so far are kept (moved, not copied),
    // so that only the rest is new; their content is not.
    void Mareste(std::size_t octeti);    // orice fir
    void swap(PaginiMari& o) noexcept {  // orice fir
        std::swap(p_, o.p_);
        std::swap(n_, o.n_);
    }

private:
    void* p_ = nullptr;
    std::size_t n_ = 0;
};

// --- Opening a web address (Browser.cpp) ---

// Hands a web address to the host's browser; false for a malformed address or when no opener runs.
bool DeschideInBrowser(const std::wstring& adresa);  // orice fir

// --- Time, process, identifiers (Timp.cpp) ---

// Raw monotonic milliseconds, for deadlines and durations.
std::uint64_t Ms();  // orice fir
// "YYYY-MM-DD HH:MM" or, with `cuSecunde`, "YYYY-MM-DD HH:MM:SS", local time; empty on failure.
std::string DataLocala(long long secunde, bool cuSecunde);  // orice fir
// The current local time, "YYYY-MM-DD HH:MM:SS.mmm".
std::string AcumLocalCuMs();  // orice fir
std::uint64_t IdFir();        // orice fir
// Empty when unset.
std::string Mediu(const char* nume);  // orice fir
// Without a final ".local".
std::string NumeCalculator();  // orice fir
// The user id the process runs as.
std::uint32_t Utilizator();  // orice fir
// 16 lower-case hexadecimal digits from 8 random bytes.
std::string IdNou();  // orice fir

// --- SHA-256 and signatures (Semnaturi.cpp) ---

// The SHA-256 digest of `n` bytes into the 32 bytes at `rezumat`.
bool Sha256(const void* date, unsigned long n, unsigned char* rezumat);  // orice fir
// The SHA-256 digest of `octeti` as 64 lower-case hexadecimal digits; empty when hashing fails.
std::string Sha256Hex(const std::string& octeti);  // orice fir
// The SHA-256 digest of bytes given piece by piece, as they are read.
class Sha256Flux {
public:
    Sha256Flux();   // orice fir
    ~Sha256Flux();  // orice fir
    Sha256Flux(const Sha256Flux&) = delete;
    Sha256Flux& operator=(const Sha256Flux&) = delete;
    void Adauga(const void* date, std::size_t n);  // orice fir
    // The digest of all bytes given, as 64 lower-case hexadecimal digits; empty when hashing failed.
    // The digest ends with it.
    std::string Hex();  // orice fir

private:
    struct Context;
    std::unique_ptr<Context> c_;
};
// The SHA-256 of a regular file's bytes, read piece by piece as far as the size it had when opened;
// empty when it cannot be read whole.
std::string Sha256Fisier(const std::wstring& p);  // orice fir
// Two hexadecimal digests are the same, whatever the case of their letters.
bool AceeasiAmprenta(const std::string& a, const std::string& b);  // orice fir
// ECDSA P-256 check. `cheie`: X then Y (32 bytes each, big-endian); `rezumat`: the 32-byte digest
// that was signed; `semnatura`: r then s (32 bytes each, big-endian).
bool VerificaEcdsaP256(const unsigned char* cheie, const unsigned char* rezumat, const unsigned char* semnatura);  // orice fir
// Appends the DER INTEGER of a 32-byte unsigned big-endian value.
void IntregDer(const unsigned char* v, std::vector<unsigned char>* iesire);  // orice fir

}  // namespace platforma
