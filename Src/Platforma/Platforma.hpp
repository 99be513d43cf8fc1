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
