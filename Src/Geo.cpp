/*
 * Builds three JSON answers about the open Archicad project: its georeferencing, its dimensions,
 * and the outlines of zones, slabs and walls. Cote and Contururi take the same path: read the
 * filter, list the elements, let Alege decide on one after another, then write an entry, with the
 * memo read where it is needed. A cap limits the entries, and "trunchiat" tells that more elements
 * matched. Nothing is kept between calls.
 */
#include "Geo.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "Jurnal.hpp"
#include "Memo.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace geo {

using raspuns::Numar;
using raspuns::Real;
using raspuns::Scriitor;

// FelurileAlese and Contururi refer to the kinds by position, so the size must match their
// std::array<bool, 3>; the order is also that of the answer.
const Fel Feluri[3] = {
    {"zone", API_ZoneID},
    {"plansee", API_SlabID},
    {"pereti", API_WallID},
};

namespace {

constexpr double kPi = 3.14159265358979323846;

void Punct(Scriitor& w, double x, double y, int zecimale) {
    w.StartArray();
    Real(w, x, zecimale);
    Real(w, y, zecimale);
    w.EndArray();
}

void PunctIntreg(Scriitor& w, const char* cheie, const API_Coord& c) {
    w.Key(cheie);
    w.StartArray();
    Real(w, c.x);
    Real(w, c.y);
    w.EndArray();
}

// A fixed field of UTF-16 units, up to its first zero unit or its end.
template <std::size_t N>
GS::UniString DinCamp(const GS::uchar_t (&camp)[N]) {
    std::size_t n = 0;
    while (n < N && camp[n] != 0) ++n;
    return GS::UniString(std::u16string(camp, n));
}

// ---- the parameters of "cote" and "contururi" ----

struct Filtru {
    bool toateEtajele = true;
    Int64 etaj = 0;  // as asked: a number beyond the stories matches none
    Int64 max = 0;
    // The Int16 story widens to Int64: a requested 70000 stays 70000 and matches nothing, where
    // narrowing would turn it into 4464.
    bool peEtaj(Int16 e) const { return toateEtajele || e == etaj; }
};

// "max" is forced into 1..limita: with a limit of 2000, 0 becomes 1 and 9000 becomes 2000. Without
// an "etaj" that Intreg accepts, elements of any story pass.
Filtru CitesteFiltrul(const rapidjson::Value& d, Int64 implicit, Int64 limita) {
    Filtru f;
    Int64 x = 0;
    if (raspuns::Intreg(d, "etaj", &x)) {
        f.toateEtajele = false;
        f.etaj = x;
    }
    f.max = implicit;
    if (raspuns::Intreg(d, "max", &x)) f.max = std::clamp<Int64>(x, 1, limita);
    return f;
}

// Which kinds "tipuri" selects, by their place in Feluri.
std::array<bool, 3> FelurileAlese(const rapidjson::Value& d) {
    const rapidjson::Value* t = raspuns::Membru(d, "tipuri");
    // A missing, mistyped or empty list means all kinds, but a list holding only unknown names
    // selects none. ["zone", 5] gives {true, false, false}.
    if (t == nullptr || !t->IsArray() || t->Empty()) return {true, true, true};
    std::array<bool, 3> ales{};
    for (const auto& m : t->GetArray()) {
        if (!m.IsString()) continue;
        for (std::size_t i = 0; i < std::size(Feluri); ++i)
            if (std::string(m.GetString(), m.GetStringLength()) == Feluri[i].nume) ales[i] = true;
    }
    return ales;
}

// What to do with the next element of a list: skip it (unread, or on another story), stop the
// listing ("max" reached by an element that passes the filter), or write it.
enum class Pas { Sari, Opreste, Scrie };

Pas Alege(const API_Guid& g, const Filtru& f, Int64 scrise, API_Element* e) {
    *e = API_Element{};
    e->header.guid = g;
    if (ACAPI_Element_Get(e) != NoError || !f.peEtaj(e->header.floorInd)) return Pas::Sari;
    // The cap is tested after the filter: with a max of 2 and exactly two matches the answer is
    // complete, and only a third match stops it.
    return scrise >= f.max ? Pas::Opreste : Pas::Scrie;
}

// ---- "geo" ----

void Sistemul(Scriitor& w, const API_ProjectedCRS& s) {
    w.Key("sistem");
    w.StartObject();
    Sir(w, "nume", s.name);
    Sir(w, "descriere", s.description);
    Sir(w, "datum", s.geodeticDatum);
    Sir(w, "datum_vertical", s.verticalDatum);
    Sir(w, "proiectie", s.mapProjection);
    Sir(w, "zona", s.mapZone);
    w.EndObject();
}

void Locul(Scriitor& w, const API_GeoLocation& g) {
    const API_MapConversion& c = g.geoReferencingData.mapConversion;
    w.Key("punct_topo_model");
    w.StartObject();
    Numar(w, "x", g.surveyPointPosition.x, 6);
    Numar(w, "y", g.surveyPointPosition.y, 6);
    Numar(w, "z", g.surveyPointPosition.z, 6);
    w.EndObject();
    w.Key("punct_topo_real");
    w.StartObject();
    Numar(w, "est", c.eastings, 6);
    Numar(w, "nord", c.northings, 6);
    Numar(w, "cota", c.orthogonalHeight, 6);
    w.EndObject();
    // The two numbers form one direction, that of the model's X axis on the map: (1, 0) points
    // east, (0, 1) north.
    w.Key("axa_x");
    w.StartObject();
    Numar(w, "abscisa", c.xAxisAbscissa, 6);
    Numar(w, "ordonata", c.xAxisOrdinate, 6);
    w.EndObject();
    Numar(w, "scara", c.scale, 6);
    w.Key("loc");
    w.StartObject();
    Numar(w, "latitudine", g.place.latitude, 6);
    Numar(w, "longitudine", g.place.longitude, 6);
    Numar(w, "altitudine", g.place.altitude, 6);
    // The API's angle is in radians: pi / 2 is written as 90.
    Numar(w, "nord_grade", g.place.north * 180.0 / kPi, 6);
    w.EndObject();
}

// ---- "cote" ----

void Cota(Scriitor& w, const API_Element& e, API_DimElem* const* puncte, std::size_t n) {
    w.StartObject();
    raspuns::Cheie(w, "guid", raspuns::GuidText(e.header.guid));
    w.Key("etaj");
    w.Int(e.header.floorInd);
    w.Key("puncte");
    w.StartArray();
    for (std::size_t i = 0; i < n; ++i) Punct(w, (*puncte)[i].pos.x, (*puncte)[i].pos.y, 4);
    w.EndArray();
    w.Key("valori_m");
    w.StartArray();
    // Starts at 1 because the first point has none before it: three points give two values.
    for (std::size_t i = 1; i < n; ++i) Real(w, (*puncte)[i].dimVal, 4);
    w.EndArray();
    w.Key("texte");
    w.StartArray();
    // One entry per point, null where there is no custom text, so positions match those in
    // "puncte". The pointer is tested before IsEmpty goes through it.
    for (std::size_t i = 0; i < n; ++i) {
        const API_NoteType& nota = (*puncte)[i].note;
        if (nota.contentType == API_NoteContent_Custom && nota.contentUStr != nullptr && !nota.contentUStr->IsEmpty())
            raspuns::Sir(w, raspuns::Utf8(*nota.contentUStr));
        else
            w.Null();
    }
    w.EndArray();
    w.EndObject();
}

// ---- "contururi" ----

void Inceput(Scriitor& w, const API_Element& e, const char* fel) {
    // Leaves the object open; Contur adds the fields of the kind and closes it.
    w.StartObject();
    raspuns::Cheie(w, "guid", raspuns::GuidText(e.header.guid));
    raspuns::Cheie(w, "tip", fel);
    w.Key("etaj");
    w.Int(e.header.floorInd);
}

void Perete(Scriitor& w, const API_WallType& p) {
    PunctIntreg(w, "inceput", p.begC);
    PunctIntreg(w, "capat", p.endC);
    Numar(w, "grosime_m", p.thickness, 6);
    Numar(w, "grosime_capat_m", p.thickness1, 6);
    Numar(w, "offset_m", p.offset, 6);
    Numar(w, "din_exterior_m", p.offsetFromOutside, 6);
    w.Key("flipped");
    w.Bool(p.flipped);
    w.Key("geometrie");
    w.Int(p.type);
    w.Key("linie_referinta");
    w.Int(p.referenceLineLocation);
    Numar(w, "unghi", p.angle, 6);
}

// One entry of "contururi"; false (nothing written) when the polygon memo cannot be read.
bool Contur(Scriitor& w, const API_Element& e, const Fel& fel) {
    // Walls are described by their end points and need no memo. fel.tip also decides which member
    // of the element's union is read, so it must match the real type of e.
    if (fel.tip == API_WallID) {
        Inceput(w, e, fel.nume);
        Perete(w, e.wall);
        w.EndObject();
        return true;
    }
    // The memo is read before anything is written, since a failure after Inceput would leave a
    // half-open object in the array.
    memo::Memo m(e.header.guid, APIMemoMask_Polygon);
    if (m.cod != NoError) return false;
    Inceput(w, e, fel.nume);
    const API_Polygon* poly = nullptr;
    if (fel.tip == API_ZoneID) {
        Sir(w, "nume", DinCamp(e.zone.roomName));
        Sir(w, "numar", DinCamp(e.zone.roomNoStr));
        poly = &e.zone.poly;
    } else {
        Numar(w, "grosime_m", e.slab.thickness, 6);
        Numar(w, "nivel_m", e.slab.level, 6);
        poly = &e.slab.poly;
    }
    Inel(w, m.m, poly->nCoords, poly->nSubPolys, poly->nArcs);
    w.EndObject();
    return true;
}

}  // namespace

void Sir(Scriitor& w, const char* cheie, const GS::UniString& text) { raspuns::Cheie(w, cheie, raspuns::Utf8(text)); }

void Inel(Scriitor& w, const API_ElementMemo& memo, Int32 coordonate, Int32 contururi, Int32 arce) {
    const std::size_t nCoords = memo::Intrari(memo.coords);
    const std::size_t nCapete = memo::Intrari(memo.pends);
    Int64 e = coordonate;
    // The outer contour ends at pends[1], and its last coordinate repeats the first, so it is left
    // out. A square with a square hole has 10 coordinates and ends 0, 5, 10: e is 5 and points 1
    // to 4 are written. Without usable ends, e stays at coordonate.
    if (contururi > 0 && nCapete >= 2) e = (*memo.pends)[1];
    // Entries 1 .. e-1, and never past the coordinates the memo holds (entry 0 is unused).
    Int64 ultimul = std::min<Int64>(e - 1, static_cast<Int64>(nCoords) - 1);
    w.Key("inel");
    w.StartArray();
    if (e >= 2)
        for (Int64 i = 1; i <= ultimul; ++i) Punct(w, (*memo.coords)[i].x, (*memo.coords)[i].y, 4);
    w.EndArray();
    w.Key("are_arce");
    w.Bool(arce > 0);
    w.Key("goluri");
    // Every contour after the first is a hole: 3 contours give 2 holes, and a count of 0 is raised
    // to 1 and gives 0.
    w.Int(std::max<Int32>(contururi, 1) - 1);
}

std::string Geo() {
    API_GeoLocation loc{};
    API_Tranmat transformare{};
    GSErrCode g = ACAPI_GeoLocation_GetGeoLocation(&loc);
    GSErrCode t = ACAPI_SurveyPoint_GetSurveyPointTransformation(&transformare);
    // Both codes are logged before the throw, so a failure leaves them in the log. Only the first
    // is fatal; without the second, "transformare_topo" is simply missing.
    jurnal::Scrie("geo: geolocatie " + std::to_string(g) + ", transformare " + std::to_string(t));
    if (g != NoError) throw raspuns::Eroare("Archicad n-a dat georeferentierea proiectului (cod " + std::to_string(g) + ")");
    return raspuns::Obiect([&](Scriitor& w) {
        Sistemul(w, loc.geoReferencingData.projectedCRS);
        Locul(w, loc);
        if (t != NoError) return;
        w.Key("transformare_topo");
        w.StartArray();
        // Nine decimals because matrix terms multiply coordinates: an error of 1e-9 in a rotation
        // term moves a point 10 km away by 0.01 mm.
        for (double x : transformare.tmx) Real(w, x, 9);
        w.EndArray();
    });
}

std::string Cote(const std::string& parametri) {
    rapidjson::Document d = raspuns::Parametri(parametri);
    const Filtru f = CitesteFiltrul(d, 500, 2000);
    GS::Array<API_Guid> lista;
    ACAPI_Element_GetElemList(ElemType(API_DimensionID), &lista);
    Int64 scrise = 0;
    bool trunchiat = false;
    std::string r = raspuns::Obiect([&](Scriitor& w) {
        w.Key("cote");
        w.StartArray();
        for (const API_Guid& g : lista) {
            API_Element e;
            const Pas pas = Alege(g, f, scrise, &e);
            if (pas == Pas::Sari) continue;
            // An assignment, not a comparison: trunchiat becomes true only on the pass that breaks
            // the loop.
            if ((trunchiat = pas == Pas::Opreste)) break;
            memo::Memo m(g, APIMemoMask_All);
            const std::size_t n = memo::Intrari(m.m.dimElems);
            // A dimension without a readable memo or without points is left out and does not count
            // towards "max".
            if (m.cod != NoError || n == 0) continue;
            Cota(w, e, m.m.dimElems, n);
            ++scrise;
        }
        w.EndArray();
        w.Key("trunchiat");
        w.Bool(trunchiat);
    });
    jurnal::Scrie("cote: " + std::to_string(scrise));
    return r;
}

std::string Contururi(const std::string& parametri) {
    rapidjson::Document d = raspuns::Parametri(parametri);
    const Filtru f = CitesteFiltrul(d, 2000, 5000);
    const std::array<bool, 3> alese = FelurileAlese(d);
    // The count runs across the kinds: with a max of 100 and 80 zones written, 20 entries remain
    // for slabs and walls together.
    Int64 scrise = 0;
    bool trunchiat = false;
    std::string r = raspuns::Obiect([&](Scriitor& w) {
        w.Key("elemente");
        w.StartArray();
        for (std::size_t k = 0; k < std::size(Feluri); ++k) {
            GS::Array<API_Guid> lista;
            if (!alese[k] || ACAPI_Element_GetElemList(ElemType(Feluri[k].tip), &lista) != NoError) continue;
            for (const API_Guid& g : lista) {
                API_Element e;
                const Pas pas = Alege(g, f, scrise, &e);
                if (pas == Pas::Sari) continue;
                // Leaves the inner loop only. For later kinds scrise is still at the cap, so Alege
                // can only skip or stop, and trunchiat cannot fall back to false.
                if ((trunchiat = pas == Pas::Opreste)) break;
                if (Contur(w, e, Feluri[k])) ++scrise;
            }
        }
        w.EndArray();
        w.Key("trunchiat");
        w.Bool(trunchiat);
    });
    jurnal::Scrie("contururi: " + std::to_string(scrise) + (trunchiat ? " (taiat)" : ""));
    return r;
}

}  // namespace geo
