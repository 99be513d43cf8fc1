/*
 * Splits a room of one story in two: a straight wall goes across it, a new zone is traced on each
 * side and the old zone is deleted. Pregateste and Aplica both start from Citeste, which turns the
 * JSON operation into a checked request, so the proposal and the execution obey the same rules. An
 * empty string means success and any other is the refusal text. Aplica keeps a fixed order, wall,
 * new zones, old zone, and a refusal after the wall exists deletes what was made until then.
 */
#include "Modelare/DesparteIncapere.hpp"

#include <algorithm>
#include <tuple>

#include "Efect.hpp"
#include "Etaje.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Cadru/Zone.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare::desparte_incapere {

namespace {

// Has to start from these defaults: minim and maxim begin inside out, so that the first outline
// point replaces both. Lengths and coordinates are in metres.
struct Cerere {
    Int16 etaj = 0;
    Zona zona;
    bool vertical = true;
    double coordonata = 0;
    double grosime = 0.125;
    API_Coord minim{1e30, 1e30};
    API_Coord maxim{-1e30, -1e30};
    std::string nume1;
    std::string nume2;
    API_Coord inceput{};  // the new wall: the stretch of its line inside the room
    API_Coord capat{};
};

// Where the new wall's line crosses the room's outline, along the line; a crossing per edge that
// goes from one side of the line to the other.
std::vector<double> Taieturi(const Cerere& c) {
    std::vector<double> r;
    const auto& p = c.zona.contur;
    // j trails i by one and starts at the last point, so the edge that closes the outline is
    // tested as well.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const double a = c.vertical ? p[j].x : p[j].y, b = c.vertical ? p[i].x : p[i].y;
        // A vertex exactly on the line counts with the lower side, so the number of crossings of a
        // closed outline stays even. An edge along the line is skipped here too, which keeps b - a
        // from being zero below.
        if ((a > c.coordonata) == (b > c.coordonata)) continue;
        // For a vertical line at x = 1, the edge from (0, 0) to (4, 2) gives t = 0.25 and a
        // crossing at y = 0.5.
        const double t = (c.coordonata - a) / (b - a);
        const double la = c.vertical ? p[j].y + t * (p[i].y - p[j].y) : p[j].x + t * (p[i].x - p[j].x);
        r.push_back(la);
    }
    std::sort(r.begin(), r.end());
    return r;
}

// Sets the coordinate on the axis the wall cuts, so the direction and the box of the room must be
// known before the call. `la` wins over `proportie`; with neither, the wall goes through the
// middle.
std::string Pozitia(const rapidjson::Value& operatie, Cerere* c) {
    const double lo = c->vertical ? c->minim.x : c->minim.y, hi = c->vertical ? c->maxim.x : c->maxim.y;
    // An explicit coordinate stays more than 0.5 m from both sides of the box: a room from x = 2
    // to x = 6 takes values strictly between 2.5 and 5.5.
    if (raspuns::Are(operatie, "la")) {
        if (!raspuns::NumarFinit(operatie, "la", &c->coordonata) || !(lo + 0.5 < c->coordonata && c->coordonata < hi - 0.5))
            return std::string("`la` e coordonata peretelui nou (") + (c->vertical ? "x" : "y") + "), între " +
                   raspuns::MetriCuVirgula(lo + 0.5, 2) + " și " + raspuns::MetriCuVirgula(hi - 0.5, 2);
        return {};
    }
    double p = 0.5;
    if (raspuns::Are(operatie, "proportie") && (!raspuns::NumarFinit(operatie, "proportie", &p) || p < 0.1 || p > 0.9))
        return "`proportie` e între 0,1 și 0,9";
    // With 0.25, a room from 2 to 6 gets its wall at 3.
    c->coordonata = lo + (hi - lo) * p;
    return {};
}

// The wall runs only where its line is inside the room, so that it never cuts into a neighbour.
std::string Peretele(Cerere* c) {
    std::vector<double> t = Taieturi(*c);
    // A concave room can be crossed four times, and a single wall from the first crossing to the
    // last would then pass outside it. With exactly two, the sorted values are the lower and the
    // upper end.
    if (t.size() != 2)
        return "peretele nou ar trece de " + std::to_string(t.size() / 2) + " ori prin " + raspuns::Ghilimele(c->zona.nume) +
               ": alege alt `la` sau alt `perete`";
    c->inceput = c->vertical ? API_Coord{c->coordonata, t[0]} : API_Coord{t[0], c->coordonata};
    c->capat = c->vertical ? API_Coord{c->coordonata, t[1]} : API_Coord{t[1], c->coordonata};
    return {};
}

std::string Citeste(const rapidjson::Value& operatie, Cerere* c) {
    if (std::string e = etaje::CerutInt32SauActiv(operatie, c->etaj); !e.empty()) return e;
    const std::string incapere = raspuns::TextIntreg(operatie, "incapere");
    if (incapere.empty()) return "dai `incapere` (numele sau numărul ei)";
    if (std::string e = ZonaDupaNume(c->etaj, incapere, &c->zona); !e.empty()) return e;
    if (c->zona.contur.empty()) return "conturul încăperii " + raspuns::Ghilimele(c->zona.nume) + " nu se poate citi";
    for (const API_Coord& p : c->zona.contur) {
        c->minim = {std::min(c->minim.x, p.x), std::min(c->minim.y, p.y)};
        c->maxim = {std::max(c->maxim.x, p.x), std::max(c->maxim.y, p.y)};
    }
    const std::string perete = raspuns::TextIntreg(operatie, "perete");
    // Without a choice the wall cuts the longer side of the box: a room 5 m wide and 3 m deep gets
    // a vertical one, and so does a square.
    if (perete.empty())
        c->vertical = c->maxim.y - c->minim.y <= c->maxim.x - c->minim.x;
    else if (perete == "vertical" || perete == "orizontal")
        c->vertical = perete == "vertical";
    else
        return "`perete` e vertical (paralel cu axa y) sau orizontal";
    if (std::string e = Pozitia(operatie, c); !e.empty()) return e;
    if (raspuns::Are(operatie, "grosime") &&
        (!raspuns::NumarFinit(operatie, "grosime", &c->grosime) || c->grosime < 0.05 || c->grosime > 1))
        return "`grosime` e în metri";
    // Anything but an array of exactly two strings falls back to derived names: "Living" becomes
    // "Living 1" and "Living 2".
    auto n = operatie.FindMember("nume");
    if (n != operatie.MemberEnd() && n->value.IsArray() && n->value.Size() == 2 && n->value[0].IsString() &&
        n->value[1].IsString()) {
        c->nume1.assign(n->value[0].GetString(), n->value[0].GetStringLength());
        c->nume2.assign(n->value[1].GetString(), n->value[1].GetStringLength());
        for (const std::string* nume : {&c->nume1, &c->nume2})
            if (std::string r = NumeDeZona(*nume, "`nume`"); !r.empty()) return r;
    } else {
        c->nume1 = c->zona.nume + " 1";
        c->nume2 = c->zona.nume + " 2";
    }
    // Comes last because the crossings depend on the outline, the direction and the coordinate
    // settled above.
    return Peretele(c);
}

GSErrCode CreeazaPeretele(const Cerere& c, API_Guid* g) {
    API_Element e{};
    e.header.type = ElemType(API_WallID);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError) return err;
    e.header.floorInd = c.etaj;
    e.wall.thickness = e.wall.thickness1 = c.grosime;
    e.wall.modelElemStructureType = API_BasicStructure;
    // The ends computed by Peretele lie on the wall's axis, so the reference line is centred and
    // half the thickness falls on each side.
    e.wall.referenceLineLocation = APIWallRefLine_Center;
    e.wall.offset = 0;
    e.wall.begC = c.inceput;
    e.wall.endC = c.capat;
    GSErrCode err = ACAPI_Element_Create(&e, nullptr);
    *g = e.header.guid;
    return err;
}

// The seed of each new room: halfway between the room's side and a line 0.3 m beyond the new
// wall's face, level with the middle of the wall.
std::pair<API_Coord, API_Coord> Semintele(const Cerere& c) {
    // With the room from x = 0 to 6 and a 0.2 m wall at x = 3, o is 0.4 and the seeds fall at x =
    // 1.3 and x = 4.7.
    const double o = c.grosime * 0.5 + 0.3;
    const API_Coord m{(c.inceput.x + c.capat.x) / 2, (c.inceput.y + c.capat.y) / 2};
    if (c.vertical) return {{(c.minim.x + c.coordonata - o) / 2, m.y}, {(c.coordonata + o + c.maxim.x) / 2, m.y}};
    return {{m.x, (c.minim.y + c.coordonata - o) / 2}, {m.x, (c.coordonata + o + c.maxim.y) / 2}};
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string e = Citeste(operatie, &c); !e.empty()) return e;
    op->etaj = c.etaj;
    // A wall and two rooms made, the room split deleted (what hangs on it is lost).
    op->numar = 3 + NoteazaStergerea(c.zona.guid);
    efect::Elemente(op->numar);
    op->propunere = "Despart " + raspuns::Ghilimele(c.zona.nume) + " (" + raspuns::MetriCuVirgula(c.zona.arie, 2) +
                    " m²) cu un perete " + (c.vertical ? "vertical la x = " : "orizontal la y = ") +
                    raspuns::MetriCuVirgula(c.coordonata, 2) + " m (" + raspuns::MetriCuVirgula(c.grosime, 2) +
                    " m): " + raspuns::Ghilimele(c.nume1) + " și " + raspuns::Ghilimele(c.nume2) +
                    "; ușa celei de-a doua o pui separat dacă n-are ieșire";
    return {};
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    // The request is read again, so the outline and the old zone's record are those of the moment
    // of execution.
    if (std::string e = Citeste(operatie, &c); !e.empty()) return e;
    API_Guid perete{};
    if (GSErrCode err = CreeazaPeretele(c, &perete); err != NoError) return Cod(err);
    // The two rooms are traced while the old one still stands: it goes only once one of them exists.
    // Both are made from its record: they stay on its layer, in its renovation status and category.
    const auto [s1, s2] = Semintele(c);
    // Room "12" gives "12a" and "12b"; a room without a number gives two without one.
    const std::string numar1 = c.zona.numar.empty() ? "" : c.zona.numar + "a";
    const std::string numar2 = c.zona.numar.empty() ? "" : c.zona.numar + "b";
    std::vector<API_Guid> noi;
    std::string nefacute;
    for (const auto& [punct, nume, numar] : {std::tuple{s1, c.nume1, numar1}, std::tuple{s2, c.nume2, numar2}}) {
        API_Guid g{};
        if (ZonaInLocul(c.zona, punct, nume, numar, &g) != NoError) {
            // One failed half does not stop the other; its name ends up in the note.
            nefacute += (nefacute.empty() ? "" : ", ") + nume;
            continue;
        }
        // Recorded before its data is copied, so that the cleanup below removes this zone too.
        noi.push_back(g);
        // Both halves take over the classes and property values of the room they split.
        if (GSErrCode err = PreiaDatele(c.zona.guid, g); err != NoError) {
            noi.push_back(perete);
            Sterge(noi);
            return "proprietățile sau clasificările din " + raspuns::Ghilimele(c.zona.nume) + " n-au trecut pe " +
                   raspuns::Ghilimele(nume) + " (" + Cod(err) + "): peretele nou a fost scos, " +
                   raspuns::Ghilimele(c.zona.nume) + " a rămas";
        }
    }
    if (noi.empty()) {
        Sterge({perete});
        return "nicio încăpere nouă nu s-a putut urmări: peretele nou a fost scos, " + raspuns::Ghilimele(c.zona.nume) +
               " a rămas";
    }
    // If the old room cannot be deleted, the new ones and the wall go, since they would overlap
    // it.
    if (GSErrCode err = Sterge({c.zona.guid}); err != NoError) {
        noi.push_back(perete);
        Sterge(noi);
        return Cod(err);
    }
    // Filled only after the last step that can fail, so a refusal reports no created elements.
    op->create.push_back(perete);
    op->create.insert(op->create.end(), noi.begin(), noi.end());
    if (!nefacute.empty()) op->nota = "încăperi nefăcute: " + nefacute + " (punctul a căzut pe un perete?)";
    return {};
}

}  // namespace modelare::desparte_incapere
