#include "Raspuns/Text.hpp"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "Platforma/Platforma.hpp"

namespace raspuns {

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int Componenta(double x) { return static_cast<int>(std::round(std::clamp(x, 0.0, 1.0) * 255)); }

}  // namespace

std::string Ghilimele(const std::string& text) { return "„" + text + "”"; }
const char* DaNu(bool da) { return da ? "da" : "nu"; }

std::string RefuzatCuCod(GSErrCode cod) { return "Archicad a refuzat (cod " + std::to_string(cod) + ")"; }
std::string Refuzat(GSErrCode cod) { return cod == NoError ? std::string() : RefuzatCuCod(cod); }

std::string Numarat(long long n, const std::string& unul, const std::string& multe) {
    if (n == 1) return "1 " + unul;
    const long long rest = n < 0 ? -n % 100 : n % 100;
    return std::to_string(n) + (n == 0 || (rest >= 1 && rest <= 19) ? " " : " de ") + multe;
}

std::string Grupat(long long n) {
    std::string cifre = std::to_string(n);
    if (n > -10000 && n < 10000) return cifre;
    const std::size_t inceput = n < 0 ? 1 : 0;
    for (std::size_t i = cifre.size(); i > inceput + 3; i -= 3) cifre.insert(i - 3, " ");
    return cifre;
}

std::string NumaratGrupat(long long n, const std::string& unul, const std::string& multe) {
    return Grupat(n) + Numarat(n, unul, multe).substr(std::to_string(n).size());
}

void AdaugaTot(std::string* nota, const std::string& text) { *nota += (nota->empty() ? "" : "; ") + text; }

void AdaugaFraza(std::string* nota, const std::string& fraza) {
    if (fraza.empty()) return;
    if (!nota->empty()) *nota += "; ";
    *nota += fraza;
}

bool RupeRandul(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029; }

bool Invizibil(char32_t cp) { return u_charType(static_cast<UChar32>(cp)) == U_FORMAT_CHAR; }

namespace {

// What a dialog line cannot show as it is, at byte `i`: `*lungime` gets the character's bytes
// (one for a byte that starts no UTF-8 character, which stays as it is).
enum class Ascuns { Nu, Control, Rand, Directie };

Ascuns Clasa(const std::string& text, std::size_t i, std::size_t* lungime) {
    const auto* octeti = reinterpret_cast<const uint8_t*>(text.data());
    const auto n = static_cast<int32_t>(text.size());
    auto k = static_cast<int32_t>(i);
    UChar32 cp = 0;
    U8_NEXT(octeti, k, n, cp);
    *lungime = static_cast<std::size_t>(k) - i;
    if (cp < 0) {
        *lungime = 1;
        return Ascuns::Nu;
    }
    const auto c = static_cast<char32_t>(cp);
    if (RupeRandul(c)) return c == 0x2028 || c == 0x2029 ? Ascuns::Rand : Ascuns::Control;
    // Of the format characters, those that turn or isolate the direction (the joiners stay: they
    // make the letters and signs of many scripts).
    if (Invizibil(c) && u_hasBinaryProperty(cp, UCHAR_BIDI_CONTROL)) return Ascuns::Directie;
    return Ascuns::Nu;
}

}  // namespace

std::string PeUnRand(const std::string& text) {
    std::string r;
    r.reserve(text.size());
    for (std::size_t i = 0, n = 1; i < text.size(); i += n) {
        const Ascuns a = Clasa(text, i, &n);
        if (a == Ascuns::Nu)
            r.append(text, i, n);
        else if (a != Ascuns::Directie)
            r += ' ';
    }
    return r;
}

namespace {

constexpr std::string_view kDeschide = "„", kInchide = "”", kTaiat = "…";

// Where the quoted names of a sentence lie: the bytes between each „ and the next ”.
std::vector<std::pair<std::size_t, std::size_t>> Citate(const std::string& fraza) {
    std::vector<std::pair<std::size_t, std::size_t>> r;
    for (std::size_t i = fraza.find(kDeschide); i != std::string::npos; i = fraza.find(kDeschide, i)) {
        const std::size_t inceput = i + kDeschide.size();
        const std::size_t sfarsit = fraza.find(kInchide, inceput);
        if (sfarsit == std::string::npos) break;
        r.emplace_back(inceput, sfarsit - inceput);
        i = sfarsit + kInchide.size();
    }
    return r;
}

// A quoted name cut to at most `n` bytes and marked; whole when it fits.
std::string Taiat(const std::string& nume, std::size_t n) {
    return nume.size() <= n ? nume : platforma::Primii(nume, n) + std::string(kTaiat);
}

// The sentence with each quoted name cut to `n` bytes.
std::string CuNumeTaiate(const std::string& fraza, const std::vector<std::pair<std::size_t, std::size_t>>& citate,
                         std::size_t n) {
    std::string r;
    std::size_t dupa = 0;
    for (const auto& [inceput, lungime] : citate) {
        r.append(fraza, dupa, inceput - dupa);
        r += Taiat(fraza.substr(inceput, lungime), n);
        dupa = inceput + lungime;
    }
    r.append(fraza, dupa, std::string::npos);
    return r;
}

}  // namespace

std::string Fraza(const std::string& text) { return Incape(PeUnRand(text), kLungimeFraza); }

std::string Incape(const std::string& fraza, std::size_t maxim) {
    if (fraza.size() <= maxim) return fraza;
    const auto citate = Citate(fraza);
    std::size_t cel = 0;
    for (const auto& c : citate) cel = std::max(cel, c.second);
    // The longest length of a name that lets the sentence fit; none fits: every name cut whole.
    std::size_t jos = 0, sus = cel;
    while (jos < sus) {
        const std::size_t mijloc = (jos + sus + 1) / 2;
        if (CuNumeTaiate(fraza, citate, mijloc).size() <= maxim)
            jos = mijloc;
        else
            sus = mijloc - 1;
    }
    return CuNumeTaiate(fraza, citate, jos);
}

namespace {

// The code points of a UTF-8 text; a byte that starts no character gives -1.
std::vector<UChar32> Caractere(const std::string& text) {
    std::vector<UChar32> r;
    const auto* octeti = reinterpret_cast<const uint8_t*>(text.data());
    const auto n = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < n;) {
        UChar32 cp = 0;
        U8_NEXT(octeti, i, n, cp);
        r.push_back(cp);
    }
    return r;
}

bool Spatiu(UChar32 c) { return c >= 0 && u_isUWhiteSpace(c); }
bool Ignorat(UChar32 c) { return c >= 0 && u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT); }
bool Selector(UChar32 c) { return c >= 0 && u_hasBinaryProperty(c, UCHAR_VARIATION_SELECTOR); }
bool Vazut(UChar32 c) { return c < 0 || (!Spatiu(c) && !Ignorat(c) && !RupeRandul(static_cast<char32_t>(c))); }

// A visible character of a script that joins or varies its signs with invisible ones: neither
// ASCII nor Latin, Greek or Cyrillic, where a joiner only hides a difference.
bool CuLegaturi(UChar32 c) {
    if (c < 0x80 || !Vazut(c)) return false;
    UErrorCode e = U_ZERO_ERROR;
    const UScriptCode s = uscript_getScript(c, &e);
    return U_SUCCESS(e) && s != USCRIPT_LATIN && s != USCRIPT_GREEK && s != USCRIPT_CYRILLIC;
}

// A joiner or a variation selector where its script needs it: a selector right after such a
// character, a joiner between two (a selector before the joiner belongs to the first).
bool AreRost(const std::vector<UChar32>& c, std::size_t i) {
    const bool unitor = c[i] == 0x200C || c[i] == 0x200D;
    if (!unitor && !Selector(c[i])) return false;
    std::size_t k = i;
    while (unitor && k > 0 && Selector(c[k - 1])) --k;
    if (k == 0 || !CuLegaturi(c[k - 1])) return false;
    return !unitor || (i + 1 < c.size() && CuLegaturi(c[i + 1]));
}

}  // namespace

std::string NumeNou(const std::string& nume, const std::string& numit) {
    bool control = false, altele = false;
    for (std::size_t i = 0, n = 1; i < nume.size(); i += n) {
        const Ascuns a = Clasa(nume, i, &n);
        control = control || a == Ascuns::Control;
        altele = altele || a == Ascuns::Rand || a == Ascuns::Directie;
    }
    if (control) return numit + " are caractere de control";
    if (altele) return numit + " are separatoare de rând sau semne de direcție a scrisului: alege un nume fără ele";
    const std::vector<UChar32> c = Caractere(nume);
    if (!c.empty() && std::none_of(c.begin(), c.end(), Vazut)) return numit + " nu are niciun caracter vizibil";
    for (std::size_t i = 0; i < c.size(); ++i)
        if (Ignorat(c[i]) && !AreRost(c, i))
            return numit +
                   " are caractere invizibile (un spațiu de lățime zero, o cratimă moale, un unitor...): alege un nume fără ele";
    if (!c.empty() && (Spatiu(c.front()) || Spatiu(c.back()))) return numit + " începe sau se termină cu un spațiu: alege-l fără";
    if (nume.find("„") != std::string::npos || nume.find("”") != std::string::npos)
        return numit + " are ghilimelele „ sau ”, între care propunerile scriu numele: alege un nume fără ele";
    return {};
}

std::string Vizibil(const std::string& text) {
    std::string r;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            char cod[8];
            std::snprintf(cod, sizeof cod, "\\u%04X", b);
            r += cod;
        } else {
            r += c;
        }
    }
    return platforma::Primii(PeUnRand(r), 80);
}

std::string CuloareHex(const API_RGBColor& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", Componenta(c.f_red), Componenta(c.f_green), Componenta(c.f_blue));
    return buf;
}

bool CuloareDinHex(const std::string& text, API_RGBColor* out) {
    std::string_view s(text);
    if (!s.empty() && s.front() == '#') s.remove_prefix(1);
    if (s.size() != 6) return false;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        int a = Hex(s[2 * i]);
        int b = Hex(s[2 * i + 1]);
        if (a < 0 || b < 0) return false;
        v[i] = a * 16 + b;
    }
    *out = API_RGBColor{v[0] / 255.0, v[1] / 255.0, v[2] / 255.0};
    return true;
}

GS::UniString Mici(GS::UniString s) {
    s.ToLowerCase();
    return s;
}

bool Potriveste(const GS::UniString& tipar, const GS::UniString& text) { return Glob(Mici(tipar).Units(), Mici(text).Units()); }

bool Glob(std::u16string_view tipar, std::u16string_view text) {
    // Greedy, remembering only the last "*": when a later part fails, that star takes one more
    // unit of text. Earlier stars never need to be revisited, so no backtracking can run away.
    constexpr std::size_t kNicio = std::u16string_view::npos;
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t stea = kNicio;  // the pattern just after the last "*"
    std::size_t reluare = 0;    // where the text resumes for that star
    while (t < text.size()) {
        if (p < tipar.size() && tipar[p] == u'*') {
            stea = ++p;
            reluare = t;
        } else if (p < tipar.size() && (tipar[p] == u'?' || tipar[p] == text[t])) {
            ++p;
            ++t;
        } else if (stea != kNicio) {
            p = stea;
            t = ++reluare;
        } else {
            return false;
        }
    }
    while (p < tipar.size() && tipar[p] == u'*') ++p;
    return p == tipar.size();
}

}  // namespace raspuns
