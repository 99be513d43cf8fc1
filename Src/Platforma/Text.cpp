/*
 * Converts text between UTF-8 and wide strings that hold one code point per element, and builds
 * lower-casing, hexadecimal output and byte-limited cutting on top. The two conversions do not
 * fail: whatever cannot be decoded or encoded becomes U+FFFD. Lower-casing is stricter and gives
 * an empty string for invalid input; it passes through UTF-16 because the ICU case function works
 * on that form. The host's strings are reached through UTF-8 in both directions.
 */
#include "Platforma/Platforma.hpp"

#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <algorithm>

#include "Platforma/Intern.hpp"

namespace platforma {

namespace {

constexpr char32_t Inlocuitor = 0xFFFD;

// The signed 64-bit parameter lets a negative wchar_t arrive as a negative number and be refused.
// Surrogates, D800 to DFFF, are not characters by themselves.
bool EsteScalar(long long c) { return c >= 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

bool EsteContinuare(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length and smallest value of a sequence that begins with `b`; length 0 for a byte that cannot lead.
void Inceput(unsigned char b, int* lungime, char32_t* minim) {
    // C0, C1 and F5 to F7 are accepted as lead bytes although no valid text has them;
    // DecodeazaUnul rejects their values afterwards and so consumes the whole sequence as one
    // error.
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
    // The shift leaves only the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
    // and 4. For E2 82 AC the value goes 0x2, 0x82, 0x20AC, which is the euro sign.
    char32_t valoare = b & (0x7F >> lungime);
    for (int k = 1; k < lungime; ++k) {
        if (i + k >= s.size() || !EsteContinuare(static_cast<unsigned char>(s[i + k]))) {
            iesire->push_back(static_cast<wchar_t>(Inlocuitor));
            // The offending byte is not consumed, since it may begin a character of its own: E2 41
            // yields U+FFFD and then "A". The result is at least 1, so the loop in Lat moves
            // forward.
            return static_cast<std::size_t>(k);
        }
        valoare = (valoare << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80, and becomes one U+FFFD.
    const bool bun = valoare >= minim && EsteScalar(valoare);
    iesire->push_back(static_cast<wchar_t>(bun ? valoare : Inlocuitor));
    return static_cast<std::size_t>(lungime);
}

// Expects a scalar value, which Ingust ensures; the branches give 1, 2, 3 or 4 bytes, with the
// highest bits first.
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

bool InUtf16(const std::wstring& w, std::u16string* iesire) {
    const std::u32string utf32(w.begin(), w.end());
    const auto* date = reinterpret_cast<const UChar32*>(utf32.data());
    const auto n = static_cast<int32_t>(utf32.size());
    UErrorCode eroare = U_ZERO_ERROR;
    int32_t lungime = 0;
    // The first call has no buffer and only measures, so the overflow error is the expected
    // outcome here. The same two-step pattern is used in the other two ICU helpers.
    u_strFromUTF32(nullptr, 0, &lungime, date, n, &eroare);
    if (eroare != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(eroare)) return false;
    iesire->assign(static_cast<std::size_t>(lungime), u'\0');
    // ICU functions return at once when handed a failed status, so it must be cleared before the
    // real call. The buffer has no room for a terminator, which ICU reports as a warning, not a
    // failure.
    eroare = U_ZERO_ERROR;
    u_strFromUTF32(iesire->data(), lungime, nullptr, date, n, &eroare);
    return U_SUCCESS(eroare);
}

// Unicode default lower case (the root locale); the result may be longer than the source.
bool LaMiciUtf16(const std::u16string& sursa, std::u16string* iesire) {
    const auto n = static_cast<int32_t>(sursa.size());
    UErrorCode eroare = U_ZERO_ERROR;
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
    std::u32string utf32(static_cast<std::size_t>(lungime), U'\0');
    eroare = U_ZERO_ERROR;
    u_strToUTF32(reinterpret_cast<UChar32*>(utf32.data()), lungime, nullptr, s.data(), n, &eroare);
    if (U_FAILURE(eroare)) return false;
    iesire->assign(utf32.begin(), utf32.end());
    return true;
}

}  // namespace

bool TotiScalari(const std::wstring& w) {
    return std::all_of(w.begin(), w.end(), [](wchar_t c) { return EsteScalar(static_cast<long long>(c)); });
}

// Two lower-case hexadecimal digits per byte.
std::string Hex(const unsigned char* octeti, std::size_t n) {
    static constexpr char kCifre[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        hex.push_back(kCifre[octeti[i] >> 4]);
        hex.push_back(kCifre[octeti[i] & 0x0F]);
    }
    return hex;
}

std::wstring Lat(const std::string& utf8) {
    std::wstring rezultat;
    // One byte yields at most one element, so this reservation is never exceeded.
    rezultat.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) i += DecodeazaUnul(utf8, i, &rezultat);
    return rezultat;
}

std::string Ingust(const std::wstring& w) {
    std::string rezultat;
    rezultat.reserve(w.size());
    for (wchar_t c : w) Codifica(EsteScalar(static_cast<long long>(c)) ? static_cast<char32_t>(c) : Inlocuitor, &rezultat);
    return rezultat;
}

GS::UniString Uni(const std::wstring& w) { return GS::UniString(Ingust(w)); }

std::wstring DinUni(const GS::UniString& s) { return Lat(s.ToUtf8()); }

std::wstring Mici(std::wstring w) {
    if (w.empty()) return w;
    // Checked before the conversion, because Lat and Ingust would replace bad elements while this
    // function refuses the whole string.
    if (!TotiScalari(w)) return {};
    std::u16string utf16;
    std::u16string mic;
    std::wstring rezultat;
    if (!InUtf16(w, &utf16) || !LaMiciUtf16(utf16, &mic) || !DinUtf16(mic, &rezultat)) return {};
    return rezultat;
}

bool LaFel(const std::wstring& a, const std::wstring& b) { return Mici(a) == Mici(b); }

// Returns at most `n` bytes without splitting a character. For "a" followed by E2 82 AC and n = 3,
// the cut moves from 3 back to 1, where the lead byte stands, and only "a" is kept.
std::string Primii(const std::string& text, std::size_t n) {
    if (text.size() <= n) return text;
    std::size_t taietura = n;
    const auto continuare = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    // A character is at most 4 bytes: back up over at most 3 continuation bytes to its lead byte.
    while (taietura > 0 && n - taietura < 3 && continuare(taietura)) --taietura;
    if (continuare(taietura)) taietura = n;  // no character here to keep whole: malformed text
    return text.substr(0, taietura);
}

}  // namespace platforma
