/*
 * Moves one straight wall sideways by a signed distance and has the walls attached to it and the
 * rooms beside it follow. Pregateste and Aplica each read the request anew into a Cerere, so both
 * work from the model as it stands at that call. The first counts and describes what would change.
 * The second gathers the neighbouring rooms while the wall is still in its old place, stretches
 * the attached walls, moves the wall itself and last has the rooms traced again. If a wall change
 * is refused midway, the walls already stretched are put back.
 */
#include "Modelare/MutaPerete.hpp"

#include <cmath>

#include "Efect.hpp"
#include "Luate.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Cadru/PeretiDintre.hpp"
#include "Modelare/Cadru/Zone.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare::muta_perete {

namespace {

// `distanta` is in metres and keeps its sign. `deplasare` is worked out from it along the wall's
// normal, so the wall shifts sideways and does not slide along itself.
struct Cerere {
    Int16 etaj = 0;
    Perete perete;
    API_Coord deplasare{};
    double distanta = 0;
    std::string descriere;
};

std::string Intre(const Zona& a, const Zona& b) {
    return "între " + raspuns::Ghilimele(a.nume) + " și " + raspuns::Ghilimele(b.nume);
}

// The wall between the two rooms of "incaperi", moving into the room of "spre" (the second one by default).
std::string IntreIncaperi(const rapidjson::Value& operatie, Cerere* c) {
    Zona a, b;
    if (std::string e = DouaZone(operatie, &c->etaj, &a, &b); !e.empty()) return e;
    std::vector<Perete> pereti = PeretiiDintre(c->etaj, a, b);
    if (pereti.empty()) return Intre(a, b) + " nu e niciun perete drept";
    if (pereti.size() > 1) return Intre(a, b) + " sunt " + std::to_string(pereti.size()) + " pereți: dă `guid`-ul celui de mutat";
    c->perete = pereti.front();
    efect::Element(c->perete.element.header.guid, &c->perete.element.header);
    const Zona* tinta = &b;
    Zona z;
    // The room is compared by GUID with the two of `incaperi`, so the name of a third room is
    // refused even when that room exists on the story.
    if (std::string spre = raspuns::TextIntreg(operatie, "spre"); !spre.empty()) {
        if (!ZonaDupaNume(c->etaj, spre, &z).empty() || (z.guid != a.guid && z.guid != b.guid))
            return "`spre` e una din cele două încăperi: peretele intră în ea (ea se micșorează)";
        tinta = z.guid == a.guid ? &a : &b;
    }
    // Partea tells on which side of the wall the room lies and turns the normal towards it. With a
    // distance of 0.5, a normal of (0, 1) and a side of -1 the shift is (0, -0.5). A negative
    // distance reverses the vector, away from the room.
    c->deplasare = {c->distanta * Partea(c->perete, *tinta) * c->perete.normala.x,
                    c->distanta * Partea(c->perete, *tinta) * c->perete.normala.y};
    c->descriere = "peretele dintre " + raspuns::Ghilimele(a.nume) + " și " + raspuns::Ghilimele(b.nume) + ", spre " +
                   raspuns::Ghilimele(tinta->nume);
    return {};
}

// The wall of "guid", moving to its left, its right, or into the room of "spre".
std::string DupaGuid(const rapidjson::Value& operatie, Cerere* c) {
    const std::string text = raspuns::TextIntreg(operatie, "guid");
    if (text.empty())
        return "dai `incaperi` (cele două dintre care e peretele) sau `guid`-ul peretelui, plus `distanta` și `spre`";
    API_Element perete{};
    if (!ElementulDupaGuid(text, &perete) || perete.header.type.typeID != API_WallID) return "`guid` nu e un perete din model";
    const API_Elem_Head& cap = perete.header;
    c->etaj = cap.floorInd;
    bool gasit = false;
    // The element alone lacks the start, direction and normal that the rest of the work needs, so
    // the wall is looked up again in the story's list of straight walls. Absence from that list is
    // what marks it as polygonal or curved.
    for (const Perete& p : PeretiiEtajului(c->etaj))
        if (p.element.header.guid == cap.guid) {
            c->perete = p;
            gasit = true;
        }
    if (!gasit) return "peretele e poligonal sau curb: se mută doar pereții drepți";
    const std::string spre = raspuns::TextIntreg(operatie, "spre");
    // The factor 1 follows the normal, which is the wall's left, and is also the default when
    // `spre` is empty. The words "stanga" and "dreapta" are taken as sides before any room of that
    // name is looked for.
    int parte = 1;
    if (spre == "dreapta") {
        parte = -1;
    } else if (!spre.empty() && spre != "stanga") {
        Zona r;
        if (std::string e = ZonaDupaNume(c->etaj, spre, &r); !e.empty()) return e;
        parte = Partea(c->perete, r);
        // Zero means the room lies on neither side; going on would give a zero shift and a move
        // that does nothing.
        if (parte == 0) return raspuns::Ghilimele(r.nume) + " nu e lângă perete";
    }
    c->deplasare = {c->distanta * parte * c->perete.normala.x, c->distanta * parte * c->perete.normala.y};
    c->descriere = "peretele " + text.substr(0, 8);
    return {};
}

std::string Citeste(const rapidjson::Value& operatie, Cerere* c) {
    // The distance is read first because both readers below multiply by it. Its size must be from
    // 5 mm to 20 m, with either sign: -0.5 passes, 0.004 does not.
    if (!raspuns::NumarFinit(operatie, "distanta", &c->distanta) || std::abs(c->distanta) < 0.005 || std::abs(c->distanta) > 20)
        return "dai `distanta` (metri, cu cât se mută peretele)";
    // When a request has both `incaperi` and `guid`, `incaperi` decides.
    return operatie.HasMember("incaperi") ? IntreIncaperi(operatie, c) : DupaGuid(operatie, c);
}

API_Coord Plus(API_Coord p, const API_Coord& d) { return {p.x + d.x, p.y + d.y}; }

// The rooms whose contour holds a point 0.3 m beyond a face of the wall, anywhere along it.
std::vector<API_Guid> IncaperileDinJur(const Cerere& c) {
    const Perete& p = c.perete;
    // Measured from the wall's line, not from a face. The whole thickness is added so that the
    // probe clears the body even if it lies entirely on one side of the line: a 0.25 m wall is
    // probed at 0.55 m.
    const double d = p.grosime + 0.3;
    std::vector<API_Guid> r;
    for (const Zona& z : ZoneleEtajului(c.etaj)) {
        bool in = false;
        // Eleven positions, both ends included, are tried on the two sides; a 4 m wall is probed
        // every 0.4 m. The loop stops at the first hit, and each room is added at most once.
        for (int i = 0; i <= 10 && !in; ++i) {
            const double t = p.lungime * i / 10;
            const API_Coord m{p.inceput.x + p.directie.x * t, p.inceput.y + p.directie.y * t};
            in = InZona({m.x + p.normala.x * d, m.y + p.normala.y * d}, z) ||
                 InZona({m.x - p.normala.x * d, m.y - p.normala.y * d}, z);
        }
        if (in) r.push_back(z.guid);
    }
    return r;
}

// The element comes by value, so the caller's copy keeps its old ends. The mask limits the change
// to the two end points.
GSErrCode Capetele(API_Element e, const API_Coord& inceput, const API_Coord& capat) {
    API_Element masca{};
    ACAPI_SetMaskField(masca.wall.begC);
    ACAPI_SetMaskField(masca.wall.endC);
    e.wall.begC = inceput;
    e.wall.endC = capat;
    return ACAPI_Element_Change(&e, &masca, nullptr, 0, true);
}

// The walls changed so far, put back as they were when a later change is refused.
struct Mutari {
    std::vector<API_Element> vechi;
    GSErrCode Schimba(const API_Element& e, const API_Coord& inceput, const API_Coord& capat) {
        GSErrCode err = Capetele(e, inceput, capat);
        // The element still carries the ends it had before the change, which is what PuneInapoi
        // needs. A refused change is not recorded, as there is nothing to restore.
        if (err == NoError) vechi.push_back(e);
        return err;
    }
    void PuneInapoi() {
        // Goes from the newest change to the oldest, writing back the ends stored in each element.
        for (auto it = vechi.rbegin(); it != vechi.rend(); ++it) Capetele(*it, it->wall.begC, it->wall.endC);
        vechi.clear();
    }
};

std::string Scurt(const API_Guid& g) { return raspuns::GuidText(g).substr(0, 8); }

std::string Subiect(const API_Guid& g) { return "elementul " + raspuns::GuidText(g); }

// A straight wall with an end on the moved wall's body, and the ends it gets.
struct Legat {
    API_Element element;
    API_Coord inceput, capat;
};

// The walls that follow the moved one: those square to it with an end on its body; `oblice` counts
// the ends of oblique ones, which stay where they are.
std::vector<Legat> Legati(const Cerere& c, int* oblice) {
    const Perete& p = c.perete;
    std::vector<Legat> r;
    *oblice = 0;
    for (const Perete& q : PeretiiEtajului(c.etaj)) {
        if (q.element.header.guid == p.element.header.guid) continue;
        API_Coord capete[2] = {q.inceput, q.capat};
        bool muta = false;
        // Taken by reference: moving E rewrites the entry in `capete`, while an end that is not on
        // the body keeps its coordinates.
        for (API_Coord& E : capete) {
            const API_Coord v{E.x - p.inceput.x, E.y - p.inceput.y};
            // The end is expressed in the moved wall's own frame, distance along it and distance
            // across it. For a 0.3 m thick, 4 m long wall from (0, 0) along x, an end at (2, 0.15)
            // gives 2 and 0.15 and counts as attached; at (2, 0.4) it is past the 0.35 limit.
            const double lungul = v.x * p.directie.x + v.y * p.directie.y;
            const double peste = v.x * p.normala.x + v.y * p.normala.y;
            if (lungul < -0.3 || lungul > p.lungime + 0.3 || std::abs(peste) > p.grosime + 0.05) continue;
            // Absolute cosine of the angle between the other wall and the normal; 0.9 accepts
            // walls up to about 26 degrees off square. The ends are judged one by one, so a wall
            // usually gets longer or shorter, and is shifted whole when both its ends lie on the
            // body.
            if (std::abs(q.directie.x * p.normala.x + q.directie.y * p.normala.y) >= 0.9) {
                E = Plus(E, c.deplasare);
                muta = true;
            } else {
                ++*oblice;
            }
        }
        if (muta) r.push_back({q.element, capete[0], capete[1]});
    }
    return r;
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string e = Citeste(operatie, &c); !e.empty()) return e;
    op->etaj = c.etaj;
    // The wall and those that follow it move; the rooms around are traced again.
    int oblice = 0;
    const std::vector<Legat> legati = Legati(c, &oblice);
    std::vector<API_Guid> urmeaza;
    for (const Legat& l : legati) urmeaza.push_back(l.element.header.guid);
    luate::Noteaza("legate de peretele " + raspuns::GuidText(c.perete.element.header.guid), urmeaza);
    efect::Schimba(Subiect(c.perete.element.header.guid), "mutat");
    for (const API_Guid& g : urmeaza) efect::Schimba(Subiect(g), "mutat");
    // One for the wall itself, plus the attached walls, plus the count from NoteazaRefacerea:
    // three walls and a count of two give 6.
    op->numar = 1 + static_cast<int>(legati.size()) + NoteazaRefacerea(c.etaj, IncaperileDinJur(c));
    efect::Elemente(op->numar);
    op->propunere = "Mut " + c.descriere + " cu " + raspuns::MetriCuVirgula(std::abs(c.distanta), 2) + " m (etajul " +
                    std::to_string(c.etaj) + "); pereții legați de el îl urmează, încăperile din jur se refac";
    return {};
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string e = Citeste(operatie, &c); !e.empty()) return e;
    const Perete& p = c.perete;
    // Must come before any wall moves, since the probes start from the old position and test the
    // old room contours.
    const std::vector<API_Guid> incaperi = IncaperileDinJur(c);
    Mutari mutari;
    int urmat = 0, oblice = 0;
    for (const Legat& l : Legati(c, &oblice)) {
        if (GSErrCode err = mutari.Schimba(l.element, l.inceput, l.capat); err != NoError) {
            mutari.PuneInapoi();
            return "peretele legat " + Scurt(l.element.header.guid) + ": " + Cod(err);
        }
        ++urmat;
    }
    // The main wall goes last and is not entered in `mutari`: if it is refused it has not moved,
    // and only the attached walls need restoring.
    if (GSErrCode err = Capetele(p.element, Plus(p.inceput, c.deplasare), Plus(p.capat, c.deplasare)); err != NoError) {
        mutari.PuneInapoi();
        return Cod(err);
    }
    op->schimbate.push_back(p.element.header.guid);
    std::string arii;
    // By now the walls have moved, so whatever RefaZonele reports is added to the note and does
    // not turn the operation into a failure.
    const std::string refacere = RefaZonele(c.etaj, incaperi, &arii, &op->create);
    op->nota = std::to_string(urmat) + " pereți legați au urmat";
    if (!arii.empty()) op->nota += "; arii: " + arii;
    if (oblice != 0) op->nota += "; " + std::to_string(oblice) + " pereți oblici legați n-au fost întinși";
    if (!refacere.empty()) op->nota += "; " + refacere;
    return {};
}

}  // namespace modelare::muta_perete
