/*
 * Answers named commands about the open Archicad project with JSON text. Executa finds the name in
 * kComenzi and hands the raw parameter text to the handler; the handlers defined here parse it,
 * collect elements through ACAPI calls and write them with a Scriitor inside the one object that
 * Raspuns opens and closes. The small writers add members to an object that must already be open.
 * Elements are described either one by one through ScrieElement or in measured batches through
 * Parcurgere. Parameters that cannot be used throw Eroare, while an element that cannot be read is
 * mostly passed over.
 */
#include "Comenzi.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include <rapidjson/document.h>

#include "Actiuni.hpp"
#include "Atribute.hpp"
#include "Biblioteca.hpp"
#include "Dosar.hpp"
#include "Marcaje.hpp"
#include "Modificari.hpp"
#include "Platforma.hpp"
#include "Unelte.hpp"

namespace comenzi {

// The names of the element kinds, read in both directions: CitesteCererea goes from name to type
// and NumeTip from type to name. NumarPeTipuri writes its counts in this order. Each type number
// must stay below 64, because CitesteCererea uses it as an index into the 64 entries of areTipul.
const Tip Tipuri[16] = {
    {"zone", API_ZoneID},       {"pereti", API_WallID},       {"usi", API_DoorID},          {"ferestre", API_WindowID},
    {"stalpi", API_ColumnID},   {"grinzi", API_BeamID},       {"plansee", API_SlabID},      {"acoperisuri", API_RoofID},
    {"scari", API_StairID},     {"balustrade", API_RailingID}, {"obiecte", API_ObjectID},   {"invelitori", API_ShellID},
    {"hasuri", API_HatchID},    {"linii", API_LineID},        {"polilinii", API_PolyLineID}, {"arce", API_ArcID},
};

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- small writers ----

void Numar(Scriitor& w, const char* nume, double x, int zecimale) {
    w.Key(nume);
    w.Double(Rotunjeste(x, zecimale));
}

void Punct(Scriitor& w, const API_Coord& c) {
    w.StartArray();
    w.Double(Rotunjeste(c.x, 3));
    w.Double(Rotunjeste(c.y, 3));
    w.EndArray();
}

void Punct(Scriitor& w, const char* nume, const API_Coord& c) {
    w.Key(nume);
    Punct(w, c);
}

// `corp` writes members only; the outer braces are added here. If it throws, the partial text is
// dropped with the local buffer and the exception reaches the caller of the command.
std::string Raspuns(const std::function<void(Scriitor&)>& corp) {
    rapidjson::StringBuffer buf;
    Scriitor w(buf);
    // Numbers are rounded to at most 4 places before they reach this writer, so a limit of 10
    // places cuts off no digit that is meant to be shown.
    w.SetMaxDecimalPlaces(10);
    w.StartObject();
    corp(w);
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}

double Distanta(const API_Coord& a, const API_Coord& b) { return std::hypot(b.x - a.x, b.y - a.y); }
double Grade(double rad) { return rad * 180.0 / kPi; }

// The owned parts of the project information are released whatever happens.
struct InfoProiect {
    // Zeroed first, so that the pointers are null and the deletes harmless when the call below
    // fills nothing in.
    API_ProjectInfo info{};
    GSErrCode cod;
    InfoProiect() : cod(ACAPI_ProjectOperation_Project(&info)) {}
    ~InfoProiect() {
        delete info.projectName;
        delete info.projectPath;
        delete info.location;
        delete info.location_team;
    }
    // A copy would hold the same pointers, and both destructors would delete them.
    InfoProiect(const InfoProiect&) = delete;
    InfoProiect& operator=(const InfoProiect&) = delete;
};

// An element memo released on every path.
struct Memo {
    API_ElementMemo memo{};
    GSErrCode cod;
    // `masca` chooses which parts of the memo are loaded. A caller must test `cod` and then the
    // handle it wants, and must not keep pointers into the memo after this object is gone.
    Memo(const API_Guid& g, UInt64 masca) : cod(ACAPI_Element_GetMemo(g, &memo, masca)) {}
    ~Memo() { ACAPI_DisposeElemMemoHdls(&memo); }
    Memo(const Memo&) = delete;
    Memo& operator=(const Memo&) = delete;
};

// Counts the entries of a handle from its size in bytes; a null handle has none. Coordinate
// handles leave entry 0 unused, so their callers take one off: 80 bytes of 16-byte coordinates
// give 5 entries, which are the points 1 to 4.
template <class T>
std::size_t Intrari(T** h) {
    return h == nullptr ? 0 : static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(h))) / sizeof(T);
}

// The structure members, the attribute names given by `nume` (a reader, or a cache of one).
template <class Nume>
void StructuraCu(Scriitor& w, API_ModelElemStructureType tip, const API_AttributeIndex& material, const API_AttributeIndex* compozit,
                 Nume&& nume) {
    // One member at most is written. A composite passed without its index, as StructuraSegment
    // does, writes nothing, and a profile is only marked as such, without its name. Taking the
    // name reader as a parameter lets ScrieStructura read names directly and MembriiSuprafete use
    // its cache.
    if (tip == API_BasicStructure) {
        Text(w, "material", nume(API_BuildingMaterialID, material));
    } else if (tip == API_CompositeStructure && compozit != nullptr) {
        Text(w, "compozit", nume(API_CompWallID, *compozit));
    } else if (tip == API_ProfileStructure) {
        Text(w, "structura", "profil");
    }
}

// Empty text is a parse error in RapidJSON, so it gives false too. Rezumat then goes on with its
// default, while the other readers of parameters here throw.
bool Obiect(const rapidjson::Document& d) { return !d.HasParseError() && d.IsObject(); }

// `o` must be a JSON object, which callers make sure of through Obiect. The pointer returned is
// valid only as long as the document.
const rapidjson::Value* Membru(const rapidjson::Value& o, const char* k) {
    auto it = o.FindMember(k);
    return it == o.MemberEnd() ? nullptr : &it->value;
}

// A member of another type counts as absent: with "placi": 1 the caller gets `implicit`.
bool Logic(const rapidjson::Value& o, const char* k, bool implicit) {
    const rapidjson::Value* v = Membru(o, k);
    return v != nullptr && v->IsBool() ? v->GetBool() : implicit;
}

// `out` is written only on success, so a default that the caller put there survives a missing or
// unsuitable member. A number written as 3.0 is a double to RapidJSON and is refused.
bool Intreg(const rapidjson::Value& o, const char* k, Int64& out) {
    const rapidjson::Value* v = Membru(o, k);
    if (v == nullptr || !v->IsInt64()) return false;
    out = v->GetInt64();
    return true;
}

// ---- "_info" ----

std::string Info() {
    API_ServerApplicationInfo rel{};
    ACAPI_GetReleaseNumber(&rel);
    char versiune[64];
    std::snprintf(versiune, sizeof versiune, "%d (build %d)", rel.mainVersion, rel.buildNum);
    return Raspuns([&](Scriitor& w) {
        Text(w, "proiect", NumeleProiectului());
        Text(w, "versiune_archicad", versiune);
        Text(w, "limba", Utf8(rel.language));
    });
}

// ---- "context" ----

const char* FelFereastra(Int32 tip) {
    // Window types count from 1, so type 4 reads fel[3], "3d". The table must keep 14 entries to
    // match the range test below; a type outside it gives "alta".
    static const char* const fel[] = {"plan",          "sectiune", "detaliu",        "3d",   "plansa (layout)",
                                      "alta",          "alta",     "alta",           "layout master", "fatada",
                                      "desfasurata",   "foaie de lucru", "alta",     "document 3D"};
    return tip >= 1 && tip <= 14 ? fel[tip - 1] : "alta";
}

void ProiectulContextului(Scriitor& w) {
    w.Key("proiect");
    w.StartObject();
    InfoProiect p;
    // When the project information cannot be read, "proiect" is still written, as an empty object.
    if (p.cod == NoError) {
        // An untitled project gets an empty name here and "nesalvat" true, unlike
        // NumeleProiectului, which returns a phrase for it.
        bool areNume = !p.info.untitled && p.info.projectName != nullptr;
        Text(w, "nume", areNume ? Utf8(*p.info.projectName) : std::string());
        w.Key("nesalvat");
        w.Bool(p.info.untitled);
        w.Key("teamwork");
        w.Bool(p.info.teamwork);
    }
    w.EndObject();
}

void VedereaContextului(Scriitor& w) {
    API_DatabaseInfo db{};
    if (ACAPI_Database_GetCurrentDatabase(&db) != NoError) return;
    w.Key("vedere");
    w.StartObject();
    Text(w, "tip", FelFereastra(db.typeID));
    Text(w, "nume", Utf8(GS::UniString(db.name)));
    Text(w, "ref", Utf8(GS::UniString(db.ref)));
    w.EndObject();
}

void SelectiaContextului(Scriitor& w) {
    std::vector<API_Guid> sel = Selectia();
    std::map<std::string, int> pePipuri;
    for (const auto& g : sel) {
        API_Elem_Head h{};
        h.guid = g;
        // An element whose header cannot be read is missing from the kinds but stays in the total:
        // of 5 selected with one unreadable, "total" is 5 and the kinds add up to 4.
        if (ACAPI_Element_GetHeader(&h) == NoError) ++pePipuri[NumeTip(h.type.typeID)];
    }
    w.Key("selectie");
    w.StartObject();
    w.Key("total");
    w.Uint64(sel.size());
    w.Key("pe_tipuri");
    w.StartObject();
    for (const auto& [tip, n] : pePipuri) {
        w.Key(tip.c_str());
        w.Int(n);
    }
    w.EndObject();
    w.EndObject();
}

std::string Context() {
    return Raspuns([](Scriitor& w) {
        ProiectulContextului(w);
        std::string dosar = dosar::Citeste();
        w.Key("dosar_velto");
        if (dosar.empty()) w.Null();
        else w.String(dosar.c_str(), static_cast<rapidjson::SizeType>(dosar.size()));
        // The starting 0 cannot pick a wrong story when the settings fail to load, because Etajele
        // then returns an empty list and the loop finds nothing to write.
        short activ = 0;
        std::vector<Etaj> etaje = Etajele(&activ);
        for (const auto& e : etaje)
            if (e.index == activ) {
                w.Key("etaj_activ");
                ScrieEtaj(w, e);
                break;
            }
        VedereaContextului(w);
        SelectiaContextului(w);
    });
}

// ---- "rezumat" ----

void ZoneleRezumatului(Scriitor& w) {
    GS::Array<API_Guid> zone;
    ACAPI_Element_GetElemList(ElemType(API_ZoneID), &zone);
    w.Key("zone");
    w.StartArray();
    int scrise = 0;
    for (const auto& g : zone) {
        // The cap counts zones written, so one that cannot be read does not use up a place.
        if (scrise >= 2000) break;
        API_Element z{};
        z.header.guid = g;
        if (ACAPI_Element_Get(&z) != NoError) continue;
        w.StartObject();
        w.Key("etaj");
        w.Int(z.header.floorInd);
        Text(w, "guid", Utf8(GS::Guid(g).ToUniString()));
        ScrieZona(w, z);
        w.EndObject();
        ++scrise;
    }
    w.EndArray();
    w.Key("zone_trunchiat");
    w.Bool(zone.size() > 2000);
}

void PlaciPeEtaje(Scriitor& w, bool placi) {
    // Slab area by story number; the map's order puts the lowest story first. A slab whose
    // quantities fail adds 0, which still makes its story appear in the answer.
    std::map<Int16, double> pePipuri;
    GS::Array<API_Guid> lista;
    // Without the request the list stays empty, so no slab is measured and "placi_pe_etaje" comes
    // out as an empty array.
    if (placi && ACAPI_Element_GetElemList(ElemType(API_SlabID), &lista) == NoError) {
        API_QuantitiesMask masca{};
        ACAPI_SetMaskField(masca.elements.slab.grossTopSurf);
        for (const auto& g : lista) {
            API_Elem_Head h{};
            h.guid = g;
            if (ACAPI_Element_GetHeader(&h) != NoError) continue;
            API_ElementQuantity q{};
            API_Quantities cantitati{&q, nullptr};
            API_QuantityPar par{};
            double arie = ACAPI_Element_GetQuantities(g, &par, &cantitati, &masca) == NoError ? q.slab.grossTopSurf : 0.0;
            pePipuri[h.floorInd] += arie;
        }
    }
    w.Key("placi_pe_etaje");
    w.StartArray();
    for (const auto& [etaj, arie] : pePipuri) {
        w.StartObject();
        w.Key("etaj");
        w.Int(etaj);
        Numar(w, "arie_bruta_m2", arie, 2);
        w.EndObject();
    }
    w.EndArray();
}

// Objects that belong to another element (a stair's or a railing's parts) are not counted.
std::size_t ObiecteDeSine(const GS::Array<API_Guid>& obiecte) {
    std::size_t n = 0;
    for (const auto& g : obiecte) {
        API_Element e{};
        e.header.guid = g;
        // The owner is stored in the full element and not in its header, so each object is read
        // whole. One that cannot be read is counted, since no owner is known for it.
        if (ACAPI_Element_Get(&e) != NoError || e.object.owner == APINULLGuid) ++n;
    }
    return n;
}

void NumarPeTipuri(Scriitor& w) {
    w.Key("numar_pe_tipuri");
    w.StartObject();
    for (const Tip& t : Tipuri) {
        GS::Array<API_Guid> lista;
        // A kind whose list fails is left out, which differs from a kind with no elements: that
        // one is written as 0.
        if (ACAPI_Element_GetElemList(ElemType(t.tip), &lista) != NoError) continue;
        w.Key(t.nume);
        w.Uint64(t.tip == API_ObjectID ? ObiecteDeSine(lista) : lista.size());
    }
    w.EndObject();
}

std::string Rezumat(const std::string& parametri) {
    rapidjson::Document d;
    d.Parse(parametri.c_str(), parametri.size());
    bool placi = Obiect(d) && Logic(d, "placi", false);
    return Raspuns([&](Scriitor& w) {
        w.Key("etaje");
        w.StartArray();
        for (const auto& e : Etajele(nullptr)) ScrieEtaj(w, e);
        w.EndArray();
        ZoneleRezumatului(w);
        PlaciPeEtaje(w, placi);
        NumarPeTipuri(w);
    });
}

// ---- "elemente" ----

struct CerereElemente {
    // The defaults stand for a request that names nothing: the current selection, any story, 200
    // elements. `proprietati` is the exception, because CitesteCererea sets it from `doarSelectia`
    // when the request is silent.
    bool doarSelectia = true;
    bool areEtaj = false;
    Int64 etaj = 0;
    Int64 max = 200;
    bool proprietati = true;
    bool tamplarie = false;
    std::set<API_ElemTypeID> tipuri;
    std::vector<bool> areTipul = std::vector<bool>(64, false);  // the same set, for the walk
    std::vector<API_Guid> guiduri;
    bool areGuiduri = false;
};

CerereElemente CitesteCererea(const std::string& parametri) {
    rapidjson::Document d;
    d.Parse(parametri.c_str(), parametri.size());
    if (!Obiect(d)) throw Eroare("parametri invalizi");
    CerereElemente c;
    c.doarSelectia = Logic(d, "doar_selectia", true);
    c.areEtaj = Intreg(d, "etaj", c.etaj);
    // Held between 1 and 2000: a request for 0 gives 1, and one for 5000 gives 2000.
    if (Intreg(d, "max", c.max)) c.max = std::clamp<Int64>(c.max, 1, 2000);
    // Unless asked for, properties come with a selection and not with a filter over the whole
    // project, where many elements may match.
    c.proprietati = Logic(d, "proprietati", c.doarSelectia);
    c.tamplarie = Logic(d, "tamplarie", false);
    if (const auto* t = Membru(d, "tipuri"); t != nullptr && t->IsArray())
        for (const auto& x : t->GetArray())
            for (const Tip& r : Tipuri)
                if (x.IsString() && std::strcmp(x.GetString(), r.nume) == 0 && std::strlen(r.nume) == x.GetStringLength()) {
                    // The comparison above needs the length as well, because strcmp stops at a NUL
                    // inside a JSON string. Unknown names are ignored; if no name is known the set
                    // stays empty, which means no type filter for a selection and an error in
                    // Elemente for the whole project.
                    c.tipuri.insert(r.tip);
                    c.areTipul[static_cast<std::size_t>(r.tip)] = true;
                }
    if (const auto* g = Membru(d, "guiduri"); g != nullptr && g->IsArray() && !g->Empty()) {
        // Set before the GUIDs are checked. A list with nothing usable in it therefore yields no
        // elements, and does not fall back to the selection.
        c.areGuiduri = true;
        for (const auto& x : g->GetArray()) {
            if (!x.IsString()) continue;
            GS::Guid guid(x.GetString());
            if (!guid.IsNull()) c.guiduri.push_back(guid.ToAPIGuid());
        }
    }
    return c;
}

// Hands each candidate to `viziteaza`, kind by kind for the type filter, so only one kind's list
// is held at a time; returns the source's name.
const char* PeCandidati(const CerereElemente& c, const std::function<void(const API_Guid&)>& viziteaza) {
    // Explicit GUIDs win over the filter, and the filter over the selection. The type filter, the
    // story and the owner are checked later, by Potriveste, for candidates from each source.
    if (c.areGuiduri) {
        for (const auto& g : c.guiduri) viziteaza(g);
        return "guiduri";
    }
    if (!c.doarSelectia) {
        // The set is ordered by type number, so the kinds do not follow the order of the request.
        // That also decides which elements fit under the cap in Elemente.
        for (API_ElemTypeID t : c.tipuri) {
            GS::Array<API_Guid> lista;
            if (ACAPI_Element_GetElemList(ElemType(t), &lista) != NoError) continue;
            for (const auto& g : lista) viziteaza(g);
        }
        return "filtru";
    }
    for (const auto& g : Selectia()) viziteaza(g);
    return "selectia";
}

bool Potriveste(const CerereElemente& c, const API_Guid& g) {
    API_Elem_Head h{};
    h.guid = g;
    // The header is enough for the type and the story; the full element is read further down only
    // for objects, whose owner the header lacks.
    if (ACAPI_Element_GetHeader(&h) != NoError) return false;
    if (!c.tipuri.empty()) {
        auto t = static_cast<std::size_t>(h.type.typeID);
        // The size test comes first, so a type number of 64 or more is refused and not used as an
        // index. A negative one turns into a very large unsigned number and is refused too.
        if (t >= c.areTipul.size() || !c.areTipul[t]) return false;
    }
    // Compared as Int64, so a requested story of 65536 matches nothing, where a cut to 16 bits
    // would turn it into story 0.
    if (c.areEtaj && h.floorInd != c.etaj) return false;
    if (h.type.typeID == API_ObjectID) {
        API_Element e{};
        e.header.guid = g;
        // Parts owned by another element are dropped even when they were selected or named by
        // GUID, in line with the count made by ObiecteDeSine.
        if (ACAPI_Element_Get(&e) == NoError && e.object.owner != APINULLGuid) return false;
    }
    return true;
}

// The marquee's corners, from Archicad's selection information.
std::vector<API_Coord> PuncteMarquee(const API_SelectionInfo& sel) {
    std::vector<API_Coord> p;
    const API_Region& m = sel.marquee;
    if (sel.typeID == API_MarqueePoly) {
        // Points start at index 1 and the last one may repeat the first. For a four-cornered
        // marquee with nCoords 5 and 6 entries in the handle, points 1 to 5 are read, the fifth
        // equals the first within 1e-6 and is dropped, and 4 corners remain.
        std::size_t inregistrate = Intrari(m.coords);
        if (m.coords == nullptr || inregistrate < 1 || m.nCoords < 3) return p;
        std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(m.nCoords), inregistrate - 1);
        for (std::size_t i = 1; i <= n; ++i) p.push_back((*m.coords)[i]);
        if (p.size() >= 2 && std::abs(p.front().x - p.back().x) < 1e-6 && std::abs(p.front().y - p.back().y) < 1e-6) p.pop_back();
    } else if (sel.typeID == API_MarqueeHorBox || sel.typeID == API_MarqueeRotBox) {
        double a = sel.typeID == API_MarqueeRotBox ? m.boxRotAngle : 0.0;
        const API_Box& b = m.box;
        // The corners are turned about (xMin, yMin) by an angle in radians, 0 for a plain box.
        // With a box from (0, 0) to (4, 2) and a quarter turn, the corner (4, 0) goes to (0, 4)
        // and (4, 2) goes to (-2, 4).
        for (API_Coord c : {API_Coord{b.xMin, b.yMin}, API_Coord{b.xMax, b.yMin}, API_Coord{b.xMax, b.yMax}, API_Coord{b.xMin, b.yMax}}) {
            double dx = c.x - b.xMin;
            double dy = c.y - b.yMin;
            p.push_back(API_Coord{b.xMin + dx * std::cos(a) - dy * std::sin(a), b.yMin + dx * std::sin(a) + dy * std::cos(a)});
        }
    }
    return p;
}

void ScrieMarquee(Scriitor& w) {
    API_SelectionInfo sel{};
    GS::Array<API_Neig> vecini;
    GSErrCode cod = ACAPI_Selection_Get(&sel, &vecini, false, true);
    std::vector<API_Coord> puncte;
    // The points are copied before the next line frees the handle they come from. The handle is
    // freed even after a failed call, so the release must not move behind the test of `cod`.
    if (cod == NoError) puncte = PuncteMarquee(sel);
    if (sel.marquee.coords != nullptr) BMKillTypedHandle(sel.marquee.coords);
    // Fewer than three points enclose no area, so "marquee" is then left out. This is also the way
    // out when there is no marquee.
    if (puncte.size() <= 2) return;
    w.Key("marquee");
    w.StartObject();
    w.Key("puncte");
    w.StartArray();
    for (const auto& c : puncte) Punct(w, c);
    w.EndArray();
    Text(w, "fel", sel.typeID == API_MarqueePoly ? "poligon" : "dreptunghi");
    if (sel.typeID == API_MarqueeRotBox)
        Text(w, "atentie", "marquee rotit: colturile sint socotite din dreptunghi si unghi, verifica-le");
    w.EndObject();
}

std::string Elemente(const std::string& parametri) {
    CerereElemente c = CitesteCererea(parametri);
    // This also stops a request whose type names were all unknown. It runs before the answer is
    // begun.
    if (!c.areGuiduri && !c.doarSelectia && c.tipuri.empty()) throw Eroare("fara selectie trebuie dat cel putin un tip");
    return Raspuns([&](Scriitor& w) {
        Int64 potrivite = 0;
        Int64 scrise = 0;
        w.Key("elemente");
        w.StartArray();
        // The walk goes on past the cap so that "potrivite" is the full number of matches; the cap
        // is tested before the full element is read, which keeps the rest of the walk cheap. With
        // 350 matches and a maximum of 200, 200 are written, "potrivite" is 350 and "trunchiat" is
        // true.
        const char* sursa = PeCandidati(c, [&](const API_Guid& g) {
            if (!Potriveste(c, g)) return;
            ++potrivite;
            if (scrise >= c.max) return;
            API_Element e{};
            e.header.guid = g;
            if (ACAPI_Element_Get(&e) != NoError) return;
            ScrieElement(w, e, c.proprietati, c.tamplarie);
            ++scrise;
        });
        w.EndArray();
        w.Key("potrivite");
        w.Int64(potrivite);
        w.Key("trunchiat");
        w.Bool(scrise < potrivite);
        Text(w, "sursa", sursa);
        // The name returned by PeCandidati tells which source was used. The marquee belongs to the
        // selection on screen, so it is added only for that source.
        if (std::strcmp(sursa, "selectia") == 0) ScrieMarquee(w);
    });
}

// ---- the dispatcher's table ----

using Manuitor = std::string (*)(const std::string& parametri);

struct Rind {
    const char* nume;
    Manuitor manuitor;
};

// The handlers share one signature. Functions that take no parameters are wrapped in lambdas,
// which must capture nothing, since otherwise they would not convert to a plain function pointer.
// The first equal name wins, so names must be unique.
const Rind kComenzi[] = {
    {"context", [](const std::string&) { return Context(); }},
    {"rezumat", Rezumat},
    {"elemente", Elemente},
    {"_info", [](const std::string&) { return Info(); }},
    {"_confirma_cautarea", actiuni::ConfirmaCautarea},
    {"_confirma_actualizare", actiuni::ConfirmaActualizarea},
    {"_anunta_actualizare", actiuni::AnuntaActualizarea},
    {"materiale", Materiale},
    {"suprafete", Suprafete},
    {"marcheaza", marcaje::Marcheaza},
    {"sterge_marcaje", [](const std::string&) { return marcaje::Sterge(); }},
    {"arata", marcaje::Arata},
    {"modifica", modificari::Modifica},
    {"selecteaza", unelte::Selecteaza},
    {"unealta", unelte::Unealta},
    {"atribute", atribute::Lista},
    {"preferinte", [](const std::string&) { return atribute::Preferinte(); }},
    {"setari", setari::Citeste},
    {"biblioteca", biblioteca::Cauta},
};

}  // namespace

// ---- public ----

std::string Executa(const std::string& nume, const std::string& parametri) {
    // The name must match exactly, case included. What a handler throws passes through to the
    // caller, just like the error for an unknown name.
    for (const Rind& r : kComenzi)
        if (nume == r.nume) return r.manuitor(parametri);
    throw Eroare("comanda necunoscuta: " + nume);
}

// Circles and lamps have no row in Tipuri, so they are called "altele" although MembriiTipului has
// members for both. The pointer returned refers to static text.
const char* NumeTip(API_ElemTypeID tip) {
    for (const Tip& t : Tipuri)
        if (t.tip == tip) return t.nume;
    return "altele";
}

std::string NumeleProiectului() {
    InfoProiect p;
    // An empty result means that the information could not be read or holds no name; an unsaved
    // project is told apart by its fixed phrase.
    if (p.cod != NoError) return {};
    if (p.info.untitled) return "(proiect nesalvat)";
    return p.info.projectName != nullptr ? Utf8(*p.info.projectName) : std::string();
}

std::string CaleaProiectului() {
    InfoProiect p;
    // Empty when there is no path to give: the read failed, the project was never given a name, or
    // no path came back.
    if (p.cod != NoError || p.info.untitled || p.info.projectPath == nullptr) return {};
    return Utf8(*p.info.projectPath);
}

// The length is passed explicitly, so a NUL inside the value does not cut it short. An empty value
// is still written; callers that want the member left out must test first.
void Text(Scriitor& w, const char* nume, const std::string& valoare) {
    w.Key(nume);
    w.String(valoare.data(), static_cast<rapidjson::SizeType>(valoare.size()));
}

// Halves go away from zero: at 3 places 2.34567 becomes 2345.67, then 2346, then 2.346, and at 0
// places -2.5 becomes -3. The table covers 0 to 6 places and pow the rest.
double Rotunjeste(double x, int zecimale) {
    static constexpr double kPuteri[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    double f = zecimale >= 0 && zecimale < 7 ? kPuteri[zecimale] : std::pow(10.0, zecimale);
    return std::round(x * f) / f;
}

// ---- records ----

std::string Utf8(const GS::UniString& s) { return s.ToCStr(CC_UTF8).Text(); }

std::string NumeAtribut(API_AttrTypeID tip, const API_AttributeIndex& index) {
    API_Attribute a{};
    GS::UniString nume;
    a.header.typeID = tip;
    a.header.index = index;
    // The name is received through this pointer, so `nume` has to live until the call is over. A
    // failed read gives an empty string.
    a.header.uniStringNamePtr = &nume;
    if (ACAPI_Attribute_Get(&a) != NoError) return {};
    return Utf8(nume);
}

std::vector<API_Guid> Selectia() {
    API_SelectionInfo info{};
    GS::Array<API_Neig> vecini;
    GSErrCode cod = ACAPI_Selection_Get(&info, &vecini, false, true);
    // The marquee's handle is released before `cod` is looked at, so the early return below does
    // not leak it.
    if (info.marquee.coords != nullptr) BMKillTypedHandle(info.marquee.coords);
    std::vector<API_Guid> r;
    if (cod != NoError) return r;
    // An element found more than once in the selection is kept once, at its first place. GUIDs are
    // compared by their text, which std::set can order.
    std::set<std::string> vazute;
    for (const auto& n : vecini)
        if (vazute.insert(Utf8(GS::Guid(n.guid).ToUniString())).second) r.push_back(n.guid);
    return r;
}

// Kinds without a row here, such as "linii" or "altele", get the general word: 1 gives "1 element"
// and 4 gives "4 elemente". Only 1 takes the singular, so 0 is plural.
std::string NumePentruOm(const std::string& tip, int n) {
    struct Nume {
        const char* tip;
        const char* singular;
        const char* plural;
    };
    static const Nume kNume[] = {
        {"zone", "zonă", "zone"},         {"pereti", "perete", "pereți"},         {"usi", "ușă", "uși"},
        {"ferestre", "fereastră", "ferestre"}, {"stalpi", "stâlp", "stâlpi"},     {"grinzi", "grindă", "grinzi"},
        {"plansee", "planșeu", "planșee"}, {"acoperisuri", "acoperiș", "acoperișuri"}, {"scari", "scară", "scări"},
        {"balustrade", "balustradă", "balustrade"}, {"obiecte", "obiect", "obiecte"}, {"invelitori", "învelitoare", "învelitori"},
    };
    std::string numar = std::to_string(n);
    for (const Nume& k : kNume)
        if (tip == k.tip) return numar + " " + (n == 1 ? k.singular : k.plural);
    return numar + (n == 1 ? " element" : " elemente");
}

// The groups come in the alphabetical order of the internal names, so walls ("pereti") stand
// before doors ("usi") whatever the order of selection. Kinds without a word of their own stay
// separate groups: 2 fills and 1 line read "2 elemente, 1 element". An empty selection gives an
// empty string.
std::string RezumatSelectie() {
    std::map<std::string, int> numar;
    for (const auto& g : Selectia()) {
        API_Elem_Head h{};
        h.guid = g;
        if (ACAPI_Element_GetHeader(&h) == NoError) ++numar[NumeTip(h.type.typeID)];
    }
    std::string r;
    for (const auto& [tip, n] : numar) {
        if (!r.empty()) r += ", ";
        r += NumePentruOm(tip, n);
    }
    return r;
}

std::vector<Etaj> Etajele(short* activ) {
    API_StoryInfo info{};
    std::vector<Etaj> r;
    GSErrCode cod = ACAPI_ProjectSetting_GetStorySettings(&info);
    if (cod == NoError && info.data != nullptr) {
        std::size_t inregistrate = Intrari(info.data);
        // Stories are stored from entry 0, whatever the number of the first one: with firstStory
        // -1 and lastStory 2, entries 0 to 3 are read. The handle's own size limits the loop as
        // well.
        for (Int32 i = 0; i <= info.lastStory - info.firstStory && static_cast<std::size_t>(i) < inregistrate; ++i) {
            const API_StoryType& s = (*info.data)[i];
            r.push_back(Etaj{s.index, GS::UniString(s.uName), s.level, 0, false});
        }
        // A story's height is the distance to the level of the next one. Levels 0, 3 and 6.2 give
        // heights 3 and 3.2, and the top story stays unknown. The form i + 1 < size also holds for
        // an empty list, where size - 1 would wrap round.
        for (std::size_t i = 0; i + 1 < r.size(); ++i) {
            r[i].inaltime = r[i + 1].cota - r[i].cota;
            r[i].inaltimeStiuta = true;
        }
        // Written only on success, so the caller must give its variable a value beforehand. A null
        // pointer means that the active story is not wanted.
        if (activ != nullptr) *activ = info.actStory;
    }
    if (info.data != nullptr) BMKillTypedHandle(info.data);
    return r;
}

void ScrieEtaj(Scriitor& w, const Etaj& etaj) {
    w.StartObject();
    w.Key("index");
    w.Int(etaj.index);
    Text(w, "nume", Utf8(etaj.nume));
    Numar(w, "cota_m", etaj.cota, 3);
    // The top story has no height to report, and leaving the member out keeps that distinct from a
    // height of 0.
    if (etaj.inaltimeStiuta) Numar(w, "inaltime_m", etaj.inaltime, 3);
    w.EndObject();
}

void ScrieStructura(Scriitor& w, API_ModelElemStructureType tip, const API_AttributeIndex& material,
                    const API_AttributeIndex* compozit) {
    StructuraCu(w, tip, material, compozit, NumeAtribut);
}

// Adds members to an object the caller has opened, both for the summary and for a zone among the
// elements. If the quantities fail, the name, number and category remain and the measures are
// missing.
void ScrieZona(Scriitor& w, const API_Element& zona) {
    Text(w, "nume", Utf8(GS::UniString(zona.zone.roomName)));
    Text(w, "numar", Utf8(GS::UniString(zona.zone.roomNoStr)));
    std::string categorie = NumeAtribut(API_ZoneCatID, zona.zone.catInd);
    if (!categorie.empty()) Text(w, "categorie", categorie);
    API_QuantitiesMask masca{};
    // Each field of q.zone written below needs its own line here, because the mask names the
    // quantities that are asked for.
    ACAPI_SetMaskField(masca.elements.zone.area);
    ACAPI_SetMaskField(masca.elements.zone.netArea);
    ACAPI_SetMaskField(masca.elements.zone.calcArea);
    ACAPI_SetMaskField(masca.elements.zone.height);
    ACAPI_SetMaskField(masca.elements.zone.perimeter);
    API_ElementQuantity q{};
    API_Quantities cantitati{&q, nullptr};
    API_QuantityPar par{};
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
    // Polygonal and curved walls have no single pair of straight faces. The length test keeps out
    // walls under 5 cm and also guards the division by `l` in the next step.
    if (p.type == APIWtyp_Poly || std::abs(p.angle) > 1e-6 || l < 0.05) return;
    // The unit normal to the left of the direction from start to end: a wall from (0, 0) to (4, 0)
    // gives (0, 1). A flipped wall has its outside on the other side, so the normal is turned
    // round.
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
    // Both distances are measured from the reference line along the normal. With an offset of 0.1
    // and a thickness of 0.3, the wall from (0, 0) to (4, 0) has its outside face at y = 0.1 and
    // its inside face at y = -0.2.
    fata(p.offsetFromOutside);
    fata(p.offsetFromOutside - p.thickness);
    w.EndArray();
}

void MembriiPerete(Scriitor& w, const API_Element& e) {
    const API_WallType& p = e.wall;
    // The straight distance between the end points; for a curved wall this is the chord and not
    // the arc.
    Numar(w, "lungime_m", Distanta(p.begC, p.endC), 3);
    Numar(w, "grosime_m", p.thickness, 3);
    Numar(w, "inaltime_m", p.height, 3);
    ScrieStructura(w, p.modelElemStructureType, p.buildingMaterial, &p.composite);
    Punct(w, "inceput", p.begC);
    Punct(w, "capat", p.endC);
    FetePerete(w, p);
}

void StructuraSegment(Scriitor& w, const API_Guid& g, UInt64 masca, bool stalp) {
    // `masca` and `stalp` must agree, since the flag chooses which segment list is looked at. The
    // first segment speaks for the whole element. `s` points into the memo, so it is used before
    // `m` is released.
    Memo m(g, masca);
    if (m.cod != NoError) return;
    const API_AssemblySegmentData* s = nullptr;
    if (stalp && m.memo.columnSegments != nullptr) s = &m.memo.columnSegments[0].assemblySegmentData;
    if (!stalp && m.memo.beamSegments != nullptr) s = &m.memo.beamSegments[0].assemblySegmentData;
    if (s != nullptr) ScrieStructura(w, s->modelElemStructureType, s->buildingMaterial, nullptr);
}

// The library part's name, when the part can be read.
void NumePiesa(Scriitor& w, Int32 libInd) {
    if (libInd <= 0) return;
    API_LibPart piesa{};
    piesa.index = libInd;
    GSErrCode cod = ACAPI_LibraryPart_Get(&piesa);
    // The location is handed over by the call and has to be deleted here, whether the part was
    // read or not; it is null when nothing was set.
    delete piesa.location;
    if (cod == NoError) Text(w, "obiect", Utf8(GS::UniString(piesa.docu_UName)));
}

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
    std::size_t inregistrate = Intrari(m.memo.coords);
    if (poly.nCoords >= 2 && inregistrate > 1) {
        Int32 n = std::min<Int32>(poly.nCoords, static_cast<Int32>(inregistrate) - 1);
        std::vector<std::pair<Int32, Int32>> inele;
        std::size_t capete = Intrari(m.memo.pends);
        // pends[k] is the last point of ring k and pends[0] is 0. A square of 5 points with a
        // triangular hole of 4 has pends 0, 5, 9, which gives the rings 1 to 5 and 6 to 9. Without
        // usable ends the whole list is taken as one ring.
        if (m.memo.pends == nullptr || poly.nSubPolys < 1 || capete < 2) {
            inele.emplace_back(1, n);
        } else {
            for (Int32 k = 1; k <= poly.nSubPolys && static_cast<std::size_t>(k) < capete; ++k)
                inele.emplace_back((*m.memo.pends)[k - 1] + 1, std::min((*m.memo.pends)[k], n));
        }
        const API_Coord* c = *m.memo.coords;
        w.Key("contururi");
        w.StartArray();
        bool primul = true;
        for (const auto& [a, z] : inele) {
            // A ring of one point, or one emptied by the cut at `n`, is skipped without taking the
            // role of the first ring.
            if (a >= z) continue;
            // A ring is closed when its last point repeats its first within 1e-6. The repeated
            // point is then not written, so a square comes out with 4 points and "inchis" tells
            // that it closes.
            bool inelInchis = std::abs(c[z].x - c[a].x) < 1e-6 && std::abs(c[z].y - c[a].y) < 1e-6;
            Int32 ultim = inelInchis ? z - 1 : z;
            w.StartArray();
            double s = 0;
            for (Int32 i = a; i <= ultim; ++i) {
                Punct(w, c[i]);
                const API_Coord& u = c[i == ultim ? a : i + 1];
                // The shoelace sum, twice the signed area; the last point is paired with the
                // first. Its sign depends on the drawing direction, so the absolute value is used
                // below.
                s += c[i].x * u.y - u.x * c[i].y;
            }
            w.EndArray();
            // The first ring adds its area and the later ones subtract theirs as holes: a 4 by 3
            // outline has a sum of 24 and gives 12, and a 1 by 1 hole leaves 11.
            if (inelInchis) arie += (primul ? 0.5 : -0.5) * std::abs(s);
            if (primul) inchis = inelInchis;
            primul = false;
        }
        w.EndArray();
    }
    w.Key("inchis");
    w.Bool(inchis);
    if (inchis) Numar(w, "arie_m2", arie, 3);
    // Points and area above follow the straight chords between vertices. This count tells the
    // reader that some edges are arcs, so that the area is not exact for them.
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
    // A sweep of 0 or of whole turns counts as a full circle, for which start and end angles would
    // say nothing. From 0 to 2π the remainder is 0 and "cerc" is written.
    if (e.header.type.typeID == API_CircleID || std::fmod(std::abs(d), 2 * kPi) < 1e-9) {
        w.Key("cerc");
        w.Bool(true);
    } else {
        Numar(w, "unghi_inceput_grade", Grade(a.begAng), 2);
        Numar(w, "unghi_capat_grade", Grade(a.endAng), 2);
    }
    if (std::abs(a.ratio - 1.0) > 1e-6) Numar(w, "raport_elipsa", a.ratio, 3);
}

void MembriiScara(Scriitor& w, const API_Element& e) {
    const API_StairType& s = e.stair;
    Numar(w, "inaltime_treapta_m", s.riserHeight, 3);
    double t = s.treadDepth;
    // When the stair gives no tread depth, it is derived from the walking line, or from the base
    // line if the first has no length: 4.2 m over 15 treads gives 0.28. "latime_treapta_din" marks
    // such a value as derived. If neither line helps, the value is written as read.
    if (t <= 1e-6 && s.treadNum != 0) {
        Memo m(e.header.guid, APIMemoMask_Polygon);
        if (m.cod == NoError) {
            double l = LungimeLinie(m.memo.stairWalkingLine);
            if (l <= 0) l = LungimeLinie(m.memo.stairBaseLine);
            if (l > 0) {
                Text(w, "latime_treapta_din", "linia pasului / numarul de trepte");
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

// Adds what is particular to one kind; ScrieElement has already written the members common to all.
// A kind without a case, such as a railing, gets nothing more here.
void MembriiTipului(Scriitor& w, const API_Element& e, bool tamplarie) {
    switch (e.header.type.typeID) {
        case API_WallID: MembriiPerete(w, e); break;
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
            // Doors are read through the window member too, since Archicad uses one structure for
            // both.
            Numar(w, "latime_m", e.window.openingBase.width, 3);
            Numar(w, "inaltime_m", e.window.openingBase.height, 3);
            Numar(w, "parapet_m", e.window.lower, 3);
            ScriePozitieGol(w, e);
            if (tamplarie) ScrieTamplarie(w, e);
            break;
        case API_ObjectID:
        case API_LampID: MembriiObiect(w, e.object); break;
        case API_SlabID:
            Numar(w, "grosime_m", e.slab.thickness, 3);
            ScrieStructura(w, e.slab.modelElemStructureType, e.slab.buildingMaterial, &e.slab.composite);
            break;
        case API_RoofID: ScrieStructura(w, e.roof.modelElemStructureType, e.roof.buildingMaterial, &e.roof.composite); break;
        case API_ShellID: ScrieStructura(w, e.shell.modelElemStructureType, e.shell.buildingMaterial, &e.shell.composite); break;
        case API_ZoneID: ScrieZona(w, e); break;
        case API_HatchID:
            Contururi(w, e, e.hatch.poly);
            Text(w, "hasura", NumeAtribut(API_FilltypeID, e.hatch.fillInd));
            break;
        case API_PolyLineID: Contururi(w, e, e.polyLine.poly); break;
        case API_LineID:
            Punct(w, "inceput", e.line.begC);
            Punct(w, "capat", e.line.endC);
            Numar(w, "lungime_m", Distanta(e.line.begC, e.line.endC), 3);
            break;
        case API_ArcID:
        case API_CircleID: MembriiArc(w, e); break;
        case API_StairID: MembriiScara(w, e); break;
        default: break;
    }
}

void Cutia(Scriitor& w, const API_Element& e) {
    API_Box3D b{};
    // A box whose minimum lies beyond its maximum holds nothing, so no "cutie_m" is written for
    // it.
    if (ACAPI_Element_CalcBounds(&e.header, &b) != NoError || b.xMin > b.xMax) return;
    auto interval = [&](const char* k, double a, double z) {
        w.Key(k);
        w.StartArray();
        w.Double(Rotunjeste(a, 3));
        w.Double(Rotunjeste(z, 3));
        w.EndArray();
    };
    w.Key("cutie_m");
    w.StartObject();
    interval("x", b.xMin, b.xMax);
    interval("y", b.yMin, b.yMax);
    interval("z", b.zMin, b.zMax);
    w.EndObject();
}

void Clasificari(Scriitor& w, const API_Guid& g) {
    GS::Array<GS::Pair<API_Guid, API_Guid>> perechi;
    if (ACAPI_Element_GetClassificationItems(g, perechi) != NoError || perechi.empty()) return;
    w.Key("clasificari");
    w.StartArray();
    for (const auto& p : perechi) {
        API_ClassificationItem articol;
        articol.guid = p.second;
        // An item that cannot be read is dropped whole, before its object is opened. A system that
        // cannot be read costs only the "sistem" member. In each pair the first GUID is the system
        // and the second the item.
        if (ACAPI_Classification_GetClassificationItem(articol) != NoError) continue;
        w.StartObject();
        API_ClassificationSystem sistem;
        sistem.guid = p.first;
        if (ACAPI_Classification_GetClassificationSystem(sistem) == NoError) Text(w, "sistem", Utf8(sistem.name));
        Text(w, "cod", Utf8(articol.id));
        Text(w, "nume", Utf8(articol.name));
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
        // The cap counts properties written; those without a normal value or with empty text do
        // not use up a place.
        if (scrise >= 40) break;
        if (p.value.variantStatus != API_VariantStatusNormal) continue;
        GS::UniString text;
        if (ACAPI_Property_GetPropertyValueString(p, &text) != NoError || text.IsEmpty()) continue;
        std::string valoare = Utf8(text);
        // The limit is in bytes of UTF-8 and not in letters, so text with diacritics reaches it
        // sooner.
        if (valoare.size() > 200) valoare = platforma::Primii(valoare, 200) + "…";
        w.StartObject();
        Text(w, "nume", Utf8(p.definition.name));
        Text(w, "valoare", valoare);
        w.EndObject();
        ++scrise;
    }
    w.EndArray();
}

}  // namespace

// Writes one complete object, so the caller must be inside an array or have just written a key. A
// layer name made of a single control byte is replaced by a readable one, and an unreadable layer
// is left out. Properties and joinery details are the parts a caller can turn off.
void ScrieElement(Scriitor& w, const API_Element& element, bool proprietati, bool tamplarie) {
    const API_Elem_Head& h = element.header;
    w.StartObject();
    Text(w, "guid", Utf8(GS::Guid(h.guid).ToUniString()));
    Text(w, "tip", NumeTip(h.type.typeID));
    w.Key("etaj");
    w.Int(h.floorInd);
    std::string strat = NumeAtribut(API_LayerID, h.layer);
    if (strat.size() == 1 && static_cast<unsigned char>(strat[0]) < 32) strat = "ARCHICAD Layer";  // the built-in layer
    if (!strat.empty()) Text(w, "strat", strat);
    switch (h.renovationStatus) {
        case API_ExistingStatus: Text(w, "renovare", "existent"); break;
        case API_NewStatus: Text(w, "renovare", "nou"); break;
        case API_DemolishedStatus: Text(w, "renovare", "demolat"); break;
        default: break;
    }
    MembriiTipului(w, element, tamplarie);
    Cutia(w, element);
    Clasificari(w, h.guid);
    if (proprietati) Proprietati(w, h.guid);
    w.EndObject();
}

// Points start at entry 1, so 3 points in a handle of 4 entries give 2 pieces, 1 to 2 and 2 to 3.
// Edges are measured straight. A result of 0 means that there is no usable line, and MembriiScara
// then tries the next one.
double LungimeLinie(const API_StairPolylineData& linie) {
    std::size_t inregistrate = Intrari(linie.coords);
    if (linie.pointCount < 2 || inregistrate < 2) return 0;
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(linie.pointCount), inregistrate - 1);
    double l = 0;
    for (std::size_t i = 1; i < n; ++i) l += Distanta((*linie.coords)[i], (*linie.coords)[i + 1]);
    return l;
}

// ---- doors and windows ----

std::string ZonaPentruOm(const API_Guid& zona) {
    // An empty result stands for no zone on that side, and also for a zone that cannot be read.
    // With a number and a name the result reads like "12 Living".
    if (zona == APINULLGuid) return {};
    API_Element z{};
    z.header.guid = zona;
    if (ACAPI_Element_Get(&z) != NoError) return {};
    std::string numar = Utf8(GS::UniString(z.zone.roomNoStr));
    std::string nume = Utf8(GS::UniString(z.zone.roomName));
    return numar.empty() ? nume : numar + " " + nume;
}

void ScriePozitieGol(Scriitor& w, const API_Element& gol) {
    API_WindowRelation rel{};
    if (ACAPI_Element_GetRelations(gol.header.guid, API_ZoneID, &rel) != NoError) return;
    std::string nume1 = ZonaPentruOm(rel.fromRoom);
    // The same zone on both sides is kept apart: its name is listed once, "pozitie" stays
    // "necunoscuta" and "aceeasi_zona" is added.
    bool aceeasi = rel.fromRoom != APINULLGuid && rel.fromRoom == rel.toRoom;
    std::string nume2 = aceeasi ? std::string() : ZonaPentruOm(rel.toRoom);
    const char* pozitie = "necunoscuta";
    // The two names decide: exactly one means exterior, both mean interior, none leaves it
    // unknown. A zone whose number and name are both blank therefore counts as no zone.
    if (!aceeasi && nume1.empty() != nume2.empty()) pozitie = "exterioara";
    else if (!aceeasi && !nume1.empty() && !nume2.empty()) pozitie = "interioara";
    Text(w, "pozitie", pozitie);
    if (aceeasi) {
        w.Key("aceeasi_zona");
        w.Bool(true);
    }
    w.Key("intre_incaperi");
    w.StartArray();
    for (const std::string* n : {&nume1, &nume2})
        if (!n->empty()) w.String(n->data(), static_cast<rapidjson::SizeType>(n->size()));
    w.EndArray();
}

namespace {

// Lets through only a chosen part of the library part's parameters, which keeps the answer short.
// Names are compared with case, the first list by their beginning and the second whole.
bool ParametruAles(const char* nume) {
    static const char* const kPrefixe[] = {"ifc_", "gs_optype", "gs_leaf_optype", "gs_list_"};
    static const char* const kNume[] = {
        "ac_OpeningSide", "ac_unit_width", "ac_unit_height", "ac_wallhole_width", "ac_wallhole_height", "gs_frame_thk",
        "gs_frame_width", "gs_sash_thk", "gs_sash_width", "gs_glass_thk", "gs_panes_number", "nsa", "gs_sill_outside",
        "gs_board_inside", "bThreshold", "gs_sunShade_iType", "gs_handle_type", "gs_handle_type_win", "stW_Type_Name",
        "gs_frame_mat", "gs_sash_mat", "gs_leaf_mat", "gs_glass_mat", "gs_leaf_glass_mat", "gs_panel_mat", "gs_sill_mat",
        "gs_board_mat", "gs_threshold_mat", "gs_handle_mat", "gs_handle_win_mat"};
    for (const char* p : kPrefixe)
        if (std::strncmp(nume, p, std::strlen(p)) == 0) return true;
    for (const char* n : kNume)
        if (std::strcmp(nume, n) == 0) return true;
    return false;
}

// A GDL number taken as an integer, truncated toward zero; a value beyond the range (or not a
// number) is held at its edge rather than converted out of range.
template <class T>
T Intregul(double v) {
    // Must come first: comparisons with NaN are false, so it would pass both range tests and reach
    // the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    constexpr double kMin = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double kMax = static_cast<double>(std::numeric_limits<T>::max());
    if (v <= kMin) return std::numeric_limits<T>::min();
    // The largest Int64 rounds up to 2^63 as a double, a value that no longer fits, so equality
    // has to be caught as well. For Int32, 3000000000 gives 2147483647, and -2.7 gives -2.
    if (v >= kMax) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

void ValoareParametru(Scriitor& w, const API_AddParType& p) {
    // One byte longer than the field and zeroed, so the name ends in NUL even when it fills the
    // field completely.
    char nume[sizeof p.name + 1] = {};
    std::memcpy(nume, p.name, sizeof p.name);
    if (p.typeMod == API_ParArray) {
        if (p.typeID == APIParT_CString || p.value.array == nullptr) return;
        // A second dimension of 0 counts as 1, so a plain list of 3 values has 3 entries. The
        // count is then held to what the handle contains and to 64: a 10 by 10 array writes its
        // first 64 values.
        std::size_t n = static_cast<std::size_t>(std::max(p.dim1, 0)) * static_cast<std::size_t>(std::max(p.dim2, 1));
        std::size_t inregistrate = static_cast<std::size_t>(BMGetHandleSize(p.value.array)) / sizeof(double);
        n = std::min({n, inregistrate, std::size_t{64}});
        const double* v = reinterpret_cast<const double*>(*p.value.array);
        w.Key(nume);
        w.StartArray();
        for (std::size_t i = 0; i < n; ++i) w.Double(Rotunjeste(v[i], 4));
        w.EndArray();
        return;
    }
    switch (p.typeID) {
        case APIParT_Integer:
            w.Key(nume);
            w.Int64(Intregul<Int64>(p.value.real));
            break;
        case APIParT_Length:
        case APIParT_Angle:
        case APIParT_RealNum: Numar(w, nume, p.value.real, 4); break;
        case APIParT_Mater:
            // The parameter holds a surface's index as a number; its name is written because an
            // index means little outside the project.
            Text(w, nume, NumeAtribut(API_MaterialID, API_AttributeIndex{Intregul<Int32>(p.value.real)}));
            break;
        case APIParT_CString: Text(w, nume, Utf8(GS::UniString(p.value.uStr))); break;
        case APIParT_Boolean:
            w.Key(nume);
            w.Bool(p.value.real != 0);
            break;
        default: break;
    }
}

void ParametriiTamplariei(Scriitor& w, const API_Guid& g) {
    Memo m(g, APIMemoMask_AddPars);
    if (m.cod != NoError || m.memo.params == nullptr) return;
    w.Key("parametri");
    w.StartObject();
    std::size_t n = Intrari(m.memo.params);
    for (std::size_t i = 0; i < n; ++i) {
        const API_AddParType& p = (*m.memo.params)[i];
        // Separators and titles only arrange the parameter list and carry no value.
        if (p.typeID == APIParT_Separator || p.typeID == APIParT_Title) continue;
        char nume[sizeof p.name + 1] = {};
        std::memcpy(nume, p.name, sizeof p.name);
        if (ParametruAles(nume)) ValoareParametru(w, p);
    }
    w.EndObject();
}

}  // namespace

void ScrieTamplarie(Scriitor& w, const API_Element& gol) {
    GS::UniString id;
    if (ACAPI_Element_GetElementInfoString(&gol.header.guid, &id) == NoError && !id.IsEmpty()) Text(w, "id", Utf8(id));
    NumePiesa(w, gol.window.openingBase.libInd);
    w.Key("oglindit");
    w.Bool(gol.window.openingBase.reflected);
    w.Key("o_side");
    w.Bool(gol.window.openingBase.oSide);
    w.Key("ref_side");
    w.Bool(gol.window.openingBase.refSide);
    if (gol.window.owner != APINULLGuid) {
        API_Element perete{};
        perete.header.guid = gol.window.owner;
        // The owner is checked to be a wall before its wall members are read, since other kinds
        // keep different data in the same place.
        if (ACAPI_Element_Get(&perete) == NoError && perete.header.type.typeID == API_WallID) {
            Text(w, "perete", Utf8(GS::Guid(gol.window.owner).ToUniString()));
            Numar(w, "grosime_perete_m", perete.wall.thickness, 3);
        }
    }
    ParametriiTamplariei(w, gol.header.guid);
}

}  // namespace comenzi

// ---- quantities: "materiale" and "suprafete" ----

namespace comenzi {
namespace {

// The number of elements measured by one call, and so the number of results held at once. With 450
// elements the batches are 200, 200 and 50.
constexpr std::size_t kLot = 200;

struct TipCantitati {
    const char* cheie;
    API_ElemTypeID tip;
};

struct CerereCantitati {
    bool areEtaj = false;
    Int64 etaj = 0;  // compared whole: a story number beyond 16 bits matches no element
    int max = 0;
    bool doarSelectia = false;
    // Taken once while the parameters are read, so each kind's pass works on the same selection.
    std::vector<API_Guid> selectia;
};

// Without "doar_selectia": true the whole project is measured, the opposite of the default in
// CitesteCererea. `implicit` applies when "max" is missing or not an int; a given one is held
// between 1 and `maxim`.
CerereCantitati CitesteCantitati(const rapidjson::Document& d, int implicit, int maxim) {
    if (!Obiect(d)) throw Eroare("parametri invalizi");
    CerereCantitati c;
    c.max = implicit;
    if (auto e = d.FindMember("etaj"); e != d.MemberEnd() && e->value.IsInt()) {
        c.areEtaj = true;
        c.etaj = e->value.GetInt();
    }
    if (auto m = d.FindMember("max"); m != d.MemberEnd() && m->value.IsInt()) c.max = std::clamp(m->value.GetInt(), 1, maxim);
    if (auto s = d.FindMember("doar_selectia"); s != d.MemberEnd() && s->value.IsTrue()) {
        c.doarSelectia = true;
        c.selectia = Selectia();
    }
    return c;
}

// The elements of one type: the selected ones in selection order, else all of them.
bool ElementeleTipului(const CerereCantitati& c, API_ElemTypeID tip, GS::Array<API_Guid>* lista) {
    lista->Clear();
    // False comes only from a failed project list. In a selection, unreadable elements and those
    // of other kinds are left out, and an empty list is still a success.
    if (!c.doarSelectia) return ACAPI_Element_GetElemList(ElemType(tip), lista) == NoError;
    for (const auto& g : c.selectia) {
        API_Elem_Head h{};
        h.guid = g;
        if (ACAPI_Element_GetHeader(&h) == NoError && h.type.typeID == tip) lista->Push(g);
    }
    return true;
}

// One batch of elements with the quantities Archicad computed for them.
struct Lot {
    // The same index means the same element in each of these lists. `compozite` is empty when the
    // parts were not asked for, so it must not be indexed then.
    GS::Array<API_Guid> guiduri;
    std::vector<API_ElementQuantity> cantitati;
    std::vector<GS::Array<API_CompositeQuantity>> compozite;
};

bool Masoara(const API_Element* elemente, std::size_t n, bool cuCompozite, Lot* lot) {
    lot->guiduri.Clear();
    // Both vectors get their final size before pointers to their entries are taken in the loop.
    // Growing them afterwards could move the entries and leave Archicad writing to freed memory.
    lot->cantitati.assign(n, API_ElementQuantity{});
    lot->compozite.assign(cuCompozite ? n : 0, GS::Array<API_CompositeQuantity>{});
    GS::Array<API_Quantities> q;
    for (std::size_t i = 0; i < n; ++i) {
        lot->guiduri.Push(elemente[i].header.guid);
        q.Push(API_Quantities{&lot->cantitati[i], cuCompozite ? &lot->compozite[i] : nullptr});
    }
    API_QuantityPar par{};
    par.minOpeningSize = 0.00001;
    API_QuantitiesMask masca{};
    ACAPI_SetQuantitiesMaskFull(masca);
    return ACAPI_Element_GetMoreQuantities(&lot->guiduri, &par, &q, &masca) == NoError;
}

// The walk shared by both commands: each kind's elements kept up to the cap, then measured in
// batches; `scrie` writes one measured element.
struct Parcurgere {
    // A reference, so the request must outlive the walk. One Parcurgere serves a whole command,
    // because `scrise` and `trunchiat` carry over from one kind to the next.
    const CerereCantitati& c;
    bool cuCompozite;
    std::size_t scrise = 0;
    bool trunchiat = false;

    template <class Scrie>
    void Tipul(const TipCantitati& t, Scrie scrie) {
        GS::Array<API_Guid> lista;
        if (!ElementeleTipului(c, t.tip, &lista)) return;
        std::vector<API_Element> pastrate;
        for (const auto& g : lista) {
            // The cap covers the kinds together: with a maximum of 10000 and 9000 walls already
            // written, at most 1000 slabs are kept.
            if (scrise + pastrate.size() >= static_cast<std::size_t>(c.max)) {
                trunchiat = true;
                break;
            }
            API_Element e{};
            e.header.guid = g;
            if (ACAPI_Element_Get(&e) != NoError) continue;
            if (c.areEtaj && e.header.floorInd != c.etaj) continue;
            pastrate.push_back(e);
        }
        Lot lot;
        for (std::size_t i = 0; i < pastrate.size(); i += kLot) {
            std::size_t n = std::min(kLot, pastrate.size() - i);
            // A batch that fails is skipped whole and is not added to `scrise`, so it takes
            // nothing from the share of later kinds.
            if (!Masoara(&pastrate[i], n, cuCompozite, &lot)) continue;
            scrise += n;
            // `k` counts inside the batch and matches the lists of `lot`, while the element itself
            // stands at i + k. `lot` is filled again for the next batch, so `scrie` must not keep
            // references to it.
            for (std::size_t k = 0; k < n; ++k) scrie(pastrate[i + k], lot, k);
        }
    }
};

// Attribute names and composite skins read once per command: the project does not change while
// a read command runs, and a large project names the same few attributes thousands of times.
class Atribute {
public:
    const std::string& Nume(API_AttrTypeID tip, const API_AttributeIndex& index) {
        // An empty name from a failed read is kept as well, so the read is not repeated.
        // References into a std::map survive later insertions, so a caller may hold one while
        // asking for other names.
        auto [it, nou] = nume.try_emplace({tip, index.value});
        if (nou) it->second = NumeAtribut(tip, index);
        return it->second;
    }
    const std::vector<Strat>& Straturi(const API_AttributeIndex& index);
    auto Numitor() {
        // The lambda keeps `this`, so it must not be used after the cache is gone. It returns a
        // copy of the name.
        return [this](API_AttrTypeID tip, const API_AttributeIndex& index) { return Nume(tip, index); };
    }

private:
    std::map<std::pair<Int32, Int32>, std::string> nume;
    std::map<Int32, std::vector<Strat>> straturi;
};

void Antet(Scriitor& w, const API_Element& e, const char* cheie) {
    Text(w, "guid", Utf8(GS::Guid(e.header.guid).ToUniString()));
    Text(w, "tip", cheie);
    w.Key("etaj");
    w.Int(e.header.floorInd);
}

// ---- "materiale" ----

void StructuraCompusa(const API_Element& e, API_ModelElemStructureType* tip, API_AttributeIndex* compozit) {
    *tip = API_BasicStructure;
    // Only these four kinds can carry a composite here. For the others the type becomes -1, which
    // equals none of the known structures, so InregistrareMateriale writes neither "compozit" nor
    // "structura", and `compozit` is left as it was.
    switch (e.header.type.typeID) {
        case API_WallID: *tip = e.wall.modelElemStructureType, *compozit = e.wall.composite; break;
        case API_SlabID: *tip = e.slab.modelElemStructureType, *compozit = e.slab.composite; break;
        case API_RoofID: *tip = e.roof.modelElemStructureType, *compozit = e.roof.composite; break;
        case API_ShellID: *tip = e.shell.modelElemStructureType, *compozit = e.shell.composite; break;
        default: *tip = static_cast<API_ModelElemStructureType>(-1); break;
    }
}

std::vector<Strat> StraturileCompozitului(const API_AttributeIndex& index);

const std::vector<Strat>& Atribute::Straturi(const API_AttributeIndex& index) {
    auto [it, nou] = straturi.try_emplace(index.value);
    if (nou) it->second = StraturileCompozitului(index);
    return it->second;
}

std::vector<Strat> StraturileCompozitului(const API_AttributeIndex& index) {
    std::vector<Strat> r;
    API_Attribute a{};
    a.header.typeID = API_CompWallID;
    a.header.index = index;
    if (ACAPI_Attribute_Get(&a) != NoError) return r;
    API_AttributeDefExt def{};
    if (ACAPI_Attribute_GetDefExt(API_CompWallID, index, &def) == NoError && def.cwall_compItems != nullptr) {
        // The number of skins comes from the attribute and their data from the extended
        // definition, so the smaller of the count and the handle's size is used. A negative count
        // is taken as 0.
        std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max<Int16>(a.compWall.nComps, 0)), Intrari(def.cwall_compItems));
        for (std::size_t i = 0; i < n; ++i) r.push_back(Strat{(*def.cwall_compItems)[i].buildingMaterial, (*def.cwall_compItems)[i].fillThick});
    }
    // Runs even when the definition could not be read, in which case `def` still holds what its
    // zeroing left.
    ACAPI_DisposeAttrDefsHdlsExt(&def);
    return r;
}

// The skin of this element that a composite part stands for: the skin at the part's own position
// when it is still free and of the same material, else the first free skin of that material.
int StratulPartii(const std::vector<Strat>& straturi, std::vector<bool>& luate, std::size_t parti, std::size_t i,
                  const API_AttributeIndex& material) {
    // `luate` stops two parts from claiming one skin. For skins plaster, brick, plaster and three
    // parts in that order, the positions match: 0, 1, 2. If only plaster and brick come, the
    // counts differ and the search gives 0 and 1. With no free skin of the material the result is
    // -1.
    int gasit = -1;
    if (straturi.size() == parti && !luate[i] && straturi[i].material == material) {
        gasit = static_cast<int>(i);
    } else {
        for (std::size_t j = 0; j < straturi.size() && gasit < 0; ++j)
            if (!luate[j] && straturi[j].material == material) gasit = static_cast<int>(j);
    }
    if (gasit >= 0) luate[static_cast<std::size_t>(gasit)] = true;
    return gasit;
}

void InregistrareMateriale(Scriitor& w, const API_Element& e, const char* cheie, const GS::Array<API_CompositeQuantity>& parti,
                           Atribute& atribute) {
    // An empty list that outlives the call, so that `straturi` can refer either to it or to the
    // cached skins without a copy.
    static const std::vector<Strat> kNiciunul;
    API_ModelElemStructureType structura;
    API_AttributeIndex compozit{};
    StructuraCompusa(e, &structura, &compozit);
    const std::vector<Strat>& straturi = structura == API_CompositeStructure ? atribute.Straturi(compozit) : kNiciunul;
    std::vector<bool> luate(straturi.size(), false);
    w.StartObject();
    Antet(w, e, cheie);
    if (structura == API_CompositeStructure) Text(w, "compozit", atribute.Nume(API_CompWallID, compozit));
    else if (structura == API_ProfileStructure) Text(w, "structura", "profil");
    w.Key("straturi");
    w.StartArray();
    for (std::size_t i = 0; i < parti.size(); ++i) {
        const API_CompositeQuantity& p = parti[i];
        w.StartObject();
        Text(w, "material", atribute.Nume(API_BuildingMaterialID, p.buildMatIndices));
        Numar(w, "volum_m3", p.volumes, 3);
        Numar(w, "arie_proiectata_m2", p.projectedArea, 3);
        // Each call marks a skin as used, so the parts have to be taken in order and once each.
        // Without a matching skin the part is still written, but without "grosime_m".
        int s = StratulPartii(straturi, luate, parti.size(), i, p.buildMatIndices);
        if (s >= 0) Numar(w, "grosime_m", straturi[static_cast<std::size_t>(s)].grosime, 3);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

// ---- "suprafete" ----

void MembriiZonei(Scriitor& w, const API_Element& e, const API_ZoneAllQuantity& q, Atribute& atribute) {
    // Works from quantities already measured in the batch, unlike ScrieZona, which asks for them
    // zone by zone. Areas are given to 3 places here and to 2 there.
    Text(w, "nume", Utf8(GS::UniString(e.zone.roomName)));
    Text(w, "numar", Utf8(GS::UniString(e.zone.roomNoStr)));
    const std::string& categorie = atribute.Nume(API_ZoneCatID, e.zone.catInd);
    if (!categorie.empty()) Text(w, "categorie", categorie);
    Numar(w, "arie_m2", q.area, 3);
    Numar(w, "arie_neta_m2", q.netArea, 3);
    Numar(w, "perimetru_m", q.perimeter, 3);
    Numar(w, "inaltime_m", q.height, 3);
    Numar(w, "pereti_m2", q.wallsSurf, 3);
    Numar(w, "usi_m2", q.doorsSurf, 3);
    Numar(w, "ferestre_m2", q.windowsSurf, 3);
    Numar(w, "usi_latime_m", q.doorsWidth, 3);
    Numar(w, "ferestre_latime_m", q.windowsWidth, 3);
    Numar(w, "volum_m3", q.volume, 3);
}

// Top, bottom and edge surfaces, perimeter and volume of slabs, roofs and shells.
void Fete(Scriitor& w, double sus, double jos, double margini, double perimetru, double volum) {
    Numar(w, "sus_m2", sus, 3);
    Numar(w, "jos_m2", jos, 3);
    Numar(w, "margini_m2", margini, 3);
    Numar(w, "perimetru_m", perimetru, 3);
    Numar(w, "volum_m3", volum, 3);
}

void MembriiSuprafete(Scriitor& w, const API_Element& e, const API_ElementQuantity& q, Atribute& atribute) {
    // Hides the function of the same name inside this method, so that the cases below take
    // attribute names from the cache. StructuraSegment lies outside it and still reads its names
    // directly.
    auto ScrieStructura = [&](API_ModelElemStructureType tip, const API_AttributeIndex& material, const API_AttributeIndex* compozit) {
        StructuraCu(w, tip, material, compozit, atribute.Numitor());
    };
    switch (e.header.type.typeID) {
        case API_ZoneID: MembriiZonei(w, e, q.zone, atribute); break;
        case API_WallID:
            Numar(w, "lungime_m", q.wall.refLineLength, 3);
            Numar(w, "grosime_m", e.wall.thickness, 3);
            Numar(w, "fata1_m2", q.wall.surface1, 3);
            Numar(w, "fata2_m2", q.wall.surface2, 3);
            Numar(w, "usi_m2", q.wall.doorsSurf, 3);
            Numar(w, "ferestre_m2", q.wall.windowsSurf, 3);
            Numar(w, "volum_m3", q.wall.volume, 3);
            ScrieStructura(e.wall.modelElemStructureType, e.wall.buildingMaterial, &e.wall.composite);
            break;
        case API_SlabID:
            Fete(w, q.slab.topSurface, q.slab.bottomSurface, q.slab.edgeSurface, q.slab.perimeter, q.slab.volume);
            Numar(w, "grosime_m", e.slab.thickness, 3);
            ScrieStructura(e.slab.modelElemStructureType, e.slab.buildingMaterial, &e.slab.composite);
            break;
        case API_RoofID:
            Fete(w, q.roof.topSurface, q.roof.bottomSurface, q.roof.edgeSurface, q.roof.perimeter, q.roof.volume);
            ScrieStructura(e.roof.modelElemStructureType, e.roof.buildingMaterial, &e.roof.composite);
            break;
        case API_ShellID:
            // A shell has no top or bottom, so its reference surface is written as "sus_m2" and
            // the opposite one as "jos_m2".
            Fete(w, q.shell.referenceSurface, q.shell.oppositeSurface, q.shell.edgeSurface, q.shell.perimeter, q.shell.volume);
            ScrieStructura(e.shell.modelElemStructureType, e.shell.buildingMaterial, &e.shell.composite);
            break;
        case API_ColumnID:
            Numar(w, "lateral_m2", q.column.coreSurface, 3);
            Numar(w, "inaltime_m", q.column.height, 3);
            // Four places, because a section is small: a 0.25 by 0.25 column has 0.0625 m2, which
            // 3 places would turn into 0.063.
            Numar(w, "sectiune_m2", q.column.crossSectionArea, 4);
            Numar(w, "volum_m3", q.column.volume, 3);
            StructuraSegment(w, e.header.guid, APIMemoMask_ColumnSegment, true);
            break;
        case API_BeamID:
            Numar(w, "jos_m2", q.beam.bottomSurface, 3);
            Numar(w, "laterale_m2", q.beam.leftSideSurface + q.beam.rightSideSurface, 3);
            Numar(w, "sus_m2", q.beam.topSurface, 3);
            // The two sides can differ in length, and the longer one is given: 3.8 and 4.0 give
            // 4.0.
            Numar(w, "lungime_m", std::max(q.beam.leftLength, q.beam.rightLength), 3);
            Numar(w, "volum_m3", q.beam.volume, 3);
            StructuraSegment(w, e.header.guid, APIMemoMask_BeamSegment, false);
            break;
        case API_RailingID: Numar(w, "lungime_m", q.railing.length, 3); break;
        default: break;
    }
}

// Placed objects counted by story and library part; objects that belong to another element and
// parts without a readable name are left out.
void Obiectele(Scriitor& w, const CerereCantitati& c) {
    // Keyed by story and then by name, which is also the order of the answer. Different library
    // parts with the same name on one story are counted together. The request's `max` does not
    // limit this list.
    std::map<std::pair<Int16, std::string>, int> numar;
    std::map<Int32, std::string> piese;  // library-part names, read once per part
    GS::Array<API_Guid> lista;
    if (ElementeleTipului(c, API_ObjectID, &lista))
        for (const auto& g : lista) {
            API_Element e{};
            e.header.guid = g;
            if (ACAPI_Element_Get(&e) != NoError || (c.areEtaj && e.header.floorInd != c.etaj) || e.object.owner != APINULLGuid ||
                e.object.libInd <= 0)
                continue;
            // A part that cannot be read is stored with an empty name, so it is tried once only
            // and its objects are left out of the counts below.
            auto [piesa, noua] = piese.try_emplace(e.object.libInd);
            if (noua) {
                API_LibPart p{};
                p.index = e.object.libInd;
                GSErrCode cod = ACAPI_LibraryPart_Get(&p);
                delete p.location;
                if (cod == NoError) piesa->second = Utf8(GS::UniString(p.docu_UName));
            }
            if (!piesa->second.empty()) ++numar[{e.header.floorInd, piesa->second}];
        }
    w.Key("obiecte");
    w.StartArray();
    for (const auto& [cheie, n] : numar) {
        w.StartObject();
        w.Key("etaj");
        w.Int(cheie.first);
        Text(w, "obiect", cheie.second);
        w.Key("bucati");
        w.Int(n);
        w.EndObject();
    }
    w.EndArray();
}

}  // namespace

std::string Materiale(const std::string& parametri) {
    static const TipCantitati kTipuri[] = {{"pereti", API_WallID},      {"plansee", API_SlabID}, {"acoperisuri", API_RoofID},
                                           {"invelitori", API_ShellID}, {"stalpi", API_ColumnID}, {"grinzi", API_BeamID}};
    rapidjson::Document d;
    d.Parse(parametri.c_str(), parametri.size());
    CerereCantitati c = CitesteCantitati(d, 10000, 20000);
    // A missing or empty "tipuri" means all six kinds. A list that is not empty clears them first,
    // so one with only unknown names measures nothing. The lookup comes after CitesteCantitati,
    // which has thrown if the document is not an object.
    std::vector<bool> cerut(std::size(kTipuri), true);
    if (auto t = d.FindMember("tipuri"); t != d.MemberEnd() && t->value.IsArray() && !t->value.Empty()) {
        std::fill(cerut.begin(), cerut.end(), false);
        for (const auto& x : t->value.GetArray())
            for (std::size_t i = 0; i < std::size(kTipuri); ++i)
                if (x.IsString() && std::string(x.GetString(), x.GetStringLength()) == kTipuri[i].cheie) cerut[i] = true;
    }
    return Raspuns([&](Scriitor& w) {
        w.Key("elemente");
        w.StartArray();
        // The parts of each element are requested here; without `true` the lists in lot.compozite
        // that the callback reads would not exist.
        Parcurgere p{c, true};
        Atribute atribute;
        // Kinds are measured in the order of the table and not of the request, so under the cap
        // the earlier rows are served first.
        for (std::size_t i = 0; i < std::size(kTipuri); ++i)
            if (cerut[i])
                p.Tipul(kTipuri[i], [&](const API_Element& e, const Lot& lot, std::size_t k) {
                    InregistrareMateriale(w, e, kTipuri[i].cheie, lot.compozite[k], atribute);
                });
        w.EndArray();
        w.Key("trunchiat");
        w.Bool(p.trunchiat);
    });
}

std::string Suprafete(const std::string& parametri) {
    static const TipCantitati kTipuri[] = {{"zone", API_ZoneID},        {"pereti", API_WallID},     {"plansee", API_SlabID},
                                           {"acoperisuri", API_RoofID}, {"invelitori", API_ShellID}, {"stalpi", API_ColumnID},
                                           {"grinzi", API_BeamID},      {"balustrade", API_RailingID}};
    rapidjson::Document d;
    d.Parse(parametri.c_str(), parametri.size());
    CerereCantitati c = CitesteCantitati(d, 20000, 40000);
    return Raspuns([&](Scriitor& w) {
        w.Key("elemente");
        w.StartArray();
        // Parts are not requested, so lot.compozite stays empty and the callback reads only
        // lot.cantitati.
        Parcurgere p{c, false};
        Atribute atribute;
        for (const TipCantitati& t : kTipuri)
            p.Tipul(t, [&](const API_Element& e, const Lot& lot, std::size_t k) {
                w.StartObject();
                Antet(w, e, t.cheie);
                MembriiSuprafete(w, e, lot.cantitati[k], atribute);
                w.EndObject();
            });
        w.EndArray();
        // Objects are counted apart from the measured elements, so "trunchiat" below speaks only
        // of "elemente".
        Obiectele(w, c);
        w.Key("trunchiat");
        w.Bool(p.trunchiat);
    });
}

}  // namespace comenzi
