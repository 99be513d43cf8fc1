/*
 * Hands an address to NSWorkspace only after a character-by-character check of its text. The
 * scheme is tested first, then the rest in a single pass that keeps no state. A refused address
 * yields false and the system call is never made.
 */
#include "Platforma/Platforma.hpp"

#include <algorithm>

#include "Workspace.hpp"

namespace platforma {

namespace {

bool EsteLitera(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool EsteCifra(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool EsteHex(wchar_t c) { return EsteCifra(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }

bool EsteSchema(const std::wstring& s) {
    if (s.empty() || !EsteLitera(s[0])) return false;
    return std::all_of(s.begin(), s.end(),
                       [](wchar_t c) { return EsteLitera(c) || EsteCifra(c) || c == L'+' || c == L'-' || c == L'.'; });
}

// An absolute URI: a scheme, ':', then only the characters a URI may hold, with every '%'
// starting a two-digit escape.
bool EsteAdresa(const std::wstring& a) {
    const std::size_t k = a.find(L':');
    if (k == std::wstring::npos || !EsteSchema(a.substr(0, k))) return false;
    static const std::wstring permise = L"-._~:/?#[]@!$&'()*+,;=%";
    for (std::size_t i = k + 1; i < a.size(); ++i) {
        const wchar_t c = a[i];
        if (!(EsteLitera(c) || EsteCifra(c) || permise.find(c) != std::wstring::npos)) return false;
        // The length test must come first, as it guards both reads: "x:%4" has size 4, so at i = 2
        // it fails.
        if (c == L'%' && !(i + 2 < a.size() && EsteHex(a[i + 1]) && EsteHex(a[i + 2]))) return false;
    }
    return true;
}

}  // namespace

bool DeschideInBrowser(const std::wstring& adresa) { return EsteAdresa(adresa) && NSWorkspace_openURL(Ingust(adresa)); }

}  // namespace platforma
