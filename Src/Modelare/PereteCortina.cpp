/*
 * Creates one curtain wall along a polyline, starting from the tool's defaults and replacing what
 * the request gives. Aplica first tries with the requested grid and, if Archicad refuses the
 * creation, tries once more with the tool's own grid and says so in the note. Each attempt loads
 * the defaults afresh, so nothing set for the refused one carries over.
 */
#include "Modelare/PereteCortina.hpp"

#include <cmath>
#include <vector>

#include "Etaje.hpp"
#include "Jurnal.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modelare::perete_cortina {

namespace {

constexpr const char* kMemoriePlina = "memorie plină";

// Zero can stand for "not given" because the accepted ranges start at 0.3 or 0.5, so no requested
// value can be mistaken for it.
struct Cerere {
    std::vector<API_Coord> puncte;
    double inaltime = 0;  // 0: the tool's
    double modul = 0;     // between mullions; 0: the tool's grid
    double rand = 0;      // between transoms; 0: the tool's grid
    Int16 etaj = 0;
};

// The side that ends at point i, so i starts at 1; with 0 the index i - 1 would wrap round.
double Segment(const Cerere& c, std::size_t i) {
    return std::hypot(c.puncte[i].x - c.puncte[i - 1].x, c.puncte[i].y - c.puncte[i - 1].y);
}

// A number member that is present must lie in [minim, maxim].
bool Intre(const rapidjson::Value& op, const char* cheie, double minim, double maxim, double& out) {
    // An absent member passes and leaves `out` as it was, which keeps the zero of Cerere.
    if (!raspuns::Are(op, cheie)) return true;
    return raspuns::NumarIntre(op, cheie, minim, maxim, &out);
}

std::string Citeste(const rapidjson::Value& op, Cerere& c) {
    if (std::string e = raspuns::PuncteInMetri(op, "puncte", 2, &c.puncte); !e.empty()) return e;
    for (std::size_t i = 1; i < c.puncte.size(); ++i)
        if (Segment(c, i) < 0.3) return "latura " + std::to_string(i) + " are sub 0,3 m";
    if (!Intre(op, "inaltime", 0.5, 200, c.inaltime)) return "`inaltime` e în metri";
    if (!Intre(op, "modul", 0.3, 10, c.modul)) return "`modul` (între montanți) e în metri, între 0,3 și 10";
    if (!Intre(op, "rand", 0.3, 10, c.rand)) return "`rand` (între rigle) e în metri, între 0,3 și 10";
    return etaje::CerutInt32SauActiv(op, c.etaj);
}

// The handle is a copy, so the caller's pointer still holds the old address and has to be cleared
// there.
void Elibereaza(GSHandle h) {
    if (h != nullptr) BMKillHandle(&h);
}

// The pattern's cells all `lungime` long; false when the list cannot be allocated.
bool Tipar(API_CWSegmentPatternData& t, double lungime) {
    // BMKillPtr wants the address of a GSPtr, hence the local copy. The tool's list is freed
    // before its pointer is overwritten, or it would leak; the new list is released together with
    // the memo.
    GSPtr vechi = reinterpret_cast<GSPtr>(t.lengths);
    BMKillPtr(&vechi);
    t.lengths = reinterpret_cast<double*>(BMAllocatePtr(sizeof(double), ALLOCATE_CLEAR, 0));
    if (t.lengths == nullptr) {
        // The count is cleared along with the pointer, so that it does not promise entries that do
        // not exist.
        t.nLengths = 0;
        return false;
    }
    t.lengths[0] = lungime;
    t.nLengths = 1;
    t.logic = 0;
    t.fixedCount = 0;
    return true;
}

// One attempt: the tool's curtain wall on the request's polyline, with the requested grid when
// `grila`. Archicad's code for the creation and the GUID on success; `oprire` is the answer when
// the attempt could not reach the creation (defaults unreadable, memory full).
GSErrCode Incearca(const Cerere& c, bool grila, API_Guid& guid, std::string& oprire) {
    API_Element e{};
    API_ElementMemo memo{};
    e.header.type = ElemType(API_CurtainWallID);
    // Frees the memo on every way out, early returns included. It holds a reference, so it
    // releases what the memo contains at the end, including the polyline and patterns put in
    // later.
    struct Curata {
        API_ElementMemo& m;
        ~Curata() { ACAPI_DisposeElemMemoHdls(&m); }
    } curata{memo};
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, &memo); err != NoError) {
        oprire = Cod(err);
        return err;
    }
    e.header.floorInd = c.etaj;
    if (c.inaltime > 0) e.curtainWall.height = c.inaltime;
    Elibereaza(reinterpret_cast<GSHandle>(memo.coords));
    Elibereaza(reinterpret_cast<GSHandle>(memo.pends));
    Elibereaza(reinterpret_cast<GSHandle>(memo.parcs));
    // Cleared right after being freed: if Polilinie fails without filling them, the guard would
    // otherwise free the same handles a second time.
    memo.coords = nullptr;
    memo.pends = nullptr;
    memo.parcs = nullptr;
    Int32 arce = 0;
    // One fewer than the points: three points make two segments.
    e.curtainWall.nSegments = static_cast<Int32>(c.puncte.size()) - 1;
    // A grid that cannot be allocated stops here: no wall is made silently without it.
    if (Polilinie(c.puncte, {}, memo.coords, memo.pends, memo.parcs, arce) != NoError ||
        (grila && c.modul > 0 && !Tipar(memo.cWallSegPrimaryPattern, c.modul)) ||
        (grila && c.rand > 0 && !Tipar(memo.cWallSegSecondaryPattern, c.rand))) {
        // Filling `oprire` tells Aplica that Archicad was not asked at all, so it stops here and
        // does not retry without the grid.
        oprire = kMemoriePlina;
        return APIERR_OUTOFMEMORY;
    }
    GSErrCode err = ACAPI_Element_Create(&e, &memo);
    if (err == NoError) guid = e.header.guid;
    return err;
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string e = Citeste(operatie, c); !e.empty()) return e;
    double total = 0;
    for (std::size_t i = 1; i < c.puncte.size(); ++i) total += Segment(c, i);
    op->etaj = c.etaj;
    op->propunere = "Perete-cortină, etajul " + std::to_string(c.etaj) + ": " + raspuns::MetriCuVirgula(total, 2) + " m, " +
                    std::to_string(c.puncte.size() - 1) + " segmente";
    if (c.inaltime > 0) op->propunere += ", înălțime " + raspuns::MetriCuVirgula(c.inaltime, 2) + " m";
    if (c.modul > 0) op->propunere += ", montanți la " + raspuns::MetriCuVirgula(c.modul, 2) + " m";
    if (c.rand > 0) op->propunere += ", rigle la " + raspuns::MetriCuVirgula(c.rand, 2) + " m";
    op->propunere += "; ramele și panourile din unealta Curtain Wall";
    return {};
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string e = Citeste(operatie, c); !e.empty()) return e;
    const bool cuGrila = c.modul > 0 || c.rand > 0;
    // With `modul` 1.5 refused, the second round passes false for the grid but keeps the polyline,
    // story and height.
    for (int incercarea = 1; incercarea <= 2; ++incercarea) {
        API_Guid guid{};
        std::string oprire;
        GSErrCode err = Incearca(c, incercarea == 1, guid, oprire);
        if (!oprire.empty()) return oprire;
        jurnal::Scrie("modelare: perete-cortina, incercarea " + std::to_string(incercarea) + ": " + std::to_string(err));
        if (err == NoError) {
            op->create.push_back(guid);
            if (incercarea == 2) op->nota = "grila cerută n-a fost primită: peretele-cortină are grila din unealta Curtain Wall";
            return {};
        }
        // Without a requested grid the second attempt would repeat the first exactly, so the first
        // refusal is final.
        if (incercarea == 2 || !cuGrila) return Cod(err);
    }
    return {};
}

}  // namespace modelare::perete_cortina
