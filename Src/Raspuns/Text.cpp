#include "Raspuns/Text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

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

void AdaugaTot(std::string* nota, const std::string& text) { *nota += (nota->empty() ? "" : "; ") + text; }

void AdaugaFraza(std::string* nota, const std::string& fraza) {
    if (fraza.empty()) return;
    if (!nota->empty()) *nota += "; ";
    *nota += fraza;
}

namespace {

// What a dialog line cannot show as it is, at byte `i`: `*lungime` gets the character's bytes.
enum class Ascuns { Nu, Control, Rand, Directie };

Ascuns Clasa(const std::string& text, std::size_t i, std::size_t* lungime) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    *lungime = 1;
    if (c < 0x20 || c == 0x7f) return Ascuns::Control;
    // C1 controls: U+0080..U+009F, written C2 80..C2 9F.
    if (c == 0xc2 && i + 1 < text.size() && b(i + 1) >= 0x80 && b(i + 1) <= 0x9f) {
        *lungime = 2;
        return Ascuns::Control;
    }
    // U+061C (D8 9C); U+200E, U+200F, U+2028, U+2029, U+202A..U+202E, U+2066..U+2069 (E2 80 8E … E2 81 A9).
    if (c == 0xd8 && i + 1 < text.size() && b(i + 1) == 0x9c) {
        *lungime = 2;
        return Ascuns::Directie;
    }
    if (c == 0xe2 && i + 2 < text.size()) {
        const unsigned char m = b(i + 1), d = b(i + 2);
        *lungime = 3;
        if (m == 0x80 && (d == 0xa8 || d == 0xa9)) return Ascuns::Rand;
        if ((m == 0x80 && (d == 0x8e || d == 0x8f || (d >= 0xaa && d <= 0xae))) || (m == 0x81 && d >= 0xa6 && d <= 0xa9))
            return Ascuns::Directie;
    }
    *lungime = 1;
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

std::string NumeAscuns(const std::string& nume, const std::string& numit) {
    bool control = false, altele = false;
    for (std::size_t i = 0, n = 1; i < nume.size(); i += n) {
        const Ascuns a = Clasa(nume, i, &n);
        control = control || a == Ascuns::Control;
        altele = altele || a == Ascuns::Rand || a == Ascuns::Directie;
    }
    if (control) return numit + " are caractere de control";
    if (altele) return numit + " are separatoare de rând sau semne de direcție a scrisului: alege un nume fără ele";
    return {};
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

bool Potriveste(const GS::UniString& tipar, const GS::UniString& text) { return Glob(Mici(tipar).ToUStr(), Mici(text).ToUStr()); }

bool Glob(const char16_t* tipar, const char16_t* text) {
    // Greedy, remembering only the last "*": when a later part fails, that star takes one more
    // unit of text. Earlier stars never need to be revisited, so no backtracking can run away.
    const char16_t* stea = nullptr;     // the pattern just after the last "*"
    const char16_t* reluare = nullptr;  // where the text resumes for that star
    while (*text != 0) {
        if (*tipar == u'*') {
            stea = ++tipar;
            reluare = text;
        } else if (*tipar != 0 && (*tipar == u'?' || *tipar == *text)) {
            ++tipar;
            ++text;
        } else if (stea != nullptr) {
            tipar = stea;
            text = ++reluare;
        } else {
            return false;
        }
    }
    while (*tipar == u'*') ++tipar;
    return *tipar == 0;
}

}  // namespace raspuns
