/*
 * Reads and checks the parameters of a JSON request. Parametri comes first and throws when the
 * text is not a JSON object; the other functions then take single members from the parsed value.
 * Those for plain values answer true or false, while those for points and contours return a
 * message for the user, empty on success. Points are appended to the caller's vector as they are
 * accepted, so after a refusal it may hold some of them.
 */
#include "Raspuns/Cerere.hpp"

#include <algorithm>
#include <cmath>

#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace raspuns {

namespace {

constexpr std::size_t kMaxPuncte = 400;
constexpr double kPragColt = 0.01;  // corners closer than this are one corner
constexpr std::size_t kColturiMaxime = 200;

bool Aproape(const API_Coord& a, const API_Coord& b) { return std::hypot(a.x - b.x, a.y - b.y) < kPragColt; }

// One corner, [x, y, …] or {"x", "y"}.
bool Colt(const rapidjson::Value& p, API_Coord* c) {
    // Elements after the second are ignored, so a third coordinate does no harm.
    if (p.IsArray() && p.Size() >= 2 && p[0].IsNumber() && p[1].IsNumber()) {
        *c = API_Coord{p[0].GetDouble(), p[1].GetDouble()};
        return true;
    }
    const rapidjson::Value* x = Membru(p, "x");
    const rapidjson::Value* y = Membru(p, "y");
    if (x == nullptr || y == nullptr || !x->IsNumber() || !y->IsNumber()) return false;
    *c = API_Coord{x->GetDouble(), y->GetDouble()};
    return true;
}

}  // namespace

rapidjson::Document Parametri(const std::string& text, const std::string& refuz) {
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    // Valid JSON of another kind, such as an array or a number, is refused with the same message
    // as broken text.
    if (d.HasParseError() || !d.IsObject()) throw Eroare(refuz);
    return d;
}

// An explicit null counts as not given.
bool Are(const rapidjson::Value& v, const char* cheie) {
    const rapidjson::Value* m = Membru(v, cheie);
    return m != nullptr && !m->IsNull();
}

bool NumarFinit(const rapidjson::Value& v, const char* cheie, double* out) {
    const rapidjson::Value* m = Membru(v, cheie);
    if (m == nullptr || !m->IsNumber()) return false;
    *out = m->GetDouble();
    return std::isfinite(*out);
}

bool NumarOarecare(const rapidjson::Value& v, const char* cheie, double* out) {
    const rapidjson::Value* m = Membru(v, cheie);
    if (m == nullptr || !m->IsNumber()) return false;
    *out = m->GetDouble();
    return true;
}

bool Bool(const rapidjson::Value& v, const char* cheie, bool* out) {
    const rapidjson::Value* m = Membru(v, cheie);
    if (m == nullptr || !m->IsBool()) return false;
    *out = m->GetBool();
    return true;
}

bool Intreg32(const rapidjson::Value& v, const char* cheie, int* out) {
    // A number written with a decimal point or an exponent is parsed as a double, never as an int.
    const rapidjson::Value* m = Membru(v, cheie);
    // Integers outside the 32-bit range, such as 3000000000, are refused too and not truncated.
    if (m == nullptr || !m->IsInt()) return false;
    *out = m->GetInt();
    return true;
}

// Ambele admits both limits and Niciunul neither; the remaining choice excludes the lower and
// admits the upper, so for 0 to 1 it refuses 0 and accepts 1. `out` is written only on success.
bool NumarIntre(const rapidjson::Value& v, const char* cheie, double minim, double maxim, double* out, Capete capete) {
    double x = 0;
    if (!NumarFinit(v, cheie, &x)) return false;
    const bool jos = capete == Capete::Ambele ? x >= minim : x > minim;
    const bool sus = capete == Capete::Niciunul ? x < maxim : x <= maxim;
    if (!jos || !sus) return false;
    *out = x;
    return true;
}

bool Intreg32Intre(const rapidjson::Value& v, const char* cheie, int minim, int maxim, int* out) {
    int n = 0;
    if (!Intreg32(v, cheie, &n) || n < minim || n > maxim) return false;
    *out = n;
    return true;
}

bool InDepartare(double metri) { return std::isfinite(metri) && std::abs(metri) <= kDepartareMaxima; }

std::string PuncteInMetri(const rapidjson::Value& v, const char* cheie, int minim, std::vector<API_Coord>* puncte) {
    std::string k = cheie;
    auto m = v.IsObject() ? v.FindMember(cheie) : v.MemberEnd();
    if (!v.IsObject() || m == v.MemberEnd() || !m->value.IsArray()) return "dai `" + k + "`: [[x, y], ...] în metri";
    for (const auto& p : m->value.GetArray()) {
        if (!p.IsArray() || p.Size() < 2 || !p[0].IsNumber() || !p[1].IsNumber())
            return "fiecare punct din `" + k + "` e [x, y] în metri";
        API_Coord c{p[0].GetDouble(), p[1].GetDouble()};
        // Lengths and areas of farther points overflow: no such number reaches the model or the file.
        if (!InDepartare(c.x) || !InDepartare(c.y))
            return "punctele din `" + k + "` sunt în metri, cel mult 100 km de la origine";
        puncte->push_back(c);
    }
    // The limits count everything in the vector, including what it held before the call. A
    // negative minimum is raised to 0, as it would otherwise turn into a huge unsigned number.
    if (puncte->size() < static_cast<std::size_t>(std::max(minim, 0)))
        return "`" + k + "` cere cel puțin " + std::to_string(minim) + " puncte";
    if (puncte->size() > kMaxPuncte) return "`" + k + "` are prea multe puncte (cel mult 400)";
    return {};
}

// Further points in the list are allowed and dropped, but they are checked as well, so a bad
// second point refuses the request.
std::string PunctInMetri(const rapidjson::Value& v, const char* cheie, API_Coord* punct) {
    std::vector<API_Coord> lista;
    if (!PuncteInMetri(v, cheie, 1, &lista).empty()) return "dai `" + std::string(cheie) + "`: [[x, y]] în metri";
    *punct = lista.front();
    return {};
}

std::string ColturiContur(const rapidjson::Value& v, std::vector<API_Coord>* colturi) {
    const rapidjson::Value* lista = Membru(v, "puncte");
    if (lista == nullptr || !lista->IsArray()) return "dă `puncte`: colțurile conturului, în metri, [[x, y], ...]";
    // Corners already in the vector are left alone: merging, closing and counting concern only
    // those added from here on.
    std::size_t inceput = colturi->size();
    for (const auto& p : lista->GetArray()) {
        API_Coord c{};
        if (!Colt(p, &c)) return "un punct nu e [x, y] în metri";
        if (std::abs(c.x) > kDepartareMaxima || std::abs(c.y) > kDepartareMaxima) return "coordonatele nu arată a metri";
        // The comparison is with the last corner kept, not the last one read: for x = 0, 0.006 and
        // 0.012 on a line, the second is dropped and the third stays, being 0.012 from the first.
        if (colturi->size() > inceput && Aproape(colturi->back(), c)) continue;
        colturi->push_back(c);
    }
    std::size_t n = colturi->size() - inceput;
    // A contour may repeat its first corner to close itself; the repeat is removed, so a square
    // given with 5 points has 4 corners. With a single corner the test would compare it with
    // itself.
    if (n > 1 && Aproape(colturi->back(), (*colturi)[inceput])) {
        colturi->pop_back();
        --n;
    }
    if (n < 3) return "conturul are nevoie de cel puțin 3 colțuri";
    // The limit applies after merging, so 201 points whose last one closes the contour still pass.
    if (n > kColturiMaxime) return "cel mult " + std::to_string(kColturiMaxime) + " colțuri";
    return {};
}

}  // namespace raspuns
