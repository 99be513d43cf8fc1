#include "Modelare/Teren.hpp"

#include <algorithm>
#include <cmath>

#include "Jurnal.hpp"
#include "Modelare/Argumente.hpp"
#include "Raspuns.hpp"

namespace modelare::teren {

namespace {

constexpr std::size_t kMaxPuncte = 5000;
constexpr double kAcelasiLoc = 0.01;
constexpr double kLimita = 100000;  // metres from the origin, as for every other point of a request
constexpr std::size_t kVecini = 6;

std::string Metri(double x) { return raspuns::MetriCuVirgula(x, 2); }

double Distanta(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

struct Cerere {
    std::vector<Punct3> puncte;
    std::vector<API_Coord> contur;
    Int16 etaj = 0;
};

struct Forma {
    std::vector<Punct3> contur;
    std::vector<Punct3> interioare;
};

std::string CitestePuncte(const rapidjson::Value& o, std::vector<Punct3>* puncte) {
    auto m = o.IsObject() ? o.FindMember("puncte") : o.MemberEnd();
    if (!o.IsObject() || m == o.MemberEnd() || !m->value.IsArray())
        return "dai `puncte`: [[x, y, z], ...] în metri (ridicarea topografică, z față de etaj)";
    for (const auto& v : m->value.GetArray()) {
        if (!v.IsArray() || v.Size() < 3 || !v[0].IsNumber() || !v[1].IsNumber() || !v[2].IsNumber())
            return "fiecare punct din `puncte` e [x, y, z] în metri";
        Punct3 p{v[0].GetDouble(), v[1].GetDouble(), v[2].GetDouble()};
        // Farther points overflow the areas and heights said back: none reaches the model.
        for (double c : {p.x, p.y, p.z})
            if (!std::isfinite(c) || std::abs(c) > kLimita) return "punctele din `puncte` sunt în metri, cel mult 100 km de la origine";
        puncte->push_back(p);
        if (puncte->size() > kMaxPuncte) return "cel mult 5000 de puncte o dată";
    }
    if (puncte->size() < 3) return "terenul cere cel puțin 3 puncte";
    return {};
}

std::string Citeste(const rapidjson::Value& o, Cerere* c) {
    if (std::string r = CitestePuncte(o, &c->puncte); !r.empty()) return r;
    if (auto dublura = PrimaPereche(c->puncte))
        return "punctele " + std::to_string(dublura->first + 1) + " și " + std::to_string(dublura->second + 1) + " sunt în același loc";
    if (o.HasMember("contur")) {
        if (std::string r = Puncte(o, "contur", 3, c->contur); !r.empty()) return r;
        if (std::abs(ArieSemnata(c->contur)) < 1.0) return "`contur` are sub 1 m²";
    }
    return Etajul(o, c->etaj);
}

// The even-odd test of many points against one contour: the contour's edges bucketed by the
// horizontal bands they cross, so that a point looks only at the edges of its band. The answer
// is the plain test's, edge for edge.
class InContur {
public:
    explicit InContur(const std::vector<API_Coord>& contur) : c(contur) {
        const std::size_t n = c.size();
        y0 = y1 = c.empty() ? 0 : c[0].y;
        for (const API_Coord& p : c) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        benzi = std::max<std::size_t>(1, n);
        inaltime = (y1 - y0) / static_cast<double>(benzi);
        laturi.resize(benzi);
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            std::size_t a = Banda(std::min(c[i].y, c[j].y)), b = Banda(std::max(c[i].y, c[j].y));
            for (std::size_t k = a; k <= b; ++k) laturi[k].push_back(i);
        }
    }
    bool Contine(double px, double py) const {
        if (c.empty() || py < y0 || py > y1) return false;
        bool in = false;
        const std::size_t n = c.size();
        for (std::size_t i : laturi[Banda(py)]) {
            const API_Coord& a = c[i];
            const API_Coord& b = c[i == 0 ? n - 1 : i - 1];
            if ((a.y > py) != (b.y > py) && px < a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
        }
        return in;
    }

private:
    std::size_t Banda(double y) const {
        if (!(inaltime > 0)) return 0;
        double k = std::floor((y - y0) / inaltime);
        return k <= 0 ? 0 : std::min(benzi - 1, static_cast<std::size_t>(k));
    }
    const std::vector<API_Coord>& c;
    double y0 = 0, y1 = 0, inaltime = 0;
    std::size_t benzi = 1;
    std::vector<std::vector<std::size_t>> laturi;  // per band, the edges (by their end corner) that reach it
};

// A contour corner's height: the height of a survey point on it, else the mean of the nearest
// six weighted by 1/d².
double Cota(const Vecinatate& v, API_Coord colt) {
    std::vector<std::pair<double, double>> vecini = v.Cei6(colt);
    if (vecini.front().first < 1e-6) return vecini.front().second;
    double suma = 0, ponderi = 0;
    for (const auto& [d, z] : vecini) {
        double w = 1 / (d * d);
        suma += w * z;
        ponderi += w;
    }
    return suma / ponderi;
}

Forma Construieste(const Cerere& c) {
    Forma f;
    if (!c.contur.empty()) {
        Vecinatate v(c.puncte);
        for (const API_Coord& colt : c.contur) f.contur.push_back(Punct3{colt.x, colt.y, Cota(v, colt)});
        InContur in(c.contur);
        for (const Punct3& p : c.puncte)
            if (in.Contine(p.x, p.y)) f.interioare.push_back(p);
        return f;
    }
    std::vector<std::size_t> colturi = Infasuratoare(c.puncte);
    std::vector<bool> peContur(c.puncte.size(), false);
    for (std::size_t i : colturi) {
        f.contur.push_back(c.puncte[i]);
        peContur[i] = true;
    }
    for (std::size_t i = 0; i < c.puncte.size(); ++i)
        if (!peContur[i]) f.interioare.push_back(c.puncte[i]);
    return f;
}

double Arie(const std::vector<Punct3>& contur) {
    std::vector<API_Coord> plan;
    for (const Punct3& p : contur) plan.push_back(API_Coord{p.x, p.y});
    return ArieSemnata(plan);
}

}  // namespace

// ---- buckets of points ----

Vecinatate::Vecinatate(const std::vector<Punct3>& puncte) : p(puncte) {
    if (p.empty()) return;
    double x1 = p[0].x, y1 = p[0].y;
    x0 = x1, y0 = y1;
    for (const Punct3& q : p) x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    const double n = static_cast<double>(p.size()), w = x1 - x0, h = y1 - y0;
    // About one point per cell, and cells wider than the 1 cm of two points in the same place (with
    // room for rounding), so that such points are at most one cell apart.
    latura = std::max({kAcelasiLoc * 1.25, std::sqrt(w * h / n), std::max(w, h) / n});
    nx = static_cast<long>(w / latura) + 1;
    ny = static_cast<long>(h / latura) + 1;
    inceput.assign(static_cast<std::size_t>(nx * ny) + 1, 0);
    std::vector<std::size_t> celula(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        celula[i] = static_cast<std::size_t>(Rand(p[i].y) * nx + Coloana(p[i].x));
        ++inceput[celula[i] + 1];
    }
    for (std::size_t k = 1; k < inceput.size(); ++k) inceput[k] += inceput[k - 1];
    ordine.resize(p.size());
    std::vector<std::size_t> loc(inceput.begin(), inceput.end() - 1);
    for (std::size_t i = 0; i < p.size(); ++i) ordine[loc[celula[i]]++] = i;
}

long Vecinatate::Coloana(double x) const { return std::clamp(static_cast<long>(std::floor((x - x0) / latura)), 0L, nx - 1); }
long Vecinatate::Rand(double y) const { return std::clamp(static_cast<long>(std::floor((y - y0) / latura)), 0L, ny - 1); }

std::vector<std::pair<double, double>> Vecinatate::Cei6(API_Coord loc) const {
    const std::size_t m = std::min(kVecini, p.size());
    std::vector<std::pair<double, double>> gasite;
    if (m == 0) return gasite;
    // The cell of the place, also beyond the grid, and rings of cells around it; points outside
    // the rings looked at lie farther than the rings' edge.
    const long cx = static_cast<long>(std::floor((loc.x - x0) / latura)), cy = static_cast<long>(std::floor((loc.y - y0) / latura));
    long r = std::max({0L, -cx, cx - (nx - 1), -cy, cy - (ny - 1)});
    auto celula = [&](long x, long y) {
        if (x < 0 || y < 0 || x >= nx || y >= ny) return;
        std::size_t k = static_cast<std::size_t>(y * nx + x);
        for (std::size_t t = inceput[k]; t < inceput[k + 1]; ++t) {
            const Punct3& q = p[ordine[t]];
            gasite.emplace_back(Distanta(loc.x, loc.y, q.x, q.y), q.z);
        }
    };
    for (;; ++r) {
        for (long x = std::max(0L, cx - r); x <= std::min(nx - 1, cx + r); ++x) {
            celula(x, cy - r);
            if (r > 0) celula(x, cy + r);
        }
        for (long y = std::max(0L, cy - r + 1); y <= std::min(ny - 1, cy + r - 1); ++y) {
            celula(cx - r, y);
            if (r > 0) celula(cx + r, y);
        }
        bool tot = cx - r <= 0 && cy - r <= 0 && cx + r >= nx - 1 && cy + r >= ny - 1;
        if (gasite.size() >= m) {
            std::nth_element(gasite.begin(), gasite.begin() + static_cast<long>(m - 1), gasite.end());
            double margine = std::min({loc.x - (x0 + static_cast<double>(cx - r) * latura),
                                       x0 + static_cast<double>(cx + r + 1) * latura - loc.x,
                                       loc.y - (y0 + static_cast<double>(cy - r) * latura),
                                       y0 + static_cast<double>(cy + r + 1) * latura - loc.y});
            // (a hair inside the edge: a point is bucketed by a rounded division)
            if (tot || gasite[m - 1].first < margine - 1e-7) break;
        }
        if (tot) break;
    }
    std::sort(gasite.begin(), gasite.end());
    gasite.resize(m);
    return gasite;
}

std::optional<std::pair<std::size_t, std::size_t>> PrimaPereche(const std::vector<Punct3>& puncte) {
    Vecinatate v(puncte);
    for (std::size_t i = 0; i < puncte.size(); ++i) {
        const long cx = v.Coloana(puncte[i].x), cy = v.Rand(puncte[i].y);
        std::size_t cel = puncte.size();
        for (long y = std::max(0L, cy - 1); y <= std::min(v.ny - 1, cy + 1); ++y)
            for (long x = std::max(0L, cx - 1); x <= std::min(v.nx - 1, cx + 1); ++x) {
                std::size_t k = static_cast<std::size_t>(y * v.nx + x);
                for (std::size_t t = v.inceput[k]; t < v.inceput[k + 1]; ++t) {
                    std::size_t j = v.ordine[t];
                    if (j > i && j < cel && Distanta(puncte[i].x, puncte[i].y, puncte[j].x, puncte[j].y) < kAcelasiLoc) cel = j;
                }
            }
        if (cel < puncte.size()) return std::make_pair(i, cel);
    }
    return std::nullopt;
}

std::vector<std::size_t> Infasuratoare(const std::vector<Punct3>& p) {
    std::vector<std::size_t> idx(p.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return p[a].x < p[b].x || (p[a].x == p[b].x && p[a].y < p[b].y); });
    auto cruce = [&](std::size_t a, std::size_t b, std::size_t c) {
        return (p[b].x - p[a].x) * (p[c].y - p[a].y) - (p[b].y - p[a].y) * (p[c].x - p[a].x);
    };
    std::vector<std::size_t> lant;
    for (std::size_t i : idx) {
        while (lant.size() >= 2 && cruce(lant[lant.size() - 2], lant.back(), i) <= 1e-9) lant.pop_back();
        lant.push_back(i);
    }
    const std::size_t jos = lant.size();
    for (std::size_t k = idx.size() - 1; k-- > 0;) {
        std::size_t i = idx[k];
        while (lant.size() > jos && cruce(lant[lant.size() - 2], lant.back(), i) <= 1e-9) lant.pop_back();
        lant.push_back(i);
    }
    lant.pop_back();
    return lant;
}

// ---- the operation ----

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    Forma f = Construieste(c);
    if (f.contur.size() <= 2) return "punctele sunt pe o singură linie: nu fac o suprafață";
    double jos = c.puncte[0].z, sus = c.puncte[0].z;
    for (const Punct3& p : c.puncte) jos = std::min(jos, p.z), sus = std::max(sus, p.z);
    op->etaj = c.etaj;
    op->propunere = "Teren din " + std::to_string(c.puncte.size()) + " puncte topo, etajul " + std::to_string(c.etaj) + ": " +
                    Metri(std::abs(Arie(f.contur))) + " m², " + std::to_string(f.contur.size()) + " colțuri pe contur" +
                    (c.contur.empty() ? " (înfășurătoarea punctelor)" : " (conturul dat, cotele colțurilor din punctele vecine)") +
                    ", " + std::to_string(f.interioare.size()) + " puncte în interior, cote de la " + Metri(jos) + " la " +
                    Metri(sus) + " m";
    return {};
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    Forma f = Construieste(c);
    if (f.contur.size() <= 2) return "punctele sunt pe o singură linie: nu fac o suprafață";
    if (Arie(f.contur) < 0) std::reverse(f.contur.begin(), f.contur.end());

    API_Element el{};
    el.header.type = ElemType(API_MeshID);
    API_ElementMemo memo{};
    GSErrCode cod = ACAPI_Element_GetDefaults(&el, &memo);
    ACAPI_DisposeElemMemoHdls(&memo);
    if (cod != NoError) return Cod(cod);
    el.header.floorInd = c.etaj;
    el.mesh.level = 0;

    const std::size_t n = f.contur.size(), k = f.interioare.size();
    memo.coords = BMAllocateTypedHandle<API_Coord>(n + 2);
    memo.pends = BMAllocateTypedHandle<Int32>(2);
    memo.parcs = BMAllocateTypedHandle<API_PolyArc>(0);
    memo.meshPolyZ = BMAllocateTypedHandle<double>(n + 2);
    if (k > 0) {
        memo.meshLevelCoords = BMAllocateTypedHandle<API_MeshLevelCoord>(k);
        memo.meshLevelEnds = BMAllocateTypedHandle<Int32>(k);
    }
    if (memo.coords == nullptr || memo.pends == nullptr || memo.meshPolyZ == nullptr ||
        (k > 0 && (memo.meshLevelCoords == nullptr || memo.meshLevelEnds == nullptr))) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return "memorie plină";
    }
    for (std::size_t i = 0; i < n; ++i) {
        (*memo.coords)[i + 1] = API_Coord{f.contur[i].x, f.contur[i].y};
        (*memo.meshPolyZ)[i + 1] = f.contur[i].z;
    }
    (*memo.coords)[n + 1] = (*memo.coords)[1];
    (*memo.meshPolyZ)[n + 1] = (*memo.meshPolyZ)[1];
    (*memo.pends)[1] = static_cast<Int32>(n + 1);
    for (std::size_t j = 0; j < k; ++j) {
        (*memo.meshLevelCoords)[j] = API_MeshLevelCoord{API_Coord3D{f.interioare[j].x, f.interioare[j].y, f.interioare[j].z}, 0};
        (*memo.meshLevelEnds)[j] = static_cast<Int32>(j + 1);
    }
    el.mesh.poly = API_Polygon{static_cast<Int32>(n + 1), 1, 0};
    el.mesh.levelLines = API_MeshLevelInfo{static_cast<Int32>(k), static_cast<Int32>(k)};
    cod = ACAPI_Element_Create(&el, &memo);
    ACAPI_DisposeElemMemoHdls(&memo);
    if (cod != NoError) {
        jurnal::Scrie("modelare: terenul refuzat, " + std::to_string(cod) + " (" + std::to_string(n) + " colturi, " +
                      std::to_string(k) + " puncte interioare)");
        return Cod(cod);
    }
    op->create.push_back(el.header.guid);
    return {};
}

}  // namespace modelare::teren
