// Writing the open project's floor plan into a transfer file.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <map>
#include <unordered_set>

#include <rapidjson/stringbuffer.h>

#include "Atribute/Atribute.hpp"
#include "Atribute/Creioane.hpp"
#include "Baze/Baze.hpp"
#include "Etaje.hpp"
#include "FisierTransfer/FisierTransfer.hpp"
#include "Memo.hpp"
#include "Platforma/Platforma.hpp"
#include "Proiect/Proiect.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace fisier_transfer {

namespace {

using raspuns::Scriitor;

// What an element and the rest of the file take, about: the writing buffer's first size.
constexpr std::size_t kOctetiPeElement = 160;
// The fixed part of the first buffer size: for 1000 elements the buffer starts at 160 * 1000 +
// 65536 = 225536 bytes.
constexpr std::size_t kOctetiAntet = 64 * 1024;

void Real4(Scriitor& w, const char* cheie, double x) { raspuns::Numar(w, cheie, x, 4); }

// Writes the two-number array that Punct reads back.
void ScriePunct(Scriitor& w, const API_Coord& c) {
    w.StartArray();
    raspuns::Real(w, c.x);
    raspuns::Real(w, c.y);
    w.EndArray();
}

void PunctM(Scriitor& w, const char* cheie, const API_Coord& c) {
    w.Key(cheie);
    ScriePunct(w, c);
}

// The attribute names met while the elements are written, each looked up once: thousands of
// elements name the same few layers and line types.
std::map<std::pair<API_AttrTypeID, Int32>, std::string>* numeCitite = nullptr;

// Uses the name cache only while Scrie2DDin has one in place; otherwise each call asks the
// project. The key holds the attribute type too, because a layer and a line type can have the same
// index.
std::string NumeAtribut(API_AttrTypeID tip, API_AttributeIndex index) {
    if (numeCitite == nullptr) return atribute::NumeAtributUtf8(tip, index);
    auto [it, nou] = numeCitite->try_emplace({tip, index.value});
    // try_emplace has already put an empty name in the map, so it is filled in just once, for a
    // new key.
    if (nou) it->second = atribute::NumeAtributUtf8(tip, index);
    return it->second;
}

// The stories, as the settings domain "etaje" reads them.
void ScrieEtajele(Scriitor& w) {
    // When the story settings cannot be read, the object still has its full shape: active story 0
    // and an empty list.
    etaje::Setari s;
    w.StartObject();
    raspuns::Cheie(w, "activ", s.Date() ? s.info.actStory : 0);
    w.Key("lista");
    w.StartArray();
    if (s.Date()) {
        // The number of stories is the smaller of what the handle really holds and what the first
        // and last index claim. From -1 to 2 gives 4, so a handle of 5 records still writes 4. A
        // reversed range gives 0 before the cast could make it huge.
        const std::size_t inregistrate =
            static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(s.info.data))) / sizeof(API_StoryType);
        const std::size_t n =
            std::min<std::size_t>(inregistrate, static_cast<std::size_t>(std::max(0, s.info.lastStory - s.info.firstStory + 1)));
        for (std::size_t i = 0; i < n; ++i) {
            const API_StoryType& e = (*s.info.data)[i];
            w.StartObject();
            raspuns::Cheie(w, "index", e.index);
            raspuns::Cheie(w, "nume", raspuns::Utf8(GS::UniString(e.uName)));
            Real4(w, "cota_m", e.level);
            w.Key("inaltime_m");
            // A story's height is the step up to the next one: levels 0 and 2.8 give 2.8. The last
            // story has nothing above it to measure to, so it gets null.
            if (i + 1 < n)
                raspuns::Real(w, (*s.info.data)[i + 1].level - e.level, 4);
            else
                w.Null();
            raspuns::Cheie(w, "linia_in_sectiuni", e.dispOnSections);
            w.EndObject();
        }
    }
    w.EndArray();
    w.EndObject();
}

// A handle's records, none when it is missing.
template <class T>
std::size_t Cate(T** h) {
    // The record count comes from the handle's size in bytes, so it tells what was allocated and
    // not what a header claims.
    return h == nullptr ? 0 : static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(h))) / sizeof(T);
}

// A missing handle still writes an empty array. The import refuses a definition that lacks one of
// its lists, so the key must be there even with nothing to say.
template <class T, class F>
void Lista(Scriitor& w, const char* cheie, T** h, F scrie) {
    w.Key(cheie);
    w.StartArray();
    for (std::size_t i = 0; i < Cate(h); ++i) scrie((*h)[i]);
    w.EndArray();
}

// Releases an older-form definition whatever happens.
struct Definitie {
    // Zeroed, so that disposing is harmless when the definition could not be fetched.
    API_AttributeDef d{};
    ~Definitie() { ACAPI_DisposeAttrDefsHdls(&d); }
};

// Writes one fill with its pattern, in the layout that CreeazaHasura reads. The order of the
// numbers inside each array is the contract between the two: a change here needs the same change
// in Vector or Simbol.
void ScrieHasura(Scriitor& w, const atribute::Atribut& a) {
    const API_FilltypeType& f = a.rec.filltype;
    Definitie def;
    // Fetched before the object is opened, so a fill whose definition cannot be had leaves nothing
    // behind in the list.
    if (ACAPI_Attribute_GetDef(API_FilltypeID, a.rec.header.index, &def.d) != NoError) return;
    const API_AttributeDef& d = def.d;
    w.StartObject();
    raspuns::Cheie(w, "nume", raspuns::Utf8(a.nume));
    raspuns::Cheie(w, "steaguri", a.rec.header.flags);
    raspuns::Cheie(w, "tip", f.subType == APIFill_Symbol ? "simbol" : "vector");
    w.Key("bitmap");
    w.StartArray();
    for (unsigned char b : f.bitPat) w.Int(b);
    w.EndArray();
    Real4(w, "x", f.hXSpac);
    Real4(w, "y", f.hYSpac);
    Real4(w, "unghi", f.hAngle);
    PunctM(w, "c1", f.c1);
    PunctM(w, "c2", f.c2);
    // Writes a row of numbers as one array; integers passed through it are cast to double, and the
    // import casts them back.
    auto reale = [&](std::initializer_list<double> v) {
        w.StartArray();
        for (double x : v) raspuns::Real(w, x);
        w.EndArray();
    };
    if (f.subType == APIFill_Symbol) {
        Lista(w, "puncte", d.sfill_HotSpots, [&](const API_Coord& c) { ScriePunct(w, c); });
        Lista(w, "segmente", d.sfill_Lines, [&](const API_SFill_Line& s) { reale({s.begC.x, s.begC.y, s.endC.x, s.endC.y}); });
        Lista(w, "arce", d.sfill_Arcs, [&](const API_SFill_Arc& s) { reale({s.begC.x, s.begC.y, s.r, s.begAng, s.endAng}); });
        // The three counts go out as vertices, rings, arcs. The import adds them up and checks
        // them against the lists that follow.
        Lista(w, "suprafete", d.sfill_SolidFills, [&](const API_SFill_SolidFill& s) {
            w.StartArray();
            w.Int(s.nVertices);
            w.Int(s.nSubPolys);
            w.Int(s.nArcs);
            w.EndArray();
        });
        Lista(w, "virfuri", d.sfill_SolidFill_Vertices, [&](const API_Coord& c) { ScriePunct(w, c); });
        Lista(w, "inele", d.sfill_SolidFill_SubPolyEnds, [&](Int32 i) { w.Int(i); });
        Lista(w, "arce_inele", d.sfill_SolidFill_Arcs, [&](const API_PolyArc& p) {
            reale({static_cast<double>(p.begIndex), static_cast<double>(p.endIndex), p.arcAngle});
        });
    } else {
        // Seven numbers per line family, ending with the count and then the offset of its slice in
        // "lungimi".
        Lista(w, "linii", d.fill_lineItems, [&](const API_FillLine& l) {
            reale({l.lFreq, l.lDir, l.lOffsetLine, l.lOffset.x, l.lOffset.y, static_cast<double>(l.lPartNumb),
                   static_cast<double>(l.lPartOffs)});
        });
        Lista(w, "lungimi", d.fill_lineLength, [&](double x) { raspuns::Real(w, x); });
    }
    w.EndObject();
}

// A solid line is written as a name and a mark only, which lets the import use its own solid line
// without reporting the name as missing.
void ScrieLinia(Scriitor& w, const atribute::Atribut& a) {
    const API_LinetypeType& l = a.rec.linetype;
    if (l.type == APILine_SolidLine) {
        w.StartObject();
        raspuns::Cheie(w, "nume", raspuns::Utf8(a.nume));
        raspuns::Cheie(w, "plina", true);
        w.EndObject();
        return;
    }
    // Only solid and dashed lines are described. An element may still name another kind, and the
    // import then finds it only if the project already has a line type of that name.
    if (l.type != APILine_DashedLine) return;
    Definitie def;
    if (ACAPI_Attribute_GetDef(API_LinetypeID, a.rec.header.index, &def.d) != NoError) return;
    w.StartObject();
    raspuns::Cheie(w, "nume", raspuns::Utf8(a.nume));
    raspuns::Cheie(w, "steaguri", a.rec.header.flags);
    Real4(w, "scara", l.defineScale);
    Real4(w, "perioada", l.period);
    Lista(w, "liniute", def.d.ltype_dashItems, [&](const API_DashItems& x) {
        w.StartArray();
        raspuns::Real(w, x.dash);
        raspuns::Real(w, x.gap);
        w.EndArray();
    });
    w.EndObject();
}

// Writes an outline in the form Memoul reads. The counts come from the record and are not checked
// here, so PoligonIntreg must have accepted the memo first.
void Contur(Scriitor& w, const API_ElementMemo& memo, const API_Polygon& poly) {
    w.Key("p");
    w.StartArray();
    // Points and ring ends start at slot 1; slot 0 is no point of the outline and is not written.
    for (Int32 i = 1; i <= poly.nCoords; ++i) ScriePunct(w, (*memo.coords)[i]);
    w.EndArray();
    w.Key("capete");
    w.StartArray();
    for (Int32 i = 1; i <= poly.nSubPolys; ++i) w.Int((*memo.pends)[i]);
    w.EndArray();
    // An outline without arcs leaves the key out, which the import takes as zero arcs.
    if (poly.nArcs <= 0 || memo.parcs == nullptr) return;
    w.Key("arce");
    w.StartArray();
    // Arcs, unlike points and ring ends, are counted from 0.
    for (Int32 i = 0; i < poly.nArcs; ++i) {
        const API_PolyArc& a = (*memo.parcs)[i];
        w.StartArray();
        w.Int(a.begIndex);
        w.Int(a.endIndex);
        raspuns::Real(w, a.arcAngle);
        w.EndArray();
    }
    w.EndArray();
}

// The memo's handles cover the counts the record gives.
bool PoligonIntreg(const API_ElementMemo& m, const API_Polygon& p) {
    // Points and ring ends need one record more than their count, because slot 0 is not used: 5
    // points need 6 records. Arcs start at 0, so there as many records as arcs are enough.
    return m.coords != nullptr && m.pends != nullptr && Cate(m.coords) > static_cast<std::size_t>(p.nCoords) &&
           Cate(m.pends) > static_cast<std::size_t>(p.nSubPolys) &&
           (p.nArcs <= 0 || m.parcs == nullptr || Cate(m.parcs) >= static_cast<std::size_t>(p.nArcs));
}

// These words are the file's vocabulary and must match kFeluri on the import side. Only the six
// kinds in Tipuri2D get here, so the default is text.
const char* Fel(API_ElemTypeID t) {
    switch (t) {
        case API_LineID:
            return "linie";
        case API_ArcID:
            return "arc";
        case API_CircleID:
            return "cerc";
        case API_PolyLineID:
            return "polilinie";
        case API_HatchID:
            return "hasura";
        default:
            return "text";
    }
}

// The story is written by its index in this project; the import translates it through its own
// table.
void Antet(Scriitor& w, const API_Elem_Head& h) {
    raspuns::Cheie(w, "t", Fel(h.type.typeID));
    raspuns::Cheie(w, "etaj", h.floorInd);
    raspuns::Cheie(w, "strat", NumeAtribut(API_LayerID, h.layer));
    raspuns::Cheie(w, "ordine", h.drwIndex);
}

// Shared by arcs and circles, which the API describes with the same record.
void Arc(Scriitor& w, const API_ArcType& a) {
    raspuns::Cheie(w, "creion", a.pen);
    raspuns::Cheie(w, "linie", NumeAtribut(API_LinetypeID, a.ltypeInd));
    PunctM(w, "o", a.origC);
    Real4(w, "r", a.r);
    Real4(w, "axa", a.mainAxisDir);
    Real4(w, "raport", a.ratio);
    Real4(w, "de_la", a.begAng);
    Real4(w, "pana_la", a.endAng);
    raspuns::Cheie(w, "oglindit", a.reflected);
}

void Hasura(Scriitor& w, const API_HatchType& h, const API_ElementMemo& memo) {
    // The fill's name is written next to the material, so a project without that material still
    // has a fill to fall back on.
    if (h.useBuildingMaterial) raspuns::Cheie(w, "material", NumeAtribut(API_BuildingMaterialID, h.buildingMaterial));
    raspuns::Cheie(w, "hasura", NumeAtribut(API_FilltypeID, h.fillInd));
    raspuns::Cheie(w, "creion", h.fillPen);
    raspuns::Cheie(w, "contur", h.contPen);
    raspuns::Cheie(w, "fundal", h.fillBGPen);
    raspuns::Cheie(w, "linie", NumeAtribut(API_LinetypeID, h.contLType));
    raspuns::Cheie(w, "arie", h.showArea);
    // A colour is written only when it overrides the pen. On import its presence alone turns the
    // override on, so an unused colour must stay out.
    if (h.colorOverride & APIHatchColorOverride_Foreground) raspuns::Cheie(w, "rgb", raspuns::CuloareHex(h.foregroundRGB));
    if (h.colorOverride & APIHatchColorOverride_Background) raspuns::Cheie(w, "rgb_fundal", raspuns::CuloareHex(h.backgroundRGB));
    const API_HatchOrientation& o = h.hatchOrientation;
    w.Key("orientare");
    w.StartArray();
    w.Int(o.type);
    // The matrix goes out as 00, 10, 01, 11, the order in which Orientare puts it back.
    for (double x : {o.origo.x, o.origo.y, o.matrix00, o.matrix10, o.matrix01, o.matrix11}) raspuns::Real(w, x);
    w.EndArray();
    Contur(w, memo, h.poly);
}

void Text(Scriitor& w, const API_TextType& t, const std::string& continut) {
    raspuns::Cheie(w, "s", continut);
    raspuns::Cheie(w, "creion", t.pen);
    PunctM(w, "p", t.loc);
    Real4(w, "mm", t.size);
    Real4(w, "unghi", t.angle);
    raspuns::Cheie(w, "ancora", t.anchor);
    raspuns::Cheie(w, "aliniere", t.just);
    raspuns::Cheie(w, "stil", t.styleBits);
    Real4(w, "latime", t.widthFactor);
    Real4(w, "rinduri", t.spacingFactor);
    raspuns::Cheie(w, "fix", t.nonBreaking);
}

// One element written, when it is one the file carries.
bool ScrieElementul(Scriitor& w, const API_Element& el) {
    // Everything that can fail is fetched and checked before the object is opened, so a false
    // return leaves the JSON as it was and the caller can go on with the next element.
    const API_ElemTypeID tip = el.header.type.typeID;
    memo::Memo memo;
    std::string continut;
    if (tip == API_HatchID || tip == API_PolyLineID) {
        const API_Polygon& p = tip == API_HatchID ? el.hatch.poly : el.polyLine.poly;
        if (ACAPI_Element_GetMemo(el.header.guid, &memo.m, APIMemoMask_Polygon) != NoError || !PoligonIntreg(memo.m, p))
            return false;
        // A fill needs at least 4 points, which is a triangle with its first point repeated at the
        // end; a polyline needs 2.
        if (p.nCoords <= (tip == API_HatchID ? 3 : 1)) return false;
    } else if (tip == API_TextID) {
        if (ACAPI_Element_GetMemo(el.header.guid, &memo.m, APIMemoMask_TextContent) != NoError || memo.m.textContent == nullptr)
            return false;
        continut = raspuns::Utf8(*memo.m.textContent);
        // A text with no content is left out, not written as an empty one.
        if (continut.empty()) return false;
    }
    w.StartObject();
    Antet(w, el.header);
    switch (tip) {
        case API_LineID:
            raspuns::Cheie(w, "creion", el.line.pen);
            raspuns::Cheie(w, "linie", NumeAtribut(API_LinetypeID, el.line.ltypeInd));
            PunctM(w, "a", el.line.begC);
            PunctM(w, "b", el.line.endC);
            break;
        case API_ArcID:
            Arc(w, el.arc);
            break;
        case API_CircleID:
            Arc(w, el.circle);
            break;
        case API_PolyLineID:
            raspuns::Cheie(w, "creion", el.polyLine.pen);
            raspuns::Cheie(w, "linie", NumeAtribut(API_LinetypeID, el.polyLine.ltypeInd));
            Contur(w, memo.m, el.polyLine.poly);
            break;
        case API_HatchID:
            Hasura(w, el.hatch, memo.m);
            break;
        default:
            Text(w, el.text, continut);
            break;
    }
    w.EndObject();
    return true;
}

// The document written over the old file only once it is whole: a temporary file beside it,
// written straight from the buffer and renamed over it.
bool ScrieSigur(const std::string& cale, const rapidjson::StringBuffer& b) {
    const std::wstring tinta = platforma::Lat(cale);
    // The temporary file sits in the target's own folder, so the last step is a rename there. For
    // "plan.json" written at second 1700000000 the name is ".plan.json.scriere-1700000000".
    const std::wstring temporar =
        platforma::Uneste(platforma::Parinte(tinta), L"." + platforma::NumeDinCale(tinta) + L".scriere-" +
                                                         platforma::Lat(std::to_string(std::time(nullptr))));
    // Clears a leftover of the same name, so its bytes cannot mix with the new ones.
    platforma::Sterge(temporar);
    bool scris = false;
    if (platforma::Fisier f = platforma::DeschideAdaugare(temporar)) {
        scris = std::fwrite(b.GetString(), 1, b.GetSize(), f.get()) == b.GetSize();
        // Closing flushes what is still buffered, so a full disk may show up only here and the
        // result has to count. release() gives up ownership so the file is not closed twice, and
        // `scris` comes last in the condition so that the close runs even after a short write.
        scris = std::fclose(f.release()) == 0 && scris;
    }
    if (scris && platforma::Muta(temporar, tinta, true)) return true;
    // Reached when the write or the move failed: the temporary file is removed and false tells the
    // caller that the export did not take place.
    platforma::Sterge(temporar);
    return false;
}

// The elements of each kind written, as the project lists them (none when it cannot list a kind).
using Liste2D = std::array<GS::Array<API_Guid>, std::size(Tipuri2D)>;

// Slot k holds the elements of type Tipuri2D[k]; Scrie2DDin relies on this pairing. A list that
// failed is cleared, so a partly filled one is not used.
Liste2D Listele() {
    Liste2D l;
    for (std::size_t k = 0; k < l.size(); ++k)
        if (ACAPI_Element_GetElemList(ElemType(Tipuri2D[k]), &l[k]) != NoError) l[k].clear();
    return l;
}

std::size_t Cate(const Liste2D& liste) {
    std::size_t n = 0;
    for (const auto& l : liste) n += l.size();
    return n;
}

// Whether an element is listed twice; only then are the written ones remembered.
bool AreDubluri(const Liste2D& liste) {
    // The ids are compared as raw bytes, so the record must be exactly its 16 bytes, without
    // padding that could differ between equal ids.
    static_assert(sizeof(API_Guid) == 16);
    std::vector<API_Guid> toate;
    toate.reserve(Cate(liste));
    for (const auto& l : liste) toate.insert(toate.end(), l.begin(), l.end());
    auto mai = [](const API_Guid& a, const API_Guid& b) { return std::memcmp(&a, &b, sizeof a) < 0; };
    // The order itself has no meaning; sorting only brings equal ids next to each other, so that
    // one pass over neighbours finds a repeat.
    std::sort(toate.begin(), toate.end(), mai);
    return std::adjacent_find(toate.begin(), toate.end()) != toate.end();
}

// Writes the elements array and counts what went in. The name cache exists only for the length of
// this call, so names changed in the project later are read anew by the next export.
void Scrie2DDin(Scriitor& w, Numaratoare& numarate, const Liste2D& liste) {
    std::map<std::pair<API_AttrTypeID, Int32>, std::string> nume;
    numeCitite = &nume;
    // Takes the global pointer back on every way out, exceptions included. Being declared after
    // `nume`, it is destroyed first, so the pointer never outlives the map.
    struct Uita {
        ~Uita() { numeCitite = nullptr; }
    } uita;
    const bool dubluri = AreDubluri(liste);
    std::unordered_set<API_Guid> scrise;
    w.StartArray();
    for (std::size_t k = 0; k < liste.size(); ++k) {
        const API_ElemTypeID tip = Tipuri2D[k];
        for (const API_Guid& g : liste[k]) {
            // With repeats present, only the first sight of an id is written. Without them the set
            // stays empty and costs nothing.
            if (dubluri && !scrise.insert(g).second) continue;
            API_Element el{};
            el.header.guid = g;
            // Elements that come from a hotlinked module are skipped, as is one that can no longer
            // be read.
            if (ACAPI_Element_Get(&el) != NoError || el.header.hotlinkGuid != APINULLGuid) continue;
            // A text with an owner is part of another element, so it is not written as a text of
            // its own.
            if (tip == API_TextID && el.text.owner != APINULLGuid) continue;
            // Counted only when it was really written, so the totals match the array and not the
            // project's lists.
            if (ScrieElementul(w, el)) ++numarate[Fel(tip)];
        }
    }
    w.EndArray();
}

}  // namespace

// Writes each layer's state as separate true or false members taken from its flag bits, together
// with its intersection group number.
void ScrieStraturile(Scriitor& w) {
    w.StartArray();
    for (const atribute::Atribut& a : atribute::Atributele(API_LayerID)) {
        const Int16 f = a.rec.header.flags;
        w.StartObject();
        raspuns::Cheie(w, "nume", raspuns::Utf8(a.nume));
        raspuns::Cheie(w, "ascuns", (f & APILay_Hidden) != 0);
        raspuns::Cheie(w, "blocat", (f & APILay_Locked) != 0);
        raspuns::Cheie(w, "wireframe", (f & APILay_ForceToWire) != 0);
        raspuns::Cheie(w, "grup", a.rec.layer.conClassId);
        w.EndObject();
    }
    w.EndArray();
}

// The keys here are those Descrie looks up when it tells the user how many stories, layers and
// pens a file brings; renaming one would make its count read as zero.
void ScrieAtributeleGlobale(Scriitor& w) {
    w.StartObject();
    w.Key("etaje");
    ScrieEtajele(w);
    w.Key("creioane");
    atribute::ScrieCreioanele(w);
    w.Key("straturi");
    ScrieStraturile(w);
    w.EndObject();
}

void ScrieDefinitiile(Scriitor& w) {
    w.StartObject();
    w.Key("hasuri");
    w.StartArray();
    // Only vector and symbol fills have a pattern that ScrieHasura can write. Other kinds still
    // appear by name on the elements that use them.
    for (const atribute::Atribut& a : atribute::Atributele(API_FilltypeID))
        if (a.rec.filltype.subType == APIFill_Vector || a.rec.filltype.subType == APIFill_Symbol) ScrieHasura(w, a);
    w.EndArray();
    w.Key("linii");
    w.StartArray();
    for (const atribute::Atribut& a : atribute::Atributele(API_LinetypeID)) ScrieLinia(w, a);
    w.EndArray();
    w.EndObject();
}

// For callers that want the elements alone; the lists are taken at the moment of the call.
void Scrie2D(Scriitor& w, Numaratoare& numarate) { Scrie2DDin(w, numarate, Listele()); }

// Builds the whole document in memory and writes it to disk at the end. An empty return means
// success, and only then is `rezumat` set; otherwise the return is the message for the user.
std::string Exporta(const std::string& cale, std::string& rezumat) {
    baze::PePlan plan;
    const Liste2D liste = Listele();
    rapidjson::StringBuffer b;
    // An estimate that spares the buffer repeated growth. A longer document still fits, since the
    // buffer grows on demand.
    b.Reserve(kOctetiPeElement * Cate(liste) + kOctetiAntet);
    Scriitor w(b);
    w.SetMaxDecimalPlaces(10);
    Numaratoare numarate;
    w.StartObject();
    // Citeste accepts a file by this member and refuses a format version of 2 or more as newer
    // than itself, so both have to be present at the top level.
    raspuns::Cheie(w, "format", Format);
    raspuns::Cheie(w, "versiune_format", VersiuneFormat);
    raspuns::Cheie(w, "archicad", VersiuneArchicad);
    raspuns::Cheie(w, "addon", VersiuneAddOn);
    raspuns::Cheie(w, "proiect", proiect::NumeleProiectului());
    raspuns::Cheie(w, "scris", platforma::DataLocala(static_cast<long long>(std::time(nullptr)), false));
    w.Key("atribute");
    ScrieAtributeleGlobale(w);
    w.Key("definitii");
    ScrieDefinitiile(w);
    w.Key("elemente");
    // Uses the lists already taken for the size estimate, so the project is not listed a second
    // time.
    Scrie2DDin(w, numarate, liste);
    // Comes after the elements because the counts are known only once they have been written. A
    // kind with none written has no entry.
    w.Key("numarate");
    w.StartObject();
    for (const auto& [fel, cite] : numarate) raspuns::Cheie(w, fel.c_str(), cite);
    w.EndObject();
    w.EndObject();
    if (!ScrieSigur(cale, b)) return "nu pot scrie fișierul " + raspuns::Ghilimele(cale);
    rezumat = Numarate(numarate);
    return "";
}

}  // namespace fisier_transfer
