/*
 * Creates stairs along a line, spiral stairs and railings in Archicad from JSON requests. For each
 * kind, Citeste turns the request into a Cerere, Pregateste writes the proposal from it and Aplica
 * parses again and creates. Both stair kinds end in scari::Creeaza, which tries a ladder of
 * variants until Archicad accepts one, then reads the result back and reports it in the notes. A
 * railing follows either a free line or the edges read from an existing stair's memo, lifted along
 * its walking line. Functions returning text use an empty string for success.
 */
#include "Modelare/Scari.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Etaje.hpp"
#include "Jurnal.hpp"
#include "Memo.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Every memo part but the three bits that name none.
constexpr UInt64 kMemoIntreg = 0x3FFFFFFFBFFFFFFFULL;
constexpr const char* kMemoriePlina = "memorie plină";

double Distanta(API_Coord a, API_Coord b) { return std::hypot(b.x - a.x, b.y - a.y); }

// A side's length: the chord, or the arc over it when its angle is not (nearly) zero.
double LungimeLatura(API_Coord a, API_Coord b, double unghi) {
    double coarda = Distanta(a, b);
    double t = std::abs(unghi);
    // The radius is chord / (2 sin(t/2)) and the arc is radius times t, so a quarter turn over a
    // chord of 1.414 m gives 1.571 m. Near zero the quotient would become 0/0, hence the plain
    // chord. The sign of the angle, which gives the direction, does not matter here.
    return t > 1e-9 ? coarda * (t / 2) / std::sin(t / 2) : coarda;
}

// The record count comes from the allocated byte size, so it includes an unused entry 0 where the
// block has one. A null pointer counts as no records.
template <class T>
std::size_t Inregistrari(const T* p) {
    return p == nullptr ? 0 : static_cast<std::size_t>(BMGetPtrSize(reinterpret_cast<GSPtr>(const_cast<T*>(p)))) / sizeof(T);
}

template <class T>
std::size_t InregistrariH(T** h) {
    return h == nullptr ? 0 : static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(h))) / sizeof(T);
}

// BMKillPtr works on the local copy of the pointer, so the caller's own is set to null separately;
// otherwise the memo would keep the address of a freed block.
template <class T>
void OmoaraPtr(T*& p) {
    GSPtr g = reinterpret_cast<GSPtr>(p);
    BMKillPtr(&g);
    p = nullptr;
}

template <class T>
void OmoaraHandle(T**& h) {
    GSHandle g = reinterpret_cast<GSHandle>(h);
    BMKillHandle(&g);
    h = nullptr;
}

// The points of a stair polyline from the memo, host numbering from 1 kept (entry 0 unused).
std::vector<API_Coord> Puncte(const API_StairPolylineData& l) {
    // The count is capped by the handle's real size, so a pointCount larger than the block cannot
    // read past it. Three points in a handle of four entries give four entries, with the real ones
    // at 1 to 3.
    std::size_t n = InregistrariH(l.coords);
    std::size_t k = l.pointCount > 0 ? std::min(static_cast<std::size_t>(l.pointCount) + 1, n) : 0;
    return k == 0 ? std::vector<API_Coord>{} : std::vector<API_Coord>(*l.coords, *l.coords + k);
}

}  // namespace

// ============================== stairs ==============================

namespace scari {

// Reads what both stair kinds share. An absent field leaves the value already in `c`, which later
// code tests with `> 0` to tell a given number from one left to the tool. The riser limits, 2 to
// 200, are the same range that Cauta searches.
std::string Comun(const rapidjson::Value& op, Cerere& c) {
    if (raspuns::Are(op, "latime") && !raspuns::NumarIntre(op, "latime", 0.5, 6, &c.latime))
        return "`latime` (a rampei) e în metri, între 0,5 și 6";
    if (raspuns::Are(op, "inaltime") && !raspuns::NumarIntre(op, "inaltime", 0.2, 20, &c.inaltime))
        return "`inaltime` (totală a scării) e în metri";
    if (raspuns::Are(op, "treapta") && !raspuns::NumarIntre(op, "treapta", 0.15, 0.50, &c.treapta))
        return "`treapta` (lățimea treptei, pe linia de pas) e în metri, între 0,15 și 0,50";
    if (raspuns::Are(op, "contratrepte") &&
        !(raspuns::Intreg32(op, "contratrepte", &c.contratrepte) && c.contratrepte >= 2 && c.contratrepte <= 200))
        return "`contratrepte` e numărul de contratrepte (înălțimea / contratreapta)";
    return etaje::CerutInt32SauActiv(op, c.etaj);
}

// A side without an entry in unghiuriArc counts as straight. Comparing k + 1 with the size keeps
// an empty list from underflowing.
double LungimeLinie(const Cerere& c) {
    double l = 0;
    for (std::size_t k = 0; k + 1 < c.puncte.size(); ++k)
        l += LungimeLatura(c.puncte[k], c.puncte[k + 1], k < c.unghiuriArc.size() ? c.unghiuriArc[k] : 0.0);
    return l;
}

namespace {

// A straight stair or a spiral: the steps can be laid exactly on the given line.
bool PeLinieExacta(const Cerere& c) { return c.puncte.size() == 2 || !c.unghiuriArc.empty(); }

// Formats one rule for the log. The two digits at the end tell whether the minimum and the maximum
// are switched on: (10) means that just the minimum applies.
std::string Limite(const char* eticheta, double minim, double maxim, bool pornitMin, bool pornitMax) {
    return std::string(eticheta) + " " + raspuns::MetriCuVirgula(minim, 2) + "-" + raspuns::MetriCuVirgula(maxim, 2) + " (" +
           (pornitMin ? "1" : "0") + (pornitMax ? "1" : "0") + ")";
}

// Adds up, in metres, how far a riser h and a tread b fall outside the rules that are switched on;
// 0 means all of them are kept. With a riser maximum of 0.18 switched on, h = 0.19 adds 0.01, and
// with it off adds nothing.
double Incalcare(const API_StairRulesType& r, double h, double b) {
    double v = 0;
    auto limita = [&](double q, bool pornitMin, double minim, bool pornitMax, double maxim) {
        if (pornitMin && q < minim) v += minim - q;
        if (pornitMax && q > maxim) v += q - maxim;
    };
    limita(h, r.riserHeightMinOn, r.riserHeightMin, r.riserHeightMaxOn, r.riserHeightMax);
    limita(b, r.treadDepthMinOn, r.treadDepthMin, r.treadDepthMaxOn, r.treadDepthMax);
    limita(2 * h + b, r.stepFormulaMinOn, r.stepFormulaMin, r.stepFormulaMaxOn, r.stepFormulaMax);
    limita(h + b, r.riserTreadMinOn, r.riserTreadMin, r.riserTreadMaxOn, r.riserTreadMax);
    return v;
}

// Tries each riser count from 2 to 200 and keeps the cheapest. The factor 100 makes 1 cm outside a
// rule cost 1, so the rules outweigh the comfort term, the distance of 2h + b from 0.63 m. For a
// height of 3 m on a 4.5 m line with no rule broken, 17 risers miss by 0.012 and 16 by 0.026, so
// 17 is chosen. On a tie the smaller count stays, and 0 is returned when no cost is usable.
Int32 Cauta(const API_StairRulesType& r, double inaltime, double lungime) {
    Int32 ales = 0;
    double cel = 1e9;
    for (Int32 n = 2; n <= 200; ++n) {
        double h = inaltime / n, b = lungime / n;
        double cost = 100 * Incalcare(r, h, b) + std::abs(2 * h + b - 0.63);
        if (cost < cel) {  // a NaN is never lower
            cel = cost;
            ales = n;
        }
    }
    return ales;
}

}  // namespace

// Picks the riser count and spreads the height and the line evenly over it. A given count wins
// over a given tread, and without either the tool's rules decide through Cauta. The total height
// must already be set in `scara`, because both the search and the riser height divide it.
void Potriveste(const Cerere& c, API_Element* scara) {
    API_StairType& s = scara->stair;
    const double lungime = LungimeLinie(c);
    Int32 n = 0;
    if (c.contratrepte > 0) {
        n = c.contratrepte;
    } else if (c.treapta > 0) {
        // The tread is rounded to a whole number of steps: 4.5 m at 0.28 m gives 16, and the depth
        // set below becomes 0.28125 m. A line shorter than half a tread rounds to 0 and falls
        // through to the search.
        n = static_cast<Int32>(std::lround(lungime / c.treapta));
    }
    if (n == 0) n = Cauta(s.rules, s.totalHeight, lungime);
    const API_StairRulesType& r = s.rules;
    jurnal::Scrie("modelare: reguli scara " +
                  Limite("h", r.riserHeightMin, r.riserHeightMax, r.riserHeightMinOn, r.riserHeightMaxOn) + ", " +
                  Limite("b", r.treadDepthMin, r.treadDepthMax, r.treadDepthMinOn, r.treadDepthMaxOn) + ", " +
                  Limite("2h+b", r.stepFormulaMin, r.stepFormulaMax, r.stepFormulaMinOn, r.stepFormulaMaxOn) + ", " +
                  Limite("h+b", r.riserTreadMin, r.riserTreadMax, r.riserTreadMinOn, r.riserTreadMaxOn) + "; aleg " +
                  std::to_string(n) + " pe " + raspuns::MetriCuVirgula(lungime, 2) + " m");
    // The search can answer 0, and the two divisions below need a positive count.
    n = std::max<Int32>(n, 2);
    s.riserNum = n;
    s.riserHeight = s.totalHeight / n;
    s.treadDepth = lungime / n;
    s.treadDepthLocked = true;
}

// Describes the stair as Archicad holds it after creation, since its steps may differ from those
// asked for. It reads the element and its memo again by guid and returns an empty string when
// either cannot be read; Creeaza then adds no description.
std::string Trepte(const API_Guid& scara, const Cerere& c) {
    API_Element e{};
    e.header.guid = scara;
    memo::Memo memo;
    if (ACAPI_Element_Get(&e) != NoError || ACAPI_Element_GetMemo(scara, &memo.m, kMemoIntreg) != NoError) return {};
    const API_StairPolylineData& l = memo.m.stairWalkingLine;
    const std::vector<API_Coord> p = Puncte(l);
    const std::size_t inregistrari = Inregistrari(l.edgeData);
    const std::size_t arce = InregistrariH(l.parcs);
    double podest = 0, zbor = 0;
    std::string feluri;
    if (p.size() >= 3) {
        // Entry 0 is unused, so `puncte` is the number of real points, and the sides start at
        // points 1 to puncte - 1.
        const std::size_t puncte = p.size() - 1;
        for (std::size_t i = 1; i < puncte; ++i) {
            double lungime = Distanta(p[i], p[i + 1]);
            // A side is curved when an arc record begins at its first point; its length is then
            // measured along the arc instead of the chord.
            for (std::size_t k = 0; k < arce; ++k)
                if ((*l.parcs)[k].begIndex == static_cast<Int32>(i)) {
                    lungime = LungimeLatura(p[i], p[i + 1], (*l.parcs)[k].arcAngle);
                    break;
                }
            // The side records may or may not carry an unused entry 0, and their count tells
            // which. With 3 points and 2 sides, 2 records are read from index 0, while 3 or more
            // are read from index 1.
            std::size_t r = inregistrari < puncte ? i - 1 : i;
            bool areInregistrare = r < inregistrari;
            // A side type other than 0 is added to the landing length. A side with no record
            // counts as flight and appears as "?" in the log.
            Int32 fel = areInregistrare ? static_cast<Int32>(l.edgeData[r].edgeType) : 0;
            (areInregistrare && fel != 0 ? podest : zbor) += lungime;
            feluri += areInregistrare ? std::to_string(fel) : "?";
        }
    }
    const API_StairType& s = e.stair;
    const UInt32 contratrepte = static_cast<UInt32>(s.riserNum);
    const UInt32 trepte = static_cast<UInt32>(s.treadNum);
    jurnal::Scrie("modelare: scara " + std::to_string(contratrepte) + " contratrepte, " + std::to_string(trepte) +
                  " trepte, linia de pas " + std::to_string(l.pointCount) + " colturi / edgeData " +
                  std::to_string(inregistrari) + " (" + feluri + "), trepte " + raspuns::MetriCuVirgula(zbor, 2) + " m, podest " +
                  raspuns::MetriCuVirgula(podest, 2) + " m");
    // When the stair reports no treads, their number is taken as one less than the risers: 17
    // risers give 16 treads.
    const UInt32 t = trepte != 0 ? trepte : (contratrepte > 0 ? contratrepte - 1 : 0);
    const bool exacta = PeLinieExacta(c);
    const double lungime = LungimeLinie(c);
    const double h = 100 * s.riserHeight;
    // The average tread in centimetres, from the flight length alone: 4.5 m over 16 treads is
    // 28.13 cm. It is worked out just for a straight stair or a spiral; for other shapes it stays
    // 0, and the text below refers to the tool's rules instead.
    const double g = exacta && t != 0 ? 100 * zbor / t : 0;
    std::string r = std::to_string(contratrepte) + " contratrepte de " + raspuns::MetriCuVirgula(h, 2) + " cm";
    if (g > 0)
        r += ", trepte de " + raspuns::MetriCuVirgula(g, 2) +
             " cm pe linia de pas (2h + b = " + raspuns::MetriCuVirgula(2 * h + g, 2) + " cm)";
    else
        r += ", treapta din regulile uneltei Scară";
    r += ", înălțime " + raspuns::MetriCuVirgula(s.totalHeight, 2) + " m, lățime " + raspuns::MetriCuVirgula(s.flightWidth, 2) +
         " m";
    // Compares the length of the created walking line with the requested one. A gap above 5 cm
    // means the stair does not end where the line did, so the note asks for another riser count or
    // line.
    if (exacta && std::abs(podest + zbor - lungime) > 0.05)
        r += "; ATENȚIE: rampa are " + raspuns::MetriCuVirgula(podest + zbor, 2) + " m pe linia de pas, nu " +
             raspuns::MetriCuVirgula(lungime, 2) +
             " m cât s-a dat (Archicad a ajustat treapta după regulile uneltei Scară); spune-i omului și propune alt număr de "
             "`contratrepte` sau altă linie";
    return r;
}

namespace {

// One variant of the same stair. `cuCotitura` writes turn types at the corners, `peLinie` lets
// Potriveste set the steps from the line, and `cuSolveStair` has Archicad correct the stair before
// creation. `nume` goes to the log.
struct Incercare {
    bool cuCotitura;
    bool peLinie;
    bool cuSolveStair;
    const char* nume;
    Int32 felCotitura;  // 0 the requested turn, 1 winders as few as possible, 2 a landing divided into steps
};

// The order runs from the closest match with the request to the loosest, since Creeaza stops at
// the first variant accepted. A straight stair gets three attempts: fitted to the line, by the
// tool's rules, then through the solver. An L with "balansat" gets five: three kinds of corner,
// then the last two of those.
std::vector<Incercare> Scara(const Cerere& c) {
    std::vector<Incercare> r;
    if (!c.cotitura.empty()) r.push_back({true, false, false, "cu cotitura", 0});
    if (c.cotitura == "balansat") {
        r.push_back({true, false, false, "balansate, cat mai putine", 1});
        r.push_back({true, false, false, "podest impartit in trepte", 2});
    }
    if (PeLinieExacta(c)) r.push_back({false, true, false, "potrivita pe linie", 0});
    r.push_back({false, false, false, "regulile uneltei", 0});
    r.push_back({false, false, true, "linia corectata (SolveStair)", 0});
    return r;
}

// The base line of the memo replaced by the request's line, with the corners the attempt asks for.
GSErrCode LiniaDeBaza(const Cerere& c, const Incercare& inc, API_StairPolylineData& l) {
    // The blocks that came with the tool's defaults are freed before Polilinie fills in new ones,
    // or they would leak. The side records are not rebuilt and stay null.
    OmoaraHandle(l.coords);
    OmoaraHandle(l.pends);
    OmoaraHandle(l.parcs);
    OmoaraPtr(l.edgeData);
    OmoaraPtr(l.vertexData);
    Int32 arce = 0;
    if (GSErrCode err = Polilinie(c.puncte, c.unghiuriArc, l.coords, l.pends, l.parcs, arce); err != NoError) return err;
    const std::size_t n = c.puncte.size();
    l.pointCount = static_cast<Int32>(n);
    l.contourCount = 1;
    l.arcCount = arce;
    // A line without a requested turn and with at most one arc angle goes without vertex records.
    if (!inc.cuCotitura && c.unghiuriArc.size() <= 1) return NoError;
    // The block has n + 1 entries because the points are numbered from 1, and it is cleared so
    // that vertices not set below carry zeros.
    l.vertexData = reinterpret_cast<API_StairPolylineVertexData*>(
        BMAllocatePtr(static_cast<Int32>((n + 1) * sizeof(API_StairPolylineVertexData)), ALLOCATE_CLEAR, 0));
    if (l.vertexData == nullptr) return APIERR_OUTOFMEMORY;
    if (!inc.cuCotitura || n < 3) return NoError;
    const bool balansat = c.cotitura == "balansat";
    // Turns belong to the inner corners, so the first and last points are skipped: with 4 points,
    // entries 2 and 3 are set.
    for (std::size_t k = 2; k + 1 <= n; ++k) {
        API_StairPolylineVertexData& v = l.vertexData[k];
        if (!balansat) {
            v.turnType = APIStairTurn_Landing;
        } else if (inc.felCotitura == 2) {
            v.turnType = APIStairTurn_DividedLanding;
            v.dividedLanding = 1;
        } else {
            v.turnType = APIStairTurn_Winders;
            if (inc.felCotitura == 1) v.windersMode = 1;  // as few winders as the shape allows
        }
    }
    return NoError;
}

// Creata ends the ladder with a stair, and Refuzata moves on to the next variant. Gata stops at
// once with `eroare` filled in, for failures that do not depend on the stair's shape, such as
// unreadable defaults.
enum class Pasul { Creata, Refuzata, Gata };

// One attempt from the tool's defaults; `cod` is Archicad's answer when it was asked.
Pasul Incearca(const Cerere& c, const Incercare& inc, API_Element& scara, GSErrCode& cod, std::string& eroare) {
    // The element and memo are built anew for each attempt, so settings from a refused variant do
    // not carry over.
    scara = API_Element{};
    scara.header.type = ElemType(API_StairID);
    memo::Memo memo;
    if (GSErrCode err = ACAPI_Element_GetDefaults(&scara, &memo.m); err != NoError) {
        eroare = "setările implicite ale scării nu se pot citi (" + std::to_string(err) + ")";
        return Pasul::Gata;
    }
    API_StairType& s = scara.stair;
    scara.header.floorInd = c.etaj;
    // Any value other than "stanga" or "dreapta" puts the line on the centre of the flight. The
    // sides are seen in the direction of climbing.
    s.baseLineLocation = c.linia == "stanga"    ? APIStairBaseLine_Left
                         : c.linia == "dreapta" ? APIStairBaseLine_Right
                                                : APIStairBaseLine_Center;
    if (c.latime > 0) s.flightWidth = c.latime;
    if (c.inaltime > 0) {
        s.totalHeight = c.inaltime;
        // The link to an upper story is cleared along with the new height, so that the given
        // height stands on its own.
        s.relativeTopStory = 0;
    }
    // This comes after the height is set, because Potriveste divides the total height by the riser
    // count.
    if (inc.peLinie) Potriveste(c, &scara);
    if (LiniaDeBaza(c, inc, memo.m.stairBaseLine) != NoError) {
        eroare = kMemoriePlina;
        return Pasul::Gata;
    }
    if (inc.cuSolveStair) {
        API_StairSolutionID solutie = APIStairSolution_None;
        GSErrCode err = ACAPI_HierarchicalEditing_SolveStair(&scara, &memo.m, &solutie);
        jurnal::Scrie("modelare: SolveStair " + std::to_string(err) + " / " + std::to_string(static_cast<Int32>(solutie)));
        if (err != NoError || solutie != APIStairSolution_Solved) {
            // The solver can return without an error and still have found no solution. That case
            // is given APIERR_GENERAL, so Creeaza explains it as a refusal by the rules.
            cod = err != NoError ? err : APIERR_GENERAL;
            return Pasul::Refuzata;
        }
    }
    cod = ACAPI_Element_Create(&scara, &memo.m);
    jurnal::Scrie("modelare: scara, " + std::string(inc.nume) + ": " + std::to_string(cod));
    return cod == NoError ? Pasul::Creata : Pasul::Refuzata;
}

// Archicad refused the stair by its rules (or its solver found none), not for memory or the outline.
bool RefuzPeReguli(GSErrCode cod) { return cod == APIERR_GENERAL; }

}  // namespace

// Takes the first variant that Archicad accepts, records its guid in `op->create` and adds a note
// for each way in which it departs from the request. Several notes can apply at once: an L with a
// requested turn that is made by the solver variant gets both the turn note and the corrected line
// note.
std::string Creeaza(const Cerere& c, Op* op) {
    auto nota = [op](const std::string& text) { raspuns::AdaugaFraza(&op->nota, text); };
    GSErrCode cod = APIERR_GENERAL;
    for (const Incercare& inc : Scara(c)) {
        API_Element scara{};
        std::string eroare;
        Pasul p = Incearca(c, inc, scara, cod, eroare);
        if (p == Pasul::Gata) return eroare;
        if (p == Pasul::Refuzata) continue;
        if (inc.felCotitura == 1)
            nota("treptele balansate sunt cât mai puține (cu numărul implicit Archicad le refuza pe forma asta)");
        if (inc.felCotitura == 2) nota("pe forma asta (rampele lipite) Archicad a făcut podestul împărțit în trepte balansate");
        if (!c.cotitura.empty() && !inc.cuCotitura)
            nota(std::string("cotitura e cea din setările uneltei Scară (Archicad n-a primit ") +
                 (c.cotitura == "balansat" ? "treptele balansate" : "podestul") +
                 " pe forma asta); omul o schimbă din Stair Settings");
        // For these shapes a fitted variant came earlier in the ladder, so landing here without
        // `peLinie` means it was refused.
        if (PeLinieExacta(c) && !inc.peLinie)
            nota(
                "rampa nu s-a putut potrivi pe linia dată cu regulile uneltei Scară (contratreapta / treapta ies din limitele "
                "lor)");
        if (inc.cuSolveStair) nota("Archicad a corectat linia scării ca să încapă treptele; verifică forma");
        op->create.push_back(scara.header.guid);
        if (std::string r = Trepte(scara.header.guid, c); !r.empty()) nota(r);
        return {};
    }
    // Reached when all variants were refused; `cod` then holds the answer of the last one, the
    // solver variant.
    std::string r = Cod(cod);
    if (RefuzPeReguli(cod)) r += "; linia e prea scurtă pentru înălțime sau colțurile prea strânse";
    return r;
}

}  // namespace scari

// ============================== a stair along a line ==============================

namespace scara_forma {

// Reads a stair along a polyline. Sides under 0.3 m are refused and named counting from 1, and a
// turn needs at least 3 points because a line of 2 has no corner. An absent `linia` leaves the
// value already in `c`.
std::string Citeste(const rapidjson::Value& op, scari::Cerere& c) {
    if (std::string e = raspuns::PuncteInMetri(op, "puncte", 2, &c.puncte); !e.empty()) return e;
    for (std::size_t k = 0; k + 1 < c.puncte.size(); ++k)
        if (Distanta(c.puncte[k], c.puncte[k + 1]) < 0.3)
            return "latura " + std::to_string(k + 1) + " a liniei scării are sub 0,3 m";
    c.cotitura = raspuns::TextIntreg(op, "cotitura");
    if (!c.cotitura.empty() && c.cotitura != "podest" && c.cotitura != "balansat")
        return "`cotitura` e podest sau balansat (trepte balansate)";
    if (!c.cotitura.empty() && c.puncte.size() < 3) return "`cotitura` are sens doar cu cel puțin 3 puncte (scară în L sau U)";
    std::string linia = raspuns::TextIntreg(op, "linia");
    if (!linia.empty() && linia != "ax" && linia != "stanga" && linia != "dreapta")
        return "`linia` e ax (implicit), stanga sau dreapta: unde stă linia dată față de rampă, în sensul urcării";
    if (!linia.empty()) c.linia = linia;
    return scari::Comun(op, c);
}

// Writes the proposal without asking Archicad for a stair, so a shape that its rules refuse comes
// to light in Aplica.
std::string Pregateste(const rapidjson::Value& op, Op* rec) {
    scari::Cerere c;
    if (std::string e = Citeste(op, c); !e.empty()) return e;
    static const char* const forme[] = {"dreaptă", "în L", "în U"};
    // The shape name is picked by point count: 2 is straight, 3 an L, 4 a U, and more points are
    // called a polyline. The index size - 2 relies on the minimum of 2 points asked for in
    // Citeste.
    std::string p = std::string("Scară ") + (c.puncte.size() <= 4 ? forme[c.puncte.size() - 2] : "pe polilinie") + ", etajul " +
                    std::to_string(c.etaj) + ", linia de " + raspuns::MetriCuVirgula(scari::LungimeLinie(c), 2) + " m (" +
                    (c.linia == "stanga"    ? "marginea stângă"
                     : c.linia == "dreapta" ? "marginea dreaptă"
                                            : "pe ax") +
                    ")";
    if (c.latime > 0) p += ", lățime " + raspuns::MetriCuVirgula(c.latime, 2) + " m";
    if (c.inaltime > 0) p += ", înălțime " + raspuns::MetriCuVirgula(c.inaltime, 2) + " m";
    if (c.cotitura == "podest") p += ", cu podest";
    if (c.cotitura == "balansat") p += ", cu trepte balansate";
    rec->etaj = c.etaj;
    rec->propunere = p + "; treptele le socotește Archicad din regulile uneltei";
    return {};
}

std::string Aplica(const rapidjson::Value& op, Op* rec) {
    scari::Cerere c;
    if (std::string e = Citeste(op, c); !e.empty()) return e;
    return scari::Creeaza(c, rec);
}

}  // namespace scara_forma

// ============================== a spiral stair ==============================

namespace scara_spirala {

// Reduces a spiral to a line of one side: a start point, an end point and one arc angle between
// them. From there it goes through the same code as the other stairs, and the single angle makes
// PeLinieExacta true.
std::string Citeste(const rapidjson::Value& op, scari::Cerere& c, Spirala& s) {
    if (std::string e = raspuns::PunctInMetri(op, "centru", &s.centru); !e.empty()) return e;
    if (!raspuns::NumarIntre(op, "raza", 0.4, 10, &s.raza))
        return "`raza` (a liniei de bază, pe axul rampei) e în metri, între 0,4 și 10";
    // Without `unghi` the stair would turn a whole circle and end where it starts.
    if (!raspuns::NumarIntre(op, "unghi", 45, 355, &s.unghi))
        return "`unghi` (cât se rotește scara) e în grade, între 45 și 355: o scară nu se poate suprapune peste ea în plan; "
               "pentru mai mult de o tură se fac două scări (a doua pe etajul următor)";
    if (raspuns::Are(op, "de_la") && (!raspuns::NumarFinit(op, "de_la", &s.de_la) || std::abs(s.de_la) > 360))
        return "`de_la` e unghiul (grade, de la axa x, între -360 și 360) unde începe scara";
    std::string sens = raspuns::TextIntreg(op, "sens");
    if (sens == "orar")
        s.orar = true;
    else if (!sens.empty() && sens != "trigonometric")
        return "`sens` e trigonometric (implicit, invers acelor de ceas) sau orar";
    if (std::string e = scari::Comun(op, c); !e.empty()) return e;
    // Half the width must leave at least 0.1 m between the inner edge and the centre. A radius of
    // 1 m allows a width of up to 1.8 m; the 1e-9 keeps rounding from refusing that exact limit.
    if (c.latime > 0 && c.latime / 2 > s.raza - 0.1 + 1e-9)
        return "rampa e prea lată pentru rază: marginea interioară ar trece de centru";
    const double a0 = s.de_la * kPi / 180;
    // A clockwise stair gets a negative sweep. With centre (0; 0), radius 1, start 0° and 90°
    // clockwise, the sweep is -1.571 and the line runs from (1; 0) to (0; -1).
    const double sweep = (s.orar ? -1 : 1) * s.unghi * kPi / 180;
    c.puncte.push_back(API_Coord{s.centru.x + s.raza * std::cos(a0), s.centru.y + s.raza * std::sin(a0)});
    c.puncte.push_back(API_Coord{s.centru.x + s.raza * std::cos(a0 + sweep), s.centru.y + s.raza * std::sin(a0 + sweep)});
    c.unghiuriArc = {sweep};
    return {};
}

std::string Pregateste(const rapidjson::Value& op, Op* rec) {
    scari::Cerere c;
    Spirala s;
    if (std::string e = Citeste(op, c, s); !e.empty()) return e;
    std::string p = "Scară elicoidală, etajul " + std::to_string(c.etaj) + ": centru (" + raspuns::MetriCuVirgula(s.centru.x, 2) +
                    "; " + raspuns::MetriCuVirgula(s.centru.y, 2) + "), rază " + raspuns::MetriCuVirgula(s.raza, 2) +
                    " m pe ax, " + raspuns::MetriCuVirgula(s.unghi, 2) + "° " +
                    (s.orar ? "în sens orar" : "în sens trigonometric");
    if (c.latime > 0) p += ", lățime " + raspuns::MetriCuVirgula(c.latime, 2) + " m";
    if (c.inaltime > 0) p += ", înălțime " + raspuns::MetriCuVirgula(c.inaltime, 2) + " m";
    rec->etaj = c.etaj;
    rec->propunere = p;
    return {};
}

std::string Aplica(const rapidjson::Value& op, Op* rec) {
    scari::Cerere c;
    Spirala s;
    if (std::string e = Citeste(op, c, s); !e.empty()) return e;
    // `s` is no longer needed here: Citeste has already turned the centre, radius and angles into
    // the points and arc angle of `c`.
    return scari::Creeaza(c, rec);
}

}  // namespace scara_spirala

// ============================== railings ==============================

namespace balustrada {

namespace {

constexpr double kDistantaMinima = 0.05;

// Reads a railing drawn by points, open or closed. The repeated end point must go before the
// points are counted and the sides checked; a triangle given as 4 points with the first repeated
// is kept as 3.
std::string LiniaLibera(const rapidjson::Value& op, Cerere& c) {
    if (std::string e = raspuns::PuncteInMetri(op, "puncte", 2, &c.puncte); !e.empty()) return e;
    raspuns::Bool(op, "inchis", &c.inchis);
    // A closed line given with its first point repeated at the end closes by itself: the repeat
    // would be a side of no length.
    if (c.inchis && c.puncte.size() > 2 && Distanta(c.puncte.back(), c.puncte.front()) < 1e-9) c.puncte.pop_back();
    if (c.inchis && c.puncte.size() < 3) return "o balustradă închisă cere cel puțin 3 puncte";
    // A closed line has as many sides as points and an open one has one less. The modulo joins the
    // last point back to the first: with 4 closed points, the fourth side runs from index 3 to 0.
    const std::size_t laturi = c.inchis ? c.puncte.size() : c.puncte.size() - 1;
    for (std::size_t k = 0; k < laturi; ++k)
        if (Distanta(c.puncte[k], c.puncte[(k + 1) % c.puncte.size()]) < kDistantaMinima)
            return "două puncte consecutive sunt prea aproape (latura " + std::to_string(k + 1) + ")";
    // The presence of the level is kept apart from its value, so a given 0 still replaces the
    // tool's offset.
    c.areCota = raspuns::Are(op, "la_cota");
    if (c.areCota && !raspuns::NumarIntre(op, "la_cota", -20, 100, &c.la_cota))
        return "`la_cota` e în metri, față de etaj (de pildă cota feței plăcii)";
    return etaje::CerutInt32SauActiv(op, c.etaj);
}

// A closed line also counts the side back to the start: a 1 m square given by 4 points measures 4
// m.
double LungimeaLiniei(const Cerere& c) {
    double l = 0;
    for (std::size_t k = 0; k + 1 < c.puncte.size(); ++k) l += Distanta(c.puncte[k], c.puncte[k + 1]);
    if (c.inchis && c.puncte.size() > 1) l += Distanta(c.puncte.back(), c.puncte.front());
    return l;
}

// The memo's plan extents against the stair's box: how far the memo's coordinates lie from the model's.
API_Coord Decalaj(const API_Elem_Head& cap, const std::vector<API_Coord>& margini) {
    API_Box3D cutie{};
    // Without points or without the stair's box there is nothing to compare, and the coordinates
    // are used unshifted.
    if (margini.empty() || ACAPI_Element_CalcBounds(&cap, &cutie) != NoError) return {0, 0};
    double minX = margini[0].x, maxX = minX, minY = margini[0].y, maxY = minY;
    for (const API_Coord& p : margini) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Works out the shift on one axis from both ends. Memo 0 to 3 against box 10 to 13 gives 10
    // twice, so 10. When the ends disagree by 5 mm or more and just one memo end lies within 0.6 m
    // of zero, the other end decides: memo 0 to 3 against box 9.9 to 13 gives 10. Otherwise the
    // mean is taken.
    auto axa = [](double cutieMin, double cutieMax, double memoMin, double memoMax) {
        double u = cutieMin - memoMin, w = cutieMax - memoMax;
        if (std::abs(u - w) < 0.005) return (u + w) / 2;
        if (std::abs(memoMax) >= 0.6 && std::abs(memoMin) < 0.6) return w;
        if (std::abs(memoMax) < 0.6 && std::abs(memoMin) >= 0.6) return u;
        return (u + w) / 2;
    };
    API_Coord d{axa(cutie.xMin, cutie.xMax, minX, maxX), axa(cutie.yMin, cutie.yMax, minY, maxY)};
    char text[96];
    std::snprintf(text, sizeof text, "balustrada pe scara: decalajul memo-ului (%.3f, %.3f)", d.x, d.y);
    jurnal::Scrie(text);
    return d;
}

// The walking line with, per side, whether it rises (a flight) or stays level (a landing).
struct LiniePas {
    std::vector<API_Coord> puncte;
    // One entry fewer than `puncte`: entry i belongs to the side from point i to point i + 1,
    // numbered from 0, unlike the memo.
    std::vector<bool> urca;  // per side
};

// The height of the stair at a plan point: the point is projected on the nearest side, and the
// rising length up to there is scaled to the total height. With two 2 m flights, a 1 m landing
// between them and a total of 3 m, any point beside the landing gets 1.5 m, and one halfway along
// the second flight gets 2.25 m.
double Inaltimea(const LiniePas& l, double total, API_Coord p) {
    if (l.puncte.size() < 2) return 0;
    double urcare = 0;
    for (std::size_t i = 0; i + 1 < l.puncte.size(); ++i)
        if (l.urca[i]) urcare += Distanta(l.puncte[i], l.puncte[i + 1]);
    // A line with no flight has nothing to climb, and the division at the end would be by zero.
    if (urcare < 1e-6) return 0;
    double cea = INFINITY, s = 0, inainte = 0;
    for (std::size_t i = 0; i + 1 < l.puncte.size(); ++i) {
        API_Coord a = l.puncte[i], b = l.puncte[i + 1];
        double lungime = Distanta(a, b);
        // `t` is the place of the projection along the side, 0 at its start and 1 at its end. The
        // clamp below keeps points beyond the ends on the side, and a side of no length uses its
        // start.
        double t = lungime <= 1e-9 ? 0 : ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (lungime * lungime);
        t = std::clamp(t, 0.0, 1.0);
        double d = Distanta(p, API_Coord{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        // On equal distances the earlier side stays, since only a strictly smaller distance
        // replaces it.
        if (d < cea) {
            cea = d;
            s = inainte + (l.urca[i] ? t * lungime : 0);
        }
        // Added after the side is examined, so `inainte` holds the rising length before the
        // current side; landings add nothing.
        if (l.urca[i]) inainte += lungime;
    }
    return total * s / urcare;
}

// Copies the walking line out of the memo, shifted by `d` and renumbered from 0.
LiniePas DinMemo(const API_StairPolylineData& l, API_Coord d) {
    LiniePas r;
    std::vector<API_Coord> p = Puncte(l);
    const std::size_t inregistrari = Inregistrari(l.edgeData);
    for (std::size_t i = 1; i < p.size(); ++i) r.puncte.push_back(API_Coord{p[i].x + d.x, p[i].y + d.y});
    const std::size_t puncte = r.puncte.size();
    for (std::size_t i = 1; i < puncte; ++i) {
        // The same test for an unused entry 0 as in Trepte. A side without a record counts as a
        // flight, so a memo with no side records gives a stair that rises evenly along its whole
        // line.
        std::size_t k = inregistrari >= puncte ? i : i - 1;
        r.urca.push_back(k >= inregistrari || l.edgeData[k].edgeType == APIStairEdge_Flight);
    }
    return r;
}

// Turns one boundary of the stair into a railing line with a height per point. Points within 1 cm
// of the last one kept are dropped together with their heights, so the two lists stay the same
// length and no side is nearly zero.
Latura Margine(const API_StairPolylineData& l, API_Coord d, const LiniePas& pas, double total) {
    Latura r;
    std::vector<API_Coord> p = Puncte(l);
    for (std::size_t i = 1; i < p.size(); ++i) {
        API_Coord q{p[i].x + d.x, p[i].y + d.y};
        if (!r.puncte.empty() && Distanta(q, r.puncte.back()) < 0.01) continue;
        r.puncte.push_back(q);
        r.inaltimi.push_back(Inaltimea(pas, total, q));
    }
    return r;
}

bool AreArce(const API_StairPolylineData& l) { return l.arcCount > 0 || InregistrariH(l.parcs) > 0; }

std::string Lateral(bool stanga) { return stanga ? "latura stângă" : "latura dreaptă"; }

}  // namespace

// A request that names a stair takes its line and floor from that stair, so neither is read here;
// otherwise the free line is read.
std::string Citeste(const rapidjson::Value& op, Cerere& c) {
    if (raspuns::Are(op, "scara")) {
        std::string text = raspuns::TextIntreg(op, "scara");
        c.scara = raspuns::GuidDinText(text);
        if (text.empty() || c.scara == APINULLGuid || !op["scara"].IsString())
            return "`scara` e guid-ul scării (din `noi` la crearea ei sau din velto_archicad_elemente)";
        const rapidjson::Value* laturi = raspuns::Membru(op, "laturi");
        if (laturi != nullptr && laturi->IsArray()) {
            // A given list replaces the sides already set in `c`; without a list they stay.
            // Unknown names are passed over, and a list with no known side is refused.
            c.stanga = c.dreapta = false;
            for (const auto& v : laturi->GetArray()) {
                if (!v.IsString()) continue;
                std::string s(v.GetString(), v.GetStringLength());
                c.stanga = c.stanga || s == "stanga";
                c.dreapta = c.dreapta || s == "dreapta";
            }
            if (!c.stanga && !c.dreapta) return "`laturi` e [\"stanga\", \"dreapta\"] (sau una din ele)";
        }
        return {};
    }
    return LiniaLibera(op, c);
}

// Reads both edges of a stair and appends the left one, then the right one. Aplica picks them by
// index, so this order matters. Nothing is appended when an error is returned.
std::string LaturileScarii(const API_Guid& scara, std::vector<Latura>& laturi, Int16& etaj, double& inaltime) {
    API_Element e{};
    if (!ElementulDupaGuid(scara, &e) || e.header.type.typeID != API_StairID) return "`scara` nu e guid-ul unei scări din model";
    memo::Memo memo;
    if (ACAPI_Element_GetMemo(scara, &memo.m, kMemoIntreg) != NoError) return "scara nu s-a putut citi";
    etaj = e.header.floorInd;
    inaltime = e.stair.totalHeight;
    std::vector<API_Coord> margini = Puncte(memo.m.stairLeftBoundary);
    std::vector<API_Coord> dreapta = Puncte(memo.m.stairRightBoundary);
    // The unused entry 0 of both boundaries is left out, as it would stretch the extents that
    // Decalaj compares with the stair's box.
    if (!margini.empty()) margini.erase(margini.begin());
    if (!dreapta.empty()) margini.insert(margini.end(), dreapta.begin() + 1, dreapta.end());
    const API_Coord d = Decalaj(e.header, margini);
    const LiniePas pas = DinMemo(memo.m.stairWalkingLine, d);
    Latura st = Margine(memo.m.stairLeftBoundary, d, pas, inaltime);
    Latura dr = Margine(memo.m.stairRightBoundary, d, pas, inaltime);
    // Arcs are refused because Margine keeps just the corner points: the railing would cut
    // straight across a curve.
    if (AreArce(memo.m.stairWalkingLine) || AreArce(memo.m.stairLeftBoundary) || AreArce(memo.m.stairRightBoundary))
        return "scara are laturi în arc (elicoidală): balustrada pe ea se pune din Archicad (Railing > Place on Stair)";
    if (pas.puncte.size() < 2 || st.puncte.size() < 2 || dr.puncte.size() < 2)
        return "scara nu are linia de pas sau marginile în memo";
    laturi.push_back(std::move(st));
    laturi.push_back(std::move(dr));
    return {};
}

namespace {

// The reference line of the memo replaced by the points, each lifted by its height.
GSErrCode LiniaDeReferinta(const std::vector<API_Coord>& puncte, const std::vector<double>& inaltimi,
                           API_RailingPolylineData& l) {
    OmoaraHandle(l.coords);
    OmoaraHandle(l.pends);
    OmoaraHandle(l.parcs);
    OmoaraHandle(l.vertexHeights);
    Int32 arce = 0;
    if (GSErrCode err = Polilinie(puncte, {}, l.coords, l.pends, l.parcs, arce); err != NoError) return err;
    l.vertexHeights = BMAllocateTypedHandle<double>(puncte.size() + 1);
    if (l.vertexHeights == nullptr) return APIERR_OUTOFMEMORY;
    // Point i goes to entry i + 1, as the host numbers vertices from 1. The second bound allows a
    // shorter list, such as the empty one of a free line.
    for (std::size_t i = 0; i < puncte.size() && i < inaltimi.size(); ++i) (*l.vertexHeights)[i + 1] = inaltimi[i];
    return NoError;
}

// A node per vertex and a segment per side, copies of the tool's with their identifiers cleared.
GSErrCode NodurileSiSegmentele(API_RailingType& r, API_ElementMemo& memo, std::size_t n) {
    OmoaraPtr(memo.railingNodes);
    OmoaraPtr(memo.railingSegments);
    memo.railingNodes = reinterpret_cast<API_RailingNodeType*>(
        BMAllocatePtr(static_cast<Int32>(n * sizeof(API_RailingNodeType)), ALLOCATE_CLEAR, 0));
    memo.railingSegments = reinterpret_cast<API_RailingSegmentType*>(
        BMAllocatePtr(static_cast<Int32>((n - 1) * sizeof(API_RailingSegmentType)), ALLOCATE_CLEAR, 0));
    // A block allocated before the other one failed stays in the memo, where the caller's owner
    // object holds it.
    if (memo.railingNodes == nullptr || memo.railingSegments == nullptr) return APIERR_OUTOFMEMORY;
    API_RailingNodeType nod = r.defaultNode;
    nod.id = APINULLGuid;
    API_RailingSegmentType segment = r.defaultSegment;
    segment.id = APINULLGuid;
    for (std::size_t i = 0; i < n; ++i) memo.railingNodes[i] = nod;
    for (std::size_t i = 0; i + 1 < n; ++i) memo.railingSegments[i] = segment;
    // The counts in the element must match the blocks in the memo: 4 vertices give 4 nodes and 3
    // segments.
    r.nNodes = static_cast<Int32>(n);
    r.nSegments = static_cast<Int32>(n - 1);
    return NoError;
}

}  // namespace

std::string Creeaza(const std::vector<API_Coord>& puncte, const std::vector<double>& inaltimi, Int16 etaj, bool areCota,
                    double cota, Op* op) {
    GSErrCode cod = NoError;
    // The first attempt keeps the nodes and segments that came with the tool's defaults. If
    // Archicad refuses it, the second builds a set that matches the vertices. Both start from
    // fresh defaults.
    for (int incercare = 1; incercare <= 2; ++incercare) {
        API_Element e{};
        e.header.type = ElemType(API_RailingID);
        memo::Memo memo;
        if (GSErrCode err = ACAPI_Element_GetDefaults(&e, &memo.m); err != NoError)
            return "setările implicite ale balustradei nu se pot citi (" + std::to_string(err) + ")";
        e.header.floorInd = etaj;
        // Without a given level the offset from the tool's settings stays.
        if (areCota) e.railing.bottomOffset = cota;
        if (LiniaDeReferinta(puncte, inaltimi, memo.m.railingPolyline) != NoError) return kMemoriePlina;
        e.railing.nVertices = static_cast<Int32>(puncte.size());
        if (incercare == 2 && NodurileSiSegmentele(e.railing, memo.m, puncte.size()) != NoError) return kMemoriePlina;
        cod = ACAPI_Element_Create(&e, &memo.m);
        jurnal::Scrie("modelare: balustrada, incercarea " + std::to_string(incercare) + ": " + std::to_string(cod));
        if (cod == NoError) {
            op->create.push_back(e.header.guid);
            return {};
        }
    }
    return Cod(cod);
}

// For a stair, its edges are read already at this stage, so a wrong guid or a curved stair is
// reported before anything is proposed.
std::string Pregateste(const rapidjson::Value& op, Op* rec) {
    Cerere c;
    if (std::string e = Citeste(op, c); !e.empty()) return e;
    if (c.scara != APINULLGuid) {
        std::vector<Latura> laturi;
        Int16 etaj = 0;
        double inaltime = 0;
        if (std::string e = LaturileScarii(c.scara, laturi, etaj, inaltime); !e.empty()) return e;
        rec->etaj = etaj;
        // Each chosen edge becomes a railing of its own.
        rec->numar = (c.stanga ? 1 : 0) + (c.dreapta ? 1 : 0);
        rec->propunere = std::string("Balustradă pe scară (") +
                         (c.stanga && c.dreapta ? "ambele laturi"
                          : c.stanga            ? "latura stângă"
                                                : "latura dreaptă") +
                         "), pe marginile ei, urcând cu treptele până la " + raspuns::MetriCuVirgula(inaltime, 2) +
                         " m; tipul din setările uneltei Railing; nu e legată de scară (dacă scara se schimbă, se pune din nou)";
        return {};
    }
    rec->etaj = c.etaj;
    rec->propunere = std::string("Balustradă ") + (c.inchis ? "închisă" : "deschisă") + ", etajul " + std::to_string(c.etaj) +
                     ", " + raspuns::MetriCuVirgula(LungimeaLiniei(c), 2) + " m";
    if (c.areCota) rec->propunere += ", la " + raspuns::MetriCuVirgula(c.la_cota, 2) + " m peste etaj";
    rec->propunere += "; tipul din setările uneltei Railing";
    return {};
}

std::string Aplica(const rapidjson::Value& op, Op* rec) {
    Cerere c;
    if (std::string e = Citeste(op, c); !e.empty()) return e;
    if (c.scara == APINULLGuid) {
        std::vector<API_Coord> puncte = c.puncte;
        // The first point is repeated at the end to close the line, after Citeste removed any
        // repeat given in the request: a square goes to Creeaza as 5 points.
        if (c.inchis) puncte.push_back(puncte.front());
        return Creeaza(puncte, {}, c.etaj, c.areCota, c.la_cota, rec);
    }
    std::vector<Latura> laturi;
    Int16 etaj = 0;
    double inaltime = 0;
    if (std::string e = LaturileScarii(c.scara, laturi, etaj, inaltime); !e.empty()) return e;
    // Each chosen edge is tried; a railing made is kept and reported, and an edge refused is named.
    std::string prima;
    std::vector<std::string> refuzate;
    std::size_t facute = 0;
    for (bool stanga : {true, false}) {
        if (!(stanga ? c.stanga : c.dreapta)) continue;
        // LaturileScarii puts the left edge at 0 and the right one at 1.
        const Latura& l = laturi[stanga ? 0 : 1];
        std::string e = Creeaza(l.puncte, l.inaltimi, etaj, false, 0, rec);
        if (e.empty()) {
            ++facute;
            continue;
        }
        if (prima.empty()) prima = e;
        refuzate.push_back("pe " + Lateral(stanga) + " balustrada nu s-a făcut: " + e);
    }
    // With no railing made, the first refusal is returned as the error. When one edge succeeded,
    // the result counts as success and the refused edge goes to the notes.
    if (facute == 0) return prima;
    for (const std::string& r : refuzate) raspuns::AdaugaFraza(&rec->nota, r);
    return {};
}

}  // namespace balustrada

}  // namespace modelare
