/*
 * Turns a request for a multi-plane roof into a proposal text and then into an Archicad element.
 * Pregateste and Aplica each parse the request anew through Citeste, so no parsed state passes
 * between them and both apply the same checks. Aplica creates the roof with one slope and one
 * overhang, and then hands the settings of single edges to AplicaLaturile, which edits the edge
 * records of the finished roof. Inele has to run before edge numbers are matched to walls or to
 * the roof, because it turns the rings and renumbers the edges with them.
 */
#include "Modelare/AcoperisPante.hpp"

#include <algorithm>
#include <cmath>

#include "Efect.hpp"
#include "Etaje.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Cadru/LaturiAcoperis.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modelare::acoperis_pante {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The initial values are what an absent field means: a 30° slope and a 0.5 m overhang. `nivel`
// counts only together with `areNivel`; without it the level from Archicad's roof defaults stays.
struct Cerere {
    std::vector<API_Coord> contur;
    std::vector<std::vector<API_Coord>> goluri;
    std::vector<LaturaAcoperis> laturi;
    double pantaGrade = 30;
    double streasina = 0.5;
    double nivel = 0;
    bool areNivel = false;
    Int16 etaj = 0;
};

// A number given under `cheie` within [min, max] (bounds excluded when `deschis`); absent leaves `out`.
bool InInterval(const rapidjson::Value& o, const char* cheie, double min, double max, bool deschis, double* out) {
    if (!raspuns::Are(o, cheie)) return true;
    return raspuns::NumarIntre(o, cheie, min, max, out, deschis ? raspuns::Capete::Niciunul : raspuns::Capete::Ambele);
}

std::string Goluri(const rapidjson::Value& o, Cerere* c) {
    // An absent `goluri` means no courtyard, but a null one is refused below because it is not an
    // array.
    if (!o.HasMember("goluri")) return {};
    const rapidjson::Value& g = o["goluri"];
    if (!g.IsArray()) return "`goluri` = [[[x, y], ...], ...]: curtea interioară, ca inel în contur";
    for (const auto& inel : g.GetArray()) {
        if (!inel.IsArray()) return "fiecare gol e o listă de puncte [[x, y], ...]";
        std::vector<API_Coord> puncte;
        for (const auto& p : inel.GetArray()) {
            if (!p.IsArray() || p.Size() != 2 || !p[0].IsNumber() || !p[1].IsNumber()) continue;
            API_Coord x{p[0].GetDouble(), p[1].GetDouble()};
            // A corner that no outline could hold is passed over like any other stray member.
            if (!std::isfinite(x.x) || !std::isfinite(x.y) || std::abs(x.x) > 1e5 || std::abs(x.y) > 1e5) continue;
            puncte.push_back(x);
        }
        // Counts the corners that were kept, not those sent: a ring of four points with two passed
        // over has 2 left and the whole request is refused.
        if (puncte.size() < 3) return "fiecare gol are cel puțin 3 puncte";
        c->goluri.push_back(std::move(puncte));
    }
    return {};
}

std::string Citeste(const rapidjson::Value& o, Cerere* c) {
    if (std::string r = raspuns::PuncteInMetri(o, "puncte", 3, &c->contur); !r.empty()) return r;
    // The slope excludes its bounds, so 0 and 80 are refused, while the overhang on the next line
    // accepts both 0 and 3.
    if (!InInterval(o, "panta_grade", 0, 80, true, &c->pantaGrade)) return "`panta_grade` e între 0 și 80";
    if (!InInterval(o, "streasina", 0, 3, false, &c->streasina)) return "`streasina` e în metri, între 0 și 3";
    // InInterval also answers true for an absent value, so presence is tested here first;
    // otherwise `areNivel` would be set for a level nobody gave.
    if (raspuns::Are(o, "nivel")) {
        if (!InInterval(o, "nivel", -10, 100, false, &c->nivel))
            return "`nivel` e în metri, față de etaj (de pildă înălțimea pereților)";
        c->areNivel = true;
    }
    // The absolute value lets the contour be drawn in either direction. A 1 m × 0.4 m outline is
    // refused, a 1 m × 0.5 m one passes.
    if (std::abs(ArieSemnata(c->contur)) < 0.5) return "conturul are sub 0,5 m²";
    if (std::string r = Goluri(o, c); !r.empty()) return r;
    if (std::string r = CitesteLaturile(o, &c->laturi); !r.empty()) return r;
    return etaje::CerutInt32SauActiv(o, c->etaj);
}

// The rings as the roof keeps them: the contour counter-clockwise, the courtyards clockwise.
// Edge numbers of the request follow the rings it reversed.
std::vector<std::vector<API_Coord>> Inele(Cerere* c) {
    std::vector<std::vector<API_Coord>> inele{c->contur};
    inele.insert(inele.end(), c->goluri.begin(), c->goluri.end());
    std::vector<std::size_t> marimi;
    std::vector<bool> inversate;
    for (std::size_t i = 0; i < inele.size(); ++i) {
        double a = ArieSemnata(inele[i]);
        // Ring 0 is the contour and needs a positive area, the others a negative one. A contour
        // drawn clockwise with area -12 is reversed, and so is a courtyard with area +4.
        bool inv = i == 0 ? a <= 0 : a > 0;
        if (inv) std::reverse(inele[i].begin(), inele[i].end());
        marimi.push_back(inele[i].size());
        inversate.push_back(inv);
    }
    // `marimi` and `inversate` follow the order of the rings, which is also the order in which
    // edge numbers run on from one ring to the next.
    NumaraCaStocat(&c->laturi, marimi, inversate);
    return inele;
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    op->etaj = c.etaj;
    if (!c.laturi.empty()) {
        // The roof, and the walls under its gables, raised and trimmed to it.
        Cerere stocat = c;
        // Inele rewrites edge numbers, so it gets the copy; the sentence built below must show the
        // numbers as the request gave them.
        const auto inele = Inele(&stocat);
        op->numar = 1 + static_cast<int>(PeretiiFrontoanelor(c.etaj, inele, stocat.laturi).size());
        efect::Elemente(op->numar);
    }
    std::string t = "Acoperiș în " + std::to_string(c.contur.size()) + " ape, etajul " + std::to_string(c.etaj) + ": pantă " +
                    raspuns::MetriCuVirgula(c.pantaGrade, 2) + "°, streașină " + raspuns::MetriCuVirgula(c.streasina, 2) + " m";
    if (c.areNivel) t += ", la " + raspuns::MetriCuVirgula(c.nivel, 2) + " m peste etaj";
    t += ", contur de " + raspuns::MetriCuVirgula(std::abs(ArieSemnata(c.contur)), 2) + " m²";
    if (!c.goluri.empty()) t += ", cu " + std::to_string(c.goluri.size()) + " curte interioară";
    if (!c.laturi.empty()) t += "; " + DescriereLaturi(c.laturi);
    op->propunere = t;
    return {};
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    API_Element el{};
    el.header.type = ElemType(API_RoofID);
    // The class is set before the call so that the defaults asked for are those of a multi-plane
    // roof, and again after it because the call fills `el`.
    el.roof.roofClass = API_PolyRoofID;
    if (GSErrCode cod = ACAPI_Element_GetDefaults(&el, nullptr); cod != NoError)
        return "setările implicite ale acoperișului nu se pot citi (" + std::to_string(cod) + ")";
    el.roof.roofClass = API_PolyRoofID;
    el.header.floorInd = c.etaj;
    if (c.areNivel) el.roof.level = c.nivel;

    std::vector<std::vector<API_Coord>> inele = Inele(&c);
    std::size_t puncte = 0;
    for (const auto& inel : inele) puncte += inel.size();
    API_ElementMemo memo{};
    // Slot 0 is left unused and every ring repeats its first corner at its end. A contour of 4
    // corners and a courtyard of 3 need 4 + 3 + 2 + 1 = 10 slots.
    memo.coords = BMAllocateTypedHandle<API_Coord>(puncte + inele.size() + 1);
    memo.pends = BMAllocateTypedHandle<Int32>(inele.size() + 1);
    memo.parcs = BMAllocateTypedHandle<API_PolyArc>(0);
    if (memo.coords == nullptr || memo.pends == nullptr) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return "memorie plină";
    }
    Int32 k = 0;
    for (std::size_t r = 0; r < inele.size(); ++r) {
        // `k` moves on before each write, so filling starts at slot 1. For rings of 4 and 3
        // corners the ends written to `pends` are 5 and 9, and `k` finishes at 9, the coordinate
        // count given to the polygon.
        for (const API_Coord& p : inele[r]) (*memo.coords)[++k] = p;
        (*memo.coords)[++k] = inele[r].front();
        (*memo.pends)[r + 1] = k;
    }
    el.roof.poly = API_Polygon{k, static_cast<Int32>(inele.size()), 0};
    el.roof.overhangType = API_OffsetOverhang_Uniform;
    el.roof.eavesOverhang = c.streasina;
    el.roof.levelNum = 1;
    // A single level starting at height 0, with its angle in radians: 30° becomes about 0.5236.
    el.roof.levelData[0] = API_RoofLevelData{0, c.pantaGrade * kPi / 180};
    GSErrCode cod = ACAPI_Element_Create(&el, &memo);
    // The handles are released here whether or not the creation succeeded, before the error code
    // is looked at.
    ACAPI_DisposeElemMemoHdls(&memo);
    if (cod != NoError) return Cod(cod);
    op->create.push_back(el.header.guid);

    if (c.laturi.empty()) return {};
    Int32 schimbate = 0, taiati = 0;
    std::string nota;
    // From here on the roof exists and its GUID is in `op->create`, so a failure on the edges goes
    // into the note and the operation still answers as done.
    if (std::string r = AplicaLaturile(el.header.guid, c.laturi, &schimbate, &taiati, &nota); !r.empty()) {
        op->nota = "acoperișul s-a făcut, dar laturile nu: " + r;
        return {};
    }
    op->nota = NotaFrontoane(taiati, nota);
    return {};
}

}  // namespace modelare::acoperis_pante
