#include "Modelare/CotarePlan.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Efect.hpp"
#include "Etaje.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Cadru/Zone.hpp"
#include "Modelare/Cota.hpp"
#include "Modelare/Cuprins.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare {

namespace {

// Sides in this order: south and north run along x, west and east along y ("sudul = y mic").
constexpr std::array<const char*, 4> Laturi = {"sud", "nord", "vest", "est"};
constexpr std::array<const char*, 3> Feluri = {"goluri", "pereti", "gabarit"};
constexpr std::size_t kMaxRefuzuri = 299;

enum FelLant { kExterior = 0, kIncapere = 1, kInterior = 2, kPereteInterior = 3 };

struct Cerere {
    Int16 etaj = 0;
    std::array<bool, 3> feluri{true, true, true};  // openings, walls, overall size
    bool interior = true;                          // room chains
    bool nivel = true;                             // level marks on the floors
    bool interioare = false;                       // chains across the plan
    bool goluriInterioare = false;                 // chains of interior walls with openings
    std::array<bool, 4> laturi{true, true, true, true};
    double distanta = 1.0;
    double pas = 0.8;
};

struct Cutie {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

struct Perete {
    API_Guid guid{};
    API_Coord inceput{}, sfarsit{};
    Cutie cutie;
    bool orizontal = false;
    std::vector<std::pair<double, double>> goluri;  // along the wall's own axis
};

struct Lant {
    std::vector<API_Coord> puncte;
    API_Coord pozitie{};
    API_Coord directie{};
    std::string nume;
    int fel = kExterior;
};

struct CotaExistenta {
    API_Coord directie{1, 0};
    double decalaj = 0;
    std::vector<double> pozitii;  // of its points along it, those that are numbers, ascending
    bool nefinite = false;        // one of its points lies at no number along it
};

struct Rezultat {
    std::vector<Lant> lanturi;
    std::vector<API_Coord> niveluri;
    int peretiSariti = 0;
    int incaperi = 0;
    int exterioare = 0;
    int interioare = 0;
    int peretiInteriori = 0;
    int existente = 0;
    int duble = 0;
};

// ---- reading the request ----

std::string CitesteLista(const rapidjson::Value& operatie, const char* cheie, const char* const* nume, std::size_t n,
                         bool* steaguri, const char* refuz) {
    const rapidjson::Value* v = raspuns::Membru(operatie, cheie);
    if (v == nullptr || !v->IsArray()) return "";
    std::fill(steaguri, steaguri + n, false);
    for (const auto& x : v->GetArray()) {
        auto it = x.IsString() ? std::find_if(nume, nume + n, [&](const char* s) { return std::string(s) == x.GetString(); })
                               : nume + n;
        if (it == nume + n) return refuz;
        steaguri[it - nume] = true;
    }
    return "";
}

std::string CitesteDistanta(const rapidjson::Value& operatie, const char* cheie, double maxim, double* out, const char* refuz) {
    if (!raspuns::Are(operatie, cheie)) return "";
    if (!raspuns::NumarIntre(operatie, cheie, 0.2, maxim, out)) return refuz;
    return "";
}

std::string Citeste(const rapidjson::Value& operatie, Cerere* c) {
    if (std::string r = etaje::CerutInt32SauActiv(operatie, c->etaj); !r.empty()) return r;
    if (std::string r = CitesteLista(operatie, "lanturi", Feluri.data(), Feluri.size(), c->feluri.data(),
                                     "`lanturi` = [\"goluri\", \"pereti\", \"gabarit\"]");
        !r.empty())
        return r;
    if (std::string r = CitesteLista(operatie, "laturi", Laturi.data(), Laturi.size(), c->laturi.data(),
                                     "`laturi` = [\"sud\", \"nord\", \"vest\", \"est\"] (sudul = y mic)");
        !r.empty())
        return r;
    raspuns::Bool(operatie, "interioare", &c->interioare);
    raspuns::Bool(operatie, "goluri_interioare", &c->goluriInterioare);
    if (c->interioare && !raspuns::Are(operatie, "interior")) c->interior = false;
    raspuns::Bool(operatie, "interior", &c->interior);
    raspuns::Bool(operatie, "nivel", &c->nivel);
    if (std::string r = CitesteDistanta(operatie, "distanta", 10, &c->distanta,
                                        "`distanta` (m de la fațadă la primul lanț) e între 0,2 și 10");
        !r.empty())
        return r;
    return CitesteDistanta(operatie, "pas", 5, &c->pas, "`pas` (m între lanțuri) e între 0,2 și 5");
}

// ---- the plan's geometry ----

// Along and across a side: x and y for south and north, y and x for west and east.
bool PeX(int latura) { return latura < 2; }
std::pair<double, double> Lungul(const Cutie& c, bool peX) { return peX ? std::pair{c.xMin, c.xMax} : std::pair{c.yMin, c.yMax}; }
std::pair<double, double> Peste(const Cutie& c, bool peX) { return Lungul(c, !peX); }
double Fata(const Cutie& c, int latura) {
    switch (latura) {
        case 0:
            return c.yMin;
        case 1:
            return c.yMax;
        case 2:
            return c.xMin;
        default:
            return c.xMax;
    }
}
API_Coord PePlan(double lungul, double peste, bool peX) { return peX ? API_Coord{lungul, peste} : API_Coord{peste, lungul}; }

// The walls running one way, bucketed along their length, so that the walls whose extent along
// it may meet a stretch are found without going through them all.
class Grila {
public:
    void Construieste(const std::vector<Perete>& pereti, bool orizontal) {
        std::vector<std::size_t> ai;
        double lo = std::numeric_limits<double>::infinity(), hi = -lo, lungimi = 0;
        for (std::size_t i = 0; i < pereti.size(); ++i) {
            if (pereti[i].orizontal != orizontal) continue;
            ai.push_back(i);
            auto [a, b] = Lungul(pereti[i].cutie, orizontal);
            if (std::isfinite(a) && std::isfinite(b)) lo = std::min(lo, a), hi = std::max(hi, b), lungimi += b - a;
        }
        // About one bucket per wall, none shorter than the walls are on average.
        const double n = static_cast<double>(std::max<std::size_t>(ai.size(), 1));
        inceput_ = std::isfinite(lo) ? lo : 0;
        celula_ = std::isfinite(lo) && hi > lo ? std::max((hi - lo) / n, lungimi / n) : 1;
        std::size_t cate = 1;
        if (celula_ > 0 && std::isfinite(celula_) && std::isfinite(lo))
            cate = static_cast<std::size_t>(std::min((hi - lo) / celula_, n)) + 1;
        else
            celula_ = 1;
        cutii_.assign(cate, {});
        for (std::size_t i : ai) {
            auto [a, b] = Lungul(pereti[i].cutie, orizontal);
            bool finit = std::isfinite(a) && std::isfinite(b);
            for (std::size_t k = finit ? Celula(a) : 0, ultima = finit ? Celula(b) : cate - 1; k <= ultima; ++k)
                cutii_[k].push_back(i);
        }
        toti_ = std::move(ai);
    }

    // Whether `f` holds for one of the walls of this way whose extent may meet [lo, hi]; among
    // those are all whose extent does.
    template <class F>
    bool Oricare(double lo, double hi, F f) const {
        if (!std::isfinite(lo) || !std::isfinite(hi)) return std::any_of(toti_.begin(), toti_.end(), f);
        for (std::size_t k = Celula(lo), ultima = Celula(hi); k <= ultima; ++k)
            if (std::any_of(cutii_[k].begin(), cutii_[k].end(), f)) return true;
        return false;
    }

    // Ascending indices of the walls of this way, among them all whose extent meets [lo, hi].
    std::vector<std::size_t> Intre(double lo, double hi) const {
        if (!std::isfinite(lo) || !std::isfinite(hi)) return toti_;
        std::vector<std::size_t> r;
        for (std::size_t k = Celula(lo), ultima = Celula(hi); k <= ultima; ++k)
            r.insert(r.end(), cutii_[k].begin(), cutii_[k].end());
        std::sort(r.begin(), r.end());
        r.erase(std::unique(r.begin(), r.end()), r.end());
        return r;
    }

private:
    std::size_t Celula(double x) const {
        double t = std::floor((x - inceput_) / celula_);
        if (!(t > 0)) return 0;
        return t >= static_cast<double>(cutii_.size() - 1) ? cutii_.size() - 1 : static_cast<std::size_t>(t);
    }

    double inceput_ = 0, celula_ = 1;
    std::vector<std::vector<std::size_t>> cutii_;
    std::vector<std::size_t> toti_;
};

struct Plan {
    std::vector<Perete> pereti;
    Cutie cladire;
    std::array<Grila, 2> grile;  // the walls along y, then along x

    const Grila& Ai(bool orizontal) const { return grile[orizontal ? 1 : 0]; }
};

// What a story holds for its dimensioning: its straight, axis-parallel walls with their boxes and
// openings, how many others it has, and the dimensions and level marks already on it.
struct Etajul {
    std::vector<Perete> pereti;
    int peretiSariti = 0;
    cuprins::Lista cotati;  // the walls the chains stand on
    std::vector<CotaExistenta> cote;
    std::vector<API_Coord> niveluri;
};

using Etajele = std::map<Int16, Etajul>;
// Where a wall taken is: its story and its place among the story's walls.
using Locuri = std::unordered_map<API_Guid, std::pair<Int16, std::size_t>, API_GuidHash>;

// The walls of the story (of every story when none is given); the others are counted.
void CitestePeretii(std::optional<Int16> doar, Etajele* etaje, Locuri* loc) {
    GS::Array<API_Guid> lista;
    if (ACAPI_Element_GetElemList(ElemType(API_WallID), &lista) != NoError) return;
    for (const auto& g : lista) {
        API_Element e{};
        e.header.guid = g;
        if (ACAPI_Element_Get(&e) != NoError || (doar && e.header.floorInd != *doar)) continue;
        Etajul& etaj = (*etaje)[e.header.floorInd];
        const API_WallType& w = e.wall;
        double dx = w.endC.x - w.begC.x, dy = w.endC.y - w.begC.y;
        double l = std::hypot(dx, dy);
        double tol = std::max(1.0, l) * 0.001;
        API_Box3D b{};
        if (l < 0.01 || w.type == APIWtyp_Poly || (std::abs(dx) >= tol && std::abs(dy) >= tol) || std::abs(w.angle) > 1e-6 ||
            ACAPI_Element_CalcBounds(&e.header, &b) != NoError) {
            ++etaj.peretiSariti;
            continue;
        }
        Perete p;
        p.guid = g;
        p.inceput = w.begC;
        p.sfarsit = w.endC;
        p.cutie = Cutie{b.xMin, b.xMax, b.yMin, b.yMax};
        p.orizontal = std::abs(dy) < tol;
        (*loc)[g] = {e.header.floorInd, etaj.pereti.size()};
        etaj.pereti.push_back(std::move(p));
        etaj.cotati.elemente.push_back(g);
    }
}

// The windows, then the doors, of the walls taken: their intervals along each wall's axis.
void CitesteGolurile(Etajele* etaje, const Locuri& loc) {
    for (API_ElemTypeID tip : {API_WindowID, API_DoorID}) {
        GS::Array<API_Guid> lista;
        if (ACAPI_Element_GetElemList(ElemType(tip), &lista) != NoError) continue;
        for (const auto& g : lista) {
            API_Element e{};
            e.header.guid = g;
            if (ACAPI_Element_Get(&e) != NoError) continue;
            auto it = loc.find(e.window.owner);
            double latime = e.window.openingBase.width;
            if (it == loc.end() || !(latime > 0)) continue;
            Perete& p = (*etaje)[it->second.first].pereti[it->second.second];
            double l = std::hypot(p.sfarsit.x - p.inceput.x, p.sfarsit.y - p.inceput.y);
            double start = p.orizontal ? p.inceput.x : p.inceput.y;
            double d = p.orizontal ? p.sfarsit.x - p.inceput.x : p.sfarsit.y - p.inceput.y;
            double centru = start + d / l * e.window.objLoc;
            p.goluri.emplace_back(centru - latime / 2, centru + latime / 2);
        }
    }
}

// Whether the wall is seen from the side: no wall running the same way lies further out over
// more than 5 cm of it.
bool Fateaza(const Plan& plan, std::size_t i, int latura) {
    const Perete& p = plan.pereti[i];
    bool peX = PeX(latura);
    if (p.orizontal != peX) return false;
    const auto [a0, a1] = Lungul(p.cutie, peX);
    return !plan.Ai(peX).Oricare(a0, a1, [&, a0 = a0, a1 = a1](std::size_t j) {
        const Perete& q = plan.pereti[j];
        if (j == i || q.orizontal != peX) return false;
        auto [b0, b1] = Lungul(q.cutie, peX);
        if (std::min(a1, b1) - std::max(a0, b0) <= 0.05) return false;
        switch (latura) {
            case 0:
                return q.cutie.yMax <= p.cutie.yMin + 0.01;
            case 1:
                return q.cutie.yMin >= p.cutie.yMax - 0.01;
            case 2:
                return q.cutie.xMax <= p.cutie.xMin + 0.01;
            default:
                return q.cutie.xMin >= p.cutie.xMax - 0.01;
        }
    });
}

// The openings chain of a side: each facing wall's extent, reaching the outer corners, and its openings.
std::vector<API_Coord> PuncteGoluri(const Plan& plan, int latura) {
    bool peX = PeX(latura);
    std::vector<API_Coord> puncte;
    for (std::size_t i = 0; i < plan.pereti.size(); ++i) {
        if (!Fateaza(plan, i, latura)) continue;
        const Perete& p = plan.pereti[i];
        double fata = Fata(p.cutie, latura);
        auto [a, b] = Lungul(p.cutie, peX);
        auto [c0, c1] = Peste(p.cutie, peX);
        for (std::size_t j : plan.Ai(!peX).Intre(c0 - 0.03, c1 + 0.03)) {
            const Perete& q = plan.pereti[j];
            if (q.orizontal == peX) continue;
            auto [q0, q1] = Peste(q.cutie, peX);
            if (q1 < c0 - 0.02 || q0 > c1 + 0.02) continue;
            auto [l0, l1] = Lungul(q.cutie, peX);
            if (l0 < a && std::abs(l1 - a) <= 0.02) a = l0;
            if (std::abs(l0 - b) <= 0.02) b = std::max(b, l1);
        }
        puncte.push_back(PePlan(a, fata, peX));
        puncte.push_back(PePlan(b, fata, peX));
        for (const auto& [g0, g1] : p.goluri) {
            puncte.push_back(PePlan(g0, fata, peX));
            puncte.push_back(PePlan(g1, fata, peX));
        }
    }
    return puncte;
}

// The walls chain of a side: both faces of every wall running across it.
std::vector<API_Coord> PunctePereti(const Plan& plan, int latura) {
    bool peX = PeX(latura);
    std::vector<API_Coord> puncte;
    for (const Perete& q : plan.pereti) {
        if (q.orizontal == peX) continue;
        auto [l0, l1] = Lungul(q.cutie, peX);
        double fata = Fata(q.cutie, latura);
        puncte.push_back(PePlan(l0, fata, peX));
        puncte.push_back(PePlan(l1, fata, peX));
    }
    return puncte;
}

void LanturiExterioare(const Cerere& c, const Plan& plan, Rezultat* rez) {
    const Cutie& k = plan.cladire;
    for (int latura = 0; latura < 4; ++latura) {
        if (!c.laturi[static_cast<std::size_t>(latura)]) continue;
        bool peX = PeX(latura);
        int pasi = 0;
        for (std::size_t fel = 0; fel < Feluri.size(); ++fel) {
            if (!c.feluri[fel]) continue;
            double d = c.distanta + pasi++ * c.pas;
            Lant l;
            l.directie = peX ? API_Coord{1, 0} : API_Coord{0, 1};
            l.pozitie = latura == 0   ? API_Coord{k.xMin, k.yMin - d}
                        : latura == 1 ? API_Coord{k.xMin, k.yMax + d}
                        : latura == 2 ? API_Coord{k.xMin - d, k.yMin}
                                      : API_Coord{k.xMax + d, k.yMin};
            l.fel = kExterior;
            std::string latime = Laturi[static_cast<std::size_t>(latura)];
            if (fel == 0) {
                l.nume = "goluri " + latime;
                l.puncte = PuncteGoluri(plan, latura);
            } else if (fel == 1) {
                l.nume = "pereți " + latime;
                l.puncte = PunctePereti(plan, latura);
            } else {
                l.nume = "gabarit " + latime;
                auto [a, b] = Lungul(k, peX);
                l.puncte = {PePlan(a, Fata(k, latura), peX), PePlan(b, Fata(k, latura), peX)};
            }
            if (l.puncte.size() >= 2) rez->lanturi.push_back(std::move(l));
        }
    }
}

// Rooms of 2 m² or more that do not span the whole building: their boxes, level marks and chains.
std::vector<Cutie> Incaperile(const Cerere& c, const Plan& plan, Rezultat* rez) {
    std::vector<Cutie> cutii;
    const Cutie& k = plan.cladire;
    double latime = k.xMax - k.xMin, adancime = k.yMax - k.yMin;
    for (const Zona& z : ZoneleEtajului(c.etaj)) {
        if (z.contur.size() < 3 || z.arie < 2.0) continue;
        Cutie b{z.contur.front().x, z.contur.front().x, z.contur.front().y, z.contur.front().y};
        for (const auto& p : z.contur) {
            b.xMin = std::min(b.xMin, p.x), b.xMax = std::max(b.xMax, p.x);
            b.yMin = std::min(b.yMin, p.y), b.yMax = std::max(b.yMax, p.y);
        }
        double w = b.xMax - b.xMin, h = b.yMax - b.yMin;
        if (w > latime - 0.05 && h > adancime - 0.05) continue;
        cutii.push_back(b);
        if (c.nivel) rez->niveluri.push_back(API_Coord{b.xMax - std::min(w / 4, 0.8), b.yMax - std::min(h / 4, 0.6)});
        if (!c.interior) continue;
        double dx = std::min(w / 4, 0.6), dy = std::min(h / 4, 0.6);
        std::string nume = "încăpere " + z.nume;
        rez->lanturi.push_back(
            Lant{{{b.xMin, b.yMin + dy}, {b.xMax, b.yMin + dy}}, {b.xMin, b.yMin + dy}, {1, 0}, nume, kIncapere});
        rez->lanturi.push_back(
            Lant{{{b.xMin + dx, b.yMin}, {b.xMin + dx, b.yMax}}, {b.xMin + dx, b.yMin}, {0, 1}, nume, kIncapere});
    }
    if (c.nivel && cutii.empty() && !rez->lanturi.empty())
        rez->niveluri.push_back(API_Coord{k.xMin + std::min(latime / 4, 1.0), k.yMin + std::min(adancime / 4, 1.0)});
    return cutii;
}

// Lines across the whole plan, one per room not yet crossed, through every wall they meet.
void LanturiInterioare(const Plan& plan, std::vector<Cutie> cutii, Rezultat* rez) {
    for (int trecere = 0; trecere < 2; ++trecere) {
        bool peX = trecere == 0;  // the chain runs along x; the line sits at a y
        std::stable_sort(cutii.begin(), cutii.end(),
                         [&](const Cutie& a, const Cutie& b) { return Peste(a, peX).first < Peste(b, peX).first; });
        // Sorted by where they begin, the rooms a line crosses that are still to come begin before
        // it: the first that begins at or past it ends the search (those before are behind).
        const bool ordonate = std::all_of(cutii.begin(), cutii.end(), [&](const Cutie& b) {
            auto [b0, b1] = Peste(b, peX);
            return std::isfinite(b0) && std::isfinite(b1);
        });
        std::vector<bool> acoperite(cutii.size(), false);
        for (std::size_t i = 0; i < cutii.size(); ++i) {
            if (acoperite[i]) continue;
            auto [p0, p1] = Peste(cutii[i], peX);
            double c = p0 + std::min((p1 - p0) / 3, 0.9);
            for (std::size_t j = ordonate ? i + 1 : 0; j < cutii.size(); ++j) {
                auto [q0, q1] = Peste(cutii[j], peX);
                if (ordonate && !(q0 < c)) break;
                if (q0 < c && c < q1) acoperite[j] = true;
            }
            Lant l;
            for (std::size_t k : plan.Ai(!peX).Intre(c - 0.01, c + 0.01)) {
                const Perete& w = plan.pereti[k];
                if (w.orizontal == peX) continue;
                auto [q0, q1] = Peste(w.cutie, peX);
                if (q0 - 0.001 > c || c > q1 + 0.001) continue;
                auto [l0, l1] = Lungul(w.cutie, peX);
                l.puncte.push_back(PePlan(l0, c, peX));
                l.puncte.push_back(PePlan(l1, c, peX));
            }
            if (l.puncte.size() < 4) continue;
            l.directie = peX ? API_Coord{1, 0} : API_Coord{0, 1};
            l.pozitie = PePlan(Lungul(plan.cladire, peX).first, c, peX);
            l.nume = std::string(peX ? "interior pe x la y = " : "interior pe y la x = ") + raspuns::MetriCuVirgula(c, 2);
            l.fel = kInterior;
            rez->lanturi.push_back(std::move(l));
        }
    }
}

// Along each interior wall with openings: its free length between the walls abutting it, and the openings.
void PeretiInteriori(const Plan& plan, Rezultat* rez) {
    for (std::size_t i = 0; i < plan.pereti.size(); ++i) {
        const Perete& p = plan.pereti[i];
        bool peX = p.orizontal;
        if (p.goluri.empty() || Fateaza(plan, i, peX ? 0 : 2) || Fateaza(plan, i, peX ? 1 : 3)) continue;
        double linie = Peste(p.cutie, peX).second;
        auto [a, b] = Lungul(p.cutie, peX);
        auto [c0, c1] = Peste(p.cutie, peX);
        for (std::size_t j : plan.Ai(!peX).Intre(c0 - 0.02, c1 + 0.02)) {
            const Perete& q = plan.pereti[j];
            if (q.orizontal == peX) continue;
            auto [q0, q1] = Peste(q.cutie, peX);
            if (q1 < c0 - 0.01 || q0 > c1 + 0.01) continue;
            auto [l0, l1] = Lungul(q.cutie, peX);
            if (l0 <= a + 0.01 && a < l1 && l1 < b) a = l1;
            if (l0 < b && l1 >= b - 0.01 && l0 > a) b = l0;
        }
        Lant l;
        l.puncte = {PePlan(a, linie, peX), PePlan(b, linie, peX)};
        for (const auto& [g0, g1] : p.goluri) {
            l.puncte.push_back(PePlan(g0, linie, peX));
            l.puncte.push_back(PePlan(g1, linie, peX));
        }
        l.directie = peX ? API_Coord{1, 0} : API_Coord{0, 1};
        l.pozitie = PePlan(Lungul(p.cutie, peX).first, linie + 0.35, peX);
        l.nume = "goluri perete interior";
        l.fel = kPereteInterior;
        rez->lanturi.push_back(std::move(l));
    }
}

// ---- what the story already has ----

CotaExistenta Existenta(API_Coord d, const API_Coord& pe, const std::vector<API_Coord>& puncte) {
    CotaExistenta c;
    double l = std::hypot(d.x, d.y);
    d = l < 1e-9 ? API_Coord{1, 0} : API_Coord{d.x / l, d.y / l};
    if (d.x < -1e-9 || (std::abs(d.x) <= 1e-9 && d.y < 0)) d = API_Coord{-d.x, -d.y};
    c.directie = d;
    c.decalaj = pe.y * d.x - pe.x * d.y;
    for (const auto& p : puncte) {
        const double x = p.x * d.x + p.y * d.y;
        if (std::isfinite(x))
            c.pozitii.push_back(x);
        else
            c.nefinite = true;
    }
    std::sort(c.pozitii.begin(), c.pozitii.end());
    return c;
}

CotaExistenta CaExistenta(const Lant& l) { return Existenta(l.directie, l.pozitie, l.puncte); }

// The dimensions of the story (of every story when none is given).
void CoteleEtajelor(std::optional<Int16> doar, Etajele* etaje) {
    GS::Array<API_Guid> lista;
    if (ACAPI_Element_GetElemList(ElemType(API_DimensionID), &lista) != NoError) return;
    for (const auto& g : lista) {
        API_Element e{};
        e.header.guid = g;
        if (ACAPI_Element_Get(&e) != NoError || (doar && e.header.floorInd != *doar) || e.dimension.nDimElem < 2) continue;
        API_ElementMemo m{};
        if (ACAPI_Element_GetMemo(g, &m, APIMemoMask_DimElems) == NoError && m.dimElems != nullptr) {
            std::size_t n =
                static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(m.dimElems))) / sizeof(API_DimElem);
            std::vector<API_Coord> pozitii;
            for (std::size_t i = 0; i < n; ++i) pozitii.push_back((*m.dimElems)[i].pos);
            if (pozitii.size() >= 2) {
                API_Coord d{pozitii.back().x - pozitii.front().x, pozitii.back().y - pozitii.front().y};
                (*etaje)[e.header.floorInd].cote.push_back(Existenta(d, pozitii.front(), pozitii));
            }
        }
        ACAPI_DisposeElemMemoHdls(&m);
    }
}

// The level marks of the story (of every story when none is given).
void NiveluriEtajelor(std::optional<Int16> doar, Etajele* etaje) {
    GS::Array<API_Guid> lista;
    if (ACAPI_Element_GetElemList(ElemType(API_LevelDimensionID), &lista) != NoError) return;
    for (const auto& g : lista) {
        API_Element e{};
        e.header.guid = g;
        if (ACAPI_Element_Get(&e) == NoError && (!doar || e.header.floorInd == *doar))
            (*etaje)[e.header.floorInd].niveluri.push_back(e.levelDimension.loc);
    }
}

// What the dimensioning reads of the story (of every story when none is given).
Etajele CitesteEtajele(std::optional<Int16> doar) {
    Etajele etaje;
    Locuri loc;
    CitestePeretii(doar, &etaje, &loc);
    CitesteGolurile(&etaje, loc);
    CoteleEtajelor(doar, &etaje);
    NiveluriEtajelor(doar, &etaje);
    return etaje;
}

// Whether every point of `a` lies within 2 cm of one of `b`: each looked up among b's sorted
// positions, in a window wide enough for the rounding of its ends. A point at no number is near none.
bool Acoperite(const CotaExistenta& a, const CotaExistenta& b) {
    if (a.nefinite) return false;
    return std::all_of(a.pozitii.begin(), a.pozitii.end(), [&](double x) {
        const double fereastra = 0.021 + std::abs(x) * 1e-15;
        for (auto it = std::lower_bound(b.pozitii.begin(), b.pozitii.end(), x - fereastra);
             it != b.pozitii.end() && *it <= x + fereastra; ++it)
            if (std::abs(x - *it) <= 0.02) return true;
        return false;
    });
}

bool Goala(const CotaExistenta& c) { return c.pozitii.empty() && !c.nefinite; }

bool Aceeasi(const CotaExistenta& a, const CotaExistenta& b, double toleranta) {
    if (std::abs(a.directie.x * b.directie.x + a.directie.y * b.directie.y) <= 0.999) return false;
    if (std::abs(a.decalaj - b.decalaj) > toleranta) return false;
    if (Goala(a) || Goala(b)) return Goala(a) && Goala(b);
    return Acoperite(a, b) && Acoperite(b, a);
}

void FaraCeExista(const Etajul& etaj, Rezultat* rez) {
    std::vector<CotaExistenta> lista = etaj.cote;
    std::size_t aleEtajului = lista.size();
    std::vector<Lant> pastrate;
    int incaperi = 0;
    // The chains by their way (along x, along y, other) and their line's offset, so that only those
    // near a chain's line are compared with it: one along x is never the same as one along y. An
    // offset that is no number is compared with every chain, as every chain with it.
    std::array<std::multimap<double, std::size_t>, 3> dupaDecalaj;
    std::vector<std::size_t> faraDecalaj;
    auto fel = [](const API_Coord& d) { return std::abs(d.x) > 0.999 ? 0 : std::abs(d.y) > 0.999 ? 1 : 2; };
    auto adauga = [&](std::size_t k) {
        if (std::isfinite(lista[k].decalaj))
            dupaDecalaj[static_cast<std::size_t>(fel(lista[k].directie))].emplace(lista[k].decalaj, k);
        else
            faraDecalaj.push_back(k);
    };
    for (std::size_t k = 0; k < lista.size(); ++k) adauga(k);
    // The lowest index among the chains that are the same as `c`; lista.size() when none is.
    auto primaLaFel = [&](const CotaExistenta& c, double toleranta) {
        std::size_t prima = lista.size();
        auto vezi = [&](std::size_t k) {
            if (k < prima && Aceeasi(c, lista[k], toleranta)) prima = k;
        };
        if (!std::isfinite(c.decalaj)) {
            for (std::size_t k = 0; k < lista.size(); ++k) vezi(k);
            return prima;
        }
        const double marja = toleranta + 1e-6 * (1 + std::abs(c.decalaj));
        const int f = fel(c.directie);
        for (int g = 0; g < 3; ++g) {
            if (f != 2 && g != 2 && g != f) continue;
            const auto& m = dupaDecalaj[static_cast<std::size_t>(g)];
            for (auto it = m.lower_bound(c.decalaj - marja), sf = m.upper_bound(c.decalaj + marja); it != sf; ++it)
                vezi(it->second);
        }
        for (std::size_t k : faraDecalaj) vezi(k);
        return prima;
    };
    for (auto& l : rez->lanturi) {
        CotaExistenta c = CaExistenta(l);
        double toleranta = l.fel == kExterior || l.fel == kIncapere ? 3.0 : 0.5;
        if (std::size_t prima = primaLaFel(c, toleranta); prima < lista.size()) {
            ++(prima < aleEtajului ? rez->existente : rez->duble);
            continue;
        }
        lista.push_back(std::move(c));
        adauga(lista.size() - 1);
        if (l.fel == kExterior) ++rez->exterioare;
        if (l.fel == kInterior) ++rez->interioare;
        if (l.fel == kPereteInterior) ++rez->peretiInteriori;
        if (l.fel == kIncapere) ++incaperi;
        pastrate.push_back(std::move(l));
    }
    rez->lanturi = std::move(pastrate);
    rez->incaperi = (incaperi + 1) / 2;
    if (rez->niveluri.empty()) return;
    const std::vector<API_Coord>& existente = etaj.niveluri;
    std::vector<API_Coord> noi;
    for (const auto& p : rez->niveluri) {
        bool exista = std::any_of(existente.begin(), existente.end(),
                                  [&](const API_Coord& q) { return std::hypot(p.x - q.x, p.y - q.y) < 0.5; });
        if (exista)
            ++rez->existente;
        else
            noi.push_back(p);
    }
    rez->niveluri = std::move(noi);
}

Rezultat Calculeaza(const Cerere& c, Etajul& etaj) {
    Rezultat rez;
    rez.peretiSariti = etaj.peretiSariti;
    // The chains stand on these walls: another wall since the proposal would place others.
    cuprins::Noteaza("cotate de pe etajul " + std::to_string(c.etaj), etaj.cotati);
    if (etaj.pereti.empty()) return rez;
    Plan plan;
    plan.pereti = etaj.pereti;
    plan.grile[0].Construieste(plan.pereti, false);
    plan.grile[1].Construieste(plan.pereti, true);
    plan.cladire = plan.pereti.front().cutie;
    for (const Perete& p : plan.pereti) {
        Cutie& k = plan.cladire;
        k.xMin = std::min(k.xMin, p.cutie.xMin), k.xMax = std::max(k.xMax, p.cutie.xMax);
        k.yMin = std::min(k.yMin, p.cutie.yMin), k.yMax = std::max(k.yMax, p.cutie.yMax);
    }
    LanturiExterioare(c, plan, &rez);
    std::vector<Cutie> cutii;
    if (c.interior || c.nivel || c.interioare) cutii = Incaperile(c, plan, &rez);
    if (c.interioare) LanturiInterioare(plan, cutii, &rez);
    if (c.goluriInterioare) PeretiInteriori(plan, &rez);
    FaraCeExista(etaj, &rez);
    return rez;
}

Rezultat Calculeaza(const Cerere& c) {
    Etajele etaje = CitesteEtajele(c.etaj);
    return Calculeaza(c, etaje[c.etaj]);
}

// What a proposal tells of a dimensioning.
struct Sumar {
    std::size_t lanturi = 0, niveluri = 0;
    int peretiSariti = 0, incaperi = 0, exterioare = 0, interioare = 0, peretiInteriori = 0, existente = 0;
};

Sumar Rezumat(const Rezultat& r) {
    return {r.lanturi.size(), r.niveluri.size(), r.peretiSariti,    r.incaperi,
            r.exterioare,     r.interioare,      r.peretiInteriori, r.existente};
}

// The request's stories, read at its first dimensioning, and what each dimensioning of the same
// story and settings came to: the model stays as it is until the request is applied.
struct PlanulCererii {
    std::optional<Etajele> etaje;
    std::map<std::string, Sumar> facute;
};

// The settings and story of a dimensioning, as a key.
std::string Cheia(const Cerere& c) {
    std::string k = std::to_string(c.etaj);
    for (bool b : c.feluri) k += b ? '1' : '0';
    for (bool b : c.laturi) k += b ? '1' : '0';
    for (bool b : {c.interior, c.nivel, c.interioare, c.goluriInterioare}) k += b ? '1' : '0';
    for (double d : {c.distanta, c.pas}) k.append(reinterpret_cast<const char*>(&d), sizeof d);
    return k;
}

Sumar Prevede(const Cerere& c) {
    PlanulCererii* index = cuprins::Al<PlanulCererii>();
    if (index == nullptr) return Rezumat(Calculeaza(c));
    if (!index->etaje) index->etaje = CitesteEtajele(std::nullopt);
    Etajul& etaj = (*index->etaje)[c.etaj];
    const std::string cheia = Cheia(c);
    if (auto it = index->facute.find(cheia); it != index->facute.end()) {
        cuprins::Noteaza("cotate de pe etajul " + std::to_string(c.etaj), etaj.cotati);
        return it->second;
    }
    return index->facute.emplace(cheia, Rezumat(Calculeaza(c, etaj))).first->second;
}

std::string Impreuna(const std::vector<std::string>& parti, const char* intre) {
    std::string r;
    for (const auto& p : parti) {
        if (p.empty()) continue;
        if (!r.empty()) r += intre;
        r += p;
    }
    return r;
}

}  // namespace

namespace cotare_plan {

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    const Sumar rez = Prevede(c);
    std::string etaj = std::to_string(c.etaj);
    op->etaj = c.etaj;
    op->numar = static_cast<int>(rez.lanturi + rez.niveluri);
    efect::Elemente(op->numar);
    std::string existau =
        rez.existente != 0 ? std::to_string(rez.existente) + " cote existau deja pe etaj (aceleași puncte): nu s-au pus din nou"
                           : "";
    if (op->numar == 0) {
        op->propunere =
            "Etajul " + etaj + (existau.empty() ? ": nimic de cotat (niciun perete drept ortogonal)" : ": nimic nou de cotat");
        op->nota = existau.empty() ? "etajul " + etaj + " nu are pereți drepți ortogonali: nu s-a cotat" : existau;
        return "";
    }
    auto cate = [](int n, const std::string& text) { return n != 0 ? std::to_string(n) + text : std::string(); };
    std::size_t niveluri = rez.niveluri;
    std::vector<std::string> parti = {
        cate(rez.exterioare, " lanțuri exterioare"),
        cate(rez.interioare, " lanțuri interioare prin pereți (deschideri și grosimi)"),
        rez.peretiInteriori != 0 ? "șpaleții a " + std::to_string(rez.peretiInteriori) + " pereți interiori cu goluri" : "",
        rez.incaperi != 0 ? "cotele a " + std::to_string(rez.incaperi) + " încăperi" : "",
        niveluri == 1  ? "o cotă de nivel"
        : niveluri > 1 ? "cotele de nivel ale pardoselilor (" + std::to_string(niveluri) + ")"
                       : "",
    };
    op->propunere = "Cotarea etajului " + etaj + ": " + Impreuna(parti, ", ") + " (cote statice)";
    op->nota = Impreuna({existau, cate(rez.peretiSariti, " pereți oblici sau curbi săriți: le cotezi cu `cota`")}, "; ");
    return "";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    Rezultat rez = Calculeaza(c);
    if (rez.lanturi.empty() && rez.niveluri.empty()) return "";
    std::size_t inainte = op->create.size();
    std::string refuzuri;
    for (const auto& l : rez.lanturi) {
        API_Guid nou{};
        std::string r = LantStatic(l.puncte, l.pozitie, l.directie, c.etaj, &nou);
        if (r.empty()) {
            op->create.push_back(nou);
        } else if (refuzuri.size() <= kMaxRefuzuri) {
            raspuns::AdaugaTot(&refuzuri, l.nume + ": " + r);
        }
    }
    int niveluriRefuzate = 0;
    std::string ultimulNivel;
    for (const auto& p : rez.niveluri) {
        API_Guid nou{};
        if (std::string r = CotaDeNivel(p, c.etaj, &nou); r.empty()) {
            op->create.push_back(nou);
        } else {
            ++niveluriRefuzate;
            ultimulNivel = r;
        }
    }
    if (op->create.size() == inainte) return !refuzuri.empty() ? refuzuri : "nicio cotă făcută";
    // what prepare noted stays; what went wrong here comes after it
    op->nota =
        Impreuna({op->nota, refuzuri.empty() ? "" : "lanțuri refuzate: " + refuzuri,
                  niveluriRefuzate != 0 ? std::to_string(niveluriRefuzate) + " cote de nivel refuzate: " + ultimulNivel : ""},
                 "; ");
    return "";
}

}  // namespace cotare_plan

}  // namespace modelare
