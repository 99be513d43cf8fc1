/*
 * Joins, splits and normalises paths as plain text, asking the system only for the current
 * directory. Relative input is joined to that directory before its components are resolved. Since
 * ".." is resolved on the text alone, symbolic links are not followed.
 */
#include "Platforma/Platforma.hpp"

#include <unistd.h>

#include <vector>

#include "Platforma/Intern.hpp"

namespace platforma {

namespace {

template <class Sir>
Sir UnesteSiruri(const Sir& a, const Sir& b, typename Sir::value_type separator) {
    // An empty left side adds no separator, so a relative b stays relative.
    if (a.empty()) return b;
    if (a.back() == separator) return a + b;
    Sir rezultat = a;
    rezultat.push_back(separator);
    return rezultat + b;
}

// "/" followed by the components of an absolute path, with "", "." and ".." resolved.
std::wstring Standardizeaza(const std::wstring& absoluta) {
    std::vector<std::wstring> componente;
    std::size_t i = 0;
    // Using <= allows a last, empty component at the very end, which is then ignored; substr
    // accepts a position equal to the size.
    while (i <= absoluta.size()) {
        std::size_t sfarsit = absoluta.find(Separator, i);
        if (sfarsit == std::wstring::npos) sfarsit = absoluta.size();
        const std::wstring c = absoluta.substr(i, sfarsit - i);
        if (c == L"..") {
            // At the root there is nothing to pop, so "/../a" becomes "/a".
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

std::wstring DirectorulCurent() {
    char tampon[1024];
    // A path that doesn't fit in the buffer with its terminator also fails, and CaleAbsoluta
    // treats the empty result as failure.
    if (getcwd(tampon, sizeof tampon) == nullptr) return {};
    return Lat(tampon);
}

}  // namespace

std::wstring Uneste(const std::wstring& a, const std::wstring& b) { return UnesteSiruri(a, b, Separator); }

std::string Uneste(const std::string& a, const std::string& b) { return UnesteSiruri(a, b, SeparatorIngust); }

std::wstring Parinte(const std::wstring& p) {
    const std::size_t k = p.rfind(Separator);
    if (k == std::wstring::npos) return {};
    // The root is its own parent, so a loop climbing upwards must stop there rather than wait for
    // an empty string.
    if (k == 0) return std::wstring(1, Separator);
    return p.substr(0, k);
}

std::wstring NumeDinCale(const std::wstring& p) {
    const std::size_t k = p.rfind(Separator);
    return k == std::wstring::npos ? p : p.substr(k + 1);
}

std::wstring Extensia(const std::wstring& p) {
    const std::wstring nume = NumeDinCale(p);
    const std::size_t k = nume.rfind(L'.');
    // A leading dot alone starts no extension: ".abc" gives an empty result, while "a.b.c" takes
    // what follows the last dot.
    if (k == std::wstring::npos || k == 0) return {};
    return Mici(nume.substr(k + 1));
}

std::wstring FaraSeparatorFinal(std::wstring p) {
    while (p.size() >= 2 && p.back() == Separator && !(p.size() == 3 && p[1] == L':')) p.pop_back();
    return p;
}

std::wstring CaleAbsoluta(const std::wstring& p) {
    if (p.empty()) return {};
    std::wstring absoluta = p;
    if (p.front() != Separator) {
        const std::wstring cwd = DirectorulCurent();
        if (cwd.empty()) return {};
        absoluta = Uneste(cwd, p);
    }
    // Checked after joining, so the current directory's text is covered too.
    if (!TotiScalari(absoluta)) return {};
    return Standardizeaza(absoluta);
}

}  // namespace platforma
