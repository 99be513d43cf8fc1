// The file's 2D elements built on the floor plan, each from its tool's defaults; one that cannot be
// read or that Archicad refuses is counted as refused and the next one follows.
#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "FisierTransfer/FisierTransfer.hpp"
#include "Memo.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace fisier_transfer {

namespace {

// Goes through the file's elements one at a time: Construieste2D turns the kind word into a tool,
// Construieste loads that tool's defaults, Valorile overwrites them from the JSON, and the element
// is created. The defaults must come first, because several readers keep the tool's value when a
// member is missing. All elements share one Harta, which resolves layers, line types and fills and
// remembers its answers. Polylines and fills get their outline from Memoul. A reader that returns
// false ends that element with CodElementRau, counted in Rezultat.
constexpr double kDoiPi = 6.283185307179586;
// Checked before the allocations, so a huge list is refused without asking for its memory; it also
// keeps the counts well inside Int32.
constexpr std::size_t kPuncteMaxime = 2000000;
constexpr std::size_t kTextMaxim = 20000;  // bytes

struct Fel {
    const char* t;
    API_ElemTypeID tip;
};
// These words must match the ones Fel() writes in the export. A word not listed here leaves the
// element without a tool, and it is refused.
constexpr Fel kFeluri[] = {{"linie", API_LineID},         {"arc", API_ArcID},      {"cerc", API_CircleID},
                           {"polilinie", API_PolyLineID}, {"hasura", API_HatchID}, {"text", API_TextID}};

// A pen of the file: 0 to 255; anything else refuses the element.
bool Creion(const rapidjson::Value& v, const char* cheie, int implicit, Int16& out) {
    // A missing pen reads as the default, which then passes through the same range check before it
    // is narrowed.
    int c = Int(v, cheie, implicit);
    if (c < 0 || c > 255) return false;
    out = static_cast<Int16>(c);
    return true;
}

// Sets the layer, story and drawing order. Story numbers go through etajeDupaIndex, as the same
// story may have another index in this project; one with no entry there keeps its number.
bool PuneAntet(API_Elem_Head& h, const rapidjson::Value& e, const Harta& harta) {
    h.layer = harta.Strat(Sir(e, "strat"));
    int etaj = Int(e, "etaj", 0);
    // The search uses the narrowed number, so the range test has to confirm the match: 65537
    // narrows to 1 and would otherwise land on story 1.
    if (auto it = harta.etajeDupaIndex.find(static_cast<Int16>(etaj));
        etaj >= INT16_MIN && etaj <= INT16_MAX && it != harta.etajeDupaIndex.end())
        etaj = it->second;
    if (etaj < INT16_MIN || etaj > INT16_MAX) return false;
    h.floorInd = static_cast<Int16>(etaj);
    // The tool's own order is the default, and what the file gives must fit in 8 bits.
    int ordine = Int(e, "ordine", h.drwIndex);
    if (ordine < INT8_MIN || ordine > INT8_MAX) return false;
    h.drwIndex = static_cast<Int8>(ordine);
    return true;
}

// Fills the memo with an outline: points, ring ends, arcs and vertex ids. The host counts points
// and rings from 1, hence the extra slot in those handles, while arcs start at 0. Handles are
// stored in `memo` at once, so after an early false they are still its owner's to release.
bool Memoul(const rapidjson::Value& e, API_ElementMemo& memo, API_Polygon& poly) {
    const Randuri p(raspuns::Membru(e, "p"));
    const Randuri capete(raspuns::Membru(e, "capete"));
    const Randuri arce(raspuns::Membru(e, "arce"));
    if (!p.Lista() || !capete.Lista()) return false;
    // Arcs are optional: with no such list the outline is made of straight sides.
    const std::size_t n = p.Numar(), c = capete.Numar(), a = arce.Lista() ? arce.Numar() : 0;
    if (n < 2 || n > kPuncteMaxime || c == 0 || c > n || a > n) return false;
    memo.coords = BMAllocateTypedHandle<API_Coord>(n + 1);
    memo.pends = BMAllocateTypedHandle<Int32>(c + 1);
    memo.parcs = BMAllocateTypedHandle<API_PolyArc>(a);
    memo.vertexIDs = BMAllocateTypedHandle<UInt32>(n + 1);
    if (memo.coords == nullptr || memo.pends == nullptr || (a > 0 && memo.parcs == nullptr) || memo.vertexIDs == nullptr)
        return false;
    // Raised before each write, so the first point lands in slot 1.
    std::size_t citite = 0;
    if (!p.Fiecare([&](const rapidjson::Value& v) { return Punct(v, (*memo.coords)[++citite]); })) return false;
    std::size_t s = 1, i = 0;
    UInt32 id = 0;
    const bool inele = capete.Fiecare([&](const rapidjson::Value& v) {
        // Each ring must end at or after its own start and within the points, which keeps the ends
        // strictly rising.
        if (!v.IsInt() || v.GetInt() < static_cast<int>(s) || static_cast<std::size_t>(v.GetInt()) > n) return false;
        const std::size_t sfirsit = static_cast<std::size_t>(v.GetInt());
        const UInt32 primul = id + 1;
        for (std::size_t k = s; k <= sfirsit; ++k) (*memo.vertexIDs)[k] = ++id;
        const API_Coord& a0 = (*memo.coords)[s];
        const API_Coord& a1 = (*memo.coords)[sfirsit];
        // A ring whose last point repeats the first is closed, and both share one vertex id. A
        // square given as 5 points gets ids 1, 2, 3, 4, 1, and the next ring goes on from 5.
        if (sfirsit > s && std::abs(a0.x - a1.x) < 1e-9 && std::abs(a0.y - a1.y) < 1e-9) {
            (*memo.vertexIDs)[sfirsit] = primul;
            --id;
        }
        (*memo.pends)[++i] = static_cast<Int32>(sfirsit);
        s = sfirsit + 1;
        return true;
    });
    // The rings must use up all the points: with 10 points and ends 5 and 10, `s` goes 1, 6, 11.
    // Ends that stop at 9 are refused.
    if (!inele || s != n + 1) return false;
    (*memo.vertexIDs)[0] = id;
    i = 0;
    if (a > 0 && !arce.Fiecare([&](const rapidjson::Value& v) {
            if (!v.IsArray() || v.Size() != 3 || !v[0].IsInt() || !v[1].IsInt() || !v[2].IsNumber()) return false;
            const int b = v[0].GetInt(), f = v[1].GetInt();
            const double unghi = v[2].GetDouble();
            // An arc joins a point to the very next one, so only pairs such as 3 and 4 pass, and
            // it must turn less than a full circle in either direction.
            if (b < 1 || f != b + 1 || static_cast<std::size_t>(f) > n || !std::isfinite(unghi) || !(std::abs(unghi) < kDoiPi))
                return false;
            (*memo.parcs)[i++] = API_PolyArc{b, f, unghi};
            return true;
        }))
        return false;
    poly = API_Polygon{static_cast<Int32>(n), static_cast<Int32>(c), static_cast<Int32>(a)};
    return true;
}

bool Linie(const rapidjson::Value& e, API_LineType& l, Harta& h) {
    if (!Creion(e, "creion", 1, l.pen)) return false;
    l.ltypeInd = h.Linie(Sir(e, "linie"));
    const rapidjson::Value* a = raspuns::Membru(e, "a");
    const rapidjson::Value* b = raspuns::Membru(e, "b");
    return a != nullptr && b != nullptr && Punct(*a, l.begC) && Punct(*b, l.endC);
}

// Serves arcs and circles alike. With no angles in the file it sweeps a full turn, from 0 to two
// pi.
bool Arc(const rapidjson::Value& e, API_ArcType& a, Harta& h) {
    if (!Creion(e, "creion", 1, a.pen)) return false;
    a.ltypeInd = h.Linie(Sir(e, "linie"));
    a.r = Nr(e, "r", 1);
    a.mainAxisDir = Nr(e, "axa", 0);
    a.ratio = Nr(e, "raport", 1);
    a.begAng = Nr(e, "de_la", 0);
    a.endAng = Nr(e, "pana_la", kDoiPi);
    a.reflected = raspuns::Logic(e, "oglindit", false);
    const rapidjson::Value* o = raspuns::Membru(e, "o");
    return o != nullptr && Punct(*o, a.origC) && std::isfinite(a.r) && a.r > 0 && a.r <= 10000000 && std::isfinite(a.ratio) &&
           a.ratio > 0 && std::isfinite(a.mainAxisDir) && std::isfinite(a.begAng) && std::isfinite(a.endAng);
}

// The result is true in every case: an orientation that cannot be read is no reason to refuse the
// fill. The numbers are gathered aside first, so `o` is either replaced whole or left as the tool
// has it.
bool Orientare(const rapidjson::Value& e, API_HatchOrientation& o) {
    const rapidjson::Value* v = raspuns::Membru(e, "orientare");
    if (v == nullptr || !v->IsArray() || v->Size() != 7 || !(*v)[0].IsInt()) return true;  // the tool's
    double n[6];
    for (rapidjson::SizeType i = 0; i < 6; ++i) {
        if (!(*v)[i + 1].IsNumber() || !std::isfinite((*v)[i + 1].GetDouble())) return true;
        n[i] = (*v)[i + 1].GetDouble();
    }
    if (!raspuns::InDepartare(n[0]) || !raspuns::InDepartare(n[1])) return true;
    o = API_HatchOrientation{(*v)[0].GetInt(), API_Coord{n[0], n[1]}, n[2], n[3], n[4], n[5]};
    return true;
}

bool Hasura(const rapidjson::Value& e, API_HatchType& f, API_ElementMemo& memo, Harta& h) {
    API_Attribute material{};
    const std::string numeMaterial = Sir(e, "material");
    // The building material wins when this project has one of that name, and the fill then comes
    // from the material. Otherwise the fill named in the file is used.
    f.useBuildingMaterial = !numeMaterial.empty() && atribute::DupaNumeAfisat(API_BuildingMaterialID, numeMaterial, material);
    if (f.useBuildingMaterial) {
        f.buildingMaterial = material.header.index;
        f.fillInd = material.buildingMaterial.cutFill;
    } else {
        f.fillInd = h.Hasura(Sir(e, "hasura"));
    }
    if (!Creion(e, "creion", 1, f.fillPen) || !Creion(e, "contur", 0, f.contPen) || !Creion(e, "fundal", 0, f.fillBGPen))
        return false;
    f.contLType = h.Linie(Sir(e, "linie"));
    f.showArea = raspuns::Logic(e, "arie", false);
    // The tool's defaults may carry colour overrides, so both bits are cleared and each is set
    // again only for a colour the file really gives.
    f.colorOverride &= ~(APIHatchColorOverride_Foreground | APIHatchColorOverride_Background);
    if (raspuns::CuloareDinHex(Sir(e, "rgb"), &f.foregroundRGB)) f.colorOverride |= APIHatchColorOverride_Foreground;
    if (raspuns::CuloareDinHex(Sir(e, "rgb_fundal"), &f.backgroundRGB)) f.colorOverride |= APIHatchColorOverride_Background;
    Orientare(e, f.hatchOrientation);
    return Memoul(e, memo, f.poly);
}

bool Text(const rapidjson::Value& e, API_TextType& t, API_ElementMemo& memo) {
    if (!Creion(e, "creion", 1, t.pen)) return false;
    double mm = Nr(e, "mm", 2.5);
    // A size out of range is pulled to the nearest limit: 0.02 becomes 0.1 and 900 becomes 500.
    t.size = std::isfinite(mm) ? std::clamp(mm, 0.1, 500.0) : 2.5;
    t.angle = Nr(e, "unghi", 0);
    t.anchor = Int(e, "ancora", t.anchor);
    t.just = Int(e, "aliniere", t.just);
    int stil = Int(e, "stil", t.styleBits);
    if (stil < 0 || stil > 0xFFFF) return false;
    t.styleBits = static_cast<UInt16>(stil);
    double latime = Nr(e, "latime", 1.0);
    t.widthFactor = std::isfinite(latime) ? std::clamp(latime, 0.01, 100.0) : 1.0;
    double rinduri = Nr(e, "rinduri", t.spacingFactor);
    // Unlike size and width, a line spacing out of range is not clamped; the tool's value stays.
    if (std::isfinite(rinduri) && rinduri > 0 && rinduri <= 100) t.spacingFactor = rinduri;
    t.nonBreaking = raspuns::Logic(e, "fix", false);
    if (t.anchor < 0 || t.anchor > 8 || t.just < 0 || t.just > 4 || !std::isfinite(t.angle)) return false;
    const rapidjson::Value* p = raspuns::Membru(e, "p");
    if (p == nullptr || !Punct(*p, t.loc)) return false;
    // The content is set last, once all the other values have been accepted.
    memo::ContinutText(&memo, platforma::Primii(Sir(e, "s"), kTextMaxim), &t);
    return true;
}

// Fills the element from the entry: the header, then the kind's values; false for one that cannot be built.
bool Valorile(const rapidjson::Value& e, API_Element& el, API_ElementMemo& memo, Harta& h) {
    if (!PuneAntet(el.header, e, h)) return false;
    switch (el.header.type.typeID) {
        case API_LineID:
            return Linie(e, el.line, h);
        case API_ArcID:
            return Arc(e, el.arc, h);
        case API_CircleID:
            return Arc(e, el.circle, h);
        case API_PolyLineID:
            // The comma expression assigns the line type and yields true, so the chain goes on
            // whatever the index is. A refused pen stops before the line is looked up.
            return Creion(e, "creion", 1, el.polyLine.pen) && (el.polyLine.ltypeInd = h.Linie(Sir(e, "linie")), true) &&
                   Memoul(e, memo, el.polyLine.poly);
        case API_HatchID:
            return Hasura(e, el.hatch, memo, h);
        // Only text is left here, since the type comes from kFeluri.
        default:
            return Text(e, el.text, memo);
    }
}

GSErrCode Construieste(const rapidjson::Value& e, API_ElemTypeID tip, Harta& h) {
    API_Element el{};
    el.header.type = ElemType(tip);
    memo::Memo memo;
    const bool cuMemo = tip == API_PolyLineID || tip == API_HatchID || tip == API_TextID;
    // Only text passes its memo to the defaults; for polylines and fills Memoul allocates the
    // blocks itself.
    if (GSErrCode cod = ACAPI_Element_GetDefaults(&el, tip == API_TextID ? &memo.m : nullptr); cod != NoError) return cod;
    if (!Valorile(e, el, memo.m, h)) return CodElementRau;
    return ACAPI_Element_Create(&el, cuMemo ? &memo.m : nullptr);
}

}  // namespace

void Construieste2D(const rapidjson::Value& elemente, Harta& h, Rezultat& r) {
    // One element built from its text at a time, in a document that each next one reuses.
    Articole articole(&elemente);
    // `e` points into the document that the next step reuses, so nothing taken from it by pointer
    // may outlive the turn of the loop.
    while (const rapidjson::Value* obiect = articole.Urmatorul()) {
        const rapidjson::Value& e = *obiect;
        const std::string t = e.IsObject() ? Sir(e, "t") : std::string();
        API_ElemTypeID tip = API_ZombieElemID;
        for (const Fel& f : kFeluri)
            if (t == f.t) tip = f.tip;
        // Refused until proven otherwise: an entry that is no object, or has an unknown kind,
        // skips the build and is counted with this code.
        GSErrCode cod = CodElementRau;
        try {
            if (tip != API_ZombieElemID) cod = Construieste(e, tip, h);
        } catch (const std::exception&) {
            // What Archicad cannot take from the file refuses this element; the step stays whole.
            cod = CodElementRau;
        }
        if (cod == NoError)
            ++r.facuteDupaFel[t];
        else
            r.Eroare(t.empty() ? "?" : t, raspuns::Refuzat(cod));
    }
}

}  // namespace fisier_transfer
