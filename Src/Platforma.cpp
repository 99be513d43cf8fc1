/*
 * Implements the platform layer on Linux: text conversion, paths, files, time, identifiers and
 * cryptographic checks, over POSIX, ICU and OpenSSL. Wide strings hold one code point per
 * character and are turned into UTF-8 by Ingust just before a system call, and back by Lat.
 * Failures come back as false, null, zero or an empty value. Handles sit in owning pointers, so
 * early returns release them. The folder probes are the one part with shared state: a map under a
 * mutex, from which detached threads remove their own entries.
 */
#include "Platforma.hpp"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "Folders.hpp"
#include "Workspace.hpp"

namespace platforma {

namespace {

// Stands in for whatever cannot be converted, in both directions, so Lat and Ingust never fail.
constexpr char32_t Inlocuitor = 0xFFFD;

// Two lower-case hexadecimal digits per byte.
std::string Hex(const unsigned char* octeti, std::size_t n) {
    static constexpr char kCifre[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        // The high half of the byte comes first: 0xAF gives "af".
        hex.push_back(kCifre[octeti[i] >> 4]);
        hex.push_back(kCifre[octeti[i] & 0x0F]);
    }
    return hex;
}

// Surrogates are code units of UTF-16 and not characters, so they are refused. The wide type also
// lets a negative wchar_t be seen as out of range.
bool EsteScalar(long long c) { return c >= 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

bool TotiScalari(const std::wstring& w) {
    return std::all_of(w.begin(), w.end(), [](wchar_t c) { return EsteScalar(static_cast<long long>(c)); });
}

// Continuation bytes have the form 10xxxxxx, so the top two bits decide.
bool EsteContinuare(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length and smallest value of a sequence that begins with `b`; length 0 for a byte that cannot lead.
void Inceput(unsigned char b, int* lungime, char32_t* minim) {
    // The smallest value serves to reject overlong forms: C0 80 has length 2 but decodes to 0,
    // below 0x80. Lead bytes from F5 to F7 are let through here and fail later on the upper limit.
    if (b >= 0xC0 && b <= 0xDF) {
        *lungime = 2;
        *minim = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        *lungime = 3;
        *minim = 0x800;
    } else if (b >= 0xF0 && b <= 0xF7) {
        *lungime = 4;
        *minim = 0x10000;
    } else {
        *lungime = 0;
        *minim = 0;
    }
}

// Decodes the sequence at `i`, appends one code point or U+FFFD and returns the bytes consumed.
std::size_t DecodeazaUnul(const std::string& s, std::size_t i, std::wstring* iesire) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        iesire->push_back(static_cast<wchar_t>(b));
        return 1;
    }
    int lungime = 0;
    char32_t minim = 0;
    Inceput(b, &lungime, &minim);
    if (lungime == 0) {
        iesire->push_back(static_cast<wchar_t>(Inlocuitor));
        return 1;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F for length 2, 0x0F for 3 and 0x07
    // for 4.
    char32_t valoare = b & (0x7F >> lungime);
    for (int k = 1; k < lungime; ++k) {
        // The byte that breaks a sequence is not consumed, so it is decoded on its own next: E2 41
        // gives U+FFFD and then "A".
        if (i + k >= s.size() || !EsteContinuare(static_cast<unsigned char>(s[i + k]))) {
            iesire->push_back(static_cast<wchar_t>(Inlocuitor));
            return static_cast<std::size_t>(k);
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
        valoare = (valoare << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    // A complete sequence may still be overlong, a surrogate or above 0x10FFFF; it then gives one
    // replacement for all its bytes.
    const bool bun = valoare >= minim && EsteScalar(valoare);
    iesire->push_back(static_cast<wchar_t>(bun ? valoare : Inlocuitor));
    return static_cast<std::size_t>(lungime);
}

// Expects a valid code point, which Ingust ensures before the call. U+0219 takes two bytes: 0xC0
// with the upper bits gives C8, 0x80 with the lower six gives 99.
void Codifica(char32_t c, std::string* iesire) {
    if (c < 0x80) {
        iesire->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        iesire->push_back(static_cast<char>(0xC0 | (c >> 6)));
        iesire->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        iesire->push_back(static_cast<char>(0xE0 | (c >> 12)));
        iesire->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        iesire->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        iesire->push_back(static_cast<char>(0xF0 | (c >> 18)));
        iesire->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        iesire->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        iesire->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

template <class Sir>
Sir UnesteSiruri(const Sir& a, const Sir& b, typename Sir::value_type separator) {
    // An empty first part adds no separator, so a relative path is not turned into an absolute
    // one. Only the end of `a` is examined; a separator at the start of `b` is kept.
    if (a.empty()) return b;
    if (a.back() == separator) return a + b;
    Sir rezultat = a;
    rezultat.push_back(separator);
    return rezultat + b;
}

// "/" followed by the components of an absolute path, with "", "." and ".." resolved.
std::wstring Standardizeaza(const std::wstring& absoluta) {
    // Works on the text alone and follows no links. "/a/./b/../c" becomes "/a/c", and ".." at the
    // root is dropped.
    std::vector<std::wstring> componente;
    std::size_t i = 0;
    // The bound is inclusive so that an empty path or a final separator ends with one empty
    // component, which is then ignored; the last step moves past the size and stops the loop.
    while (i <= absoluta.size()) {
        std::size_t sfarsit = absoluta.find(Separator, i);
        if (sfarsit == std::wstring::npos) sfarsit = absoluta.size();
        const std::wstring c = absoluta.substr(i, sfarsit - i);
        if (c == L"..") {
            if (!componente.empty()) componente.pop_back();
        } else if (!c.empty() && c != L".") {
            componente.push_back(c);
        }
        i = sfarsit + 1;
    }
    std::wstring rezultat;
    for (const auto& c : componente) rezultat += Separator + c;
    return rezultat.empty() ? std::wstring(1, Separator) : rezultat;
}

bool InUtf16(const std::wstring& w, std::u16string* iesire) {
    // Copies character by character, which is right because a wchar_t holds a whole code point
    // here; Mici has checked the values before.
    const std::u32string utf32(w.begin(), w.end());
    const auto* date = reinterpret_cast<const UChar32*>(utf32.data());
    const auto n = static_cast<int32_t>(utf32.size());
    UErrorCode eroare = U_ZERO_ERROR;
    int32_t lungime = 0;
    // A first pass without a buffer measures the length. ICU reports an overflow for it, which is
    // expected and not treated as a failure.
    u_strFromUTF32(nullptr, 0, &lungime, date, n, &eroare);
    if (eroare != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(eroare)) return false;
    iesire->assign(static_cast<std::size_t>(lungime), u'\0');
    // ICU functions do nothing when they are handed a failed status, so the overflow of the
    // measuring pass has to be cleared before the second pass.
    eroare = U_ZERO_ERROR;
    u_strFromUTF32(iesire->data(), lungime, nullptr, date, n, &eroare);
    return U_SUCCESS(eroare);
}

// Unicode default lower case (the root locale); the result may be longer than the source.
bool LaMiciUtf16(const std::u16string& sursa, std::u16string* iesire) {
    const auto n = static_cast<int32_t>(sursa.size());
    UErrorCode eroare = U_ZERO_ERROR;
    // Measured apart from the source because the length can change: U+0130 becomes "i" followed by
    // a combining dot.
    const int32_t lungime = u_strToLower(nullptr, 0, sursa.data(), n, "", &eroare);
    if (eroare != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(eroare)) return false;
    iesire->assign(static_cast<std::size_t>(lungime), u'\0');
    eroare = U_ZERO_ERROR;
    u_strToLower(iesire->data(), lungime, sursa.data(), n, "", &eroare);
    return U_SUCCESS(eroare);
}

bool DinUtf16(const std::u16string& s, std::wstring* iesire) {
    const auto n = static_cast<int32_t>(s.size());
    UErrorCode eroare = U_ZERO_ERROR;
    int32_t lungime = 0;
    u_strToUTF32(nullptr, 0, &lungime, s.data(), n, &eroare);
    if (eroare != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(eroare)) return false;
    // ICU needs a buffer of its 32-bit type; the result is copied into the wide string only after
    // the conversion has succeeded.
    std::u32string utf32(static_cast<std::size_t>(lungime), U'\0');
    eroare = U_ZERO_ERROR;
    u_strToUTF32(reinterpret_cast<UChar32*>(utf32.data()), lungime, nullptr, s.data(), n, &eroare);
    if (U_FAILURE(eroare)) return false;
    iesire->assign(utf32.begin(), utf32.end());
    return true;
}

std::wstring DirectorulCurent() {
    char tampon[1024];
    // A path that does not fit the buffer fails like any other error and gives an empty string,
    // which CaleAbsoluta passes on.
    if (getcwd(tampon, sizeof tampon) == nullptr) return {};
    return Lat(tampon);
}

}  // namespace

// --- Text ---

std::wstring Lat(const std::string& utf8) {
    std::wstring rezultat;
    // The byte count is an upper limit, since a byte yields at most one character.
    rezultat.reserve(utf8.size());
    // DecodeazaUnul consumes at least one byte per call, so the loop ends even on malformed text.
    for (std::size_t i = 0; i < utf8.size();) i += DecodeazaUnul(utf8, i, &rezultat);
    return rezultat;
}

std::string Ingust(const std::wstring& w) {
    std::string rezultat;
    rezultat.reserve(w.size());
    // Codifica trusts its input, so surrogates and values out of range are replaced here.
    for (wchar_t c : w) Codifica(EsteScalar(static_cast<long long>(c)) ? static_cast<char32_t>(c) : Inlocuitor, &rezultat);
    return rezultat;
}

GS::UniString Uni(const std::wstring& w) { return GS::UniString(Ingust(w)); }

std::wstring DinUni(const GS::UniString& s) { return Lat(s.ToUtf8()); }

// Lower-cases by way of UTF-16, the form ICU's case functions take. Text with an invalid code
// point, or a conversion that fails, gives an empty string.
std::wstring Mici(std::wstring w) {
    if (w.empty()) return w;
    if (!TotiScalari(w)) return {};
    std::u16string utf16;
    std::u16string mic;
    std::wstring rezultat;
    if (!InUtf16(w, &utf16) || !LaMiciUtf16(utf16, &mic) || !DinUtf16(mic, &rezultat)) return {};
    return rezultat;
}

bool LaFel(const std::wstring& a, const std::wstring& b) { return Mici(a) == Mici(b); }

// The limit is in bytes, and the cut moves back to a character's start. For the bytes 61 C8 99 and
// n = 2, the cut falls on 99, moves to C8, and the result is "a".
std::string Primii(const std::string& text, std::size_t n) {
    if (text.size() <= n) return text;
    std::size_t taietura = n;
    const auto continuare = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    // A character is at most 4 bytes: back up over at most 3 continuation bytes to its lead byte.
    while (taietura > 0 && n - taietura < 3 && continuare(taietura)) --taietura;
    if (continuare(taietura)) taietura = n;  // no character here to keep whole: malformed text
    return text.substr(0, taietura);
}

// --- Paths ---

std::wstring Uneste(const std::wstring& a, const std::wstring& b) { return UnesteSiruri(a, b, Separator); }

std::string Uneste(const std::string& a, const std::string& b) { return UnesteSiruri(a, b, SeparatorIngust); }

// "/a/b" gives "/a", "/a" gives "/", and a name without a separator gives an empty string.
std::wstring Parinte(const std::wstring& p) {
    const std::size_t k = p.rfind(Separator);
    if (k == std::wstring::npos) return {};
    if (k == 0) return std::wstring(1, Separator);
    return p.substr(0, k);
}

std::wstring NumeDinCale(const std::wstring& p) {
    const std::size_t k = p.rfind(Separator);
    return k == std::wstring::npos ? p : p.substr(k + 1);
}

// A dot at the start marks a hidden name, not an extension, so ".profil" has none. The last dot
// counts: "a.tar.GZ" gives "gz".
std::wstring Extensia(const std::wstring& p) {
    const std::wstring nume = NumeDinCale(p);
    const std::size_t k = nume.rfind(L'.');
    if (k == std::wstring::npos || k == 0) return {};
    return Mici(nume.substr(k + 1));
}

// Leaves a lone separator in place, and also a three-character drive root such as "C:" with its
// separator, because without it they would name something else.
std::wstring FaraSeparatorFinal(std::wstring p) {
    while (p.size() >= 2 && p.back() == Separator && !(p.size() == 3 && p[1] == L':')) p.pop_back();
    return p;
}

// The path need not exist. Links are not followed, so ".." removes the component written before
// it; Canonica is the one that asks the file system.
std::wstring CaleAbsoluta(const std::wstring& p) {
    if (p.empty()) return {};
    std::wstring absoluta = p;
    if (p.front() != Separator) {
        const std::wstring cwd = DirectorulCurent();
        if (cwd.empty()) return {};
        absoluta = Uneste(cwd, p);
    }
    if (!TotiScalari(absoluta)) return {};
    return Standardizeaza(absoluta);
}

// --- Known folders and locations ---

namespace {

// Device and inode together identify a folder, whatever path led to it.
bool AcelasiDosar(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

std::wstring DosarCunoscut(Dosar d) {
    switch (d) {
        case Dosar::Birou:
            return Lat(NSSearchPathForDirectory(NSDesktopDirectory));
        case Dosar::Documente:
            return Lat(NSSearchPathForDirectory(NSDocumentDirectory));
        case Dosar::Descarcari:
            return Lat(NSSearchPathForDirectory(NSDownloadsDirectory));
        case Dosar::OneDrive:
            return OneDrive();
        case Dosar::SuportAplicatii:
            return Lat(NSSearchPathForDirectory(NSApplicationSupportDirectory));
        case Dosar::Temporar:
            return Lat(NSTemporaryDirectory());
    }
    return {};
}

// The folder's name continues after the prefix with a part that varies, so the parent folder is
// searched instead of building the path.
std::wstring OneDrive() {
    const std::wstring acasa = Lat(NSHomeDirectory());
    if (acasa.empty()) return {};
    const std::wstring nor = Uneste(acasa, L"Library/CloudStorage");
    const std::wstring prefix = L"OneDrive-";
    std::vector<std::wstring> nume;
    Parcurge(nor, [&](const Intrare& e) {
        if (e.esteDosar && e.nume.compare(0, prefix.size(), prefix) == 0) nume.push_back(e.nume);
        return true;
    });
    if (nume.empty()) return {};
    // Directory order is not fixed, so the smallest name is taken; with several matching folders
    // the answer stays the same from call to call.
    return Uneste(nor, *std::min_element(nume.begin(), nume.end()));
}

std::wstring DosarArchicad() { return Lat(MainBundleFolder()); }

std::wstring CaleaAddOnului() {
    Dl_info info{};
    // Looks up the module that contains this very function, which is the add-on's own binary and
    // not the host's program.
    if (dladdr(reinterpret_cast<void*>(&CaleaAddOnului), &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0')
        return {};
    const std::wstring fisier = Lat(info.dli_fname);
    // Goes up three levels: from "/x/N.bundle/Contents/Linux/N" to "/x/N.bundle". When that folder
    // is not a bundle, the binary itself is the answer.
    const std::wstring pachet = Parinte(Parinte(Parinte(fisier)));
    return Extensia(pachet) == L"bundle" ? pachet : fisier;
}

std::vector<std::wstring> RadaciniInstalari() {
    std::vector<std::wstring> radacini;
    // Status records of the roots already taken, so that two spellings or a link to the same
    // folder give one entry; the first spelling is kept.
    std::vector<struct stat> vazute;
    for (const std::string& r : InstallationRoots()) {
        struct stat st {};
        // stat follows links, so a link to a folder counts as a root.
        if (stat(r.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        if (std::any_of(vazute.begin(), vazute.end(), [&](const struct stat& v) { return AcelasiDosar(v, st); })) continue;
        vazute.push_back(st);
        radacini.push_back(Lat(r));
    }
    return radacini;
}

// --- Files ---

namespace {

// Lets a unique_ptr close the listing on every way out; the deleter is not called for a listing
// that did not open.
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
    // `propriu` describes the link itself, so the kind of its target takes a second lookup. When
    // the target is missing, the entry stays in the listing as a link that is not a folder.
    if (e.esteLegatura) {
        struct stat tinta {};
        const bool are = stat(Uneste(dosar, std::string(nume)).c_str(), &tinta) == 0;
        if (are && !S_ISDIR(tinta.st_mode) && !S_ISREG(tinta.st_mode)) return false;
        e.esteDosar = are && S_ISDIR(tinta.st_mode);
    } else if (!e.esteDosar && !S_ISREG(propriu.st_mode)) {
        return false;
    }
    e.ascuns = nume[0] == '.';
    // Size and time belong to the entry itself, so a link reports its own and not those of its
    // target.
    e.marime = e.esteDosar ? 0 : static_cast<std::int64_t>(propriu.st_size);
    e.modificat = static_cast<std::int64_t>(propriu.st_mtime);
    return true;
}

// Moves without replacing; where the file system has no such rename, a hard link and an unlink
// give the same answer for files.
bool MutaExclusiv(const std::string& din, const std::string& spre) {
    // The check and the move are a single step in the kernel, so a file that appears at the target
    // in between is not overwritten.
    if (renameat2(AT_FDCWD, din.c_str(), AT_FDCWD, spre.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two codes mean that the rename without replacement is not supported. Others, such as a
    // target that exists, are a final answer.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // link refuses an existing target, which keeps the promise not to replace. If the unlink after
    // it fails, both names remain and the result is false.
    if (link(din.c_str(), spre.c_str()) != 0) return false;
    return unlink(din.c_str()) == 0;
}

// Shared by the probing thread and the waiting caller; each holds a shared_ptr, so it outlives a
// caller that gave up. `m` guards both flags.
struct Sonda {
    std::mutex m;
    std::condition_variable cv;
    bool gata = false;
    bool deschis = false;
};

}  // namespace

// The second lookup does not follow links, so a link whose target is missing still counts as
// existing.
bool Exista(const std::wstring& p) {
    struct stat st {};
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

// Creates one level only; a missing parent is a failure.
bool CreeazaDosar(const std::wstring& p) { return mkdir(Ingust(p).c_str(), 0755) == 0 || errno == EEXIST; }

bool Sterge(const std::wstring& p) { return unlink(Ingust(p).c_str()) == 0; }

// Toata demands that the whole path exists, while the other mode resolves the part that exists and
// keeps the rest. Errors arrive through the error code, so no exception leaves here.
std::string Canonica(const std::string& cale, Rezolvare cat) {
    if (cale.empty()) return {};
    std::error_code e;
    const std::filesystem::path c =
        cat == Rezolvare::Toata ? std::filesystem::canonical(cale, e) : std::filesystem::weakly_canonical(cale, e);
    return e ? std::string() : c.string();
}

FisierReal Rezolva(const std::string& cale) {
    const std::string real = Canonica(cale);
    struct stat st {};
    // lstat is used on the resolved path, where no link should be left; if one has appeared since,
    // it is not a regular file and the result is empty.
    if (real.empty() || lstat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {real, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// Comparing resolved paths also works for files that do not exist yet. The second test compares
// identity on disk and so finds two hard links to one file.
bool AcelasiFisier(const std::string& a, const std::string& b) {
    const std::string ra = Canonica(a, Rezolvare::CatExista);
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
    // The kind is checked on the open descriptor, so it holds for the file that will be read and
    // not for whatever the path names later. F_SETFL with 0 then turns blocking reads back on.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        return nullptr;
    }
    // From here the stream owns the descriptor; when fdopen fails nobody does, so it is closed by
    // hand.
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
    // The size is compared before reading, so a file above the limit costs no memory and leaves
    // the content empty.
    if (!f || marime > maxim) return false;
    std::vector<char> bucata(64 * 1024);
    // Declared outside the loop because the loop's step subtracts what the body has just read.
    std::size_t n = 0;
    // Reads at most the size found at opening, so a file that keeps growing cannot pass the limit.
    for (std::uint64_t ramas = marime; ramas > 0; ramas -= n) {
        n = std::fread(bucata.data(), 1, static_cast<std::size_t>(std::min<std::uint64_t>(ramas, bucata.size())), f.get());
        if (n == 0) break;
        continut->append(bucata.data(), n);
    }
    return true;
}

bool ScrieTot(const std::wstring& p, const std::string& continut) {
    const std::string cale = Ingust(p);
    Fisier f(std::fopen(cale.c_str(), "wb"));
    if (!f) return false;
    const bool scris = std::fwrite(continut.data(), 1, continut.size(), f.get()) == continut.size();
    // Buffered data may reach the disk only at closing, so a full disk can show up first here.
    // release hands the stream over, so it is not closed twice.
    const bool inchis = std::fclose(f.release()) == 0;
    if (scris && inchis) return true;
    // A partly written file is removed, so that a reader does not take it for a complete one.
    unlink(cale.c_str());
    return false;
}

Fisier DeschideAdaugare(const std::wstring& p) { return Fisier(std::fopen(Ingust(p).c_str(), "ab")); }

// Zero also stands for a missing path or a folder, so it does not prove that an empty file is
// there.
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
        // The entry may have vanished since it was listed; it is skipped and the walk goes on.
        if (lstat(Uneste(cale, std::string(e->d_name)).c_str(), &propriu) != 0) continue;
        Intrare intrare;
        if (!IntrareDin(cale, e->d_name, propriu, &intrare)) continue;
        if (!f(intrare)) break;
    }
}

// Lighter than Parcurge: it takes the kind from the listing itself where it can and does not
// follow links, so a link to a folder is told as a link.
void ParcurgeNume(const std::string& dosar, const std::function<bool(const char* nume, Fel fel)>& f) {
    const Listare d(opendir(dosar.c_str()));
    if (!d) return;
    while (const dirent* e = readdir(d.get())) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        unsigned char tip = e->d_type;
        // Some file systems do not fill in the kind, so it is asked for separately, relative to
        // the open folder.
        if (tip == DT_UNKNOWN) {
            struct stat propriu {};
            if (fstatat(dirfd(d.get()), n, &propriu, AT_SYMLINK_NOFOLLOW) != 0) continue;
            // DT_FIFO stands here for whatever is not a link, folder or file; below it becomes
            // Altceva.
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
    struct stat st {};
    // lstat describes the entry itself, so a link gives its own size and time.
    if (lstat(cale.c_str(), &st) != 0) return false;
    *marime = static_cast<std::int64_t>(st.st_size);
    *modificat = static_cast<std::int64_t>(st.st_mtime);
    return true;
}

namespace {

// The probes that have not answered, by folder; each one's thread removes it when it ends.
std::mutex lacatSonde;
// Guarded by `lacatSonde`. An entry stays as long as its thread runs, also after the caller
// stopped waiting, so its size is the number of threads still busy.
std::map<std::string, std::shared_ptr<Sonda>> sonde;

}  // namespace

// Returns 0 when the folder opened, 1 when it was refused and 2 when there is no answer: time ran
// out, a stop was asked for, or no probe could start.
int PoateCiti(const std::wstring& dosar, unsigned ms, const std::function<bool()>& oprit,
              const std::function<bool(const std::string&)>& deschide) {
    const std::string cale = Ingust(dosar);
    auto sonda = std::make_shared<Sonda>();
    {
        const std::lock_guard<std::mutex> g(lacatSonde);
        // A folder with a probe still pending gets no second one, and the total is capped, so
        // folders that hang cannot pile up threads.
        if (sonde.count(cale) != 0 || sonde.size() >= static_cast<std::size_t>(SondeMaxime)) return 2;
        sonde.emplace(cale, sonda);
    }
    try {
        // Opening a folder may block for a long time, so it runs on a detached thread. The
        // captures are copies, since the caller's arguments may be gone by then.
        std::thread([sonda, cale, deschide] {
            const bool deschis = deschide ? deschide(cale) : Listare(opendir(cale.c_str())) != nullptr;
            {
                // The entry goes before the answer is announced, so a caller that has its answer
                // can probe the same folder again at once.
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
        // When the thread could not start, nobody else would remove the entry, and the folder
        // would count as busy from then on.
        sonde.erase(cale);
        throw;
    }
    const auto termen = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock<std::mutex> lacat(sonda->m);
    // A stop is looked at every 50 ms, so a search ends promptly when the connection stops.
    while (!sonda->gata && !(oprit && oprit())) {
        const auto pas = std::min(termen, std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
        // The predicate covers an answer that came before the wait began, as well as wake-ups
        // without a cause.
        sonda->cv.wait_until(lacat, pas, [&] { return sonda->gata; });
        if (std::chrono::steady_clock::now() >= termen) break;
    }
    if (!sonda->gata) return 2;
    return sonda->deschis ? 0 : 1;
}

int SondeInCurs() {
    const std::lock_guard<std::mutex> g(lacatSonde);
    return static_cast<int>(sonde.size());
}

// --- Opening a web address ---

namespace {

// Restricted to ASCII on purpose of the address syntax: a letter such as U+0219 has to arrive
// percent-encoded.
bool EsteLitera(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool EsteCifra(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool EsteHex(wchar_t c) { return EsteCifra(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }

bool EsteSchema(const std::wstring& s) {
    // The first character has to be a letter: "https" passes and "9p" does not.
    if (s.empty() || !EsteLitera(s[0])) return false;
    return std::all_of(s.begin(), s.end(),
                       [](wchar_t c) { return EsteLitera(c) || EsteCifra(c) || c == L'+' || c == L'-' || c == L'.'; });
}

// An absolute URI: a scheme, ':', then only the characters a URI may hold, with every '%'
// starting a two-digit escape.
bool EsteAdresa(const std::wstring& a) {
    // The first colon ends the scheme; later ones, as before a port, are checked like ordinary
    // characters.
    const std::size_t k = a.find(L':');
    if (k == std::wstring::npos || !EsteSchema(a.substr(0, k))) return false;
    static const std::wstring permise = L"-._~:/?#[]@!$&'()*+,;=%";
    for (std::size_t i = k + 1; i < a.size(); ++i) {
        const wchar_t c = a[i];
        if (!(EsteLitera(c) || EsteCifra(c) || permise.find(c) != std::wstring::npos)) return false;
        // Both digits have to lie inside the text, so an address that ends in "%4" is refused
        // without reading past its end.
        if (c == L'%' && !(i + 2 < a.size() && EsteHex(a[i + 1]) && EsteHex(a[i + 2]))) return false;
    }
    return true;
}

}  // namespace

// The check runs first, so text that is not an absolute address never reaches the system call.
bool DeschideInBrowser(const std::wstring& adresa) { return EsteAdresa(adresa) && NSWorkspace_openURL(Ingust(adresa)); }

// --- Time, process, identifiers ---

namespace {

std::string Formateaza(const char* format, const std::tm& t, int extra) {
    char tampon[64];
    // All the fields are passed for both formats; printf ignores surplus arguments, so the format
    // without milliseconds leaves `extra` unused.
    const int n = std::snprintf(tampon, sizeof tampon, format, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                                t.tm_sec, extra);
    // A negative result is an error and one as large as the buffer means cut text; both give an
    // empty string.
    return n > 0 && static_cast<std::size_t>(n) < sizeof tampon ? std::string(tampon, static_cast<std::size_t>(n))
                                                                : std::string();
}

}  // namespace

std::uint64_t Ms() {
    timespec t{};
    // This clock does not follow changes of the system time, so differences between two readings
    // are usable, while a single value is no time of day.
    clock_gettime(CLOCK_MONOTONIC_RAW, &t);
    // 5 seconds and 250000000 nanoseconds give 5250.
    return static_cast<std::uint64_t>(t.tv_sec) * 1000u + static_cast<std::uint64_t>(t.tv_nsec) / 1000000u;
}

std::string DataLocala(long long secunde, bool cuSecunde) {
    const auto t = static_cast<std::time_t>(secunde);
    std::tm local{};
    // The comparison catches a value that does not fit time_t, which would otherwise show a
    // different moment.
    if (static_cast<long long>(t) != secunde || localtime_r(&t, &local) == nullptr) return {};
    std::string text = Formateaza("%04d-%02d-%02d %02d:%02d:%02d", local, 0);
    // Drops the last three characters, the colon and the seconds: "10:20:30" becomes "10:20".
    if (!cuSecunde && text.size() >= 3) text.resize(text.size() - 3);
    return text;
}

std::string AcumLocalCuMs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    std::tm local{};
    if (localtime_r(&t.tv_sec, &local) == nullptr) return {};
    // The division cuts and does not round, so 999999999 nanoseconds give 999 and the field keeps
    // three digits.
    return Formateaza("%04d-%02d-%02d %02d:%02d:%02d.%03d", local, static_cast<int>(t.tv_nsec / 1000000));
}

std::uint64_t IdFir() { return static_cast<std::uint64_t>(gettid()); }

// A variable that is not set and one that is empty give the same result.
std::string Mediu(const char* nume) {
    const char* valoare = nume ? std::getenv(nume) : nullptr;
    return valoare ? std::string(valoare) : std::string();
}

std::string NumeCalculator() {
    // Zeroed, and one byte shorter for the call, so the name is terminated even when it is cut.
    char tampon[256] = {};
    if (gethostname(tampon, sizeof tampon - 1) != 0) return {};
    std::string nume(tampon);
    const std::string local = ".local";
    // Strictly longer than the suffix, so a name that is just ".local" is not reduced to nothing.
    if (nume.size() > local.size() && nume.compare(nume.size() - local.size(), local.size(), local) == 0) {
        nume.resize(nume.size() - local.size());
    }
    return nume;
}

std::string IdNou() {
    unsigned char octeti[8];
    std::size_t citit = 0;
    // getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the loop
    // goes on until all 8 are there; the result has 16 digits, or none on failure.
    while (citit < sizeof octeti) {
        const ssize_t n = getrandom(octeti + citit, sizeof octeti - citit, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        citit += static_cast<std::size_t>(n);
    }
    return Hex(octeti, sizeof octeti);
}

// --- SHA-256 and signatures ---

namespace {

// One deleter with an overload per type, so the same alias owns contexts and keys alike.
struct EliberareOpenSsl {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
template <class T>
using Ssl = std::unique_ptr<T, EliberareOpenSsl>;

// Largest piece handed to the digest in one call; longer input is fed in several.
constexpr unsigned long UnGiB = 1ul << 30;

// The public key of the uncompressed P-256 point 0x04 || X || Y; null when it is not on the curve.
Ssl<EVP_PKEY> CheiePublica(const unsigned char* cheie) {
    // OpenSSL expects the point with its leading byte, so the 64 bytes of `cheie` are copied
    // behind it, 65 in all.
    unsigned char punct[65];
    punct[0] = 0x04;
    std::memcpy(punct + 1, cheie, 64);
    char grup[] = "prime256v1";
    // The parameter list keeps pointers to `grup` and `punct`, so both have to live until the key
    // is built.
    OSSL_PARAM parametri[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, grup, 0),
        OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY, punct, sizeof punct),
        OSSL_PARAM_construct_end(),
    };
    const Ssl<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* k = nullptr;
    if (!ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 || EVP_PKEY_fromdata(ctx.get(), &k, EVP_PKEY_PUBLIC_KEY, parametri) != 1) {
        return nullptr;
    }
    // Takes ownership at once, so the key is also freed when the check below refuses it.
    Ssl<EVP_PKEY> rezultat(k);
    const Ssl<EVP_PKEY_CTX> verificare(EVP_PKEY_CTX_new_from_pkey(nullptr, rezultat.get(), nullptr));
    if (!verificare || EVP_PKEY_public_check(verificare.get()) != 1) return nullptr;
    return rezultat;
}

// The X9.62 DER form of the raw signature r || s.
std::vector<unsigned char> SemnaturaDer(const unsigned char* semnatura) {
    std::vector<unsigned char> corp;
    IntregDer(semnatura, &corp);
    // The second number starts halfway through the 64 bytes.
    IntregDer(semnatura + 32, &corp);
    // One length byte is enough: each number takes at most 2 + 33 bytes, so the body has at most
    // 70, below the 128 where the longer form begins.
    std::vector<unsigned char> der{0x30, static_cast<unsigned char>(corp.size())};
    der.insert(der.end(), corp.begin(), corp.end());
    return der;
}

}  // namespace

// `rezumat` needs room for 32 bytes. With n = 0 the loop is skipped and the result is the digest
// of empty input.
bool Sha256(const void* date, unsigned long n, unsigned char* rezumat) {
    const Ssl<EVP_MD_CTX> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return false;
    const auto* octeti = static_cast<const unsigned char*>(date);
    for (unsigned long facut = 0; facut < n;) {
        const unsigned long bucata = std::min(n - facut, UnGiB);
        if (EVP_DigestUpdate(ctx.get(), octeti + facut, bucata) != 1) return false;
        facut += bucata;
    }
    unsigned int lungime = 0;
    return EVP_DigestFinal_ex(ctx.get(), rezumat, &lungime) == 1 && lungime == 32;
}

std::string Sha256Hex(const std::string& octeti) {
    unsigned char rezumat[32];
    if (!Sha256(octeti.data(), octeti.size(), rezumat)) return {};
    return Hex(rezumat, sizeof rezumat);
}

struct Sha256Flux::Context {
    Ssl<EVP_MD_CTX> ctx{EVP_MD_CTX_new()};
    // Once false it stays false: Adauga then does nothing and Hex gives an empty string, so
    // callers need to check only the end.
    bool bun = false;
};

Sha256Flux::Sha256Flux() : c_(std::make_unique<Context>()) {
    c_->bun = c_->ctx && EVP_DigestInit_ex(c_->ctx.get(), EVP_sha256(), nullptr) == 1;
}

// Defined here, where Context is complete, because the unique_ptr member has to know how to delete
// it.
Sha256Flux::~Sha256Flux() = default;

void Sha256Flux::Adauga(const void* date, std::size_t n) {
    const auto* octeti = static_cast<const unsigned char*>(date);
    for (std::size_t facut = 0; c_->bun && facut < n;) {
        const std::size_t bucata = std::min<std::size_t>(n - facut, UnGiB);
        c_->bun = EVP_DigestUpdate(c_->ctx.get(), octeti + facut, bucata) == 1;
        facut += bucata;
    }
}

std::string Sha256Flux::Hex() {
    unsigned char rezumat[32];
    unsigned int lungime = 0;
    const bool bun = c_->bun && EVP_DigestFinal_ex(c_->ctx.get(), rezumat, &lungime) == 1 && lungime == 32;
    // A finished context takes no more data, so later calls to Adauga are ignored and a second Hex
    // is empty.
    c_->bun = false;
    // Qualified because the method of the same name hides the free function.
    return bun ? platforma::Hex(rezumat, sizeof rezumat) : std::string();
}

std::string Sha256Fisier(const std::wstring& p) {
    std::uint64_t marime = 0;
    Fisier f = DeschideCitire(p, &marime);
    if (!f) return {};
    Sha256Flux flux;
    std::vector<char> bucata(1 << 16);
    for (std::uint64_t ramas = marime; ramas > 0;) {
        const std::size_t n = std::fread(bucata.data(), 1, std::min<std::uint64_t>(ramas, bucata.size()), f.get());
        // A file that ends before its measured size gives no digest, since one over part of the
        // content would look valid.
        if (n == 0) return {};
        flux.Adauga(bucata.data(), n);
        ramas -= n;
    }
    return flux.Hex();
}

bool AceeasiAmprenta(const std::string& a, const std::string& b) {
    // Two empty texts do not match, so a digest that could not be computed is not taken as equal
    // to another failed one.
    if (a.empty() || a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Checking `x` alone is enough: if `y` is equal apart from case, it is a hexadecimal digit
        // too.
        if (!std::isxdigit(x) || std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

// Expects 64 bytes of key, a digest of 32 bytes and a signature of 64. False covers a bad key and
// an OpenSSL error as well as a signature that does not match.
bool VerificaEcdsaP256(const unsigned char* cheie, const unsigned char* rezumat, const unsigned char* semnatura) {
    const Ssl<EVP_PKEY> k = CheiePublica(cheie);
    if (!k) return false;
    // OpenSSL takes ECDSA signatures in DER form, not as two raw numbers.
    const std::vector<unsigned char> der = SemnaturaDer(semnatura);
    const Ssl<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, k.get(), nullptr));
    // With no digest set on the context, the digest is verified as given, not hashed again.
    return ctx && EVP_PKEY_verify_init(ctx.get()) == 1 && EVP_PKEY_verify(ctx.get(), der.data(), der.size(), rezumat, 32) == 1;
}

// Appends one 32-byte big-endian number in its shortest DER form. Leading zeros are dropped but
// the last byte stays, so zero becomes 02 01 00.
void IntregDer(const unsigned char* v, std::vector<unsigned char>* iesire) {
    std::size_t inceput = 0;
    while (inceput < 31 && v[inceput] == 0) ++inceput;
    // DER integers are signed, so a first byte from 0x80 up would read as negative and gets a zero
    // in front: the value 0x80 becomes 02 02 00 80.
    const bool cuZero = (v[inceput] & 0x80) != 0;
    iesire->push_back(0x02);
    iesire->push_back(static_cast<unsigned char>(32 - inceput + (cuZero ? 1 : 0)));
    if (cuZero) iesire->push_back(0x00);
    iesire->insert(iesire->end(), v + inceput, v + 32);
}

}  // namespace platforma
