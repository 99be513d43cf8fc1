/*
 * Writes JSON strings, reads members of parsed JSON without failing on absent ones, and formats
 * numbers as text. The readers go through one lookup that tolerates values other than objects.
 */
#include "Raspuns.hpp"

#include <charconv>
#include <cmath>

namespace raspuns {

void Sir(Scriitor& w, const std::string& text) { w.String(text.data(), static_cast<rapidjson::SizeType>(text.size())); }

void Text(Scriitor& w, const char* nume, const std::string& valoare) {
    w.Key(nume);
    Sir(w, valoare);
}

double Rotunjeste(double x, int zecimale) {
    // The table covers 0 to 6 decimals; other counts use pow, and negative ones round left of the
    // point: 1234 with -1 gives 1230.
    static constexpr double kPuteri[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    double f = zecimale >= 0 && zecimale < 7 ? kPuteri[zecimale] : std::pow(10.0, zecimale);
    return std::round(x * f) / f;
}

// A member holding JSON null is still found; nullptr means there is no such member or no object.
const rapidjson::Value* Membru(const rapidjson::Value& v, const char* cheie) {
    if (!v.IsObject()) return nullptr;
    auto it = v.FindMember(cheie);
    return it == v.MemberEnd() ? nullptr : &it->value;
}

std::string TextIntreg(const rapidjson::Value& v, const char* cheie) {
    const rapidjson::Value* m = Membru(v, cheie);
    if (m == nullptr || !m->IsString()) return {};
    return std::string(m->GetString(), m->GetStringLength());
}

// Stops at the first zero character, where TextIntreg keeps the full length.
std::string TextPanaLaZero(const rapidjson::Value& v, const char* cheie) {
    const rapidjson::Value* m = Membru(v, cheie);
    if (m == nullptr || !m->IsString()) return {};
    return std::string(m->GetString());
}

std::string Utf8(const GS::UniString& s) { return s.ToCStr(CC_UTF8).Text(); }
GS::UniString Uni(const std::string& utf8) { return GS::UniString(utf8, CC_UTF8); }

std::string MetriCuPunct(double x, int zecimale) {
    // The largest double has 309 integer digits, so with sign and point there is room for 89
    // decimals; beyond the buffer the result is "?".
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, zecimale);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

std::string MetriCuVirgula(double x, int zecimale) {
    std::string r = MetriCuPunct(x, zecimale);
    for (char& c : r)
        if (c == '.') c = ',';
    return r;
}

}  // namespace raspuns
