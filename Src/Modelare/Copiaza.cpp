#include "Modelare/Copiaza.hpp"

#include <map>
#include <set>

#include "Modelare/Argumente.hpp"
#include "Modelare/Zone.hpp"
#include "Raspuns.hpp"
#include "Setari/Comun.hpp"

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
    if (lista.empty()) return APIERR_BADPARAMETERS;
    GSErrCode cod = ACAPI_Element_Edit(&lista, parametri);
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
    if (editate.empty()) return "Archicad nu poate edita niciunul din elementele date";
    if (cod != NoError) return Cod(cod);
    const std::vector<API_Guid>& noi = parametri.withDelete ? editate : copii;
    op->create.insert(op->create.end(), noi.begin(), noi.end());
    op->nota = Lasate(elemente.size() - editate.size());
    return {};
}

}  // namespace modelare

namespace modelare::copiaza {

namespace {

std::string Metri(double x) { return raspuns::MetriCuVirgula(x, 2); }

struct Cerere {
    std::vector<API_Elem_Head> elemente;
    double dx = 0;
    double dy = 0;
    std::vector<Int16> etaje;
};

std::string Citeste(const rapidjson::Value& operatie, Cerere* c) {
    if (std::string e = Elementele(operatie, c->elemente); !e.empty()) return e;
    setari::Numar(operatie, "dx", c->dx);
    setari::Numar(operatie, "dy", c->dy);
    auto m = operatie.FindMember("etaje");
    if (m != operatie.MemberEnd() && m->value.IsArray()) {
        const std::vector<Int16> existente = IndexurileEtajelor();
        for (const auto& v : m->value.GetArray()) {
            if (!v.IsInt()) return "`etaje` sunt indexurile etajelor";
            int i = v.GetInt();
            bool are = false;
            for (Int16 s : existente) are = are || s == i;
            if (!are) return "etajul " + std::to_string(i) + " nu există";
            c->etaje.push_back(static_cast<Int16>(i));
        }
    }
    if (c->etaje.empty() && c->dx == 0 && c->dy == 0) return "la copiere dai `dx`/`dy` (în plan) sau `etaje` (pe alte etaje)";
    return {};
}

bool EDeschidere(API_ElemTypeID t) { return t == API_DoorID || t == API_WindowID || t == API_SkylightID; }
bool Sarit(API_ElemTypeID t) { return t == API_CurtainWallID || t == API_StairID || t == API_RailingID; }

API_Coord Plus(API_Coord p, const API_Coord& d) { return {p.x + d.x, p.y + d.y}; }

// The record's and the memo's plan points shifted by `d`; doors and windows keep their place in
// their wall, which moves.
void Deplaseaza(API_Element& e, API_ElementMemo& memo, const API_Coord& d) {
    switch (e.header.type.typeID) {
        case API_WallID:
            e.wall.begC = Plus(e.wall.begC, d);
            e.wall.endC = Plus(e.wall.endC, d);
            break;
        case API_BeamID:
            e.beam.begC = Plus(e.beam.begC, d);
            e.beam.endC = Plus(e.beam.endC, d);
            break;
        case API_ColumnID:
            e.column.origoPos = Plus(e.column.origoPos, d);
            break;
        case API_ObjectID:
        case API_LampID:
            e.object.pos = Plus(e.object.pos, d);
            break;
        case API_ZoneID:
            e.zone.pos = Plus(e.zone.pos, d);
            e.zone.refPos = Plus(e.zone.refPos, d);
            break;
        default:
            break;
    }
    if (memo.coords == nullptr || EDeschidere(e.header.type.typeID)) return;
    Int32 n = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) / static_cast<Int32>(sizeof(API_Coord));
    for (Int32 i = 1; i < n; ++i) (*memo.coords)[i] = Plus((*memo.coords)[i], d);
}

// Copying onto other stories: the copies made and what was skipped or refused.
struct Pe {
    const Cerere& c;
    Op* op;
    int sarite = 0;
    int refuzate = 0;
    GSErrCode ultimul = NoError;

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
        z.e.zone.pos = Plus(sursa.zone.pos, d);
        bool faraContur = false;
        if (GSErrCode err = z.Creeaza(true, faraContur); err != NoError) return Refuzat(err);
        op->create.push_back(z.e.header.guid);
    }

    void Unul(const API_Elem_Head& cap, Int16 etaj, std::map<API_Guid, API_Guid>& pereti) {
        const API_Coord d{c.dx, c.dy};
        API_Element e{};
        e.header.guid = cap.guid;
        if (GSErrCode err = ACAPI_Element_Get(&e); err != NoError) return Refuzat(err);
        if (e.header.type.typeID == API_ZoneID && !e.zone.manual) return ZonaAutomata(e, etaj, d);
        API_ElementMemo memo{};
        GSErrCode err = ACAPI_Element_GetMemo(cap.guid, &memo, 0x3FFFFFFFBFFFFFFFull);
        if (err == NoError && EDeschidere(e.header.type.typeID)) {
            auto perete = pereti.find(e.window.owner);
            if (perete == pereti.end()) {
                ACAPI_DisposeElemMemoHdls(&memo);
                ++sarite;
                return;
            }
            e.window.owner = perete->second;
        }
        if (err == NoError) {
            e.header.floorInd = etaj;
            Deplaseaza(e, memo, d);
            err = ACAPI_Element_Create(&e, &memo);
        }
        ACAPI_DisposeElemMemoHdls(&memo);
        if (err != NoError) return Refuzat(err);
        op->create.push_back(e.header.guid);
        if (e.header.type.typeID == API_WallID) pereti[cap.guid] = e.header.guid;
    }

    void Etaj(Int16 etaj) {
        std::map<API_Guid, API_Guid> pereti;  // source wall -> its copy on this story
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
        constexpr const char* kSarite = " sărite (pereți-cortină, scări, balustrade, sau uși/ferestre fără peretele lor în copie)";
        if (op->create.empty() && refuzate == 0) return "nimic copiat: " + std::to_string(sarite) + kSarite;
        if (op->create.empty()) return Cod(ultimul);
        if (sarite == 0 && refuzate == 0) return {};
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
    op->numar = static_cast<int>(c.elemente.size() * std::max<std::size_t>(c.etaje.size(), 1));
    op->etaje = c.etaje.empty() ? EtajeleLor(c.elemente) : c.etaje;  // copies go to the stories named, else beside their sources
    op->propunere = "Copie: " + Rezumat(c.elemente);
    for (std::size_t i = 0; i < c.etaje.size(); ++i) op->propunere += (i == 0 ? " pe etajele " : ", ") + std::to_string(c.etaje[i]);
    if (c.dx != 0 || c.dy != 0) op->propunere += " deplasate cu (" + Metri(c.dx) + "; " + Metri(c.dy) + ") m";
    return {};
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string e = Citeste(operatie, &c); !e.empty()) return e;
    if (c.etaje.empty()) {
        API_EditPars p = Parametri(APIEdit_Drag, false);
        p.endC = API_Coord3D{c.dx, c.dy, 0};
        return EditeazaPentru(c.elemente, p, op);
    }
    Pe pe{c, op};
    for (Int16 etaj : c.etaje) pe.Etaj(etaj);
    return pe.Rezultat();
}

}  // namespace modelare::copiaza
