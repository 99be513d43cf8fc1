/*
 * Writes the JSON records shared by the read commands. ScrieElement opens an element's object,
 * writes the members common to all kinds, lets MembriiTipului add those of its kind, then appends
 * the bounding box, classifications and, on request, properties. The helpers write into the object
 * their caller has open and leave out what can't be read, so a record may lack members but stays
 * well formed. Polygon and stair points count from 1 in their handles, and each loop over them is
 * bounded by the records the handle holds.
 */
#include "Comenzi/Inregistrari.hpp"

#include <algorithm>
#include <cmath>

#include "Comenzi/Tamplarie.hpp"
#include "Etaje.hpp"
#include "Memo.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Tipuri.hpp"

namespace comenzi {

using memo::Intrari;
using memo::Memo;

using raspuns::Cheie;
using raspuns::Numar;
using raspuns::Real;
using raspuns::Scriitor;
using raspuns::Utf8;

namespace {

constexpr double kPi = 3.14159265358979323846;

double Distanta(const API_Coord& a, const API_Coord& b) { return std::hypot(b.x - a.x, b.y - a.y); }
double Grade(double rad) { return rad * 180.0 / kPi; }

}  // namespace

void Punct(Scriitor& w, const API_Coord& c) {
    w.StartArray();
    Real(w, c.x, 3);
    Real(w, c.y, 3);
    w.EndArray();
}

void Punct(Scriitor& w, const char* nume, const API_Coord& c) {
    w.Key(nume);
    Punct(w, c);
}

void ScrieEtaj(Scriitor& w, const etaje::Etaj& etaj) {
    w.StartObject();
    w.Key("index");
    w.Int(etaj.index);
    Cheie(w, "nume", Utf8(etaj.nume));
    Numar(w, "cota_m", etaj.cota, 3);
    // The height is written only when the story list knows it; a missing key means unknown, not
    // zero.
    if (etaj.inaltimeStiuta) Numar(w, "inaltime_m", etaj.inaltime, 3);
    w.EndObject();
}

void ScrieStructura(Scriitor& w, API_ModelElemStructureType tip, const API_AttributeIndex& material,
                    const API_AttributeIndex* compozit) {
    // Passes NumeAtribut as the name reader, so each call reads the attribute afresh. A caller
    // with many elements can hand StructuraCu a cache.
    StructuraCu(w, tip, material, compozit, NumeAtribut);
}

// Adds members to an object the caller has opened, so it serves both the zone list of the summary
// and the element record.
void ScrieZona(Scriitor& w, const API_Element& zona) {
    Cheie(w, "nume", Utf8(GS::UniString(zona.zone.roomName)));
    Cheie(w, "numar", Utf8(GS::UniString(zona.zone.roomNoStr)));
    std::string categorie = NumeAtribut(API_ZoneCatID, zona.zone.catInd);
    if (!categorie.empty()) Cheie(w, "categorie", categorie);
    // Only the fields set in the mask are requested, so a new quantity below needs its own line
    // here.
    API_QuantitiesMask masca{};
    ACAPI_SetMaskField(masca.elements.zone.area);
    ACAPI_SetMaskField(masca.elements.zone.netArea);
    ACAPI_SetMaskField(masca.elements.zone.calcArea);
    ACAPI_SetMaskField(masca.elements.zone.height);
    ACAPI_SetMaskField(masca.elements.zone.perimeter);
    API_ElementQuantity q{};
    API_Quantities cantitati{&q, nullptr};
    API_QuantityPar par{};
    // The name, number and category are already written by now, so a failure here costs only the
    // measurements.
    if (ACAPI_Element_GetQuantities(zona.header.guid, &par, &cantitati, &masca) != NoError) return;
    Numar(w, "arie_m2", q.zone.area, 2);
    Numar(w, "arie_neta_m2", q.zone.netArea, 2);
    Numar(w, "arie_calculata_m2", q.zone.calcArea, 2);
    Numar(w, "inaltime_m", q.zone.height, 3);
    Numar(w, "perimetru_m", q.zone.perimeter, 3);
}

namespace {

// Faces of a straight wall: the outside face, then the inside one.
void FetePerete(Scriitor& w, const API_WallType& p) {
    double l = Distanta(p.begC, p.endC);
    // Polygonal and curved walls have no two straight faces to give. The length test also keeps
    // the division by `l` below away from zero.
    if (p.type == APIWtyp_Poly || std::abs(p.angle) > 1e-6 || l < 0.05) return;
    API_Coord n{-(p.endC.y - p.begC.y) / l, (p.endC.x - p.begC.x) / l};
    if (p.flipped) n = API_Coord{-n.x, -n.y};
    auto fata = [&](double d) {
        w.StartArray();
        Punct(w, API_Coord{p.begC.x + d * n.x, p.begC.y + d * n.y});
        Punct(w, API_Coord{p.endC.x + d * n.x, p.endC.y + d * n.y});
        w.EndArray();
    };
    w.Key("fete_m");
    w.StartArray();
    fata(p.offsetFromOutside);
    fata(p.offsetFromOutside - p.thickness);
    w.EndArray();
}

void MembriiPerete(Scriitor& w, const API_Element& e) {
    const API_WallType& p = e.wall;
    Numar(w, "lungime_m", Distanta(p.begC, p.endC), 3);
    Numar(w, "grosime_m", p.thickness, 3);
    Numar(w, "inaltime_m", p.height, 3);
    ScrieStructura(w, p.modelElemStructureType, p.buildingMaterial, &p.composite);
    Punct(w, "inceput", p.begC);
    Punct(w, "capat", p.endC);
    FetePerete(w, p);
}

}  // namespace

// `masca` and `stalp` must agree: the mask chooses which segments are loaded, the flag which array
// is read. Only segment 0 is described, so later segments of a column or beam don't show. No
// composite is passed, so a segment marked composite gets no structure member.
void StructuraSegment(Scriitor& w, const API_Guid& g, UInt64 masca, bool stalp) {
    Memo m(g, masca);
    if (m.cod != NoError) return;
    const API_AssemblySegmentData* s = nullptr;
    if (stalp && m.m.columnSegments != nullptr) s = &m.m.columnSegments[0].assemblySegmentData;
    if (!stalp && m.m.beamSegments != nullptr) s = &m.m.beamSegments[0].assemblySegmentData;
    if (s != nullptr) ScrieStructura(w, s->modelElemStructureType, s->buildingMaterial, nullptr);
}

// The library part's name, when the part can be read.
namespace {

void MembriiObiect(Scriitor& w, const API_ObjectType& o) {
    NumePiesa(w, o.libInd);
    Punct(w, "pozitie", o.pos);
    Numar(w, "rotire_grade", Grade(o.angle), 2);
    Numar(w, "a_m", o.xRatio, 3);
    Numar(w, "b_m", o.yRatio, 3);
}

// Contours of fills and polylines: rings, closedness, area of the closed ones.
void Contururi(Scriitor& w, const API_Element& e, const API_Polygon& poly) {
    Memo m(e.header.guid, APIMemoMask_Polygon);
    if (m.cod != NoError) return;
    bool inchis = false;
    double arie = 0;
    std::size_t inregistrate = Intrari(m.m.coords);
    if (poly.nCoords >= 2 && inregistrate > 1) {
        // Takes the smaller of the count in the element and the points in the handle, whose record
        // 0 holds no point: 5 points need 6 records.
        Int32 n = std::min<Int32>(poly.nCoords, static_cast<Int32>(inregistrate) - 1);
        std::vector<std::pair<Int32, Int32>> inele;
        std::size_t capete = Intrari(m.m.pends);
        // Without usable ring ends, all the points are taken as one ring.
        if (m.m.pends == nullptr || poly.nSubPolys < 1 || capete < 2) {
            inele.emplace_back(1, n);
        } else {
            // Entry k holds the last point of ring k, and entry 0 the start: ends 0, 5, 10 give
            // rings 1 to 5 and 6 to 10.
            for (Int32 k = 1; k <= poly.nSubPolys && static_cast<std::size_t>(k) < capete; ++k)
                inele.emplace_back((*m.m.pends)[k - 1] + 1, std::min((*m.m.pends)[k], n));
        }
        const API_Coord* c = *m.m.coords;
        w.Key("contururi");
        w.StartArray();
        bool primul = true;
        for (const auto& [a, z] : inele) {
            // A ring of fewer than two points is passed over and does not use up `primul`, so the
            // next ring becomes the outline.
            if (a >= z) continue;
            bool inelInchis = std::abs(c[z].x - c[a].x) < 1e-6 && std::abs(c[z].y - c[a].y) < 1e-6;
            // In a closed ring the last point repeats the first, so it is not written again.
            Int32 ultim = inelInchis ? z - 1 : z;
            w.StartArray();
            double s = 0;
            for (Int32 i = a; i <= ultim; ++i) {
                Punct(w, c[i]);
                // After the last point it goes back to the first, closing the sum. The corners (0,
                // 0), (4, 0), (4, 3), (0, 3) add 0 + 12 + 12 + 0 = 24, twice the area.
                const API_Coord& u = c[i == ultim ? a : i + 1];
                s += c[i].x * u.y - u.x * c[i].y;
            }
            w.EndArray();
            // The absolute value makes the sign independent of drawing direction; only the ring's
            // place decides whether it adds or subtracts. Open rings add nothing.
            if (inelInchis) arie += (primul ? 0.5 : -0.5) * std::abs(s);
            if (primul) inchis = inelInchis;
            primul = false;
        }
        w.EndArray();
    }
    w.Key("inchis");
    w.Bool(inchis);
    if (inchis) Numar(w, "arie_m2", arie, 3);
    // The points and the area follow straight chords, so this count tells the reader that some
    // edges are really arcs.
    if (poly.nArcs > 0) {
        w.Key("arce_in_contur");
        w.Int(poly.nArcs);
    }
}

void MembriiArc(Scriitor& w, const API_Element& e) {
    const API_ArcType& a = e.arc;
    Punct(w, "centru", a.origC);
    Numar(w, "raza_m", a.r, 3);
    double d = a.endAng - a.begAng;
    // An arc sweeping a whole number of turns is reported as a circle, without start and end
    // angles.
    if (e.header.type.typeID == API_CircleID || std::fmod(std::abs(d), 2 * kPi) < 1e-9) {
        w.Key("cerc");
        w.Bool(true);
    } else {
        Numar(w, "unghi_inceput_grade", Grade(a.begAng), 2);
        Numar(w, "unghi_capat_grade", Grade(a.endAng), 2);
    }
    // Written only for an ellipse; a missing ratio means 1.
    if (std::abs(a.ratio - 1.0) > 1e-6) Numar(w, "raport_elipsa", a.ratio, 3);
}

void MembriiScara(Scriitor& w, const API_Element& e) {
    const API_StairType& s = e.stair;
    Numar(w, "inaltime_treapta_m", s.riserHeight, 3);
    double t = s.treadDepth;
    // When the stair gives no tread depth, it is worked out as line length over number of treads:
    // 4.2 m over 15 treads gives 0.28 m. The walking line is tried first, then the base line, and
    // "latime_treapta_din" marks the value as derived. The test on `treadNum` prevents a division
    // by zero. If neither line has a length, the depth is written as it was read.
    if (t <= 1e-6 && s.treadNum != 0) {
        Memo m(e.header.guid, APIMemoMask_Polygon);
        if (m.cod == NoError) {
            double l = LungimeLinie(m.m.stairWalkingLine);
            if (l <= 0) l = LungimeLinie(m.m.stairBaseLine);
            if (l > 0) {
                Cheie(w, "latime_treapta_din", "linia pasului / numarul de trepte");
                t = l / s.treadNum;
            }
        }
    }
    Numar(w, "latime_treapta_m", t, 3);
    w.Key("trepte");
    w.Int(s.riserNum);
    Numar(w, "latime_m", s.flightWidth, 3);
    Numar(w, "inaltime_totala_m", s.totalHeight, 3);
}

void MembriiTipului(Scriitor& w, const API_Element& e, bool tamplarie) {
    switch (e.header.type.typeID) {
        case API_WallID:
            MembriiPerete(w, e);
            break;
        case API_ColumnID:
            Numar(w, "inaltime_m", e.column.height, 3);
            StructuraSegment(w, e.header.guid, APIMemoMask_ColumnSegment, true);
            break;
        case API_BeamID:
            Numar(w, "lungime_m", Distanta(e.beam.begC, e.beam.endC), 3);
            StructuraSegment(w, e.header.guid, APIMemoMask_BeamSegment, false);
            break;
        case API_WindowID:
        case API_DoorID:
            // Doors and windows have the same structure, so both are read through `e.window`.
            Numar(w, "latime_m", e.window.openingBase.width, 3);
            Numar(w, "inaltime_m", e.window.openingBase.height, 3);
            Numar(w, "parapet_m", e.window.lower, 3);
            ScriePozitieGol(w, e);
            if (tamplarie) ScrieTamplarie(w, e);
            break;
        case API_ObjectID:
        case API_LampID:
            MembriiObiect(w, e.object);
            break;
        case API_SlabID:
            Numar(w, "grosime_m", e.slab.thickness, 3);
            ScrieStructura(w, e.slab.modelElemStructureType, e.slab.buildingMaterial, &e.slab.composite);
            break;
        case API_RoofID:
            ScrieStructura(w, e.roof.modelElemStructureType, e.roof.buildingMaterial, &e.roof.composite);
            break;
        case API_ShellID:
            ScrieStructura(w, e.shell.modelElemStructureType, e.shell.buildingMaterial, &e.shell.composite);
            break;
        case API_ZoneID:
            ScrieZona(w, e);
            break;
        case API_HatchID:
            Contururi(w, e, e.hatch.poly);
            Cheie(w, "hasura", NumeAtribut(API_FilltypeID, e.hatch.fillInd));
            break;
        case API_PolyLineID:
            Contururi(w, e, e.polyLine.poly);
            break;
        case API_LineID:
            Punct(w, "inceput", e.line.begC);
            Punct(w, "capat", e.line.endC);
            Numar(w, "lungime_m", Distanta(e.line.begC, e.line.endC), 3);
            break;
        case API_ArcID:
        case API_CircleID:
            MembriiArc(w, e);
            break;
        case API_StairID:
            MembriiScara(w, e);
            break;
        // Other kinds add no members of their own but still get the common ones from ScrieElement.
        default:
            break;
    }
}

void Cutia(Scriitor& w, const API_Element& e) {
    API_Box3D b{};
    // A minimum above the maximum means an empty box, for an element with no extent to report.
    if (ACAPI_Element_CalcBounds(&e.header, &b) != NoError || b.xMin > b.xMax) return;
    auto interval = [&](const char* k, double a, double z) {
        w.Key(k);
        w.StartArray();
        Real(w, a, 3);
        Real(w, z, 3);
        w.EndArray();
    };
    w.Key("cutie_m");
    w.StartObject();
    interval("x", b.xMin, b.xMax);
    interval("y", b.yMin, b.yMax);
    interval("z", b.zMin, b.zMax);
    w.EndObject();
}

// Each pair holds the system first and the item second. An unreadable item is skipped before its
// object is opened; an unreadable system only loses "sistem".
void Clasificari(Scriitor& w, const API_Guid& g) {
    GS::Array<GS::Pair<API_Guid, API_Guid>> perechi;
    if (ACAPI_Element_GetClassificationItems(g, perechi) != NoError || perechi.empty()) return;
    w.Key("clasificari");
    w.StartArray();
    for (const auto& p : perechi) {
        API_ClassificationItem articol;
        articol.guid = p.second;
        if (ACAPI_Classification_GetClassificationItem(articol) != NoError) continue;
        w.StartObject();
        API_ClassificationSystem sistem;
        sistem.guid = p.first;
        if (ACAPI_Classification_GetClassificationSystem(sistem) == NoError) Cheie(w, "sistem", Utf8(sistem.name));
        Cheie(w, "cod", Utf8(articol.id));
        Cheie(w, "nume", Utf8(articol.name));
        w.EndObject();
    }
    w.EndArray();
}

void Proprietati(Scriitor& w, const API_Guid& g) {
    GS::Array<API_PropertyDefinition> definitii;
    if (ACAPI_Element_GetPropertyDefinitions(g, API_PropertyDefinitionFilter_UserDefined, definitii) != NoError ||
        definitii.empty())
        return;
    GS::Array<API_Property> valori;
    if (ACAPI_Element_GetPropertyValues(g, definitii, valori) != NoError) return;
    w.Key("proprietati");
    w.StartArray();
    int scrise = 0;
    for (const auto& p : valori) {
        // The limit of 40 counts properties written, so those without a normal value or with empty
        // text take no place.
        if (scrise >= 40) break;
        if (p.value.variantStatus != API_VariantStatusNormal) continue;
        GS::UniString text;
        if (ACAPI_Property_GetPropertyValueString(p, &text) != NoError || text.IsEmpty()) continue;
        std::string valoare = Utf8(text);
        // The length is in bytes of UTF-8, so a text with accented letters is cut after fewer than
        // 200 characters.
        if (valoare.size() > 200) valoare = platforma::Primii(valoare, 200) + "…";
        w.StartObject();
        Cheie(w, "nume", Utf8(p.definition.name));
        Cheie(w, "valoare", valoare);
        w.EndObject();
        ++scrise;
    }
    w.EndArray();
}

}  // namespace

// `element` must already be filled by ACAPI_Element_Get, since the members are read straight from
// it; the GUID in its header serves the further queries.
void ScrieElement(Scriitor& w, const API_Element& element, bool proprietati, bool tamplarie) {
    const API_Elem_Head& h = element.header;
    w.StartObject();
    Cheie(w, "guid", raspuns::GuidText(h.guid));
    Cheie(w, "tip", tipuri::Parametru(h.type.typeID));
    w.Key("etaj");
    w.Int(h.floorInd);
    std::string strat = NumeAtribut(API_LayerID, h.layer);
    if (strat.size() == 1 && static_cast<unsigned char>(strat[0]) < 32) strat = "ARCHICAD Layer";  // the built-in layer
    if (!strat.empty()) Cheie(w, "strat", strat);
    switch (h.renovationStatus) {
        case API_ExistingStatus:
            Cheie(w, "renovare", "existent");
            break;
        case API_NewStatus:
            Cheie(w, "renovare", "nou");
            break;
        case API_DemolishedStatus:
            Cheie(w, "renovare", "demolat");
            break;
        default:
            break;
    }
    MembriiTipului(w, element, tamplarie);
    Cutia(w, element);
    Clasificari(w, h.guid);
    if (proprietati) Proprietati(w, h.guid);
    w.EndObject();
}

// Adds up the straight distances between neighbouring points. With 3 points in a handle of 4
// records, `n` is 3 and the pairs are 1-2 and 2-3. Fewer than two points, or a null handle, give
// 0, which MembriiScara takes as no line.
double LungimeLinie(const API_StairPolylineData& linie) {
    std::size_t inregistrate = Intrari(linie.coords);
    if (linie.pointCount < 2 || inregistrate < 2) return 0;
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(linie.pointCount), inregistrate - 1);
    double l = 0;
    for (std::size_t i = 1; i < n; ++i) l += Distanta((*linie.coords)[i], (*linie.coords)[i + 1]);
    return l;
}

}  // namespace comenzi
