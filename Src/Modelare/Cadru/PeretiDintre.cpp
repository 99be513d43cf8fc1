/*
 * Finds the walls that separate two rooms by geometry alone. A request's two room names become
 * contours on one story, the story's straight walls get a unit direction and normal, and sample
 * points on both sides of each wall are tested against each contour.
 */
#include "Modelare/Cadru/PeretiDintre.hpp"

#include <cmath>

#include "Etaje.hpp"
#include "Modelare/Cadru/Argumente.hpp"

namespace modelare {

std::vector<Perete> PeretiiEtajului(Int16 etaj) {
    std::vector<Perete> r;
    GS::Array<API_Guid> lista;
    if (ACAPI_Element_GetElemList(ElemType(API_WallID), &lista) != NoError) return r;
    for (const API_Guid& g : lista) {
        Perete p;
        p.element.header.guid = g;
        if (ACAPI_Element_Get(&p.element) != NoError) continue;
        const API_WallType& w = p.element.wall;
        if (p.element.header.floorInd != etaj || w.type == APIWtyp_Poly || std::abs(w.angle) > 1e-6) continue;
        p.inceput = w.begC;
        p.capat = w.endC;
        p.lungime = std::hypot(w.endC.x - w.begC.x, w.endC.y - w.begC.y);
        // Guards the divisions below; written as a negation, it also drops a length that is not a
        // number.
        if (!(p.lungime >= 1e-6)) continue;
        p.grosime = w.thickness;
        p.directie = {(w.endC.x - w.begC.x) / p.lungime, (w.endC.y - w.begC.y) / p.lungime};
        p.normala = {-p.directie.y, p.directie.x};
        r.push_back(p);
    }
    return r;
}

int Partea(const Perete& p, const Zona& zona) {
    const double d = p.grosime + 0.2;  // beyond either face, wherever the reference line lies
    int stanga = 0, dreapta = 0;
    for (double t : {0.25, 0.5, 0.75}) {
        API_Coord m{p.inceput.x + p.directie.x * p.lungime * t, p.inceput.y + p.directie.y * p.lungime * t};
        if (InZona({m.x + p.normala.x * d, m.y + p.normala.y * d}, zona)) ++stanga;
        if (InZona({m.x - p.normala.x * d, m.y - p.normala.y * d}, zona)) ++dreapta;
    }
    // A room beside only part of the wall can still win: one sample on the left and none on the
    // right gives 1. Equal counts, also 0 to 0 for an empty contour, give 0.
    return stanga > dreapta ? 1 : (dreapta > stanga ? -1 : 0);
}

std::vector<Perete> PeretiiDintre(Int16 etaj, const Zona& a, const Zona& b) {
    std::vector<Perete> r;
    for (const Perete& p : PeretiiEtajului(etaj)) {
        // Both sides must be decided and opposite, so the same room given twice yields no walls.
        int pa = Partea(p, a), pb = Partea(p, b);
        if (pa != 0 && pb != 0 && pa != pb) r.push_back(p);
    }
    return r;
}

std::string DouaZone(const rapidjson::Value& operatie, Int16* etaj, Zona* a, Zona* b) {
    auto m = operatie.IsObject() ? operatie.FindMember("incaperi") : operatie.MemberEnd();
    if (!operatie.IsObject() || m == operatie.MemberEnd() || !m->value.IsArray() || m->value.Size() != 2 ||
        !m->value[0].IsString() || !m->value[1].IsString())
        return "dai `incaperi`: [\"Living\", \"Bucătărie\"] (numele sau numerele lor)";
    // The story is settled before the names, because rooms are looked up per story. On a refusal
    // of the second room, the story and the first are already written.
    if (std::string e = etaje::CerutInt32SauActiv(operatie, *etaj); !e.empty()) return e;
    const auto& v = m->value;
    if (std::string e = ZonaDupaNume(*etaj, std::string(v[0].GetString(), v[0].GetStringLength()), a); !e.empty()) return e;
    return ZonaDupaNume(*etaj, std::string(v[1].GetString(), v[1].GetStringLength()), b);
}

}  // namespace modelare
