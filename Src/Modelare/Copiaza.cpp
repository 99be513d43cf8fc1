/*
 * Copies elements either beside their sources, with one Archicad drag edit, or onto named stories,
 * by reading each element and creating it anew with its floor index and plan points changed.
 * Pregateste and Aplica both parse the request through Citeste, so it is validated again when
 * applied; the first fills in the counts, stories and sentence, the second makes the copies and
 * collects their GUIDs in op->create. On the story path Pe tallies what was skipped or refused,
 * and Rezultat turns the tallies into a note or an error. Walls must be created before openings
 * there, because an opening's copy needs the GUID of its wall's copy.
 */
#include "Modelare/Copiaza.hpp"

#include <map>
#include <optional>
#include <set>

#include "Efect.hpp"
#include "Etaje.hpp"
#include "Luate.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Cadru/Zone.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Tipuri.hpp"

namespace modelare {

std::string Rezumat(const std::vector<API_Elem_Head>& elemente) {
    std::map<std::string, int> numar;  // std::string orders by unsigned bytes
    for (const API_Elem_Head& e : elemente) ++numar[NumeTip(e.type.typeID)];
    std::string r;
    for (const auto& [nume, n] : numar) r += (r.empty() ? "" : ", ") + std::to_string(n) + " " + nume;
    return r;
}

std::vector<Int16> EtajeleLor(const std::vector<API_Elem_Head>& elemente) {
    std::set<Int16> etaje;
    for (const API_Elem_Head& e : elemente) etaje.insert(e.floorInd);
    return {etaje.begin(), etaje.end()};
}

// Elements whose type has no neighbour ID are dropped without an error, so a caller learns of them
// only by comparing the size of `editate` with its input. `editate` is filled before the edit runs
// and therefore lists what was attempted, even when the edit fails.
GSErrCode Editeaza(const std::vector<API_Elem_Head>& elemente, const API_EditPars& parametri, std::vector<API_Guid>* copii,
                   std::vector<API_Guid>* editate) {
    GS::Array<API_Neig> lista;
    for (const API_Elem_Head& e : elemente) {
        API_NeigID id{};
        if (ACAPI_Element_ElemTypeToNeigID(e.type, id) != NoError) continue;
        API_Neig n{};
        n.neigID = id;
        n.guid = e.guid;
        lista.Push(n);
        if (editate != nullptr) editate->push_back(e.guid);
    }
    // Nothing editable was given: Archicad is not called, and `editate` stays as it came in.
    if (lista.empty()) return APIERR_BADPARAMETERS;
    GSErrCode cod = ACAPI_Element_Edit(&lista, parametri);
    // A copying edit puts the GUIDs of the copies into the same list it was given, so they are
    // read back from there. With `withDelete` the elements keep their GUIDs and there is nothing
    // new to report.
    if (cod == NoError && copii != nullptr && !parametri.withDelete)
        for (const API_Neig& n : lista) copii->push_back(n.guid);
    return cod;
}

API_EditPars Parametri(GSType fel, bool cuStergere) {
    API_EditPars p{};
    p.typeID = fel;
    p.withDelete = cuStergere;
    return p;
}

std::string Lasate(std::size_t cate) {
    return cate == 0 ? std::string() : std::to_string(cate) + " elemente lăsate deoparte (Archicad nu le poate edita)";
}

std::string EditeazaPentru(const std::vector<API_Elem_Head>& elemente, const API_EditPars& parametri, Op* op) {
    std::vector<API_Guid> editate, copii;
    GSErrCode cod = Editeaza(elemente, parametri, &copii, &editate);
    // Tested before the code, because an empty list also yields APIERR_BADPARAMETERS and this
    // sentence tells the user more than that number.
    if (editate.empty()) return "Archicad nu poate edita niciunul din elementele date";
    if (cod != NoError) return Cod(cod);
    // Moved elements keep their GUIDs and count as changed; only copies are new elements and go to
    // `create`.
    if (parametri.withDelete)
        op->schimbate.insert(op->schimbate.end(), editate.begin(), editate.end());
    else
        op->create.insert(op->create.end(), copii.begin(), copii.end());
    // Ten elements given and eight edited leave a note about two. When all were edited the note is
    // set to empty.
    op->nota = Lasate(elemente.size() - editate.size());
    return {};
}

// Openings listed by themselves are not counted twice. A wall with three doors, given together
// with one of those doors, starts at 2 and gains the two unlisted doors, which makes 4.
Int32 CuGolurile(const std::vector<API_Elem_Head>& elemente) {
    std::set<API_Guid> listate;
    for (const API_Elem_Head& e : elemente) listate.insert(e.guid);
    Int32 n = static_cast<Int32>(elemente.size());
    for (const API_Elem_Head& e : elemente)
        if (e.type.typeID == API_WallID)
            for (const API_Guid& g : luate::Golurile(e.guid)) n += listate.count(g) == 0 ? 1 : 0;
    return n;
}

void EfectulEditarii(const std::vector<API_Elem_Head>& elemente, bool copie, int ori, Op* op) {
    op->noi = copie;
    // Three copying edits of a wall with one unlisted door give 3 * 2 = 6.
    op->numar = ori * CuGolurile(elemente);
    efect::Elemente(op->numar);
    // Copying leaves the sources as they were, so only a move marks each element as changed for
    // later operations.
    if (copie) return;
    for (const API_Elem_Head& e : elemente) efect::Schimba("elementul " + raspuns::GuidText(e.guid), "mutat");
}

}  // namespace modelare

namespace modelare::copiaza {

namespace {

// The parsed request. An empty `etaje` selects the drag edit in plan; otherwise every listed story
// gets its own set of copies, shifted by dx and dy, which may both be zero.
struct Cerere {
    std::vector<API_Elem_Head> elemente;
    double dx = 0;
    double dy = 0;
    std::vector<Int16> etaje;
};

bool EDeschidere(API_ElemTypeID t) { return t == API_DoorID || t == API_WindowID || t == API_SkylightID; }
// Kinds left out on the story path and counted as skipped instead of failing the request.
// Nedeplasabil, CopiiPeEtaj and Pe::Etaj all ask this, so that the check, the announced count and
// the copying agree.
bool Sarit(API_ElemTypeID t) { return t == API_CurtainWallID || t == API_StairID || t == API_RailingID; }

API_Coord Plus(API_Coord p, const API_Coord& d) { return {p.x + d.x, p.y + d.y}; }

// Every record of a memo handle from slot `primul` on.
template <class T, class F>
void PeFiecare(T** h, Int32 primul, F f) {
    // The record count comes from the handle's size in bytes: 80 bytes of 16-byte API_Coord are 5
    // records, and starting at slot 1 visits four of them. A null handle counts as empty, so memo
    // parts an element does not have need no check by the caller.
    const Int32 n = h == nullptr ? 0 : BMGetHandleSize(reinterpret_cast<GSHandle>(h)) / static_cast<Int32>(sizeof(T));
    for (Int32 i = primul; i < n; ++i) f((*h)[i]);
}

// The plan polygon of the memo (slot 0 holds no point).
void Poligon(API_ElementMemo& m, const API_Coord& d) {
    // The closing point of a contour is a record of its own and moves with the rest, which keeps
    // the polygon closed. Arcs are stored as angles between vertices, so a shift leaves them
    // valid.
    PeFiecare(m.coords, 1, [&](API_Coord& c) { c = Plus(c, d); });
}

// How a copy onto another story is carried by (dx, dy): every plan point of its record and memo.
// A shell's profile lies in its own plane, placed by its start point; doors, windows and skylights
// keep their place in their owner, whose copy moves. A kind missing here cannot be carried.
using Deplasare = void (*)(API_Element&, API_ElementMemo&, const API_Coord&);
// One row per kind that can be shifted. A new row has to move every plan coordinate the kind
// stores in its record and memo, since a point left out would stay at the source's place.
struct Deplasabil {
    API_ElemTypeID tip;
    Deplasare muta;
};
// clang-format off
const Deplasabil kDeplasabile[] = {
    {API_WallID, [](API_Element& e, API_ElementMemo& m, const API_Coord& d) {
         // The reference line and the contour are stored apart, so both move. A wall without a
         // contour in its memo has a null handle, and Poligon then does nothing.
         e.wall.begC = Plus(e.wall.begC, d), e.wall.endC = Plus(e.wall.endC, d);
         Poligon(m, d);
     }},
    {API_ColumnID, [](API_Element& e, API_ElementMemo&, const API_Coord& d) { e.column.origoPos = Plus(e.column.origoPos, d); }},
    {API_BeamID, [](API_Element& e, API_ElementMemo&, const API_Coord& d) {
         e.beam.begC = Plus(e.beam.begC, d), e.beam.endC = Plus(e.beam.endC, d);
     }},
    {API_WindowID, [](API_Element&, API_ElementMemo&, const API_Coord&) {}},
    {API_DoorID, [](API_Element&, API_ElementMemo&, const API_Coord&) {}},
    {API_SkylightID, [](API_Element&, API_ElementMemo&, const API_Coord&) {}},
    {API_ObjectID, [](API_Element& e, API_ElementMemo&, const API_Coord& d) { e.object.pos = Plus(e.object.pos, d); }},
    {API_LampID, [](API_Element& e, API_ElementMemo&, const API_Coord& d) { e.lamp.pos = Plus(e.lamp.pos, d); }},
    {API_SlabID, [](API_Element&, API_ElementMemo& m, const API_Coord& d) { Poligon(m, d); }},
    {API_RoofID, [](API_Element& e, API_ElementMemo& m, const API_Coord& d) {
         e.roof.baseLineBeg = Plus(e.roof.baseLineBeg, d), e.roof.baseLineEnd = Plus(e.roof.baseLineEnd, d);
         Poligon(m, d);
     }},
    {API_ShellID, [](API_Element& e, API_ElementMemo&, const API_Coord& d) { e.shell.begC.x += d.x, e.shell.begC.y += d.y; }},
    {API_MeshID, [](API_Element&, API_ElementMemo& m, const API_Coord& d) {
         Poligon(m, d);
         // Level points start at slot 0, unlike the contour. Only x and y change; the heights
         // stay.
         PeFiecare(m.meshLevelCoords, 0, [&](API_MeshLevelCoord& c) { c.c.x += d.x, c.c.y += d.y; });
     }},
    {API_ZoneID, [](API_Element& e, API_ElementMemo& m, const API_Coord& d) {
         // Only manual zones get here, because Pe::Unul sends automatic ones to ZonaAutomata
         // first.
         e.zone.pos = Plus(e.zone.pos, d), e.zone.refPos = Plus(e.zone.refPos, d);
         Poligon(m, d);
     }},
    {API_HatchID, [](API_Element& e, API_ElementMemo& m, const API_Coord& d) {
         // The pattern's origin moves with the contour, so the hatch lies in the copy just as in
         // its source.
         e.hatch.hatchOrientation.origo = Plus(e.hatch.hatchOrientation.origo, d);
         Poligon(m, d);
     }},
    {API_LineID, [](API_Element& e, API_ElementMemo&, const API_Coord& d) {
         e.line.begC = Plus(e.line.begC, d), e.line.endC = Plus(e.line.endC, d);
     }},
    {API_PolyLineID, [](API_Element&, API_ElementMemo& m, const API_Coord& d) { Poligon(m, d); }},
    {API_ArcID, [](API_Element& e, API_ElementMemo&, const API_Coord& d) { e.arc.origC = Plus(e.arc.origC, d); }},
    {API_CircleID, [](API_Element& e, API_ElementMemo&, const API_Coord& d) { e.circle.origC = Plus(e.circle.origC, d); }},
    {API_TextID, [](API_Element& e, API_ElementMemo&, const API_Coord& d) { e.text.loc = Plus(e.text.loc, d); }},
    {API_LevelDimensionID, [](API_Element& e, API_ElementMemo&, const API_Coord& d) {
         e.levelDimension.loc = Plus(e.levelDimension.loc, d);
     }},
    // only a chain of free points: one tied to elements is refused before anything is copied
    {API_DimensionID, [](API_Element& e, API_ElementMemo& m, const API_Coord& d) {
         e.dimension.refC = Plus(e.dimension.refC, d);
         // Each point holds both its place on the dimension line and the measured location. Moving
         // just one of them would tear the witness lines from what they measure.
         PeFiecare(m.dimElems, 0, [&](API_DimElem& p) { p.pos = Plus(p.pos, d), p.base.loc = Plus(p.base.loc, d); });
     }},
    {API_PictureID, [](API_Element& e, API_ElementMemo&, const API_Coord& d) {
         API_Box& b = e.picture.destBox;
         // All four sides move by the same offset, which keeps the picture's size.
         b = API_Box{b.xMin + d.x, b.yMin + d.y, b.xMax + d.x, b.yMax + d.y};
     }},
    {API_HotlinkID, [](API_Element& e, API_ElementMemo&, const API_Coord& d) {
         // Slots 3 and 7 are the x and y translation of the 3 by 4 matrix; rotation and height are
         // left alone.
         e.hotlink.transformation.tmx[3] += d.x, e.hotlink.transformation.tmx[7] += d.y;
     }},
};
// clang-format on

Deplasare DeplasareaLui(API_ElemTypeID t) {
    // A null result means that the kind has no row and cannot be shifted, which Nedeplasabil turns
    // into a refusal.
    for (const Deplasabil& k : kDeplasabile)
        if (k.tip == t) return k.muta;
    return nullptr;
}

// A dimension chain with a point tied to an element (or whose points cannot be read).
bool LegataDeElemente(const API_Guid& cota) {
    API_ElementMemo m{};
    // A failed read starts the answer at true, so a chain that cannot be inspected is refused
    // rather than copied.
    bool legata = ACAPI_Element_GetMemo(cota, &m, APIMemoMask_DimElems) != NoError;
    PeFiecare(m.dimElems, 0, [&](const API_DimElem& p) { legata = legata || p.base.guid != APINULLGuid; });
    ACAPI_DisposeElemMemoHdls(&m);
    return legata;
}

// Why the element cannot be copied onto another story shifted by (dx, dy); "" when it can (or
// when it is skipped there anyway).
std::string Nedeplasabil(const API_Elem_Head& cap) {
    const API_ElemTypeID t = cap.type.typeID;
    std::string fel;
    // This has to come first: the skipped kinds have no row in kDeplasabile, and the next test
    // would refuse the whole request because of them.
    if (Sarit(t)) return {};
    if (DeplasareaLui(t) == nullptr) {
        const tipuri::Tip* k = tipuri::DupaApi(t);
        fel = k != nullptr && k->eticheta != nullptr ? k->eticheta : "alt fel de element";
    } else if (t == API_DimensionID && LegataDeElemente(cap.guid)) {
        fel = "cotă legată de elemente";
    } else {
        return {};
    }
    return "elementul " + raspuns::GuidText(cap.guid) + " (" + fel +
           ") nu se poate deplasa pe alt etaj cu `dx`/`dy`: copiază-l fără deplasare sau lasă-l deoparte";
}

// The stories of "etaje", when it is an array: each one of the project, in their order, noted as
// read and as where the copies go, and followed through the applying request's own story changes.
std::string Etajele(const rapidjson::Value& operatie, std::vector<Int16>* etaje) {
    auto m = operatie.FindMember("etaje");
    // A missing or non-array `etaje` is no error; the list stays empty and the request is treated
    // as a copy in plan.
    if (m == operatie.MemberEnd() || !m->value.IsArray()) return {};
    const std::vector<Int16> existente = etaje::Indexurile();
    for (const auto& v : m->value.GetArray()) {
        if (!v.IsInt()) return "`etaje` sunt indexurile etajelor";
        int i = v.GetInt();
        bool are = false;
        // The comparison is made in int, before the value is narrowed, so 65537 is reported as
        // missing instead of turning into story 1.
        for (Int16 s : existente) are = are || s == i;
        if (!are) return "etajul " + std::to_string(i) + " nu există";
        const Int16 etaj = static_cast<Int16>(i);
        etaje::Noteaza(etaj);
        efect::PeEtaj(etaj);
        // The list receives the index the story has now, not the one asked for. If an earlier
        // change moved story 2 to index 3, the copies go to 3.
        const std::optional<Int16> acum = efect::EtajAcum(etaj);
        if (!acum) return "etajul " + std::to_string(i) + " nu mai există în model";
        etaje->push_back(*acum);
    }
    return {};
}

// How many copies go onto each story named: the elements but those skipped there, doors and
// windows only with their wall (nothing is carried along: each copy is made by itself).
Int32 CopiiPeEtaj(const std::vector<API_Elem_Head>& elemente) {
    // Must leave out the same elements as Pe does, or the announced count drifts from what is
    // made. A wall, its door, a door whose wall is not listed and a stair count as 2.
    std::set<API_Guid> listate;
    for (const API_Elem_Head& e : elemente) listate.insert(e.guid);
    Int32 n = 0;
    for (const API_Elem_Head& cap : elemente) {
        if (Sarit(cap.type.typeID)) continue;
        if (EDeschidere(cap.type.typeID)) {
            API_Element e{};
            e.header.guid = cap.guid;
            if (ACAPI_Element_Get(&e) != NoError || listate.count(e.window.owner) == 0) continue;
        }
        ++n;
    }
    return n;
}

std::string Citeste(const rapidjson::Value& operatie, Cerere* c) {
    if (std::string e = Elementele(operatie, c->elemente); !e.empty()) return e;
    raspuns::NumarFinit(operatie, "dx", &c->dx);
    raspuns::NumarFinit(operatie, "dy", &c->dy);
    if (!raspuns::InDepartare(c->dx) || !raspuns::InDepartare(c->dy)) return "`dx`/`dy` sunt în metri, cel mult 100 km";
    if (std::string e = Etajele(operatie, &c->etaje); !e.empty()) return e;
    // With neither an offset nor a story the copies would lie exactly on their sources. Stories
    // with a zero offset are fine.
    if (c->etaje.empty() && c->dx == 0 && c->dy == 0) return "la copiere dai `dx`/`dy` (în plan) sau `etaje` (pe alte etaje)";
    // Onto other stories every copy is carried by hand: each kind must be one that can be.
    if (!c->etaje.empty() && (c->dx != 0 || c->dy != 0))
        for (const API_Elem_Head& cap : c->elemente)
            if (std::string e = Nedeplasabil(cap); !e.empty()) return e;
    return {};
}

// Copying onto other stories: the copies made and what was skipped or refused.
struct Pe {
    const Cerere& c;
    Op* op;
    // Counted per story, so one stair in a request for three stories adds 3.
    int sarite = 0;
    int refuzate = 0;
    GSErrCode ultimul = NoError;

    // A refusal is only tallied and the loops go on with the next element; the last code stands
    // for all of them in the result. Being void, it can be returned directly from the other void
    // methods.
    void Refuzat(GSErrCode cod) {
        ++refuzate;
        ultimul = cod;
    }

    // An automatic zone is traced again around its shifted reference point on the target story.
    void ZonaAutomata(const API_Element& sursa, Int16 etaj, const API_Coord& d) {
        ZonaNoua z;
        if (GSErrCode err = z.DinZona(sursa.header.guid); err != NoError) return Refuzat(err);
        z.e.header.floorInd = etaj;
        z.LaPunct(Plus(sursa.zone.refPos, d));
        // The stamp moves by the same offset as the reference point, so it keeps its place
        // relative to it.
        z.e.zone.pos = Plus(sursa.zone.pos, d);
        bool faraContur = false;
        if (GSErrCode err = z.Creeaza(true, faraContur); err != NoError) return Refuzat(err);
        op->create.push_back(z.e.header.guid);
    }

    // Makes one copy on one story. `pereti` maps source walls to their copies there; this method
    // reads it for openings and adds to it for walls.
    void Unul(const API_Elem_Head& cap, Int16 etaj, std::map<API_Guid, API_Guid>& pereti) {
        const API_Coord d{c.dx, c.dy};
        API_Element e{};
        e.header.guid = cap.guid;
        if (GSErrCode err = ACAPI_Element_Get(&e); err != NoError) return Refuzat(err);
        // Leaves before the memo is loaded, so there is nothing to release on this path.
        if (e.header.type.typeID == API_ZoneID && !e.zone.manual) return ZonaAutomata(e, etaj, d);
        API_ElementMemo memo{};
        GSErrCode err = ACAPI_Element_GetMemo(cap.guid, &memo, 0x3FFFFFFFBFFFFFFFull);
        if (err == NoError && EDeschidere(e.header.type.typeID)) {
            auto perete = pereti.find(e.window.owner);
            // The wall was not listed, or its copy was refused. This early return needs its own
            // disposal of the memo.
            if (perete == pereti.end()) {
                ACAPI_DisposeElemMemoHdls(&memo);
                ++sarite;
                return;
            }
            // Without this the copy would still name the source wall, which stands on another
            // story.
            e.window.owner = perete->second;
        }
        if (err == NoError) {
            e.header.floorInd = etaj;
            // Null is possible only with a zero offset, where nothing has to move; with a real
            // offset Citeste has already refused such kinds.
            if (Deplasare muta = DeplasareaLui(e.header.type.typeID); muta != nullptr) muta(e, memo, d);
            err = ACAPI_Element_Create(&e, &memo);
        }
        // Reached after success and after failure alike, since the memo may hold handles in both
        // cases.
        ACAPI_DisposeElemMemoHdls(&memo);
        if (err != NoError) return Refuzat(err);
        op->create.push_back(e.header.guid);
        // Recorded under the source's GUID, because creation has replaced the one in `e`. A
        // refused wall is never recorded, so its doors count as skipped, not refused.
        if (e.header.type.typeID == API_WallID) pereti[cap.guid] = e.header.guid;
    }

    void Etaj(Int16 etaj) {
        // A fresh map per story keeps an opening from being hung in a wall copied onto an earlier
        // story.
        std::map<API_Guid, API_Guid> pereti;  // source wall -> its copy on this story
        // The first pass makes everything but openings and the second the openings, whatever order
        // the request lists them in.
        for (bool deschideri : {false, true})
            for (const API_Elem_Head& cap : c.elemente) {
                if (EDeschidere(cap.type.typeID) != deschideri) continue;
                if (Sarit(cap.type.typeID)) {
                    ++sarite;
                    continue;
                }
                Unul(cap, etaj, pereti);
            }
    }

    std::string Rezultat() {
        constexpr const char* kSarite =
            " sărite (pereți-cortină, scări, balustrade, sau uși/ferestre fără peretele lor în copie)";
        // With no refusals there is no error code to show, so the reason is told through the
        // skipped count.
        if (op->create.empty() && refuzate == 0) return "nimic copiat: " + std::to_string(sarite) + kSarite;
        if (op->create.empty()) return Cod(ultimul);
        if (sarite == 0 && refuzate == 0) return {};
        // A partial result is a success with a note: 5 made, 2 skipped and 1 refused give "5
        // copiate, 2 sărite ..., 1 refuzate (cod ...)".
        op->nota = std::to_string(op->create.size()) + " copiate";
        if (sarite > 0) op->nota += ", " + std::to_string(sarite) + kSarite;
        if (refuzate > 0) op->nota += ", " + std::to_string(refuzate) + " refuzate (cod " + std::to_string(ultimul) + ")";
        return {};
    }
};

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string e = Citeste(operatie, &c); !e.empty()) return e;
    op->etaj = c.elemente.front().floorInd;
    // Beside their sources a wall's copy carries its doors and windows; onto other stories each copy is made by itself.
    op->numar = c.etaje.empty() ? CuGolurile(c.elemente) : CopiiPeEtaj(c.elemente) * static_cast<Int32>(c.etaje.size());
    efect::Elemente(op->numar);
    op->etaje = c.etaje.empty() ? EtajeleLor(c.elemente) : c.etaje;  // copies go to the stories named, else beside their sources
    op->propunere = "Copie: " + Rezumat(c.elemente);
    for (std::size_t i = 0; i < c.etaje.size(); ++i)
        op->propunere += (i == 0 ? " pe etajele " : ", ") + std::to_string(c.etaje[i]);
    if (c.dx != 0 || c.dy != 0)
        op->propunere += " deplasate cu (" + raspuns::MetriCuVirgula(c.dx, 2) + "; " + raspuns::MetriCuVirgula(c.dy, 2) + ") m";
    return {};
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string e = Citeste(operatie, &c); !e.empty()) return e;
    if (c.etaje.empty()) {
        API_EditPars p = Parametri(APIEdit_Drag, false);
        // The start point stays at zero, so the end point is itself the offset; z = 0 keeps the
        // height.
        p.endC = API_Coord3D{c.dx, c.dy, 0};
        return EditeazaPentru(c.elemente, p, op);
    }
    Pe pe{c, op};
    for (Int16 etaj : c.etaje) pe.Etaj(etaj);
    return pe.Rezultat();
}

}  // namespace modelare::copiaza
