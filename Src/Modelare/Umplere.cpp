/*
 * Makes one filled polygon on a story from a rectangle or a contour given in metres. Citeste
 * brings both forms to the same list of corners and looks the fill's name up; Pregateste and
 * Aplica each run it afresh. The proposal accepts a fill that an earlier operation of the request
 * is still to make, while Aplica needs it in the project. Aplica then lays the corners out in the
 * host's memo arrays, creates the element over the Fill tool's defaults and records its GUID.
 */
#include "Modelare/Umplere.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "Etaje.hpp"
#include "Lot.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare::umplere {

namespace {

// The error Aplica reports when Poligon can't get its handles, by the same path as the host's own
// errors.
constexpr GSErrCode kFaraMemorie = -2130313214;  // 0x81060002

struct Cerere {
    Int16 etaj = 0;
    std::vector<API_Coord> contur;  // corners in order, the first not repeated
    std::string hasura;
    // Holds a fill only when `hasura` is named and `inLot` is false.
    API_AttributeIndex index{};
    bool inLot = false;  // a fill an earlier operation of the request makes
};

std::string Dreptunghi(const rapidjson::Value& operatie, Cerere* c) {
    std::vector<API_Coord> colturi;
    if (!raspuns::PuncteInMetri(operatie, "dreptunghi", 2, &colturi).empty() || colturi.size() != 2)
        return "`dreptunghi` = [[x1, y1], [x2, y2]], două colțuri opuse";
    // The corners may come in either order: [[4, 1], [1, 3]] gives lo (1, 1) and hi (4, 3), and
    // the contour (1, 1), (4, 1), (4, 3), (1, 3), counter-clockwise.
    API_Coord lo{std::min(colturi[0].x, colturi[1].x), std::min(colturi[0].y, colturi[1].y)};
    API_Coord hi{std::max(colturi[0].x, colturi[1].x), std::max(colturi[0].y, colturi[1].y)};
    if (hi.x - lo.x < 0.001 || hi.y - lo.y < 0.001) return "dreptunghiul n-are lățime sau înălțime";
    c->contur = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    return "";
}

std::string Contur(const rapidjson::Value& operatie, Cerere* c) {
    if (!raspuns::PuncteInMetri(operatie, "contur", 3, &c->contur).empty())
        return "dai `dreptunghi`: [[x1, y1], [x2, y2]] sau `contur`: [[x, y], ...] (cel puțin 3 puncte)";
    const API_Coord& a = c->contur.front();
    const API_Coord& b = c->contur.back();
    // A contour closed by the user loses its repeated corner, as Poligon adds its own. With four
    // points, three still remain; a three-point one such as (0, 0), (4, 0), (0, 0) is left whole
    // and refused by Citeste for having no area.
    if (c->contur.size() >= 4 && std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6) c->contur.pop_back();
    return "";
}

// `dreptunghi` wins when both forms are given.
std::string Citeste(const rapidjson::Value& operatie, Cerere* c) {
    if (std::string r = etaje::CerutInt32SauActiv(operatie, c->etaj); !r.empty()) return r;
    std::string r = raspuns::Membru(operatie, "dreptunghi") != nullptr ? Dreptunghi(operatie, c) : Contur(operatie, c);
    if (!r.empty()) return r;
    // The sign depends on the direction of the corners, which may be either; corners all in one
    // line end here.
    if (std::abs(ArieSemnata(c->contur)) < 1e-6) return "conturul n-are arie";
    c->hasura = raspuns::TextIntreg(operatie, "hasura");
    if (c->hasura.empty()) return "";
    // The project is asked first, so `inLot` is set only for a name it doesn't hold yet.
    API_Attribute a{};
    if (atribute::DupaNumeAfisat(API_FilltypeID, c->hasura, a))
        c->index = a.header.index;
    else if (lot::Are(lot::Hasuri, c->hasura))
        c->inLot = true;
    else
        return "hașura " + raspuns::Ghilimele(c->hasura) +
               " nu există în proiect (numele exacte: velto_archicad_atribute, tipul hasuri)";
    return "";
}

// One contour: slot 0 empty, the corners, the first again; vertex ids 1..n, slot 0 the highest.
bool Poligon(const std::vector<API_Coord>& contur, API_ElementMemo* memo) {
    // For a triangle, n = 3: five coordinate slots, vertex ids 3, 1, 2, 3, 1, and pends[1] = 4,
    // the slot of the repeated first corner.
    std::size_t n = contur.size();
    memo->coords = BMAllocateTypedHandle<API_Coord>(n + 2);
    memo->pends = BMAllocateTypedHandle<Int32>(2);
    memo->parcs = BMAllocateTypedHandle<API_PolyArc>(0);
    memo->vertexIDs = BMAllocateTypedHandle<UInt32>(n + 2);
    // Handles already allocated stay in the memo on failure; Aplica disposes them.
    if (memo->coords == nullptr || memo->pends == nullptr || memo->parcs == nullptr || memo->vertexIDs == nullptr) return false;
    for (std::size_t i = 0; i < n; ++i) {
        (*memo->coords)[i + 1] = contur[i];
        (*memo->vertexIDs)[i + 1] = static_cast<UInt32>(i + 1);
    }
    (*memo->coords)[n + 1] = contur.front();
    (*memo->vertexIDs)[0] = static_cast<UInt32>(n);
    (*memo->vertexIDs)[n + 1] = 1;
    (*memo->pends)[1] = static_cast<Int32>(n + 1);
    return true;
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    op->etaj = c.etaj;
    op->numar = 1;
    op->propunere = "Suprafață hașurată (Fill) " +
                    (c.hasura.empty() ? std::string("cu hașura uneltei Fill") : raspuns::Ghilimele(c.hasura)) + " pe etajul " +
                    std::to_string(c.etaj) + ", " + raspuns::MetriCuVirgula(std::abs(ArieSemnata(c.contur)), 2) + " m²";
    return "";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    // by now the earlier operations are applied: a fill one of them was to make exists, or it failed
    if (c.inLot)
        return "hașura " + raspuns::Ghilimele(c.hasura) +
               " nu există în proiect (numele exacte: velto_archicad_atribute, tipul hasuri)";
    API_Element e{};
    e.header.type = ElemType(API_HatchID);
    // No memo is asked for, since the polygon's arrays are built below.
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError) return Cod(err);
    e.hatch.head.floorInd = c.etaj;
    if (!c.hasura.empty()) e.hatch.fillInd = c.index;
    e.hatch.showArea = false;
    std::size_t n = c.contur.size();
    // The count takes in the repeated first corner but not slot 0: a rectangle gives 5
    // coordinates, 1 contour and 0 arcs.
    e.hatch.poly = API_Polygon{static_cast<Int32>(n + 1), 1, 0};
    API_ElementMemo memo{};
    GSErrCode err = Poligon(c.contur, &memo) ? ACAPI_Element_Create(&e, &memo) : kFaraMemorie;
    // Released before the error is looked at, so success and both kinds of failure pass through
    // here.
    ACAPI_DisposeElemMemoHdls(&memo);
    if (err != NoError) return Cod(err);
    op->create.push_back(e.header.guid);
    return "";
}

}  // namespace modelare::umplere
