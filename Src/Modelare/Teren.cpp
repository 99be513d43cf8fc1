#include "Modelare/Teren.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "Etaje.hpp"
#include "Jurnal.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modelare::teren {

namespace {

constexpr std::size_t kMaxPuncte = 5000;
constexpr double kAcelasiLoc = 0.01;
constexpr std::size_t kVecini = 6;

double Distanta(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

// The square of a plan distance, a cheap stand-in for comparing: it orders points as the
// distance does up to a few units in the last place, so a comparison within a relative hair of
// 1e-9 (or, for squares too small to be exact, 1e-200) is settled by the distance itself.
double Patrat(double ax, double ay, double bx, double by) {
    const double dx = ax - bx, dy = ay - by;
    return dx * dx + dy * dy;
}
constexpr double kFir = 1e-9;
constexpr double kFirAbsolut = 1e-200;

// Whether two points lie closer than 1 cm in plan, exactly as the distance compared with 1 cm says.
bool InAcelasiLoc(const Punct3& a, const Punct3& b) {
    const double s = Patrat(a.x, a.y, b.x, b.y);
    if (s > kAcelasiLoc * kAcelasiLoc * (1 + kFir)) return false;
    if (s < kAcelasiLoc * kAcelasiLoc * (1 - kFir)) return true;
    return Distanta(a.x, a.y, b.x, b.y) < kAcelasiLoc;
}

struct Cerere {
    std::vector<Punct3> puncte;
    std::vector<API_Coord> contur;
    Int16 etaj = 0;
};

struct Forma {
    std::vector<Punct3> contur;
    std::vector<Punct3> interioare;
};

// What prepare found, for apply: the shape, its contour counter-clockwise.
struct Pregatit : Propriu {
    Forma forma;
};

std::string CitestePuncte(const rapidjson::Value& o, std::vector<Punct3>* puncte) {
    auto m = o.IsObject() ? o.FindMember("puncte") : o.MemberEnd();
    if (!o.IsObject() || m == o.MemberEnd() || !m->value.IsArray())
        return "dai `puncte`: [[x, y, z], ...] în metri (ridicarea topografică, z față de etaj)";
    puncte->reserve(std::min<std::size_t>(m->value.Size(), kMaxPuncte + 1));
    for (const auto& v : m->value.GetArray()) {
        if (!v.IsArray() || v.Size() < 3 || !v[0].IsNumber() || !v[1].IsNumber() || !v[2].IsNumber())
            return "fiecare punct din `puncte` e [x, y, z] în metri";
        Punct3 p{v[0].GetDouble(), v[1].GetDouble(), v[2].GetDouble()};
        // Farther points overflow the areas and heights said back: none reaches the model.
        for (double c : {p.x, p.y, p.z})
            if (!raspuns::InDepartare(c)) return "punctele din `puncte` sunt în metri, cel mult 100 km de la origine";
        puncte->push_back(p);
        if (puncte->size() > kMaxPuncte) return "cel mult 5000 de puncte o dată";
    }
    if (puncte->size() < 3) return "terenul cere cel puțin 3 puncte";
    return {};
}

// Also buckets the points, for the duplicate test and for the corner heights after it.
std::string Citeste(const rapidjson::Value& o, Cerere* c, std::optional<Vecinatate>* vecini) {
    if (std::string r = CitestePuncte(o, &c->puncte); !r.empty()) return r;
    if (auto dublura = vecini->emplace(c->puncte).PrimaPereche())
        return "punctele " + std::to_string(dublura->first + 1) + " și " + std::to_string(dublura->second + 1) +
               " sunt în același loc";
    if (o.HasMember("contur")) {
        if (std::string r = raspuns::PuncteInMetri(o, "contur", 3, &c->contur); !r.empty()) return r;
        if (std::abs(ArieSemnata(c->contur)) < 1.0) return "`contur` are sub 1 m²";
    }
    return etaje::CerutInt32SauActiv(o, c->etaj);
}

// The even-odd test of many points against one contour: the contour's edges bucketed by the
// horizontal bands they cross, so that a point looks only at the edges of its band. The answer
// is the plain test's, edge for edge: an edge is only skipped, or counted, without the division
// where the point lies clearly beside both of its ends.
class InContur {
public:
    explicit InContur(const std::vector<API_Coord>& contur) : c(contur) {
        const std::size_t n = c.size();
        y0 = y1 = c.empty() ? 0 : c[0].y;
        for (const API_Coord& p : c) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        benzi = std::max<std::size_t>(1, 2 * n);
        inaltime = (y1 - y0) / static_cast<double>(benzi);
        invers = inaltime > 0 ? 1 / inaltime : 0;
        // The edges band after band: counted, then placed.
        inceput.assign(benzi + 1, 0);
        auto fiecare = [&](auto&& pune) {
            for (std::size_t i = 0, j = n - 1; i < n; j = i++)
                for (std::size_t k = Banda(std::min(c[i].y, c[j].y)), b = Banda(std::max(c[i].y, c[j].y)); k <= b; ++k)
                    pune(k, i, j);
        };
        fiecare([&](std::size_t k, std::size_t, std::size_t) { ++inceput[k + 1]; });
        for (std::size_t k = 1; k <= benzi; ++k) inceput[k] += inceput[k - 1];
        laturi.resize(inceput.back());
        std::vector<std::size_t> loc(inceput.begin(), inceput.end() - 1);
        fiecare([&](std::size_t k, std::size_t i, std::size_t j) {
            const API_Coord& a = c[i];
            const API_Coord& b = c[j];
            // The crossing computed below lies within a few units in the last place of the ends' x.
            const double marja = 1e-9 * (std::abs(a.x) + std::abs(b.x));
            laturi[loc[k]++] = Latura{a, b, std::min(a.x, b.x) - marja, std::max(a.x, b.x) + marja};
        });
    }
    bool Contine(double px, double py) const {
        if (c.empty() || py < y0 || py > y1) return false;
        bool in = false;
        const std::size_t k = Banda(py);
        for (std::size_t t = inceput[k]; t < inceput[k + 1]; ++t) {
            const Latura& l = laturi[t];
            const API_Coord& a = l.a;
            const API_Coord& b = l.b;
            const bool taie = (a.y > py) != (b.y > py);
            if (taie & (px >= l.stanga) & (px <= l.dreapta))  // seldom: the point is beside the edge itself
                in ^= px < a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y);
            else
                in ^= taie & (px < l.stanga);
        }
        return in;
    }

private:
    struct Latura {
        API_Coord a, b;          // the edge's end corner and the one before it
        double stanga, dreapta;  // beyond these x the point is clearly left or right of the edge
    };
    std::size_t Banda(double y) const {
        if (!(inaltime > 0)) return 0;
        double k = (y - y0) * invers;
        if (!(k >= 1)) return 0;
        return k >= static_cast<double>(benzi - 1) ? benzi - 1 : static_cast<std::size_t>(k);
    }
    const std::vector<API_Coord>& c;
    double y0 = 0, y1 = 0, inaltime = 0, invers = 0;  // `invers` is 1 / `inaltime`
    std::size_t benzi = 1;
    std::vector<std::size_t> inceput;  // per band, where its edges begin in `laturi`
    std::vector<Latura> laturi;        // the edges that reach each band, band after band
};

// A contour corner's height: the height of a survey point on it, else the mean of the nearest
// six weighted by 1/d².
double Cota(const Vecinatate& v, API_Coord colt, std::vector<std::pair<double, std::size_t>>& patrate,
            std::vector<std::pair<double, double>>& vecini) {
    v.Cei6(colt, patrate, vecini);
    if (vecini.front().first < 1e-6) return vecini.front().second;
    double suma = 0, ponderi = 0;
    for (const auto& [d, z] : vecini) {
        double w = 1 / (d * d);
        suma += w * z;
        ponderi += w;
    }
    return suma / ponderi;
}

Forma Construieste(const Cerere& c, const Vecinatate& v) {
    Forma f;
    if (!c.contur.empty()) {
        std::vector<std::pair<double, std::size_t>> patrate;
        std::vector<std::pair<double, double>> vecini;
        f.contur.reserve(c.contur.size());
        for (const API_Coord& colt : c.contur) f.contur.push_back(Punct3{colt.x, colt.y, Cota(v, colt, patrate, vecini)});
        InContur in(c.contur);
        for (const Punct3& p : c.puncte)
            if (in.Contine(p.x, p.y)) f.interioare.push_back(p);
        return f;
    }
    std::vector<std::size_t> colturi = Infasuratoare(c.puncte);
    std::vector<bool> peContur(c.puncte.size(), false);
    f.contur.reserve(colturi.size());
    f.interioare.reserve(c.puncte.size() - colturi.size());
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
    invers = 1 / latura;
    nx = static_cast<long>(w / latura) + 1;
    ny = static_cast<long>(h / latura) + 1;
    inceput.assign(static_cast<std::size_t>(nx * ny) + 1, 0);
    std::vector<std::size_t> celula(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        celula[i] = static_cast<std::size_t>(Celula((p[i].y - y0) * invers, ny) * nx + Celula((p[i].x - x0) * invers, nx));
        ++inceput[celula[i] + 1];
    }
    for (std::size_t k = 1; k < inceput.size(); ++k) inceput[k] += inceput[k - 1];
    ordine.resize(p.size());
    // Placed from the last point backwards, each cell filled from its end (the next cell's
    // beginning moves back to its own): ascending within a cell.
    for (std::size_t i = p.size(); i-- > 0;) ordine[--inceput[celula[i] + 1]] = i;
    std::copy(inceput.begin() + 1, inceput.end(), inceput.begin());
    inceput.back() = p.size();
}

std::vector<std::pair<double, double>> Vecinatate::Cei6(API_Coord loc) const {
    std::vector<std::pair<double, std::size_t>> patrate;
    std::vector<std::pair<double, double>> gasite;
    Cei6(loc, patrate, gasite);
    return gasite;
}

void Vecinatate::Cei6(API_Coord loc, std::vector<std::pair<double, std::size_t>>& patrate,
                      std::vector<std::pair<double, double>>& gasite) const {
    const std::size_t m = std::min(kVecini, p.size());
    gasite.clear();
    patrate.clear();
    if (m == 0) return;
    // The points met, as (square of the distance, position), and the m smallest squares so far,
    // ascending: cheap to gather and to rank.
    std::array<double, kVecini> mici;
    std::size_t nMici = 0;
    auto tine = [&](double s) {
        if (nMici == m && !(s < mici[m - 1])) return;
        std::size_t k = nMici < m ? nMici++ : m - 1;
        for (; k > 0 && s < mici[k - 1]; --k) mici[k] = mici[k - 1];
        mici[k] = s;
    };
    // The cell of the place, also beyond the grid, and rings of cells around it; points outside
    // the rings looked at lie farther than the rings' edge.
    const long cx = static_cast<long>(std::floor((loc.x - x0) * invers)),
               cy = static_cast<long>(std::floor((loc.y - y0) * invers));
    long r = std::max({0L, -cx, cx - (nx - 1), -cy, cy - (ny - 1)});
    auto celula = [&](long x, long y) {
        if (x < 0 || y < 0 || x >= nx || y >= ny) return;
        std::size_t k = static_cast<std::size_t>(y * nx + x);
        for (std::size_t t = inceput[k]; t < inceput[k + 1]; ++t) {
            const Punct3& q = p[ordine[t]];
            const double s = Patrat(loc.x, loc.y, q.x, q.y);
            patrate.emplace_back(s, ordine[t]);
            tine(s);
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
        if (cx - r <= 0 && cy - r <= 0 && cx + r >= nx - 1 && cy + r >= ny - 1) break;
        if (nMici == m) {
            double margine = std::min(
                {loc.x - (x0 + static_cast<double>(cx - r) * latura), x0 + static_cast<double>(cx + r + 1) * latura - loc.x,
                 loc.y - (y0 + static_cast<double>(cy - r) * latura), y0 + static_cast<double>(cy + r + 1) * latura - loc.y});
            // (a hair inside the edge: a point is bucketed by a rounded product)
            if (std::sqrt(mici[m - 1]) * (1 + kFir) < margine - 1e-7) break;
        }
    }
    // Only points as near as the m-th by the squares, within a hair, can be among the m nearest by
    // distance; those are ranked by the distance itself, equal distances by height.
    const double prag = mici[m - 1] * (1 + kFir) + kFirAbsolut;
    for (const auto& [s, i] : patrate)
        if (s <= prag) gasite.emplace_back(Distanta(loc.x, loc.y, p[i].x, p[i].y), p[i].z);
    std::sort(gasite.begin(), gasite.end());
    gasite.resize(m);
}

std::optional<std::pair<std::size_t, std::size_t>> Vecinatate::PrimaPereche() const {
    // A point's twin lies within 1 cm of it: in the cells that the square 1 cm around it (and a
    // hair more) reaches, mostly the point's own cell alone.
    const double raza = kAcelasiLoc * 1.1 * invers;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Punct3& a = p[i];
        const double fx = (a.x - x0) * invers, fy = (a.y - y0) * invers;
        const long xa = Celula(fx - raza, nx), xb = Celula(fx + raza, nx), ya = Celula(fy - raza, ny), yb = Celula(fy + raza, ny);
        std::size_t cel = p.size();
        for (long y = ya; y <= yb; ++y)
            for (long x = xa; x <= xb; ++x) {
                std::size_t k = static_cast<std::size_t>(y * nx + x);
                for (std::size_t t = inceput[k]; t < inceput[k + 1]; ++t) {
                    std::size_t j = ordine[t];
                    if (j > i && j < cel && InAcelasiLoc(a, p[j])) cel = j;
                }
            }
        if (cel < p.size()) return std::make_pair(i, cel);
    }
    return std::nullopt;
}

std::optional<std::pair<std::size_t, std::size_t>> PrimaPereche(const std::vector<Punct3>& puncte) {
    return Vecinatate(puncte).PrimaPereche();
}

std::vector<std::size_t> Infasuratoare(const std::vector<Punct3>& p) {
    std::vector<std::size_t> idx(p.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::sort(idx.begin(), idx.end(),
              [&](std::size_t a, std::size_t b) { return p[a].x < p[b].x || (p[a].x == p[b].x && p[a].y < p[b].y); });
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
    std::optional<Vecinatate> vecini;
    if (std::string r = Citeste(operatie, &c, &vecini); !r.empty()) return r;
    auto pregatit = std::make_shared<Pregatit>();
    Forma& f = pregatit->forma = Construieste(c, *vecini);
    if (f.contur.size() <= 2) return "punctele sunt pe o singură linie: nu fac o suprafață";
    double jos = c.puncte[0].z, sus = c.puncte[0].z;
    for (const Punct3& p : c.puncte) jos = std::min(jos, p.z), sus = std::max(sus, p.z);
    op->etaj = c.etaj;
    op->propunere =
        "Teren din " + std::to_string(c.puncte.size()) + " puncte topo, etajul " + std::to_string(c.etaj) + ": " +
        raspuns::MetriCuVirgula(std::abs(Arie(f.contur)), 2) + " m², " + std::to_string(f.contur.size()) + " colțuri pe contur" +
        (c.contur.empty() ? " (înfășurătoarea punctelor)" : " (conturul dat, cotele colțurilor din punctele vecine)") + ", " +
        std::to_string(f.interioare.size()) + " puncte în interior, cote de la " + raspuns::MetriCuVirgula(jos, 2) + " la " +
        raspuns::MetriCuVirgula(sus, 2) + " m";
    if (Arie(f.contur) < 0) std::reverse(f.contur.begin(), f.contur.end());
    op->propriu = std::move(pregatit);
    return {};
}

std::string Aplica(const rapidjson::Value& /*operatie*/, Op* op) {
    const Pregatit* p = op->Al<Pregatit>();
    if (p == nullptr) return "terenul nu a fost pregătit";
    const Forma& f = p->forma;

    API_Element el{};
    el.header.type = ElemType(API_MeshID);
    API_ElementMemo memo{};
    GSErrCode cod = ACAPI_Element_GetDefaults(&el, &memo);
    ACAPI_DisposeElemMemoHdls(&memo);
    if (cod != NoError) return Cod(cod);
    el.header.floorInd = op->etaj;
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
