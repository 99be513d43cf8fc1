/*
 * Creates dimension chains on free points or wall ends, dimensions across the thickness of walls,
 * and level marks. In each operation Pregateste parses the request and describes it, while Aplica
 * parses it again, creates the elements and adds their GUIDs to op->create. Chains are built by
 * CotaNoua, whose calls must run in order: Implicit, Puncte, then Static or PePerete for each
 * slot, then Creeaza. Points of a chain are sorted and thinned along its direction beforehand, so
 * the slots follow the line. LantStatic and CotaDeNivel give other code the same chain and level
 * mark without a request.
 */
#include "Modelare/Cota.hpp"

#include <algorithm>
#include <cmath>

#include "Etaje.hpp"
#include "Jurnal.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modelare {

namespace {

// In metres. It also serves as the plan distance within which a point counts as standing on a
// wall's end.
constexpr double kContopire = 0.001;             // points closer along the chain are one
// Lets a failed allocation pass through the same GSErrCode handling as a refusal by Archicad; the
// number is the hexadecimal value read as a signed 32-bit integer.
constexpr GSErrCode kFaraMemorie = -2130313214;  // 0x81060002
// Checked after thinning, so 250 given points that come down to 180 distinct places are accepted.
constexpr std::size_t kMaxPuncteLant = 200;

// Signed distance of `p` from `o` along `d`, in metres only if `d` has length 1. With o = (1, 0)
// and d = (1, 0), the point (4, 5) lies at 3; its offset across the line does not count.
double Lungul(const API_Coord& p, const API_Coord& o, const API_Coord& d) { return (p.x - o.x) * d.x + (p.y - o.y) * d.y; }

// Ordered along the chain (equal places keep their order) and thinned: a point is kept only
// when it lies more than 1 mm beyond the last one kept.
void OrdoneazaSiContopeste(std::vector<API_Coord>& puncte, const API_Coord& o, const API_Coord& d) {
    // The stable sort decides which point survives among those at one place: the one given first.
    std::stable_sort(puncte.begin(), puncte.end(),
                     [&](const API_Coord& a, const API_Coord& b) { return Lungul(a, o, d) < Lungul(b, o, d); });
    std::vector<API_Coord> pastrate;
    // The gap is measured from the last point kept, not the last one seen. Places 0, 0.0006 and
    // 0.0012 keep the first and the third. Points far apart across the line but level along it
    // also merge into one.
    for (const auto& p : puncte)
        if (pastrate.empty() || Lungul(p, o, d) - Lungul(pastrate.back(), o, d) > kContopire) pastrate.push_back(p);
    puncte = std::move(pastrate);
}

// A new linear dimension from the Dimension tool's defaults; its memo is released when it goes.
class CotaNoua {
public:
    CotaNoua() = default;
    // A copy would hold the same memo handles, and both destructors would release them.
    CotaNoua(const CotaNoua&) = delete;
    CotaNoua& operator=(const CotaNoua&) = delete;
    ~CotaNoua() { ACAPI_DisposeElemMemoHdls(&memo_); }

    // The tool's dimension on the story, its line through `o` along `d`.
    GSErrCode Implicit(Int16 etaj, const API_Coord& o, const API_Coord& d, bool statica) {
        // The type has to be set before the call, since it tells Archicad which tool's defaults to
        // load.
        e_.header.type = ElemType(API_DimensionID);
        if (GSErrCode err = ACAPI_Element_GetDefaults(&e_, &memo_); err != NoError) return err;
        API_DimensionType& c = e_.dimension;
        c.head.floorInd = etaj;
        // From here on the tool's own settings are overridden; what is not assigned here stays as
        // the user set it in the tool.
        c.textPos = c.textWay = c.markerPlace = 0;
        c.usedIn3D = c.horizontalText = false;
        c.defStaticDim = statica;
        c.refC = o;
        // Stored as given, and Static projects onto it, so callers must pass a vector of length 1.
        c.direction = d;
        return NoError;
    }

    // `n` points, each with the tool's note, witness form and length; false when out of memory.
    bool Puncte(std::size_t n) {
        // The defaults may have come with a point list of their own, which is released before its
        // handle is overwritten.
        if (memo_.dimElems != nullptr) BMKillTypedHandle(memo_.dimElems);
        memo_.dimElems = BMAllocateTypedHandle<API_DimElem>(n);
        if (memo_.dimElems == nullptr) return false;
        const API_DimensionType& c = e_.dimension;
        // Has to match the number of records in the handle, which Archicad reads by this count.
        e_.dimension.nDimElem = static_cast<Int32>(n);
        for (std::size_t i = 0; i < n; ++i) {
            API_DimElem& p = (*memo_.dimElems)[i];
            p.note.contentType = c.defNote.contentType;
            // each point owns its own copy of a custom text
            p.note.contentUStr = c.defNote.contentUStr != nullptr ? new GS::UniString(*c.defNote.contentUStr) : nullptr;
            p.witnessForm = c.defWitnessForm;
            p.witnessVal = c.defWitnessVal;
        }
        return true;
    }

    // `p` is what gets measured, `pos` its foot on the dimension line. With the line through (0,
    // -2) along x, the point (3, 1) has t = 3 and its foot at (3, -2). Puncte must have run, with
    // `i` below its count.
    void Static(std::size_t i, const API_Coord& p) {
        const API_DimensionType& c = e_.dimension;
        API_DimElem& r = (*memo_.dimElems)[i];
        double t = Lungul(p, c.refC, c.direction);
        r.base.loc = p;
        r.fixedPos = true;
        r.pos = API_Coord{c.refC.x + t * c.direction.x, c.refC.y + t * c.direction.y};
    }

    // Ties the slot to the wall by GUID and index and stores no coordinates. For a wall's end,
    // `varf` is the 1 or 2 found by CapatDePerete.
    void PePerete(std::size_t i, const API_Guid& perete, Int32 varf, bool linie) {
        API_Base& b = (*memo_.dimElems)[i].base;
        b.typeID = API_WallID;
        b.guid = perete;
        b.line = linie;
        b.special = false;
        b.inIndex = varf;
    }

    GSErrCode Creeaza(API_Guid* creat) {
        GSErrCode err = ACAPI_Element_Create(&e_, &memo_);
        // Creation writes the new GUID into the header. On failure `creat` keeps its earlier
        // value.
        if (err == NoError && creat != nullptr) *creat = e_.header.guid;
        return err;
    }

private:
    API_Element e_{};
    API_ElementMemo memo_{};
};

// A level mark from the Level Dimension tool's defaults; Archicad's code.
GSErrCode NivelNou(const API_Coord& punct, Int16 etaj, API_Guid* creat) {
    API_Element e{};
    e.header.type = ElemType(API_LevelDimensionID);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError) return err;
    e.levelDimension.head.floorInd = etaj;
    e.levelDimension.loc = punct;
    // A level mark is a single point, so no memo is passed in either call.
    if (GSErrCode err = ACAPI_Element_Create(&e, nullptr); err != NoError) return err;
    if (creat != nullptr) *creat = e.header.guid;
    return NoError;
}

// The walls the item names, whole, in its order.
std::string Pereti(const rapidjson::Value& operatie, std::vector<API_Element>* pereti) {
    std::vector<API_Elem_Head> capete;
    if (std::string r = Elementele(operatie, capete); !r.empty()) return r;
    for (const auto& cap : capete) {
        API_Element w{};
        w.header.guid = cap.guid;
        // The type is tested before the read and again after it, because the second read brings
        // the element as it is in the model. One element that is no wall fails the whole request.
        if (cap.type.typeID != API_WallID || ACAPI_Element_Get(&w) != NoError || w.header.type.typeID != API_WallID)
            return "elementul " + raspuns::GuidText(cap.guid) + " nu e un perete";
        pereti->push_back(w);
    }
    return "";
}

}  // namespace

// `puncte` is taken by value because it is sorted and thinned here. `directie` must have length 1,
// both for the 1 mm limit and for the feet computed by Static.
std::string LantStatic(std::vector<API_Coord> puncte, const API_Coord& origine, const API_Coord& directie, Int16 etaj,
                       API_Guid* creat) {
    OrdoneazaSiContopeste(puncte, origine, directie);
    if (puncte.size() < 2) return "un singur punct pe direcția cotei";
    CotaNoua c;
    if (GSErrCode err = c.Implicit(etaj, origine, directie, true); err != NoError) return Cod(err);
    if (!c.Puncte(puncte.size())) return "memorie plină";
    for (std::size_t i = 0; i < puncte.size(); ++i) c.Static(i, puncte[i]);
    API_Guid nou{};
    if (GSErrCode err = c.Creeaza(&nou); err != NoError) return Cod(err);
    if (creat != nullptr) *creat = nou;
    return "";
}

std::string CotaDeNivel(const API_Coord& punct, Int16 etaj, API_Guid* creat) {
    GSErrCode err = NivelNou(punct, etaj, creat);
    return err == NoError ? "" : Cod(err);
}

namespace cota {

namespace {

// An empty `pereti` means a static chain on free points; otherwise the points are the walls' ends
// and the chain is tied to them. `directie` has length 1 after Citeste.
struct Cerere {
    std::vector<API_Coord> puncte;
    std::vector<API_Element> pereti;
    API_Coord pozitie{};
    API_Coord directie{1, 0};
    std::string cuvant;
    Int16 etaj = 0;
};

std::string DinPereti(const rapidjson::Value& operatie, Cerere* c) {
    if (std::string r = Pereti(operatie, &c->pereti); !r.empty()) return r;
    for (const auto& w : c->pereti) {
        // a chain tied to walls stands on one story: theirs
        if (w.header.floorInd != c->pereti.front().header.floorInd)
            return "pereții sunt pe etaje diferite: o cotă legată de ei se pune pe un singur etaj";
        // Walls that meet share an end, which is taken once: two walls forming a corner give 3
        // points, not 4. The test is in plan, as the direction is not settled yet.
        for (const API_Coord& p : {w.wall.begC, w.wall.endC}) {
            bool aproape = std::any_of(c->puncte.begin(), c->puncte.end(),
                                       [&](const API_Coord& q) { return std::hypot(p.x - q.x, p.y - q.y) < kContopire; });
            if (!aproape) c->puncte.push_back(p);
        }
    }
    // Walls dictate the story; Citeste reads one from the request only for free points.
    c->etaj = c->pereti.front().header.floorInd;
    return "";
}

std::string Citeste(const rapidjson::Value& operatie, Cerere* c) {
    if (!raspuns::PunctInMetri(operatie, "pozitie", &c->pozitie).empty())
        return "dai `pozitie`: [[x, y]], un punct prin care trece linia de cotă (de pildă la 1,5 m în afara fațadei)";
    // Naming walls wins over `puncte`, which is then not read at all.
    if (raspuns::Membru(operatie, "guiduri") != nullptr || raspuns::Membru(operatie, "selectia") != nullptr) {
        if (std::string r = DinPereti(operatie, c); !r.empty()) return r;
    } else {
        if (std::string r = raspuns::PuncteInMetri(operatie, "puncte", 2, &c->puncte); !r.empty())
            return r + " (sau `guiduri` de pereți, pentru o cotă legată de ei)";
        if (std::string r = etaje::CerutInt32SauActiv(operatie, c->etaj); !r.empty()) return r;
    }
    c->cuvant = raspuns::TextIntreg(operatie, "directie");
    if (c->cuvant.empty()) c->cuvant = "aliniat";
    if (c->cuvant == "x") {
        c->directie = API_Coord{1, 0};
    } else if (c->cuvant == "y") {
        c->directie = API_Coord{0, 1};
    } else if (c->cuvant == "aliniat") {
        // Runs from the first to the last point in the order given, so it must come before the
        // sorting below. With walls, the first wall alone sets the direction.
        API_Coord a = c->pereti.empty() ? c->puncte.front() : c->pereti.front().wall.begC;
        API_Coord b = c->pereti.empty() ? c->puncte.back() : c->pereti.front().wall.endC;
        double l = std::hypot(b.x - a.x, b.y - a.y);
        // From (0, 0) to (3, 4) the length is 5 and the direction (0.6, 0.8). Coinciding ends, as
        // when the last point repeats the first, would divide by zero, so the chain then runs
        // along x.
        c->directie = l < 1e-9 ? API_Coord{1, 0} : API_Coord{(b.x - a.x) / l, (b.y - a.y) / l};
    } else {
        return "`directie` e x (orizontală), y (verticală) sau aliniat (de-a lungul primelor puncte / primului perete)";
    }
    // Points that differ in plan can still merge here: the ends of a single wall running straight
    // along y are one place in direction x, and the request is refused.
    OrdoneazaSiContopeste(c->puncte, c->pozitie, c->directie);
    if (c->puncte.size() < 2) return "punctele cad toate în același loc pe direcția cotei: alege altă `directie`";
    if (c->puncte.size() > kMaxPuncteLant) return "cel mult 200 de puncte pe un lanț";
    return "";
}

// The wall end a point of a chain on walls stands on: the first wall, start before end.
bool CapatDePerete(const Cerere& c, const API_Coord& p, const API_Element** perete, Int32* varf) {
    // At a shared corner the point is tied to whichever wall was listed first. The pointer handed
    // back refers into c.pereti, so it is good only while `c` lives and that vector is unchanged.
    for (const auto& w : c.pereti)
        for (Int32 v : {1, 2}) {
            const API_Coord& q = v == 1 ? w.wall.begC : w.wall.endC;
            if (std::hypot(p.x - q.x, p.y - q.y) < kContopire) {
                *perete = &w;
                *varf = v;
                return true;
            }
        }
    return false;
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    op->etaj = c.etaj;
    // Citeste lets through just three words, so whatever is neither x nor y is "aliniat".
    const char* nume = c.cuvant == "x" ? "orizontal" : c.cuvant == "y" ? "vertical" : "aliniat";
    op->propunere = "Lanț de cote, etajul " + std::to_string(c.etaj) + ": " + std::to_string(c.puncte.size()) + " puncte" +
                    (c.pereti.empty() ? std::string(" (static)") : ", legat de " + std::to_string(c.pereti.size()) + " pereți") +
                    ", " + nume + ", prin (" + raspuns::MetriCuVirgula(c.pozitie.x, 2) + "; " +
                    raspuns::MetriCuVirgula(c.pozitie.y, 2) + ")";
    return "";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    // One flag decides both how the dimension is declared and how its slots are filled, so that
    // the two cannot disagree.
    bool statica = c.pereti.empty();
    CotaNoua cota;
    if (GSErrCode err = cota.Implicit(c.etaj, c.pozitie, c.directie, statica); err != NoError) return Cod(err);
    if (!cota.Puncte(c.puncte.size())) return "memorie plină";
    for (std::size_t i = 0; i < c.puncte.size(); ++i) {
        // On walls, each point was copied from a wall's end and thinning only removes points, so
        // the search finds an owner for each slot.
        const API_Element* perete = nullptr;
        Int32 varf = 0;
        if (statica)
            cota.Static(i, c.puncte[i]);
        else if (CapatDePerete(c, c.puncte[i], &perete, &varf))
            cota.PePerete(i, perete->header.guid, varf, false);
    }
    API_Guid nou{};
    if (GSErrCode err = cota.Creeaza(&nou); err != NoError) {
        // The log records which kind of chain was refused, which the code returned to the user
        // does not tell.
        jurnal::Scrie("modelare: cota refuzata, " + std::to_string(err) + (statica ? " (statica)" : " (pe pereti)"));
        return Cod(err);
    }
    op->create.push_back(nou);
    return "";
}

}  // namespace cota

namespace cota_grosime {

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    std::vector<API_Element> pereti;
    if (std::string r = Pereti(operatie, &pereti); !r.empty()) return r;
    // Only the first wall's story is shown for the operation; the walls may stand on several, and
    // Aplica puts each dimension on its own wall's story.
    op->etaj = pereti.front().header.floorInd;
    op->numar = static_cast<int>(pereti.size());
    op->propunere = "Cote pe grosimea a " + std::to_string(pereti.size()) + " pereți (la mijlocul fiecăruia, legate de ei)";
    return "";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    std::vector<API_Element> pereti;
    if (std::string r = Pereti(operatie, &pereti); !r.empty()) return r;
    int refuzate = 0;
    GSErrCode ultimul = NoError;
    for (const auto& w : pereti) {
        const API_WallType& p = w.wall;
        API_Coord v{p.endC.x - p.begC.x, p.endC.y - p.begC.y};
        double l = std::hypot(v.x, v.y);
        API_Coord mijloc{(p.begC.x + p.endC.x) / 2, (p.begC.y + p.endC.y) / 2};
        // The wall's direction turned by 90 degrees, so the line crosses the wall at its middle. A
        // wall from (0, 0) to (4, 0) gives the middle (2, 0) and the normal (0, 1). A wall without
        // length takes (0, 1) too, avoiding a division by zero.
        API_Coord normala = l < 1e-9 ? API_Coord{0, 1} : API_Coord{-v.y / l, v.x / l};
        // One object per wall, so each memo is released at the end of its turn, also after a
        // failure.
        CotaNoua cota;
        API_Guid nou{};
        GSErrCode err = cota.Implicit(w.header.floorInd, mijloc, normala, false);
        // A failed allocation is tallied like a refusal, and the next wall is still tried.
        if (err == NoError && !cota.Puncte(2)) err = kFaraMemorie;
        if (err == NoError) {
            // Both slots name the same wall, with `line` set, unlike the chains on wall ends.
            cota.PePerete(0, w.header.guid, 11, true);
            cota.PePerete(1, w.header.guid, 21, true);
            err = cota.Creeaza(&nou);
        }
        if (err != NoError) {
            ++refuzate;
            ultimul = err;
        } else {
            op->create.push_back(nou);
        }
    }
    // An error only when no wall got its dimension. Two refusals out of five leave three
    // dimensions and a note with the last code.
    if (refuzate == static_cast<int>(pereti.size())) return Cod(ultimul);
    if (refuzate > 0) op->nota = std::to_string(refuzate) + " cote refuzate (cod " + std::to_string(ultimul) + ")";
    return "";
}

}  // namespace cota_grosime

namespace cota_nivel {

namespace {

// One point is enough here, whereas a chain needs two.
std::string Citeste(const rapidjson::Value& operatie, std::vector<API_Coord>* puncte, Int16* etaj) {
    if (std::string r = raspuns::PuncteInMetri(operatie, "puncte", 1, puncte); !r.empty()) return r;
    return etaje::CerutInt32SauActiv(operatie, *etaj);
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    std::vector<API_Coord> puncte;
    if (std::string r = Citeste(operatie, &puncte, &op->etaj); !r.empty()) return r;
    op->numar = static_cast<int>(puncte.size());
    op->propunere = std::to_string(puncte.size()) + " cote de nivel pe etajul " + std::to_string(op->etaj) +
                    " (cota o măsoară Archicad: față plăcii sau a elementului de sub punct, altfel nivelul etajului)";
    return "";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    std::vector<API_Coord> puncte;
    // A local copy takes the story parsed this time, so op->etaj stays as it was.
    Int16 etaj = op->etaj;
    if (std::string r = Citeste(operatie, &puncte, &etaj); !r.empty()) return r;
    std::size_t facute = 0;
    GSErrCode ultimul = NoError;
    for (const auto& p : puncte) {
        API_Guid nou{};
        if (GSErrCode err = NivelNou(p, etaj, &nou); err != NoError) {
            ultimul = err;
            // A refused point does not stop the others; the marks already made stay in op->create.
            continue;
        }
        op->create.push_back(nou);
        ++facute;
    }
    // Fails only when no mark was made. With 4 points and 3 marks the result is a success, and the
    // note counts 4 - 3 = 1 refused.
    if (facute == 0) return Cod(ultimul);
    if (std::size_t refuzate = puncte.size() - facute; refuzate > 0)
        op->nota = std::to_string(refuzate) + " cote de nivel refuzate (cod " + std::to_string(ultimul) + ")";
    return "";
}

}  // namespace cota_nivel

}  // namespace modelare
