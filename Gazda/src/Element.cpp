/*
 * Answers the Archicad API's element calls from the model held in memory: lists, records, memos,
 * boxes, quantities, zone relations, classifications and properties. Calls that take a guid go
 * through Intrare, find the element with GasesteElement and copy out what it holds. Quantities are
 * computed from geometry, overridden by values set by hand, then split by building material. The
 * zone index and the opening sums are static caches stamped with VersiuneModel, and the second is
 * built with the help of the first. Memory handed out in a memo belongs to the caller until
 * ACAPI_DisposeElemMemoHdls releases it.
 */
#include "Element.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#define BOOST_ALLOW_DEPRECATED_HEADERS  // Boost.Math warns of its own headers otherwise
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "Control.hpp"
#include "Drawing.hpp"
#include "Geometrie.hpp"
#include "Memory.hpp"
#include "Model.hpp"
#include "PereteCortina.hpp"

using namespace gazda;
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

// Copies a vector into a newly allocated handle that the caller owns. The bytes are copied raw, so
// T must be trivially copyable. An empty vector skips the copy, since its data() may be null; a
// null result means the allocation failed.
template <class T>
T** Bloc(const std::vector<T>& v) {
    T** h = BMAllocateTypedHandle<T>(v.size());
    if (h != nullptr && !v.empty()) std::memcpy(*h, v.data(), v.size() * sizeof(T));
    return h;
}

// Lets a null handle pass, so the dispose routine can run through the memo's fields without
// knowing which of them the mask had filled.
template <class T>
void Elibereaza(T**& h) {
    if (h != nullptr) BMKillTypedHandle(h);
}

double Lungime(const API_Coord& a, const API_Coord& b) { return geometrie::Lungime(a, b); }

// Elevation of the element's own story, the base to which levels and offsets are added. A story
// index that is not found counts as elevation 0.
double Cota(const Element& e) {
    const Etaj* et = GasesteEtaj(e.rec.header.floorInd);
    return et != nullptr ? et->cota : 0.0;
}

// The zones of the floor plan by story, each with its outline and plan box, gathered once for
// each state of the model as Archicad keeps its rooms indexed: the zone around a point is looked
// for among the few whose box holds the point, not among every element of the project.
struct ZoneleModelului {
    using Punct = bg::model::point<double, 2, bg::cs::cartesian>;
    using Cutie = bg::model::box<Punct>;
    using Arbore = bgi::rtree<std::pair<Cutie, std::size_t>, bgi::quadratic<16>>;
    // Kept apart from the trees, which hold only positions in the zone vector; a position stays
    // valid while the vector grows, where a pointer would not.
    struct Zona {
        API_Guid guid;
        geometrie::Inele contur;
    };
    // The two members share out the zones of one story: a zone with a finite box goes into the
    // tree, one with an infinite or NaN bound goes into the list.
    struct ZoneEtaj {
        Arbore arbore;
        std::vector<std::size_t> faraCutie;  // an outline without a finite box: tried at every point
    };
    std::vector<Zona> zone;  // in creation order
    std::map<Int16, ZoneEtaj> peEtaj;
};

// Returns a reference to the one static index, which the next rebuild overwrites in place, so a
// caller must not keep it across a change of the model. The stamp starts at the largest UInt64 so
// that the first call builds. Only the first database, the floor plan, is read, and at least one
// database must exist.
const ZoneleModelului& Zonele() {
    static ZoneleModelului z;
    static UInt64 versiune = ~UInt64{0};
    if (versiune == VersiuneModel()) return z;
    z = ZoneleModelului{};
    std::map<Int16, std::vector<std::pair<ZoneleModelului::Cutie, std::size_t>>> cutii;
    for (const auto& e : P().baze.front()->elemente) {
        if (e->Tip() != API_ZoneID) continue;
        std::size_t i = z.zone.size();
        // The zone is stored before its outline is checked, so i matches its place in the vector
        // even when the outline proves unusable and no story refers to it.
        z.zone.push_back({e->Guid(), geometrie::DinPoligon(e->coords, e->pends)});
        const auto& inele = z.zone.back().contur.inele;
        API_Box b{};
        if (inele.empty() || !geometrie::Cutie(inele.front(), b)) continue;  // contains no point
        if (std::isfinite(b.xMin) && std::isfinite(b.yMin) && std::isfinite(b.xMax) && std::isfinite(b.yMax))
            cutii[e->rec.header.floorInd].push_back({{{b.xMin, b.yMin}, {b.xMax, b.yMax}}, i});
        else
            z.peEtaj[e->rec.header.floorInd].faraCutie.push_back(i);
    }
    // Each story's tree is built in one go from its full list of boxes, which lets Boost pack the
    // nodes instead of inserting the boxes one by one.
    for (auto& [etaj, lista] : cutii) z.peEtaj[etaj].arbore = ZoneleModelului::Arbore(lista.begin(), lista.end());
    // The stamp is set last, so a rebuild broken off by an exception is started again at the next
    // call.
    versiune = VersiuneModel();
    return z;
}

// The zone of the story that contains the point, if any: the first made of those that do.
API_Guid ZonaLa(Int16 etaj, API_Coord p) {
    // The box test only narrows the choice; Contine then decides on the real outline. In an
    // L-shaped room a point in the missing corner lies in the box but not in the zone, and the
    // search goes on.
    const ZoneleModelului& z = Zonele();
    auto it = z.peEtaj.find(etaj);
    if (it == z.peEtaj.end()) return APINULLGuid;
    std::vector<std::size_t> candidate = it->second.faraCutie;
    for (auto c = it->second.arbore.qbegin(bgi::intersects(ZoneleModelului::Punct{p.x, p.y})); c != it->second.arbore.qend(); ++c)
        candidate.push_back(c->second);
    // The tree yields its hits in no useful order. Positions follow creation order, so sorting
    // them makes the oldest zone win where outlines overlap: hits 7, 2, 5 are tried as 2, 5, 7.
    std::sort(candidate.begin(), candidate.end());
    for (std::size_t i : candidate)
        if (geometrie::Contine(z.zone[i].contur, p)) return z.zone[i].guid;
    return APINULLGuid;
}

// The zones on the two sides of an opening, from its host wall: points just beyond each face.
API_WindowRelation RelatieCalculata(const Element& gol) {
    API_WindowRelation r{};
    const Element* perete = GasesteElement(gol.rec.window.owner);
    // An opening whose owner is missing or is not a wall has no faces to step across, so both its
    // rooms stay null.
    if (perete == nullptr || perete->Tip() != API_WallID) return r;
    const API_WallType& w = perete->rec.wall;
    double l = Lungime(w.begC, w.endC);
    // A wall of no length has no direction, and the next line would divide by zero.
    if (l < 1e-9) return r;
    API_Coord u{(w.endC.x - w.begC.x) / l, (w.endC.y - w.begC.y) / l};
    // The wall's direction turned a quarter to the left, so fromRoom is the zone on the left when
    // looking from begC to endC, and toRoom the one on the right.
    API_Coord n{-u.y, u.x};
    auto corp = geometrie::CorpPerete(w);
    // The reference line need not run through the middle of the wall, so the middle is taken from
    // the body: halfway between two opposite corners. Projected on the normal, it gives the signed
    // distance from the reference line to the body's centre line.
    API_Coord mijlocCorp{(corp[0].x + corp[2].x) / 2, (corp[0].y + corp[2].y) / 2};
    double centru = (mijlocCorp.x - w.begC.x) * n.x + (mijlocCorp.y - w.begC.y) * n.y;
    // Half the thickness plus 5 cm, to land just past each face. For a wall from (0,0) to (4,0),
    // 0.3 thick, with its body centred 0.15 to the right of the line, an opening at 1 is probed at
    // (1, 0.05) and (1, -0.35).
    double d = w.thickness / 2 + 0.05;
    API_Coord p{w.begC.x + u.x * gol.rec.window.objLoc, w.begC.y + u.y * gol.rec.window.objLoc};
    API_Coord a{p.x + n.x * (centru + d), p.y + n.y * (centru + d)};
    API_Coord b{p.x + n.x * (centru - d), p.y + n.y * (centru - d)};
    // Both points are looked up on the opening's own story, not on that of its wall.
    r.fromRoom = ZonaLa(gol.rec.header.floorInd, a);
    r.toRoom = ZonaLa(gol.rec.header.floorInd, b);
    return r;
}

// What the openings add to their walls and zones, gathered once for each state of the model.
struct Goluri {
    struct Suma {
        double usi = 0, ferestre = 0, latimeUsi = 0, latimeFerestre = 0;
        // Adds one opening by its nominal width and height: a door of 0.9 by 2.1 adds 1.89 to usi
        // and 0.9 to latimeUsi. Anything that is not a door counts as a window, so the caller must
        // pass only these two types.
        void Adauga(const Element& gol) {
            const API_OpeningBaseType& o = gol.rec.window.openingBase;
            double arie = o.width * o.height;
            if (gol.Tip() == API_DoorID) {
                usi += arie;
                latimeUsi += o.width;
            } else {
                ferestre += arie;
                latimeFerestre += o.width;
            }
        }
    };
    // Two separate sums from the same openings: pePerete by the guid of the host wall, peZona by
    // the guid of the zone next to the opening.
    std::unordered_map<API_Guid, Suma, API_GuidHash> pePerete, peZona;
};

// Works like Zonele, with its own stamp on the same model version. Relations that must be computed
// call ZonaLa, which brings the zone index up to date on the way.
const Goluri& GolurileModelului() {
    static Goluri g;
    static UInt64 versiune = ~UInt64{0};
    if (versiune == VersiuneModel()) return g;
    g = Goluri{};
    for (const auto& e : P().baze.front()->elemente) {
        if (e->Tip() != API_DoorID && e->Tip() != API_WindowID) continue;
        if (e->rec.window.owner != APINULLGuid) g.pePerete[e->rec.window.owner].Adauga(*e);
        // A relation set by hand replaces the computed one here as well, so the zone sums agree
        // with what ACAPI_Element_GetRelations reports.
        API_WindowRelation r = e->relatie ? *e->relatie : RelatieCalculata(*e);
        if (r.fromRoom != APINULLGuid) g.peZona[r.fromRoom].Adauga(*e);
        // A door between two zones counts in full for both of them, while one with the same zone
        // on both sides counts once.
        if (r.toRoom != APINULLGuid && r.toRoom != r.fromRoom) g.peZona[r.toRoom].Adauga(*e);
    }
    versiune = VersiuneModel();
    return g;
}

// An element without openings has no entry in the map; it gets zero sums, which the formulas can
// subtract without a special case.
Goluri::Suma GolurileLui(const std::unordered_map<API_Guid, Goluri::Suma, API_GuidHash>& m, const API_Guid& g) {
    auto it = m.find(g);
    return it == m.end() ? Goluri::Suma{} : it->second;
}

// The cross-section of a column or beam: its first segment's nominal sizes.
std::pair<double, double> Sectiune(const Element& e) {
    if (e.segmente.empty()) return {0, 0};
    return {e.segmente.front().nominalWidth, e.segmente.front().nominalHeight};
}

// Quantities from simple geometry, by type; values set by hand win.
API_ElementQuantity Calculeaza(const Element& e) {
    // Starts from all zeros, so a quantity that no case below fills is reported as 0.
    API_ElementQuantity q{};
    const API_Element& r = e.rec;
    // A lambda, so that only the types with an outline pay for building the rings from the
    // polygon.
    auto inele = [&] { return geometrie::DinPoligon(e.coords, e.pends); };
    switch (e.Tip()) {
        case API_ZoneID: {
            auto p = inele();
            double arie = geometrie::AriePoligon(p);
            Goluri::Suma g = GolurileLui(GolurileModelului().peZona, e.Guid());
            // The three areas start out equal; they differ only when one of them is set by hand.
            q.zone.area = q.zone.netArea = q.zone.calcArea = arie;
            q.zone.height = r.zone.roomHeight;
            q.zone.perimeter = geometrie::Perimetru(p);
            q.zone.doorsSurf = g.usi;
            q.zone.windowsSurf = g.ferestre;
            q.zone.doorsWidth = g.latimeUsi;
            q.zone.windowsWidth = g.latimeFerestre;
            // Walls are the perimeter times the room height, less the openings, and never below
            // zero. A room of 4 by 5, 2.7 high, with 1.89 of doors and 1.8 of windows gives 18 *
            // 2.7 - 3.69 = 44.91.
            q.zone.wallsSurf = std::max(0.0, q.zone.perimeter * r.zone.roomHeight - g.usi - g.ferestre);
            q.zone.volume = arie * r.zone.roomHeight;
            break;
        }
        case API_SlabID: {
            auto p = inele();
            double arie = geometrie::AriePoligon(p);
            q.slab.topSurface = q.slab.bottomSurface = q.slab.grossTopSurf = q.slab.grossBotSurf = arie;
            q.slab.perimeter = geometrie::Perimetru(p);
            q.slab.edgeSurface = q.slab.perimeter * r.slab.thickness;
            q.slab.volume = arie * r.slab.thickness;
            break;
        }
        case API_WallID: {
            double l = Lungime(r.wall.begC, r.wall.endC);
            Goluri::Suma g = GolurileLui(GolurileModelului().pePerete, e.Guid());
            // One face less its openings, floored at zero, and the volume follows from it. For 5 m
            // by 2.7 m with a 1.89 door, the face is 13.5 - 1.89 = 11.61, and at 0.25 thick the
            // volume is 2.9025.
            double fata = std::max(0.0, l * r.wall.height - g.usi - g.ferestre);
            q.wall.refLineLength = l;
            q.wall.surface1 = q.wall.surface2 = fata;
            q.wall.doorsSurf = g.usi;
            q.wall.windowsSurf = g.ferestre;
            q.wall.volume = fata * r.wall.thickness;
            break;
        }
        case API_RoofID: {
            auto p = inele();
            double arie = geometrie::AriePoligon(p);
            q.roof.topSurface = q.roof.bottomSurface = arie;
            q.roof.perimeter = geometrie::Perimetru(p);
            q.roof.edgeSurface = q.roof.perimeter * r.roof.thickness;
            q.roof.volume = arie * r.roof.thickness;
            break;
        }
        case API_ColumnID: {
            auto [lat, inalt] = Sectiune(e);
            q.column.height = r.column.height;
            q.column.crossSectionArea = lat * inalt;
            // The sides without the two ends: 0.3 by 0.4 at height 3 gives 2 * 0.7 * 3 = 4.2, with
            // a volume of 0.36. A column without segments has a 0 by 0 section, so its surfaces
            // and volume are 0.
            q.column.coreSurface = 2 * (lat + inalt) * r.column.height;
            q.column.volume = lat * inalt * r.column.height;
            break;
        }
        case API_BeamID: {
            auto [lat, inalt] = Sectiune(e);
            double l = Lungime(r.beam.begC, r.beam.endC);
            q.beam.leftLength = q.beam.rightLength = l;
            q.beam.leftSideSurface = q.beam.rightSideSurface = inalt * l;
            q.beam.topSurface = q.beam.bottomSurface = lat * l;
            q.beam.volume = lat * inalt * l;
            break;
        }
        // Shells and railings end up here too: CampCantitate knows their fields, but their figures
        // come only from values set by hand.
        default:
            break;
    }
    return q;
}

}  // namespace

namespace gazda {

// Turns a stored parameter into the API record. An array parameter gets its own handle inside the
// record, which then belongs to the memo and is freed by ACAPI_DisposeElemMemoHdls.
API_AddParType ParametruApi(const Parametru& p) {
    API_AddParType r{};
    // Copies at most one character less than the field holds; the record was zeroed above, so a
    // name cut short still ends in a null.
    std::strncpy(r.name, p.nume.c_str(), sizeof r.name - 1);
    r.typeID = p.tip;
    r.typeMod = p.mod;
    r.dim1 = p.dim1;
    r.dim2 = p.dim2;
    r.value.real = p.real;
    GS::ucsncpy(r.value.uStr, p.text.ToUStr(), 255);
    if (p.mod == API_ParArray && !p.valori.empty()) {
        // The handle holds the values as plain doubles one after another, so 6 values take 48
        // bytes.
        r.value.array = BMAllocateHandle(static_cast<Int32>(p.valori.size() * sizeof(double)), ALLOCATE_CLEAR, 0);
        if (r.value.array != nullptr) std::memcpy(*r.value.array, p.valori.data(), p.valori.size() * sizeof(double));
    }
    return r;
}

// Names of the quantity fields, for values set by hand in project files and tests.
double* CampCantitate(API_ElementQuantity& q, API_ElemTypeID tip, const std::string& nume) {
    // Each table maps a field's name to its offset within the quantity struct of one element type.
    // The caller writes a double through the result, so only fields of type double may be listed.
    static const std::map<std::string, std::size_t> zona = {{"area", offsetof(API_ZoneAllQuantity, area)},
                                                            {"netArea", offsetof(API_ZoneAllQuantity, netArea)},
                                                            {"calcArea", offsetof(API_ZoneAllQuantity, calcArea)},
                                                            {"height", offsetof(API_ZoneAllQuantity, height)},
                                                            {"perimeter", offsetof(API_ZoneAllQuantity, perimeter)},
                                                            {"wallsSurf", offsetof(API_ZoneAllQuantity, wallsSurf)},
                                                            {"doorsSurf", offsetof(API_ZoneAllQuantity, doorsSurf)},
                                                            {"windowsSurf", offsetof(API_ZoneAllQuantity, windowsSurf)},
                                                            {"doorsWidth", offsetof(API_ZoneAllQuantity, doorsWidth)},
                                                            {"windowsWidth", offsetof(API_ZoneAllQuantity, windowsWidth)},
                                                            {"volume", offsetof(API_ZoneAllQuantity, volume)}};
    static const std::map<std::string, std::size_t> placa = {{"topSurface", offsetof(API_SlabQuantity, topSurface)},
                                                             {"bottomSurface", offsetof(API_SlabQuantity, bottomSurface)},
                                                             {"edgeSurface", offsetof(API_SlabQuantity, edgeSurface)},
                                                             {"perimeter", offsetof(API_SlabQuantity, perimeter)},
                                                             {"volume", offsetof(API_SlabQuantity, volume)},
                                                             {"grossTopSurf", offsetof(API_SlabQuantity, grossTopSurf)},
                                                             {"grossBotSurf", offsetof(API_SlabQuantity, grossBotSurf)}};
    static const std::map<std::string, std::size_t> perete = {
        {"refLineLength", offsetof(API_WallQuantity, refLineLength)}, {"surface1", offsetof(API_WallQuantity, surface1)},
        {"surface2", offsetof(API_WallQuantity, surface2)},           {"windowsSurf", offsetof(API_WallQuantity, windowsSurf)},
        {"doorsSurf", offsetof(API_WallQuantity, doorsSurf)},         {"volume", offsetof(API_WallQuantity, volume)}};
    static const std::map<std::string, std::size_t> acoperis = {{"topSurface", offsetof(API_RoofQuantity, topSurface)},
                                                                {"bottomSurface", offsetof(API_RoofQuantity, bottomSurface)},
                                                                {"edgeSurface", offsetof(API_RoofQuantity, edgeSurface)},
                                                                {"perimeter", offsetof(API_RoofQuantity, perimeter)},
                                                                {"volume", offsetof(API_RoofQuantity, volume)}};
    static const std::map<std::string, std::size_t> invelitoare = {
        {"referenceSurface", offsetof(API_ShellQuantity, referenceSurface)},
        {"oppositeSurface", offsetof(API_ShellQuantity, oppositeSurface)},
        {"edgeSurface", offsetof(API_ShellQuantity, edgeSurface)},
        {"perimeter", offsetof(API_ShellQuantity, perimeter)},
        {"volume", offsetof(API_ShellQuantity, volume)}};
    static const std::map<std::string, std::size_t> stalp = {{"coreSurface", offsetof(API_ColumnQuantity, coreSurface)},
                                                             {"height", offsetof(API_ColumnQuantity, height)},
                                                             {"crossSectionArea", offsetof(API_ColumnQuantity, crossSectionArea)},
                                                             {"volume", offsetof(API_ColumnQuantity, volume)}};
    static const std::map<std::string, std::size_t> grinda = {{"bottomSurface", offsetof(API_BeamQuantity, bottomSurface)},
                                                              {"leftSideSurface", offsetof(API_BeamQuantity, leftSideSurface)},
                                                              {"rightSideSurface", offsetof(API_BeamQuantity, rightSideSurface)},
                                                              {"topSurface", offsetof(API_BeamQuantity, topSurface)},
                                                              {"leftLength", offsetof(API_BeamQuantity, leftLength)},
                                                              {"rightLength", offsetof(API_BeamQuantity, rightLength)},
                                                              {"volume", offsetof(API_BeamQuantity, volume)}};
    static const std::map<std::string, std::size_t> balustrada = {{"length", offsetof(API_RailingQuantity, length)}};
    const std::map<std::string, std::size_t>* t = nullptr;
    switch (tip) {
        case API_ZoneID:
            t = &zona;
            break;
        case API_SlabID:
            t = &placa;
            break;
        case API_WallID:
            t = &perete;
            break;
        case API_RoofID:
            t = &acoperis;
            break;
        case API_ShellID:
            t = &invelitoare;
            break;
        case API_ColumnID:
            t = &stalp;
            break;
        case API_BeamID:
            t = &grinda;
            break;
        case API_RailingID:
            t = &balustrada;
            break;
        default:
            // An element type without a table gives null, as does a name missing from its table;
            // Cantitati then passes over the value.
            return nullptr;
    }
    auto it = t->find(nume);
    if (it == t->end()) return nullptr;
    // The offset was taken inside one type's struct but is added to the start of q. This holds
    // because API_ElementQuantity is a union, whose members all begin at its first byte.
    return reinterpret_cast<double*>(reinterpret_cast<char*>(&q) + it->second);
}

// Lays the hand-set values over the computed ones, field by field. Nothing is recomputed from
// them: setting a zone's area leaves its volume as the geometry gave it.
API_ElementQuantity Cantitati(const Element& e) {
    API_ElementQuantity q = Calculeaza(e);
    for (const auto& [nume, v] : e.cantitati)
        if (double* c = CampCantitate(q, e.Tip(), nume)) *c = v;
    return q;
}

// The building-material parts of an element: set by hand, else one per skin of its composite
// (the volume shared by the skins' thicknesses), one for a basic structure, one per segment of a
// column or beam.
std::vector<API_CompositeQuantity> CantitatiCompozite(const Element& e, const API_ElementQuantity& q) {
    // A list set by hand is returned as it is, even when it is empty; the structure is then not
    // looked at.
    if (e.compozite) return *e.compozite;
    const API_Element& r = e.rec;
    API_ModelElemStructureType structura = API_BasicStructure;
    API_AttributeIndex material{}, compozit{};
    double volum = 0, arie = 0;
    switch (e.Tip()) {
        case API_WallID:
            structura = r.wall.modelElemStructureType, material = r.wall.buildingMaterial, compozit = r.wall.composite;
            volum = q.wall.volume, arie = q.wall.surface1;
            break;
        case API_SlabID:
            structura = r.slab.modelElemStructureType, material = r.slab.buildingMaterial, compozit = r.slab.composite;
            volum = q.slab.volume, arie = q.slab.topSurface;
            break;
        case API_RoofID:
            structura = r.roof.modelElemStructureType, material = r.roof.buildingMaterial, compozit = r.roof.composite;
            volum = q.roof.volume, arie = q.roof.topSurface;
            break;
        case API_ShellID:
            structura = r.shell.modelElemStructureType, material = r.shell.buildingMaterial, compozit = r.shell.composite;
            volum = q.shell.volume, arie = q.shell.referenceSurface;
            break;
        case API_ColumnID:
        case API_BeamID: {
            // Columns and beams take their materials from their segments, not from one structure
            // field, so they are answered here and skip the composite code below.
            std::vector<API_CompositeQuantity> parti;
            bool stalp = e.Tip() == API_ColumnID;
            double v = stalp ? q.column.volume : q.beam.volume;
            double a = stalp ? q.column.crossSectionArea : q.beam.bottomSurface;
            // The volume is divided by the number of all segments, but only basic ones are listed.
            // With 3 segments, one of them not basic, and a volume of 0.9, two parts of 0.3 come
            // out.
            for (const auto& s : e.segmente)
                if (s.modelElemStructureType == API_BasicStructure)
                    parti.push_back(API_CompositeQuantity{s.buildingMaterial, v / static_cast<double>(e.segmente.size()), a});
            return parti;
        }
        default:
            return {};
    }
    if (structura == API_BasicStructure) return {API_CompositeQuantity{material, volum, arie}};
    // Structures that are neither basic nor composite give no parts, and neither does a composite
    // whose attribute is not found.
    if (structura != API_CompositeStructure) return {};
    const Atribut* c = GasesteAtribut(API_CompWallID, compozit);
    if (c == nullptr) return {};
    // Each skin takes volume in proportion to its thickness but the whole area. With skins of 0.05
    // and 0.25 and a volume of 3, the parts are 0.5 and 2.5. A total thickness of 0 gives volumes
    // of 0 instead of a division by zero.
    double total = 0;
    for (const auto& s : c->straturi) total += s.fillThick;
    std::vector<API_CompositeQuantity> parti;
    for (const auto& s : c->straturi)
        parti.push_back(API_CompositeQuantity{s.buildingMaterial, total > 0 ? volum * s.fillThick / total : 0, arie});
    return parti;
}

}  // namespace gazda

// Lists the current database only, in its stored order, by type id alone; the two unnamed
// arguments, a filter and a guid, have no effect. An error for a missing database leaves the list
// already emptied.
GSErrCode ACAPI_Element_GetElemList(const API_ElemType& type, GS::Array<API_Guid>* elemList, Int32, const API_Guid&) {
    if (GSErrCode err = Intrare("ACAPI_Element_GetElemList"); err != NoError) return err;
    if (elemList == nullptr) return APIERR_BADPARAMETERS;
    elemList->Clear();
    Baza* b = P().bazaCurenta;
    if (b == nullptr) return APIERR_BADDATABASE;
    for (const auto& e : b->elemente)
        if (e->Tip() == type.typeID) elemList->Push(e->Guid());
    return NoError;
}

GSErrCode ACAPI_Element_GetHeader(API_Elem_Head* elementHead, UInt32) {
    // Comes before Intrare, which is handed the address of a field inside this struct.
    if (elementHead == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Element_GetHeader", &elementHead->guid); err != NoError) return err;
    const Element* e = GasesteElement(elementHead->guid);
    if (e == nullptr) return APIERR_BADID;
    *elementHead = e->rec.header;
    return NoError;
}

GSErrCode ACAPI_Element_Get(API_Element* element, UInt32) {
    if (element == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Element_Get", &element->header.guid); err != NoError) return err;
    const Element* e = GasesteElement(element->header.guid);
    if (e == nullptr) return APIERR_BADID;
    *element = e->rec;
    // The bounds of a drawing are worked out at each call and not stored, because they follow the
    // extent of its source view and can change without the drawing being touched.
    if (e->Tip() == API_DrawingID) element->drawing.bounds = CutieDesen(*e);
    return NoError;
}

GSErrCode ACAPI_Element_GetMemo(const API_Guid& guid, API_ElementMemo* memo, UInt64 mask) {
    if (memo == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Element_GetMemo", &guid); err != NoError) return err;
    const Element* e = GasesteElement(guid);
    if (e == nullptr) return APIERR_BADID;
    return MemoDin(*e, memo, mask);
}

// Fills a memo from an element already at hand. The memo is overwritten without being freed, so
// whatever it held must be disposed of first. The outcome is all or nothing: on failure everything
// handed out so far is released and the memo comes back empty.
GSErrCode gazda::MemoDin(const Element& el, API_ElementMemo* memo, UInt64 mask) {
    const Element* e = &el;
    *memo = API_ElementMemo{};
    GSErrCode err = NoError;
    // Notes a failed allocation and lets the filling go on. The error is never cleared, so the
    // single check at the end catches a failure at any step.
    auto lipsa = [&](const void* p) {
        if (p == nullptr) err = APIERR_OUTOFMEMORY;
    };
    // A shell keeps its profile where other elements keep their polygon; it is handed out as the
    // shell shape.
    bool coaja = e->Tip() == API_ShellID;
    // A multi-plane roof hands out its outline with its edge records.
    bool ape = e->Tip() == API_RoofID && e->rec.roof.roofClass == API_PolyRoofID && (mask & APIMemoMask_RoofEdges);
    // A shell asked for its polygon gets none here. A multi-plane roof gets its outline even when
    // only the edges were requested.
    if ((mask & APIMemoMask_Polygon || ape) && !e->coords.empty() && !coaja) {
        lipsa(memo->coords = Bloc(e->coords));
        lipsa(memo->pends = Bloc(e->pends));
        lipsa(memo->parcs = Bloc(e->arce));
        if (!e->varfuri.empty()) lipsa(memo->vertexIDs = Bloc(e->varfuri));
    }
    if ((mask & APIMemoMask_AddPars) && !e->parametri.empty()) {
        memo->params = BMAllocateTypedHandle<API_AddParType>(e->parametri.size());
        lipsa(memo->params);
        // The null test sits in the loop condition, so a failed allocation is only recorded and no
        // entry is written through it.
        for (std::size_t i = 0; memo->params != nullptr && i < e->parametri.size(); ++i)
            (*memo->params)[i] = ParametruApi(e->parametri[i]);
    }
    // Columns and beams have different segment types that share the assemblySegmentData field, so
    // the element type T is deduced from the destination. The block is allocated cleared, which
    // leaves the other fields of each segment at zero.
    auto segmente = [&](auto*& dest) {
        using T = std::remove_pointer_t<std::remove_reference_t<decltype(dest)>>;
        if (e->segmente.empty()) return;
        dest = reinterpret_cast<T*>(BMAllocatePtr(static_cast<Int32>(e->segmente.size() * sizeof(T)), ALLOCATE_CLEAR, 0));
        lipsa(dest);
        for (std::size_t i = 0; dest != nullptr && i < e->segmente.size(); ++i) dest[i].assemblySegmentData = e->segmente[i];
    };
    if ((mask & APIMemoMask_ColumnSegment) && e->Tip() == API_ColumnID) segmente(memo->columnSegments);
    if ((mask & APIMemoMask_BeamSegment) && e->Tip() == API_BeamID) segmente(memo->beamSegments);
    if (GSErrCode s = MemoScaraSauBalustrada(*e, memo, mask); s != NoError) err = s;
    // A string made with new, not a memory block, so the dispose routine releases it with delete.
    if ((mask & APIMemoMask_TextContent) && e->text) memo->textContent = new GS::UniString(*e->text);
    if ((mask & APIMemoMask_ShellShape) && coaja && !e->coords.empty()) {
        API_ShellShapeData& f = memo->shellShape;
        lipsa(f.coords = Bloc(e->coords));
        lipsa(f.pends = Bloc(e->pends));
        lipsa(f.parcs = Bloc(e->arce));
        lipsa(f.bodyFlags = Bloc(e->steaguriForma));
    }
    if ((mask & APIMemoMask_RoofEdgeTypes) && !e->tipuriMargini.empty()) lipsa(memo->roofEdgeTypes = Bloc(e->tipuriMargini));
    if ((mask & APIMemoMask_EdgeTrims) && !e->taieturi.empty()) lipsa(memo->edgeTrims = Bloc(e->taieturi));
    if ((mask & APIMemoMask_SideMaterials) && !e->materialeLaterale.empty()) {
        std::size_t n = e->materialeLaterale.size();
        // A plain pointer block, not a handle, and so it must be released with BMKillPtr. Each
        // memo field has to be freed by the counterpart of what allocated it.
        memo->sideMaterials = reinterpret_cast<API_OverriddenAttribute*>(
            BMAllocatePtr(static_cast<Int32>(n * sizeof(API_OverriddenAttribute)), ALLOCATE_CLEAR, 0));
        lipsa(memo->sideMaterials);
        if (memo->sideMaterials != nullptr)
            std::memcpy(memo->sideMaterials, e->materialeLaterale.data(), n * sizeof(API_OverriddenAttribute));
    }
    if (ape && !e->laturiAcoperis.empty()) lipsa(memo->roofEdges = Bloc(e->laturiAcoperis));
    if ((mask & APIMemoMask_MeshLevel) && e->Tip() == API_MeshID) {
        // The three mesh blocks are independent: a mesh without level lines still hands out the
        // heights of its outline.
        if (!e->cotePoligon.empty()) lipsa(memo->meshPolyZ = Bloc(e->cotePoligon));
        if (!e->puncteNivel.empty()) lipsa(memo->meshLevelCoords = Bloc(e->puncteNivel));
        if (!e->capeteNivel.empty()) lipsa(memo->meshLevelEnds = Bloc(e->capeteNivel));
    }
    if ((mask & APIMemoMask_DimElems) && !DaPuncteCota(*e, memo)) err = APIERR_OUTOFMEMORY;
    if ((mask & APIMemoMask_Picture) && !e->imagine.empty()) {
        lipsa(memo->pictHdl = BMAllocateHandle(static_cast<Int32>(e->imagine.size()), 0, 0));
        if (memo->pictHdl != nullptr) std::memcpy(*memo->pictHdl, e->imagine.data(), e->imagine.size());
    }
    if ((mask & APIMemoMask_SectionSegment) && !e->linieSectiune.empty()) {
        // Main and depth lines go out as plain pointer blocks, both only when the main line has
        // points; the distance line is not filled here.
        auto bloc = [&](const std::vector<API_Coord>& v, API_Coord*& dest) {
            dest =
                reinterpret_cast<API_Coord*>(BMAllocatePtr(static_cast<Int32>(v.size() * sizeof(API_Coord)), ALLOCATE_CLEAR, 0));
            lipsa(dest);
            if (dest != nullptr) std::memcpy(dest, v.data(), v.size() * sizeof(API_Coord));
        };
        bloc(e->linieSectiune, memo->sectionSegmentMainCoords);
        bloc(e->adancimeSectiune, memo->sectionSegmentDepthCoords);
    }
    if ((mask & APIMemoMask_CWallSegments) && e->Tip() == API_CurtainWallID && cortina::InMemo(*e, memo) != NoError)
        err = APIERR_OUTOFMEMORY;
    // Disposing also resets the memo, so the caller finds no half-filled fields and has nothing
    // left to free.
    if (err != NoError) ACAPI_DisposeElemMemoHdls(memo);
    return err;
}

GSErrCode ACAPI_DisposeParagraphsHdl(API_ParagraphType*** paragraphs) {
    if (paragraphs == nullptr) return APIERR_BADPARAMETERS;
    Elibereaza(*paragraphs);
    return NoError;
}

// Releases whatever a memo holds, whichever masks filled it, and resets it at the end, so a second
// call finds nothing to free. The memo must have been initialised, because each non-null field is
// taken for a live allocation. A null memo is accepted.
GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo) {
    if (memo == nullptr) return NoError;
    Elibereaza(memo->coords);
    Elibereaza(memo->pends);
    Elibereaza(memo->parcs);
    Elibereaza(memo->vertexIDs);
    if (memo->params != nullptr) {
        // The parameter arrays must go first, since their handles are reachable only through the
        // params block. The number of records comes from the size of the block in bytes.
        Int32 n = BMGetHandleSize(reinterpret_cast<GSHandle>(memo->params)) / static_cast<Int32>(sizeof(API_AddParType));
        for (Int32 i = 0; i < n; ++i) BMKillHandle(&(*memo->params)[i].value.array);
        Elibereaza(memo->params);
    }
    // BMKillPtr wants the address of a GSPtr, so each typed pointer passes through a local copy.
    // The memo's own field still holds the old address until the reset at the end.
    GSPtr p = reinterpret_cast<GSPtr>(memo->columnSegments);
    BMKillPtr(&p);
    p = reinterpret_cast<GSPtr>(memo->beamSegments);
    BMKillPtr(&p);
    ElibereazaMemoScariiSauBalustradei(memo);
    delete memo->textContent;
    ACAPI_DisposeParagraphsHdl(&memo->paragraphs);
    BMKillHandle(&memo->textHdl);
    Elibereaza(memo->edgeTrims);
    p = reinterpret_cast<GSPtr>(memo->sideMaterials);
    BMKillPtr(&p);
    Elibereaza(memo->roofEdgeTypes);
    Elibereaza(memo->shellShape.coords);
    Elibereaza(memo->shellShape.pends);
    Elibereaza(memo->shellShape.parcs);
    Elibereaza(memo->shellShape.bodyFlags);
    // Called in place of the plain Elibereaza because each dimension point may own a note string
    // that has to be deleted before the handle.
    EliberezaPuncteCota(memo);
    BMKillHandle(&memo->pictHdl);
    // The distance line is included although MemoDin leaves it null, so a memo in which it was
    // filled elsewhere is released too.
    for (API_Coord** linie :
         {&memo->sectionSegmentMainCoords, &memo->sectionSegmentDepthCoords, &memo->sectionSegmentDistCoords}) {
        GSPtr q = reinterpret_cast<GSPtr>(*linie);
        BMKillPtr(&q);
    }
    cortina::Elibereaza(memo);
    Elibereaza(memo->roofEdges);
    Elibereaza(memo->meshPolyZ);
    Elibereaza(memo->meshLevelCoords);
    Elibereaza(memo->meshLevelEnds);
    *memo = API_ElementMemo{};
    return NoError;
}

GSErrCode ACAPI_Element_CalcBounds(const API_Elem_Head* elementHead, API_Box3D* box3D) {
    if (elementHead == nullptr || box3D == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Element_CalcBounds", &elementHead->guid); err != NoError) return err;
    const Element* e = GasesteElement(elementHead->guid);
    if (e == nullptr) return APIERR_BADID;
    return CutieElement(*e, box3D);
}

// Finds the box in a fixed order: one set by hand, then that of an annotation, then one built from
// the geometry by type. The last is a plan box of the collected points, raised from z0 to z0 + h.
// Types that set no height give a flat box.
GSErrCode gazda::CutieElement(const Element& element, API_Box3D* box3D) {
    const Element* e = &element;
    if (e->cutie) {
        *box3D = *e->cutie;
        return NoError;
    }
    if (API_Box b{}; CutieAdnotare(*e, b)) {
        *box3D = API_Box3D{b.xMin, b.yMin, Cota(*e), b.xMax, b.yMax, Cota(*e)};
        return NoError;
    }
    const API_Element& r = e->rec;
    std::vector<API_Coord> puncte;
    double z0 = Cota(*e);
    double h = 0;
    switch (e->Tip()) {
        case API_WallID:
            puncte = geometrie::CorpPerete(r.wall);
            h = r.wall.height;
            z0 += r.wall.bottomOffset;
            break;
        case API_RoofID:
            // Polygon arrays in the API count from 1, so entry 0 is no vertex; taken along, it
            // could stretch the box to a point that is not on the outline.
            if (e->coords.size() > 1) puncte.assign(e->coords.begin() + 1, e->coords.end());
            z0 += r.roof.level;
            h = geometrie::RidicareAcoperis(*e);
            break;
        case API_MeshID:
            if (e->coords.size() > 1) puncte.assign(e->coords.begin() + 1, e->coords.end());
            z0 += r.mesh.level;
            // Heights of the terrain are relative to the mesh level. With a level of 1 on a story
            // at 0, and heights from -0.5 to 2, the box runs from 0.5 to 3. A highest value below
            // the lowest leaves the box flat at the mesh level.
            if (auto [jos, sus] = geometrie::CoteTeren(*e); sus >= jos) z0 += jos, h = sus - jos;
            break;
        case API_LineID:
            puncte = {r.line.begC, r.line.endC};
            break;
        case API_BeamID:
            puncte = {r.beam.begC, r.beam.endC};
            z0 += r.beam.level;
            break;
        case API_ColumnID:
            puncte = {r.column.origoPos};
            h = r.column.height;
            break;
        case API_ObjectID:
        case API_LampID:
            puncte = {r.object.pos, API_Coord{r.object.pos.x + r.object.xRatio, r.object.pos.y + r.object.yRatio}};
            break;
        case API_ArcID:
        case API_CircleID:
            // Two opposite corners of the square around the full circle; an arc gets the same box
            // as its whole circle. Centre (2,3) and radius 1 give (1,2) and (3,4).
            puncte = {API_Coord{r.arc.origC.x - r.arc.r, r.arc.origC.y - r.arc.r},
                      API_Coord{r.arc.origC.x + r.arc.r, r.arc.origC.y + r.arc.r}};
            break;
        case API_StairID: {
            API_Box b{};
            // CutieScara already gives a finished plan box, so the stair returns here and does not
            // gather points for the common ending.
            if (!CutieScara(*e, b)) return APIERR_BADELEMTYPE;
            *box3D = API_Box3D{b.xMin, b.yMin, z0, b.xMax, b.yMax, z0 + r.stair.totalHeight};
            return NoError;
        }
        case API_SlabID:
            h = r.slab.thickness;
            // The level marks the top of the slab, so the base lies one thickness below it: level
            // 0 and thickness 0.3 on a story at 3.0 give a box from 2.7 to 3.0. The outline is
            // then read by the default case.
            z0 += r.slab.level - r.slab.thickness;
            [[fallthrough]];
        default:
            // Types not named above are boxed by their polygon; among them only zones are given a
            // height.
            if (e->coords.size() > 1) puncte.assign(e->coords.begin() + 1, e->coords.end());
            if (e->Tip() == API_ZoneID) h = r.zone.roomHeight;
            break;
    }
    API_Box b{};
    // Without a plan box there is nothing to report: the call fails and box3D keeps its old
    // contents.
    if (!geometrie::Cutie(puncte, b)) return APIERR_BADELEMTYPE;
    *box3D = API_Box3D{b.xMin, b.yMin, z0, b.xMax, b.yMax, z0 + h};
    return NoError;
}

namespace {
// Copies byte by byte wherever the mask byte is not zero, so it needs no list of fields. A field
// is copied whole only if all its bytes are set in the mask; where the mask is zero, the caller's
// old value stays.
void CopiazaMascat(const API_ElementQuantity& din, API_ElementQuantity& in, const API_ElementQuantity& masca) {
    const auto* m = reinterpret_cast<const unsigned char*>(&masca);
    const auto* s = reinterpret_cast<const unsigned char*>(&din);
    auto* d = reinterpret_cast<unsigned char*>(&in);
    for (std::size_t i = 0; i < sizeof(API_ElementQuantity); ++i)
        if (m[i] != 0) d[i] = s[i];
}
}  // namespace

GSErrCode ACAPI_Element_GetQuantities(const API_Guid& guid, const API_QuantityPar*, API_Quantities* quantities,
                                      const API_QuantitiesMask* mask) {
    if (quantities == nullptr || mask == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Element_GetQuantities", &guid); err != NoError) return err;
    const Element* e = GasesteElement(guid);
    if (e == nullptr) return APIERR_BADID;
    API_ElementQuantity toate = Cantitati(*e);
    // The caller chooses the parts: a null elements or composites pointer skips that part without
    // an error.
    if (quantities->elements != nullptr) CopiazaMascat(toate, *quantities->elements, mask->elements);
    if (quantities->composites != nullptr && mask->composites) {
        quantities->composites->Clear();
        // The split uses the quantities after the hand-set values were laid over them, so a volume
        // set by hand is the one shared among the materials.
        for (const auto& c : CantitatiCompozite(*e, toate)) quantities->composites->Push(c);
    }
    return NoError;
}

GSErrCode ACAPI_Element_GetMoreQuantities(const GS::Array<API_Guid>* elemGuids, const API_QuantityPar* params,
                                          GS::Array<API_Quantities>* quantities, const API_QuantitiesMask* mask) {
    // Results are written by position, so the caller must already have sized the output to match
    // the guids; nothing is added to it here.
    if (elemGuids == nullptr || quantities == nullptr || mask == nullptr || quantities->size() != elemGuids->size())
        return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Element_GetMoreQuantities"); err != NoError) return err;
    // All guids are checked before anything is written, so one unknown guid fails the call with
    // the output untouched. This also lets the second loop use the found element without a null
    // test.
    for (const auto& g : *elemGuids)
        if (GasesteElement(g) == nullptr) return APIERR_BADID;
    for (std::size_t i = 0; i < elemGuids->size(); ++i) {
        const Element* e = GasesteElement((*elemGuids)[i]);
        API_Quantities& q = (*quantities)[i];
        API_ElementQuantity toate = Cantitati(*e);
        if (q.elements != nullptr) CopiazaMascat(toate, *q.elements, mask->elements);
        if (q.composites != nullptr && mask->composites) {
            q.composites->Clear();
            for (const auto& c : CantitatiCompozite(*e, toate)) q.composites->Push(c);
        }
    }
    (void)params;
    return NoError;
}

GSErrCode ACAPI_Element_GetRelations(const API_Guid& guid, API_ElemTypeID otherID, void* relData) {
    if (relData == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Element_GetRelations", &guid); err != NoError) return err;
    const Element* e = GasesteElement(guid);
    if (e == nullptr) return APIERR_BADID;
    // Only the relation of a window, door or skylight to zones is served. relData is untyped, and
    // for all three it is written as an API_WindowRelation, so the caller must pass storage of
    // that type.
    if (otherID != API_ZoneID || (e->Tip() != API_WindowID && e->Tip() != API_DoorID && e->Tip() != API_SkylightID))
        return APIERR_BADELEMTYPE;
    *static_cast<API_WindowRelation*>(relData) = e->relatie ? *e->relatie : RelatieCalculata(*e);
    return NoError;
}

GSErrCode ACAPI_Element_GetElementInfoString(const API_Guid* guid, GS::UniString* infoString) {
    if (guid == nullptr || infoString == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Element_GetElementInfoString", guid); err != NoError) return err;
    const Element* e = GasesteElement(*guid);
    if (e == nullptr) return APIERR_BADID;
    *infoString = e->id;
    return NoError;
}

GSErrCode ACAPI_Element_GetClassificationItems(const API_Guid& elemGuid, GS::Array<GS::Pair<API_Guid, API_Guid>>& pairs) {
    if (GSErrCode err = Intrare("ACAPI_Element_GetClassificationItems", &elemGuid); err != NoError) return err;
    const Element* e = GasesteElement(elemGuid);
    if (e == nullptr) return APIERR_BADID;
    // Emptied only once the element is found, so after an error the caller's list is as it was. An
    // element without classifications gives an empty list and no error.
    pairs.Clear();
    for (const auto& [sistem, articol] : e->clasificari) pairs.Push(GS::Pair<API_Guid, API_Guid>{sistem, articol});
    return NoError;
}

namespace {
// A property applies to an element if it is meant for all, or if its availability names one of the
// element's classification items. The system, the first of each pair, plays no part, and an
// unclassified element gets only the properties meant for all.
bool Disponibila(const DefinitieProprietate& d, const Element& e) {
    if (d.pentruToate) return true;
    for (const auto& c : e.clasificari)
        for (const auto& a : d.def.availability)
            if (a == c.second) return true;
    return false;
}
}  // namespace

GSErrCode ACAPI_Element_GetPropertyDefinitions(const API_Guid& elemGuid, API_PropertyDefinitionFilter filter,
                                               GS::Array<API_PropertyDefinition>& defs) {
    if (GSErrCode err = Intrare("ACAPI_Element_GetPropertyDefinitions", &elemGuid); err != NoError) return err;
    const Element* e = GasesteElement(elemGuid);
    if (e == nullptr) return APIERR_BADID;
    defs.Clear();
    // The model's own properties are not built-in ones, so this filter gives an empty list and no
    // error; the other filter values make no difference to the result.
    if (filter == API_PropertyDefinitionFilter_BuiltIn) return NoError;
    for (const auto& d : P().proprietati)
        if (Disponibila(d, *e)) defs.Push(d.def);
    return NoError;
}

GSErrCode ACAPI_Element_GetPropertyValues(const API_Guid& elemGuid, const GS::Array<API_PropertyDefinition>& defs,
                                          GS::Array<API_Property>& properties) {
    if (GSErrCode err = Intrare("ACAPI_Element_GetPropertyValues", &elemGuid); err != NoError) return err;
    const Element* e = GasesteElement(elemGuid);
    if (e == nullptr) return APIERR_BADID;
    properties.Clear();
    // One property comes out for each definition asked for, in the same order, so the caller can
    // match them by position. Availability is not checked here.
    for (const auto& d : defs) {
        API_Property p;
        p.definition = d;
        // Starts as the default, undefined. A stored entry with a value makes it normal, and one
        // without a value makes it null, which is still not the default: the element has the
        // property, deliberately empty.
        p.value.variantStatus = API_VariantStatusUserUndefined;
        p.isDefault = true;
        for (const auto& [def, val] : e->proprietati) {
            // The loop does not stop at a match, so if a definition were stored twice, the status
            // of the last entry would hold.
            if (def != d.guid) continue;
            p.isDefault = false;
            if (val) {
                p.value.variantStatus = API_VariantStatusNormal;
                p.value.singleVariant = *val;
            } else {
                p.value.variantStatus = API_VariantStatusNull;
            }
        }
        properties.Push(p);
    }
    return NoError;
}

GSErrCode ACAPI_Property_GetPropertyValueString(const API_Property& property, GS::UniString* text) {
    if (text == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Property_GetPropertyValueString"); err != NoError) return err;
    const API_Variant& v = property.value.singleVariant;
    char buf[64];
    // The text follows the type stored in the variant, not the type that the definition declares.
    switch (v.type) {
        case API_PropertyIntegerValueType:
            std::snprintf(buf, sizeof buf, "%d", v.intValue);
            *text = GS::UniString(buf);
            break;
        case API_PropertyRealValueType:
            // Ten significant digits, without trailing zeros: 12.50 becomes 12.5 and one third
            // becomes 0.3333333333. From 1e10 upwards the exponent form appears, as 1e+10.
            std::snprintf(buf, sizeof buf, "%.10g", v.doubleValue);
            *text = GS::UniString(buf);
            break;
        case API_PropertyBooleanValueType:
            *text = GS::UniString(v.boolValue ? "true" : "false");
            break;
        case API_PropertyStringValueType:
            *text = v.uniStringValue;
            break;
        // A variant of any other type gives an empty string, and the call still succeeds.
        default:
            *text = GS::UniString();
            break;
    }
    return NoError;
}
