/*
 * Reads the settings of single roof edges, finds the edges they name, writes them into the roof's
 * stored edge records and fits the walls under gables to the result. CitesteLaturile builds the
 * list, NumaraCaStocat adapts its numbers when rings were reversed, and AplicaLaturile changes the
 * roof before touching any wall. PeretiiFrontoanelor finds the walls in advance without changing
 * anything. Both ways go through PeLaturi and PeretiSubFronton, so a change to the matching there
 * alters the forecast and the real operation together.
 */
#include "Modelare/Cadru/LaturiAcoperis.hpp"

#include <algorithm>
#include <cmath>

#include "Jurnal.hpp"
#include "Luate.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPrag = 0.7071;  // just below √2/2: an edge at 45° faces two ways
constexpr const char* kFormaLaturi =
    "`laturi` = [{\"latura\": 2 | \"est\", \"panta_grade\": 45 | \"fronton\": true, \"streasina\": 0.6}]";
constexpr const char* kFaraLatura =
    "fiecare element din `laturi` are `latura`: numărul laturii (1 = de la primul punct) sau nord / sud / est / vest";
constexpr const char* kLaturaRea = "`latura` e un număr (1 = de la primul punct al conturului) sau nord / sud / est / vest";
constexpr const char* kFrontoane = "`frontoane` = [\"est\", \"vest\"] sau numerele laturilor";

bool NumeCardinal(const std::string& s) { return s == "nord" || s == "sud" || s == "est" || s == "vest"; }

// An edge number (an integer of 1 or more) or one of the four names.
bool Latura(const rapidjson::Value& v, LaturaAcoperis* l) {
    // An integer below 1 falls through to the string test and is refused, and so is 2.0, which
    // RapidJSON does not hold as an int.
    if (v.IsInt() && v.GetInt() >= 1) {
        l->numar = v.GetInt();
        return true;
    }
    if (!v.IsString()) return false;
    l->nume.assign(v.GetString(), v.GetStringLength());
    return NumeCardinal(l->nume);
}

std::string CitesteUna(const rapidjson::Value& e, LaturaAcoperis* l) {
    if (!e.IsObject() || !e.HasMember("latura")) return kFaraLatura;
    if (!Latura(e["latura"], l)) return kLaturaRea;
    raspuns::Bool(e, "fronton", &l->fronton);
    if (raspuns::Are(e, "panta_grade")) {
        double p = 0;
        // Both bounds are excluded, the same range as for the slope of a whole new roof.
        if (!raspuns::NumarFinit(e, "panta_grade", &p) || p <= 0 || p >= 80) return "`panta_grade` pe latură e între 0 și 80";
        l->arePanta = true, l->pantaGrade = p;
    }
    if (raspuns::Are(e, "streasina")) {
        double s = 0;
        if (!raspuns::NumarFinit(e, "streasina", &s) || s < 0 || s > 3) return "`streasina` pe latură e în metri, între 0 și 3";
        l->areStreasina = true, l->streasina = s;
    }
    // An entry has to ask for something: an edge with just `fronton`: false is refused.
    if (!l->fronton && !l->arePanta && !l->areStreasina) return "pe fiecare latură dai `panta_grade`, `fronton` sau `streasina`";
    return {};
}

// Whether an edge with this outward normal faces the named way.
bool Priveste(const std::string& nume, double nx, double ny) {
    // The normal has length 1, so its components are compared directly. With normal (0.5, 0.866)
    // an edge faces north only, since 0.5 is below the threshold.
    if (nume == "nord") return ny > kPrag;
    if (nume == "sud") return ny < -kPrag;
    if (nume == "est") return nx > kPrag;
    if (nume == "vest") return nx < -kPrag;
    return false;
}

// One gable edge as it lies in the roof: its first and second outline point.
struct LaturaFronton {
    API_Coord inceput;
    API_Coord sfarsit;
};

// The walls of the story that stand under one of the gable edges, in the order of the list.
std::vector<API_Guid> PeretiSubFronton(Int16 etaj, const std::vector<LaturaFronton>& frontoane) {
    std::vector<API_Guid> r;
    for (const API_Element& el : PeretiDrepti(etaj)) {
        const API_WallType& w = el.wall;
        double wx = w.endC.x - w.begC.x, wy = w.endC.y - w.begC.y, lw = std::hypot(wx, wy);
        // Very short walls, and very short edges below, have no dependable direction, and their
        // lengths are divisors further on.
        if (lw < 0.1) continue;
        API_Coord mijloc{(w.begC.x + w.endC.x) / 2, (w.begC.y + w.endC.y) / 2};
        for (const LaturaFronton& f : frontoane) {
            double ex = f.sfarsit.x - f.inceput.x, ey = f.sfarsit.y - f.inceput.y, le = std::hypot(ex, ey);
            if (le < 0.1) continue;
            // The cross product over both lengths is the sine of the angle between wall and edge,
            // so about 1.1° of deviation is accepted. The absolute value makes a wall drawn in the
            // opposite direction count as parallel too.
            if (std::fabs(wx * ey - wy * ex) / (lw * le) > 0.02) continue;
            // Distance from the middle of the wall to the infinite line of the edge. A wall 0.3 m
            // thick may be up to 0.9 m away, on either side of the line.
            double d = std::fabs((mijloc.x - f.inceput.x) * ey - (mijloc.y - f.inceput.y) * ex) / le;
            if (d > w.thickness + 0.6) continue;
            // `a` and `b` are the wall's ends measured in metres along the edge from its start;
            // they can be negative or beyond `le`.
            double a = ((w.begC.x - f.inceput.x) * ex + (w.begC.y - f.inceput.y) * ey) / le;
            double b = ((w.endC.x - f.inceput.x) * ex + (w.endC.y - f.inceput.y) * ey) / le;
            double lo = std::clamp(std::min(a, b), 0.0, le), hi = std::clamp(std::max(a, b), 0.0, le);
            // At least half the wall must lie along the edge. On an 8 m edge, a 6 m wall reaching
            // from -2 to 4 overlaps by 4 m and is kept; from -4 to 2 it overlaps by only 2 m and
            // is left out.
            if (hi - lo < lw / 2) continue;
            r.push_back(el.header.guid);
            // A wall that fits several gable edges is listed once.
            break;
        }
    }
    return r;
}

std::string Scurt(const API_Guid& g) { return raspuns::GuidText(g).substr(0, 8); }

// Takes the element by value, so the caller's copy keeps the old height; TaiePeretii depends on
// this to know what to go back to. The mask names the height alone, which leaves the wall's other
// settings out of the change.
GSErrCode SchimbaInaltimea(API_Element el, double inaltime) {
    API_Element masca{};
    ACAPI_SetMaskField(masca.wall.height);
    el.wall.height = inaltime;
    return ACAPI_Element_Change(&el, &masca, nullptr, 0, true);
}

// `nota` may be null, for callers that want no remarks.
void Adauga(std::string* nota, const std::string& fraza) {
    if (nota != nullptr) raspuns::AdaugaFraza(nota, fraza);
}

// Raises the walls under the gables 0.3 m above the roof's top and trims them to it; walls raised
// for a trim Archicad refuses go back to their height. Returns how many walls were trimmed.
Int32 TaiePeretii(const API_Element& acoperis, const std::vector<LaturaFronton>& frontoane, std::string* nota) {
    for (const LaturaFronton& f : frontoane)
        jurnal::Scrie("acoperis: fronton (" + raspuns::MetriCuVirgula(f.inceput.x, 2) + "; " +
                      raspuns::MetriCuVirgula(f.inceput.y, 2) + ") -> (" + raspuns::MetriCuVirgula(f.sfarsit.x, 2) + "; " +
                      raspuns::MetriCuVirgula(f.sfarsit.y, 2) + ")");
    std::vector<API_Guid> pereti = PeretiSubFronton(acoperis.header.floorInd, frontoane);
    if (pereti.empty()) return 0;
    API_Box3D cutie{};
    // Without the roof's bounds there is no height to raise to, so the walls stay as they are and
    // the result is 0.
    if (ACAPI_Element_CalcBounds(&acoperis.header, &cutie) != NoError) return 0;
    std::vector<API_Guid> deTaiat;
    std::vector<std::pair<API_Element, double>> ridicati;  // the wall as it was, and its height before
    std::vector<std::string> neridicati;
    for (const API_Guid& g : pereti) {
        API_Element el{};
        el.header.guid = g;
        API_Box3D c{};
        if (ACAPI_Element_Get(&el) != NoError || ACAPI_Element_CalcBounds(&el.header, &c) != NoError) {
            neridicati.push_back(Scurt(g));
            continue;
        }
        // Adds the gap between the two tops to the present height, so the level of the wall's base
        // does not matter. With the roof's top at 6.0, the wall's top at 5.8 and a height of 2.8,
        // the new height is 3.3 and the wall ends at 6.3.
        double inaltime = cutie.zMax - c.zMax + el.wall.height + 0.3;
        // A wall already tall enough keeps its height but is still trimmed.
        if (inaltime > el.wall.height) {
            if (SchimbaInaltimea(el, inaltime) != NoError) {
                neridicati.push_back(Scurt(g));
                continue;
            }
            // `el` still holds the height from before the change, so it serves as the second value
            // here.
            ridicati.emplace_back(el, el.wall.height);
        }
        // Reached only by walls that were read and, where needed, raised; one that failed would
        // not reach the roof and is left out of the trim.
        deTaiat.push_back(g);
    }
    // Stays NoError when no wall is left to trim, so the function then returns 0 without reporting
    // a refusal.
    GSErrCode cod = NoError;
    if (!deTaiat.empty()) {
        GS::Array<API_Guid> lista;
        for (const API_Guid& g : deTaiat) lista.Push(g);
        cod = ACAPI_Element_Trim_ElementsWith(lista, acoperis.header.guid, APITrim_KeepInside);
    }
    jurnal::Scrie("acoperis: frontoane " + std::to_string(frontoane.size()) + ", pereti sub ele " +
                  std::to_string(pereti.size()) + ", de taiat " + std::to_string(deTaiat.size()) + ", trim " +
                  std::to_string(cod) + ", coama " + raspuns::MetriCuVirgula(cutie.zMax, 2));
    // Reported even when the other walls were trimmed successfully.
    if (!neridicati.empty()) {
        std::string lista;
        for (const std::string& s : neridicati) lista += (lista.empty() ? "" : ", ") + s;
        Adauga(nota, "pereții de sub frontoane " + lista + " nu s-au putut ridica");
    }
    if (cod == NoError) return static_cast<Int32>(deTaiat.size());
    // Walls 0.3 m above the ridge and not cut would stick out through the roof.
    std::size_t coborati = 0;
    // Just the walls raised above are lowered; those that were tall enough were never changed.
    // `coborati` counts the changes Archicad accepted, so it can be less than the number raised.
    for (const auto& [el, inainte] : ridicati)
        if (SchimbaInaltimea(el, inainte) == NoError) ++coborati;
    Adauga(nota, "Archicad n-a tăiat pereții de sub frontoane după acoperiș (cod " + std::to_string(cod) + "); " +
                     std::to_string(coborati) + " pereți ridicați au revenit la înălțimea lor");
    return 0;
}

// The roof's outline memo, with its contour ends and edge records checked against their blocks.
struct Contur {
    // The destructor releases these handles, so a Contur is used in place and passed by reference;
    // a copy would release the same handles again.
    API_ElementMemo memo{};
    Int32 puncte = 0;  // coordinate slots, slot 0 included
    std::vector<Int32> capete;
    ~Contur() { ACAPI_DisposeElemMemoHdls(&memo); }

    // Meant to be called once on a fresh object, because `capete` is appended to and not cleared.
    // After a false answer the accessors below must not be used, as the handles may be null.
    bool Citeste(const API_Guid& g) {
        if (ACAPI_Element_GetMemo(g, &memo, APIMemoMask_RoofEdges) != NoError) return false;
        if (memo.coords == nullptr || memo.pends == nullptr || memo.roofEdges == nullptr) return false;
        // Handle sizes are in bytes, so dividing by the item size gives the number of slots.
        puncte = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) / static_cast<Int32>(sizeof(API_Coord));
        Int32 nCapete = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.pends)) / static_cast<Int32>(sizeof(Int32));
        Int32 nLaturi =
            BMGetHandleSize(reinterpret_cast<GSHandle>(memo.roofEdges)) / static_cast<Int32>(sizeof(API_RoofEdgeData));
        // PeLaturi starts the first ring one slot after this entry, so it must be 0 for the ring
        // to begin at slot 1.
        if (nCapete < 1 || (*memo.pends)[0] != 0) return false;
        // Ends {0, 5, 9} need at least 10 coordinate slots and 10 edge records. {0, 5, 5} is
        // refused because the ends must rise strictly.
        for (Int32 i = 0; i < nCapete; ++i) {
            Int32 c = (*memo.pends)[i];
            // Every end inside both blocks and after the one before: no read outside a block.
            if (c < 0 || c >= puncte || c >= nLaturi || (i > 0 && c <= capete.back())) return false;
            capete.push_back(c);
        }
        return true;
    }
    const API_Coord& P(Int32 i) const { return (*memo.coords)[i]; }
    std::vector<API_Coord> Puncte() const { return std::vector<API_Coord>(*memo.coords, *memo.coords + puncte); }
    // Gives a reference into the memo, so what Aplica writes through it is what AplicaLaturile
    // later sends to Archicad.
    API_RoofEdgeData& Latura(Int32 i) { return (*memo.roofEdges)[i]; }
};

// Every edge of the contours (`puncte` from slot 1, each contour closed by its first corner and
// ending at its entry of `capete`) that an entry of the list names, by its number or by the way it
// faces, seen from the first contour's turn: `fa(start of the edge, the entry)`. How many edges.
template <class F>
Int32 PeLaturi(const std::vector<API_Coord>& p, const std::vector<Int32>& capete, const std::vector<LaturaAcoperis>& laturi,
               F fa) {
    // Multiplying by this sign makes the normal point away from the roof whichever way the contour
    // turns. On a counter-clockwise contour the southern edge runs east and gets the normal (0,
    // -1). Courtyards use the same sign: as they turn the other way, their normals point into the
    // courtyard.
    double semn = 1;
    if (capete.size() > 1 && capete[1] >= 2) {
        double s = 0;
        for (Int32 i = 1; i < capete[1]; ++i) s += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
        semn = s >= 0 ? 1 : -1;
    }
    Int32 numar = 0, atinse = 0;
    for (std::size_t r = 1; r < capete.size(); ++r)
        for (Int32 i = capete[r - 1] + 1; i < capete[r]; ++i) {
            // Counted before the length test, so an edge of no length keeps its number and the
            // later ones do not shift.
            ++numar;
            double dx = p[i + 1].x - p[i].x, dy = p[i + 1].y - p[i].y, lungime = std::hypot(dx, dy);
            if (lungime < 1e-6) continue;
            double nx = semn * dy / lungime, ny = -semn * dx / lungime;
            bool atinsa = false;
            for (const LaturaAcoperis& l : laturi) {
                // Every entry that matches is handed on in list order, so where two set the same
                // thing on one edge the later one wins. The edge still counts once in the result.
                if (l.numar != numar && (l.nume.empty() || !Priveste(l.nume, nx, ny))) continue;
                fa(i, l);
                atinsa = true;
            }
            if (atinsa) ++atinse;
        }
    return atinse;
}

// The walls of the story under the gables the list makes on those contours, noted as read.
std::vector<API_Guid> PeretiiFrontoanelor(Int16 etaj, const std::vector<API_Coord>& p, const std::vector<Int32>& capete,
                                          const std::vector<LaturaAcoperis>& laturi) {
    std::vector<LaturaFronton> frontoane;
    PeLaturi(p, capete, laturi, [&](Int32 i, const LaturaAcoperis& l) {
        // An edge named as a gable by two entries is added twice, which does not repeat any wall
        // because PeretiSubFronton stops at the first edge that fits.
        if (l.fronton) frontoane.push_back(LaturaFronton{p[i], p[i + 1]});
    });
    // With no gables the walls of the story are not read at all, yet the note below is still made,
    // with an empty list.
    std::vector<API_Guid> pereti = frontoane.empty() ? std::vector<API_Guid>{} : PeretiSubFronton(etaj, frontoane);
    luate::Noteaza("de sub frontoanele acoperișului, etajul " + std::to_string(etaj), pereti);
    return pereti;
}

void Aplica(const LaturaAcoperis& l, API_RoofEdgeData& d) {
    // Every level of the edge gets the same setting, and the clamp keeps the loop inside the fixed
    // array of levels.
    for (Int32 k = 0; k < std::clamp(d.levelNum, 0, kRoofLevelsMax); ++k) {
        API_RoofPlaneLevel& n = d.levels[k];
        // A gable takes precedence over a slope in the same entry: with `fronton` and 45° together
        // the angle is not written. The overhang is set in both cases. A slope alone is stored in
        // radians, 45° as about 0.7854.
        if (l.fronton) {
            n.planeType = API_RoofPlane_Gable;
        } else if (l.arePanta) {
            n.planeType = API_RoofPlane_Sloped;
            n.angle = l.pantaGrade * kPi / 180;
        }
        if (l.areStreasina) n.eavesOverhang = l.streasina;
    }
}

}  // namespace

// Appends `laturi` first and `frontoane` after it. PeLaturi applies entries in that order, so an
// edge given a slope in the first and named in the second ends up a gable.
std::string CitesteLaturile(const rapidjson::Value& operatie, std::vector<LaturaAcoperis>* laturi) {
    if (!operatie.IsObject()) return {};
    if (operatie.HasMember("laturi")) {
        const rapidjson::Value& v = operatie["laturi"];
        if (!v.IsArray()) return kFormaLaturi;
        for (const auto& e : v.GetArray()) {
            LaturaAcoperis l;
            if (std::string r = CitesteUna(e, &l); !r.empty()) return r;
            laturi->push_back(l);
        }
    }
    if (operatie.HasMember("frontoane")) {
        const rapidjson::Value& v = operatie["frontoane"];
        if (!v.IsArray()) return kFrontoane;
        for (const auto& e : v.GetArray()) {
            LaturaAcoperis l;
            // The entries here are bare numbers or names, read by the same rules as `latura` in
            // the longer form.
            if (!Latura(e, &l)) return kFrontoane;
            l.fronton = true;
            laturi->push_back(l);
        }
    }
    return {};
}

// Produces text such as "latura 2: fronton, streașină 0,60 m; latura de est: pantă 45,00°".
// Numbers appear as they stand in the list, so a list already renumbered would show numbers the
// user never gave.
std::string DescriereLaturi(const std::vector<LaturaAcoperis>& laturi) {
    std::string r;
    for (const LaturaAcoperis& l : laturi) {
        if (!r.empty()) r += "; ";
        r += l.nume.empty() ? "latura " + std::to_string(l.numar) : "latura de " + l.nume;
        r += ": ";
        std::string setari;
        auto pune = [&](const std::string& s) { setari += (setari.empty() ? "" : ", ") + s; };
        if (l.fronton) pune("fronton");
        if (l.arePanta) pune("pantă " + raspuns::MetriCuVirgula(l.pantaGrade, 2) + "°");
        if (l.areStreasina) pune("streașină " + raspuns::MetriCuVirgula(l.streasina, 2) + " m");
        r += setari;
    }
    return r;
}

// `inele` holds the number of corners of each ring, without the closing one. Entries with no
// positive number are left alone, since a direction does not depend on where a ring starts.
void NumaraCaStocat(std::vector<LaturaAcoperis>* laturi, const std::vector<std::size_t>& inele,
                    const std::vector<bool>& inversate) {
    for (LaturaAcoperis& l : *laturi) {
        if (l.numar <= 0) continue;
        std::size_t k = static_cast<std::size_t>(l.numar), inceput = 0;
        // `inceput` is the number of edges in the rings before this one; it grows by the size of
        // the ring just passed before `r` moves on. A number beyond the last ring stays unchanged
        // and later matches no edge.
        for (std::size_t r = 0; r < inele.size(); inceput += inele[r], ++r) {
            std::size_t n = inele[r];
            if (k > inceput + n) continue;
            std::size_t local = k - inceput;
            // Reversing n corners turns edge `local` into edge n - `local`, while the last edge,
            // which joins the last corner to the first, keeps its number. With rings of 4 and 3
            // corners, both reversed, edge 6 is the second of its ring and becomes 4 + 3 - 2 = 5,
            // while edge 7 stays 7.
            if (r < inversate.size() && inversate[r] && local < n) l.numar = static_cast<Int32>(inceput + n - local);
            break;
        }
    }
}

std::string AplicaLaturile(const API_Guid& acoperis, const std::vector<LaturaAcoperis>& laturi, Int32* schimbate, Int32* taiati,
                           std::string* nota) {
    *schimbate = 0;
    *taiati = 0;
    if (laturi.empty()) return {};
    API_Element el{};
    el.header.guid = acoperis;
    if (ACAPI_Element_Get(&el) != NoError || el.header.type.typeID != API_RoofID || el.roof.roofClass != API_PolyRoofID)
        return "acoperișul nu e unul în ape (Multi-plane Roof)";
    Contur c;
    if (!c.Citeste(acoperis)) return "conturul acoperișului nu se poate citi";
    // Filled while the memo is edited, with copies of the corners, so trimming does not depend on
    // the memo after the change.
    std::vector<LaturaFronton> frontoane;
    *schimbate = PeLaturi(c.Puncte(), c.capete, laturi, [&](Int32 i, const LaturaAcoperis& l) {
        Aplica(l, c.Latura(i));
        if (l.fronton) frontoane.push_back(LaturaFronton{c.P(i), c.P(i + 1)});
    });
    // Nothing has been sent to Archicad yet, so the roof is unchanged when no edge matches.
    if (*schimbate == 0)
        return "nicio latură a acoperișului nu se potrivește (laturile sunt numărate de la primul punct al conturului)";

    API_Element masca{};
    // Overhangs set on single edges need the per-edge mode, so a roof in another mode is switched.
    // The mask stays empty otherwise, and the change then carries the edge records alone.
    if (el.roof.overhangType != API_OffsetOverhang_PerEdge &&
        std::any_of(laturi.begin(), laturi.end(), [](const LaturaAcoperis& l) { return l.areStreasina; })) {
        el.roof.overhangType = API_OffsetOverhang_PerEdge;
        ACAPI_SetMaskField(masca.roof.overhangType);
    }
    if (GSErrCode cod = ACAPI_Element_Change(&el, &masca, &c.memo, APIMemoMask_RoofEdges, true); cod != NoError) {
        *schimbate = 0;
        return "laturile acoperișului nu s-au schimbat (" + Cod(cod) + ")";
    }
    // Comes after the roof's change because TaiePeretii measures the top of the roof and trims to
    // its shape, and a new slope or gable can move both. Trouble with the walls goes to `nota` and
    // does not make the edges fail.
    if (!frontoane.empty()) *taiati = TaiePeretii(el, frontoane, nota);
    return {};
}

// For a roof already in the model; its edge numbers must be those of the stored outline. An
// element or outline that cannot be read gives an empty list, with no note made.
std::vector<API_Guid> PeretiiFrontoanelor(const API_Guid& acoperis, const std::vector<LaturaAcoperis>& laturi) {
    API_Element el{};
    el.header.guid = acoperis;
    Contur c;
    if (ACAPI_Element_Get(&el) != NoError || !c.Citeste(acoperis)) return {};
    return PeretiiFrontoanelor(el.header.floorInd, c.Puncte(), c.capete, laturi);
}

std::vector<API_Guid> PeretiiFrontoanelor(Int16 etaj, const std::vector<std::vector<API_Coord>>& inele,
                                          const std::vector<LaturaAcoperis>& laturi) {
    // The rings laid out as the roof's memo keeps them: slot 0 empty, each ring closed by its first corner.
    std::vector<API_Coord> puncte{API_Coord{}};
    // The leading 0 stands for the unused slot, as Contur::Citeste demands of a stored roof.
    std::vector<Int32> capete{0};
    for (const auto& inel : inele) {
        // An empty ring has no first corner to close with and would repeat the previous end.
        if (inel.empty()) continue;
        puncte.insert(puncte.end(), inel.begin(), inel.end());
        puncte.push_back(inel.front());
        // The index of the closing corner just added: a lone ring of 4 corners fills slots 1 to 5
        // and gives the end 5.
        capete.push_back(static_cast<Int32>(puncte.size()) - 1);
    }
    return PeretiiFrontoanelor(etaj, puncte, capete, laturi);
}

// With no wall trimmed only the other remarks are returned, which may be an empty text.
std::string NotaFrontoane(Int32 taiati, const std::string& altele) {
    if (taiati < 1) return altele;
    return std::to_string(taiati) + " pereți de sub frontoane ridicați și tăiați după acoperiș" +
           (altele.empty() ? "" : "; " + altele);
}

}  // namespace modelare
