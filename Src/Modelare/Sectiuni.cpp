/*
 * Turns one operation's JSON into section or elevation markers on a story's plan, either from a
 * line given by two points or as four lines around the building's box. `Pregateste` and `Aplica`
 * each read the operation for themselves: the first only fills `op` with the proposal, the second
 * creates the elements and adds their GUIDs to `op->create`. Both kinds of request end in
 * `Creeaza`, which takes a line that looks to its left. The reading and creating functions return
 * an empty string on success, else the text of the refusal.
 */
#include "Modelare/Sectiuni.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "Etaje.hpp"
#include "Jurnal.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Cuprins.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare {

namespace {

// One section or elevation line: it runs from `a` to `b` and looks to its left.
struct Linie {
    API_Coord a{}, b{};
    double adancime = 20;
    std::string nume, id;
    Int16 etaj = 0;
};

// Fills `l` and checks it; on a refusal `l` may be partly filled, so callers drop it. Fields
// missing from the operation keep the defaults of `Linie`, such as a depth of 20 m.
std::string CitesteLinia(const rapidjson::Value& operatie, Linie* l) {
    std::vector<API_Coord> puncte;
    if (std::string r = raspuns::PuncteInMetri(operatie, "puncte", 2, &puncte); !r.empty())
        return r + " (cele două capete ale liniei)";
    l->a = puncte[0], l->b = puncte[1];
    // Besides refusing useless stubs, this keeps the length that `Creeaza` divides by away from
    // zero.
    if (std::hypot(l->b.x - l->a.x, l->b.y - l->a.y) < 0.5) return "linia are sub 0,5 m";
    if (raspuns::Are(operatie, "adancime")) {
        double d = 0;
        if (!raspuns::NumarFinit(operatie, "adancime", &d) || d < 0.5 || d > 2000)
            return "`adancime` (cât de departe vede, în metri) e între 0,5 și 2000";
        l->adancime = d;
    }
    // Looking right is stored as the reversed line, so the rest of the code knows one case only.
    // For (0; 0) → (10; 0) the left side is +y; swapped to (10; 0) → (0; 0), its left is -y, which
    // was the right of the line as given.
    std::string priveste = raspuns::TextPanaLaZero(operatie, "priveste");
    if (priveste == "dreapta")
        std::swap(l->a, l->b);
    else if (!priveste.empty() && priveste != "stanga")
        return "`priveste` e stanga (implicit) sau dreapta, față de sensul liniei (de la primul punct la al doilea)";
    l->nume = raspuns::TextIntreg(operatie, "nume");
    l->id = raspuns::TextIntreg(operatie, "id");
    // `size()` counts bytes, not letters, so a name with diacritics reaches the limit sooner.
    if (l->nume.size() > 120 || l->id.size() > 30) return "`nume` / `id` prea lungi";
    if (std::string r = raspuns::NumeNou(l->nume, "`nume`"); !r.empty()) return r;
    if (std::string r = raspuns::NumeNou(l->id, "`id`"); !r.empty()) return r;
    return etaje::CerutInt32SauActiv(operatie, l->etaj);
}

// Prints the ends as stored, after any swap: with `priveste` "dreapta" they appear in reverse
// order to the request, and "la stânga ei" is still true.
std::string Descrie(const char* cuvant, const Linie& l) {
    std::string s = cuvant;
    if (!l.nume.empty()) s += " " + raspuns::Ghilimele(l.nume);
    if (!l.id.empty()) s += " (" + l.id + ")";
    return s + ": linia (" + raspuns::MetriCuVirgula(l.a.x, 2) + "; " + raspuns::MetriCuVirgula(l.a.y, 2) + ") → (" +
           raspuns::MetriCuVirgula(l.b.x, 2) + "; " + raspuns::MetriCuVirgula(l.b.y, 2) + "), vede " +
           raspuns::MetriCuVirgula(l.adancime, 2) + " m la stânga ei; apare în Navigator";
}

// Copies at most 255 characters and sets the last place itself, because a bounded copy leaves no
// terminator when the text fills the space.
void Nume(GS::uchar_t (&camp)[256], const std::string& text) {
    GS::UniString u = raspuns::Uni(text);
    GS::ucsncpy(camp, u.ToUStr(), 255);
    camp[255] = 0;
}

// Replaces a line the tool's defaults brought with the two given points; false when out of memory.
bool Pune(API_Coord*& linie, API_Coord p, API_Coord q) {
    GSPtr vechi = reinterpret_cast<GSPtr>(linie);
    // The old block is freed before the pointer is overwritten, else it would leak. If the
    // allocation then fails, the memo holds null and can still be disposed of.
    BMKillPtr(&vechi);
    linie = reinterpret_cast<API_Coord*>(BMAllocatePtr(2 * sizeof(API_Coord), ALLOCATE_CLEAR, 0));
    if (linie == nullptr) return false;
    linie[0] = p, linie[1] = q;
    return true;
}

// Starts from the tool's defaults and changes only the story, the name, the id and the geometry.
// Needs a line of non-zero length; `rezultat` is written only on success.
std::string Creeaza(API_ElemTypeID tip, const Linie& l, API_Guid* rezultat) {
    API_Element element{};
    element.header.type = ElemType(tip);
    API_ElementMemo memo{};
    // The marker is a subelement with a memo of its own, so each way out after the defaults are
    // read disposes of two memos.
    API_SubElement marker{};
    marker.subType = APISubElement_MainMarker;
    if (GSErrCode err = ACAPI_Element_GetDefaultsExt(&element, &memo, 1, &marker); err != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        ACAPI_DisposeElemMemoHdls(&marker.memo);
        return "setările implicite nu se pot citi (" + std::to_string(err) + ")";
    }
    element.header.floorInd = l.etaj;
    if (!l.nume.empty()) Nume(element.cutPlane.cutPlName, l.nume);
    if (!l.id.empty()) Nume(element.cutPlane.cutPlIdStr, l.id);
    double dx = l.b.x - l.a.x, dy = l.b.y - l.a.y, lung = std::hypot(dx, dy);
    // These counts must match the two points that `Pune` allocates for each line.
    element.cutPlane.nMainCoord = element.cutPlane.nDepthCoord = 2;
    element.cutPlane.exactLines = true;
    // The direction turned a quarter counter-clockwise, (-dy, dx), made unit length and stretched
    // to the depth. For (0; 0) → (10; 0) with depth 20 it is (0; 20), so the far line runs (0; 20)
    // → (10; 20).
    API_Coord n{-dy / lung * l.adancime, dx / lung * l.adancime};
    bool alocat = Pune(memo.sectionSegmentMainCoords, l.a, l.b);
    // `Pune` stands before `&& alocat` so that it runs even when the first line failed; the memo
    // then keeps neither of the defaults' lines.
    alocat =
        Pune(memo.sectionSegmentDepthCoords, API_Coord{l.a.x + n.x, l.a.y + n.y}, API_Coord{l.b.x + n.x, l.b.y + n.y}) && alocat;
    // A failed allocation takes the same path as a refused creation: memos freed, code logged,
    // text returned.
    GSErrCode err = alocat ? ACAPI_Element_CreateExt(&element, &memo, 1, &marker) : APIERR_OUTOFMEMORY;
    ACAPI_DisposeElemMemoHdls(&memo);
    ACAPI_DisposeElemMemoHdls(&marker.memo);
    if (err != NoError) {
        jurnal::Scrie(std::string("modelare: ") + (tip == API_CutPlaneID ? "sectiunea" : "fatada") + " refuzata, " +
                      std::to_string(err));
        return Cod(err);
    }
    *rezultat = element.header.guid;
    return "";
}

std::string PregatesteLinia(const rapidjson::Value& operatie, Op* op, const char* cuvant) {
    Linie l;
    if (std::string r = CitesteLinia(operatie, &l); !r.empty()) return r;
    op->etaj = l.etaj;
    op->propunere = Descrie(cuvant, l);
    return "";
}

// Reads the operation again instead of relying on what `PregatesteLinia` left in `op`, so the same
// checks run before anything is created.
std::string AplicaLinia(const rapidjson::Value& operatie, Op* op, API_ElemTypeID tip) {
    Linie l;
    if (std::string r = CitesteLinia(operatie, &l); !r.empty()) return r;
    API_Guid g{};
    if (std::string r = Creeaza(tip, l, &g); !r.empty()) return r;
    op->create.push_back(g);
    return "";
}

}  // namespace

namespace sectiune {
std::string Pregateste(const rapidjson::Value& operatie, Op* op) { return PregatesteLinia(operatie, op, "Secțiune"); }
std::string Aplica(const rapidjson::Value& operatie, Op* op) { return AplicaLinia(operatie, op, API_CutPlaneID); }
}  // namespace sectiune

namespace fatada {
std::string Pregateste(const rapidjson::Value& operatie, Op* op) { return PregatesteLinia(operatie, op, "Fațadă"); }
std::string Aplica(const rapidjson::Value& operatie, Op* op) { return AplicaLinia(operatie, op, API_ElevationID); }
}  // namespace fatada

namespace fatade {

namespace {

// The building's elements and their box.
struct Cladirea {
    Cutie cutie;
    cuprins::Lista elemente;
};

// The request's building, read at its first elevations.
struct CladireaCererii {
    std::optional<Cladirea> cladirea;
};

// Goes through the listed types with no story filter, so the box covers the whole model. A type
// whose list cannot be read is passed over and the others still count.
Cladirea CitesteCladirea() {
    Cladirea r;
    for (API_ElemTypeID t : {API_WallID, API_SlabID, API_RoofID, API_ColumnID, API_CurtainWallID, API_ShellID}) {
        GS::Array<API_Guid> lista;
        if (ACAPI_Element_GetElemList(ElemType(t), &lista) != NoError) continue;
        for (const auto& g : lista) {
            API_Elem_Head cap{};
            cap.guid = g;
            API_Box3D b{};
            // An element without a header or bounds enters neither the box nor the list, which
            // keeps `numar` equal to the list's length.
            if (ACAPI_Element_GetHeader(&cap) != NoError || ACAPI_Element_CalcBounds(&cap, &b) != NoError) continue;
            Cutie& c = r.cutie;
            c.xMin = std::min(c.xMin, b.xMin), c.yMin = std::min(c.yMin, b.yMin);
            c.xMax = std::max(c.xMax, b.xMax), c.yMax = std::max(c.yMax, b.yMax);
            ++c.numar;
            r.elemente.elemente.push_back(g);
        }
    }
    return r;
}

}  // namespace

// `departare` is left untouched when the operation lacks it, so the caller sets the default first.
// `cutie` is widened, not replaced, so it must come in fresh.
std::string Citeste(const rapidjson::Value& operatie, double* departare, Int16* etaj, Cutie* cutie) {
    if (raspuns::Are(operatie, "departare")) {
        double d = 0;
        if (!raspuns::NumarFinit(operatie, "departare", &d) || d < 0.5 || d > 100)
            return "`departare` (de la clădire la linia fațadei, în metri) e între 0,5 și 100";
        *departare = d;
    }
    // Holds the building when there is no index to keep it in; declared out here because
    // `cladirea` points into it until the end of the function.
    std::optional<Cladirea> proprie;
    Cladirea* cladirea = nullptr;
    if (CladireaCererii* index = cuprins::Al<CladireaCererii>())
        cladirea = &(index->cladirea ? *index->cladirea : index->cladirea.emplace(CitesteCladirea()));
    else
        cladirea = &proprie.emplace(CitesteCladirea());
    const Cutie& b = cladirea->cutie;
    cutie->xMin = std::min(cutie->xMin, b.xMin), cutie->yMin = std::min(cutie->yMin, b.yMin);
    cutie->xMax = std::max(cutie->xMax, b.xMax), cutie->yMax = std::max(cutie->yMax, b.yMax);
    cutie->numar += b.numar;
    // The elevation lines stand around these elements.
    cuprins::Noteaza("clădirii (pereți, plăci, acoperișuri, stâlpi, pereți-cortină, învelitori)", cladirea->elemente);
    // With no elements the box is still inside out (1e30 to -1e30), so it must be refused before
    // anyone measures it.
    if (cutie->numar == 0) return "în model nu e nicio clădire (pereți, plăci, acoperișuri) din care să iasă fațadele";
    return etaje::CerutInt32SauActiv(operatie, *etaj);
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    double d = 3;
    Cutie c;
    if (std::string r = Citeste(operatie, &d, &op->etaj, &c); !r.empty()) return r;
    op->numar = 4;
    op->propunere = "Cele patru fațade (Nord, Sud, Est, Vest) ale clădirii de " + raspuns::MetriCuVirgula(c.xMax - c.xMin, 2) +
                    " × " + raspuns::MetriCuVirgula(c.yMax - c.yMin, 2) + " m, cu liniile la " + raspuns::MetriCuVirgula(d, 2) +
                    " m de ea; apar în Navigator";
    return "";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    double d = 3;
    Cutie c;
    Int16 etaj = op->etaj;
    if (std::string r = Citeste(operatie, &d, &etaj, &c); !r.empty()) return r;
    GS::Array<API_Guid> existente;
    // Counted before the new elevations are made, so they are not reported as already there. A
    // failed listing counts as 0 and only drops the note.
    std::size_t inainte = ACAPI_Element_GetElemList(ElemType(API_ElevationID), &existente) == NoError ? existente.size() : 0;
    double ax = c.xMin - d, ay = c.yMin - d, bx = c.xMax + d, by = c.yMax + d;
    struct Rand {
        const char* nume;
        const char* id;
        API_Coord a, b;
        double adancime;
    };
    // The lines go counter-clockwise around the widened box, so the left of each is the building.
    // The depth reaches the opposite line: for a 10 × 8 m building at the origin and d = 3, the
    // south line runs (-3; -3) → (13; -3) and sees 14 m, to y = 11.
    const Rand randuri[] = {{"Fațada Sud", "S", {ax, ay}, {bx, ay}, by - ay},
                            {"Fațada Est", "E", {bx, ay}, {bx, by}, bx - ax},
                            {"Fațada Nord", "N", {bx, by}, {ax, by}, by - ay},
                            {"Fațada Vest", "V", {ax, by}, {ax, ay}, bx - ax}};
    std::string erori;
    bool unaFacuta = false;
    for (const Rand& r : randuri) {
        // The values follow the member order of `Linie`, so reordering that struct changes their
        // meaning here.
        Linie l{r.a, r.b, r.adancime, r.nume, r.id, etaj};
        API_Guid g{};
        std::string refuz = Creeaza(API_ElevationID, l, &g);
        if (refuz.empty()) {
            op->create.push_back(g);
            unaFacuta = true;
            continue;
        }
        raspuns::AdaugaFraza(&erori, std::string(r.id) + ": " + refuz);
    }
    // One elevation made is enough for success, with the refused ones told in the note; only when
    // all four fail do their errors become the refusal.
    if (!unaFacuta) return erori;
    // This assignment replaces the note, so it must come before the sentence about existing
    // elevations is added.
    if (!erori.empty()) op->nota = "fațade nefăcute: " + erori;
    if (inainte > 0)
        raspuns::AdaugaFraza(&op->nota,
                             std::string("în proiect erau deja ") + std::to_string(inainte) +
                                 " fațade (de pildă cele din șablon); dacă nu-i mai trebuie, omul le șterge din Navigator");
    return "";
}

}  // namespace fatade

}  // namespace modelare
