/*
 * Builds JSON answers and reads typed members back from parsed requests, with text, number and
 * GUID conversions beside them. Obiect owns the buffer and the outer braces, and its callback
 * fills in members through the Cheie and Numar helpers. Rounded numbers pass through Real, and the
 * typed readers look their member up through Membru.
 */
#include "Raspuns/Raspuns.hpp"

#include <charconv>
#include <cmath>

namespace raspuns {

void Sir(Scriitor& w, const std::string& text) { w.String(text.data(), static_cast<rapidjson::SizeType>(text.size())); }

double Rotunjeste(double x, int zecimale) {
    static constexpr double kPuteri[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    // Negative `zecimale` rounds left of the point: 1234 with -2 gives 12.34, then 12, then 1200.
    double f = zecimale >= 0 && zecimale < 7 ? kPuteri[zecimale] : std::pow(10.0, zecimale);
    return std::round(x * f) / f;
}

void Real(Scriitor& w, double x, int zecimale) {
    const double r = Rotunjeste(x, zecimale);
    // Scaling can overflow: 1e305 at 4 decimals becomes infinite, so `x` itself is written.
    w.Double(std::isfinite(r) ? r : x);
}

void Real(Scriitor& w, double x) { w.Double(x); }

void Numar(Scriitor& w, const char* nume, double x, int zecimale) {
    w.Key(nume);
    Real(w, x, zecimale);
}

std::string Obiect(const std::function<void(Scriitor&)>& membri) {
    rapidjson::StringBuffer buf;
    Scriitor w(buf);
    // The writer truncates rather than rounds here, so round first where the last digit matters.
    // Compact sets no such limit.
    w.SetMaxDecimalPlaces(10);
    w.StartObject();
    membri(w);
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}

std::string Compact(const rapidjson::Value& v) {
    rapidjson::StringBuffer b;
    Scriitor w(b);
    v.Accept(w);
    return std::string(b.GetString(), b.GetSize());
}

void Cheie(Scriitor& w, const char* cheie, const std::string& text) {
    w.Key(cheie);
    Sir(w, text);
}

// The explicit std::string picks the other overload; passing the pointer on would call this one
// forever.
void Cheie(Scriitor& w, const char* cheie, const char* text) { Cheie(w, cheie, std::string(text != nullptr ? text : "")); }

void Cheie(Scriitor& w, const char* cheie, double numar) { Numar(w, cheie, numar, 4); }

void Cheie(Scriitor& w, const char* cheie, int numar) {
    w.Key(cheie);
    w.Int(numar);
}

void Cheie(Scriitor& w, const char* cheie, bool da) {
    w.Key(cheie);
    w.Bool(da);
}

const rapidjson::Value* Membru(const rapidjson::Value& v, const char* cheie) {
    if (!v.IsObject()) return nullptr;
    auto it = v.FindMember(cheie);
    // Points into `v`, so it lasts only while `v` is alive and unchanged.
    return it == v.MemberEnd() ? nullptr : &it->value;
}

std::string TextIntreg(const rapidjson::Value& v, const char* cheie) {
    const rapidjson::Value* m = Membru(v, cheie);
    if (m == nullptr || !m->IsString()) return {};
    return std::string(m->GetString(), m->GetStringLength());
}

bool Logic(const rapidjson::Value& v, const char* cheie, bool implicit) {
    const rapidjson::Value* m = Membru(v, cheie);
    return m != nullptr && m->IsBool() ? m->GetBool() : implicit;
}

bool Intreg(const rapidjson::Value& v, const char* cheie, Int64* out) {
    const rapidjson::Value* m = Membru(v, cheie);
    // The number's JSON form counts: 3 passes, 3.0 is a double and fails.
    if (m == nullptr || !m->IsInt64()) return false;
    *out = m->GetInt64();
    return true;
}

std::string Utf8(const GS::UniString& s) { return s.ToCStr(CC_UTF8).Text(); }
GS::UniString Uni(const std::string& utf8) { return GS::UniString(utf8, CC_UTF8); }

std::string MetriCuPunct(double x, int zecimale) {
    // The largest double has 309 integer digits; with sign and point, 89 decimals still fit.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, zecimale);
    // to_chars writes no terminator, so `r.ptr` marks the end.
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

std::string MetriCuVirgula(double x, int zecimale) {
    std::string r = MetriCuPunct(x, zecimale);
    for (char& c : r)
        if (c == '.') c = ',';
    return r;
}

// In UTF-8 a zero byte encodes only the zero character, so the cut never splits another one.
std::string Utf8PanaLaZero(const GS::UniString& s) {
    std::string t = Utf8(s);
    std::size_t z = t.find('\0');
    return z == std::string::npos ? t : t.substr(0, z);
}

std::string GuidText(const API_Guid& g) { return Utf8(GS::Guid(g).ToUniString()); }
API_Guid GuidDinText(const std::string& text) { return GS::Guid(Uni(text)).ToAPIGuid(); }

}  // namespace raspuns
