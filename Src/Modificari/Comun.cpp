#include "Modificari/Comun.hpp"

#include <cmath>
#include <cstdint>

#include "Raspuns.hpp"
#include "Setari/Comun.hpp"
#include "Tipuri.hpp"
#include "Etaje.hpp"

namespace modificari {

namespace {

using raspuns::Membru;
using raspuns::Utf8;

constexpr double kPragColt = 0.01;  // corners closer than this are one corner
constexpr double kCoordonataMaxima = 100000;
constexpr std::size_t kColturiMaxime = 200;

bool Aproape(const API_Coord& a, const API_Coord& b) { return std::hypot(a.x - b.x, a.y - b.y) < kPragColt; }

// One corner, [x, y, …] or {"x", "y"}.
bool Colt(const rapidjson::Value& p, API_Coord* c) {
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

std::string Cod(GSErrCode cod) {
    switch (cod) {
        case APIERR_NAMEINUSE:
            return "există deja un atribut cu numele ăsta";
        case APIERR_LAYERLOCKED:
            return "elementul e pe un strat BLOCAT: deblochează stratul (operația `strat`, `blocat`: false) sau comută pe "
                   "o combinație de straturi în care e deblocat";
        case APIERR_LAYERHIDDEN:
            return "elementul e pe un strat ASCUNS: arată stratul (operația `strat`, `ascuns`: false) sau comută "
                   "combinația de straturi";
        case APIERR_NOTRESERVED:
            return "elementul nu e rezervat de tine (Teamwork)";
        case APIERR_NOACCESS:
            return "n-ai drept să schimbi asta în proiect (Teamwork: rezervă-l sau cere dreptul)";
        default:
            return "cod " + std::to_string(cod);
    }
}

std::string Rezultat(GSErrCode err) { return err == NoError ? std::string() : Cod(err); }

double Num(const rapidjson::Value& v, const char* cheie, double implicit) {
    const rapidjson::Value* m = Membru(v, cheie);
    return m != nullptr && m->IsNumber() ? m->GetDouble() : implicit;
}

std::string Mic(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string NumeElement(API_ElemTypeID tip) { return tipuri::Articulat(tip); }

std::string Scurt(const API_Guid& g) { return Utf8(GS::Guid(g).ToUniString()).substr(0, 8) + "…"; }

std::string NumeAtribut(API_AttrTypeID tip, API_AttributeIndex index) {
    API_Attribute a{};
    GS::UniString nume;
    a.header.typeID = tip;
    a.header.index = index;
    a.header.uniStringNamePtr = &nume;
    if (ACAPI_Attribute_Get(&a) != NoError) return "?";
    return "„" + Utf8(nume) + "”";
}

std::string Etajul(const rapidjson::Value& v, Int16* etaj) {
    etaje::Setari etaje;
    // A story index only counts as an integer; it is checked before it is narrowed to 16 bits.
    long long cerut = etaje.err == NoError ? etaje.info.actStory : 0;
    const rapidjson::Value* m = Membru(v, "etaj");
    std::string text;
    if (m != nullptr && m->IsInt64()) {
        cerut = m->GetInt64();
    } else if (m != nullptr && m->IsUint64()) {
        text = std::to_string(m->GetUint64());
        cerut = INT64_MAX;
    }
    bool inInt16 = cerut >= INT16_MIN && cerut <= INT16_MAX;
    *etaj = static_cast<Int16>(inInt16 ? cerut : (cerut < 0 ? INT16_MIN : INT16_MAX));
    if (inInt16 && etaje.Cu(*etaj) != nullptr) return {};
    return "etajul " + (text.empty() ? std::to_string(cerut) : text) + " nu există în model";
}

RezumatEtaj Etaj(Int16 etaj) {
    RezumatEtaj r;
    etaje::Setari etaje;
    if (!etaje.Date()) return r;
    r.primul = etaje.info.firstStory;
    r.ultimul = etaje.info.lastStory;
    const API_StoryType* e = etaje.Cu(etaj);
    if (e == nullptr) return r;
    r.exista = true;
    r.nume = Utf8(GS::UniString(e->uName));
    r.cota = e->level;
    if (const API_StoryType* urmator = etaj < INT16_MAX ? etaje.Cu(static_cast<Int16>(etaj + 1)) : nullptr)
        r.inaltime = urmator->level - e->level;
    return r;
}

std::string Puncte(const rapidjson::Value& v, std::vector<API_Coord>* colturi) {
    const rapidjson::Value* lista = Membru(v, "puncte");
    if (lista == nullptr || !lista->IsArray()) return "dă `puncte`: colțurile conturului, în metri, [[x, y], ...]";
    std::size_t inceput = colturi->size();
    for (const auto& p : lista->GetArray()) {
        API_Coord c{};
        if (!Colt(p, &c)) return "un punct nu e [x, y] în metri";
        if (std::abs(c.x) > kCoordonataMaxima || std::abs(c.y) > kCoordonataMaxima) return "coordonatele nu arată a metri";
        if (colturi->size() > inceput && Aproape(colturi->back(), c)) continue;
        colturi->push_back(c);
    }
    std::size_t n = colturi->size() - inceput;
    if (n > 1 && Aproape(colturi->back(), (*colturi)[inceput])) {
        colturi->pop_back();
        --n;
    }
    if (n < 3) return "conturul are nevoie de cel puțin 3 colțuri";
    if (n > kColturiMaxime) return "cel mult " + std::to_string(kColturiMaxime) + " colțuri";
    return {};
}

std::string Compact(const rapidjson::Value& v) {
    rapidjson::StringBuffer b;
    raspuns::Scriitor w(b);
    v.Accept(w);
    return std::string(b.GetString(), b.GetSize());
}

std::string Metri(double x) { return raspuns::MetriCuPunct(x, 2); }

bool Numar(const rapidjson::Value& v, const char* cheie, double* valoare) {
    const rapidjson::Value* m = Membru(v, cheie);
    if (m == nullptr || !m->IsNumber()) return false;
    *valoare = m->GetDouble();
    return true;
}

bool DouaPuncte(const rapidjson::Value& v, Operatie* rec, double* lungime) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!Numar(v, "x1", &x1) || !Numar(v, "y1", &y1) || !Numar(v, "x2", &x2) || !Numar(v, "y2", &y2)) return false;
    rec->x1 = x1, rec->y1 = y1, rec->x2 = x2, rec->y2 = y2;
    *lungime = std::hypot(x2 - x1, y2 - y1);
    return true;
}

void Adauga(std::string& atentie, const std::string& text) { atentie += (atentie.empty() ? "" : "; ") + text; }

}  // namespace modificari
