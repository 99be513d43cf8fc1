/*
 * Turns a polyline or a closed contour into straight walls, one per side, that share thickness,
 * height, structure and alignment. Citeste checks the request and fills in the defaults that
 * depend on whether the contour is closed. Pregateste words the proposal from that, while Aplica
 * prepares one template wall from the tool's defaults and creates a copy of it for each side. A
 * refused side does not undo the others: the operation fails when no wall was made, otherwise the
 * refusals go into the note.
 */
#include "Modelare/Pereti.hpp"

#include <cmath>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "Etaje.hpp"
#include "Lot.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare::pereti {

namespace {

// After Citeste `aliniere` is no longer empty and suits the kind of line. `compozit` and
// `material` exclude each other; with both empty the tool's structure is used.
struct Cerere {
    std::vector<API_Coord> puncte;
    bool inchis = false;
    std::string aliniere;
    double grosime = 0;   // 0: the tool's
    double inaltime = 0;  // 0: the tool's
    std::string compozit;
    std::string material;
    Int16 etaj = 0;
};

// Four points give four sides when closed and three when open. Needs at least one point, as the
// unsigned subtraction would wrap on an empty list.
std::size_t Laturi(const Cerere& c) { return c.inchis ? c.puncte.size() : c.puncte.size() - 1; }

// Side i (from 1) runs from point i - 1 to point i; the closing side back to the first point.
std::pair<API_Coord, API_Coord> Latura(const Cerere& c, std::size_t i) {
    // The modulo matters just for the closing side: with four points, side 4 runs from point 3 to
    // 4 % 4 = 0. On an open polyline i stays below the size and is unchanged.
    return {c.puncte[i - 1], c.puncte[i % c.puncte.size()]};
}

double Lungime(const std::pair<API_Coord, API_Coord>& l) { return std::hypot(l.second.x - l.first.x, l.second.y - l.first.y); }

// A length member that is present must be a number in (0, maxim].
bool Lungimea(const rapidjson::Value& op, const char* cheie, double maxim, double& out) {
    if (!raspuns::Are(op, cheie)) return true;
    // The minimum itself is excluded, so a given 0 is refused and a stored 0 can only mean that
    // the member was absent.
    return raspuns::NumarIntre(op, cheie, 0, maxim, &out, raspuns::Capete::FaraMinim);
}

bool Exista(API_AttrTypeID tip, const std::string& nume) {
    API_Attribute a{};
    // A name also counts when another item of the same list has announced it, though the project
    // does not have it yet.
    return atribute::DupaNumeAfisat(tip, nume, a) || lot::Are(lot::DeAtribut(tip), nume);
}

std::string Citeste(const rapidjson::Value& op, Cerere& c) {
    if (std::string e = raspuns::PuncteInMetri(op, "puncte", 2, &c.puncte); !e.empty()) return e;
    // Three or more points are taken as closed unless `inchis` says otherwise; two points start as
    // open, and asking to close them is refused below.
    c.inchis = c.puncte.size() >= 3;
    raspuns::Bool(op, "inchis", &c.inchis);
    if (c.inchis && c.puncte.size() < 3) return "un contur închis cere cel puțin 3 puncte";
    c.aliniere = raspuns::TextIntreg(op, "aliniere");
    // Must follow the decision on `inchis`, since the default and the accepted words differ
    // between the two kinds.
    if (c.aliniere.empty()) c.aliniere = c.inchis ? "interior" : "ax";
    if (c.inchis && c.aliniere != "interior" && c.aliniere != "exterior" && c.aliniere != "ax")
        return "la contur închis, `aliniere` e interior (linia e fața interioară), exterior sau ax";
    if (!c.inchis && c.aliniere != "ax" && c.aliniere != "stanga" && c.aliniere != "dreapta")
        return "la polilinie, `aliniere` e ax, stanga sau dreapta (față de sensul desenului)";
    if (!Lungimea(op, "grosime", 3, c.grosime)) return "`grosime` e în metri";
    if (!Lungimea(op, "inaltime", 50, c.inaltime)) return "`inaltime` e în metri";
    c.compozit = raspuns::TextIntreg(op, "compozit");
    c.material = raspuns::TextIntreg(op, "material");
    if (!c.compozit.empty() && !c.material.empty()) return "dai `compozit` SAU `material`, nu amândouă";
    if (!c.compozit.empty() && !Exista(API_CompWallID, c.compozit))
        return "nu există compozitul " + raspuns::Ghilimele(c.compozit);
    if (!c.material.empty() && !Exista(API_BuildingMaterialID, c.material))
        return "nu există materialul " + raspuns::Ghilimele(c.material);
    // Includes the closing side, so a contour that repeats its first point at the end is refused:
    // in A, B, C, A side 4 has zero length.
    for (std::size_t i = 1; i <= Laturi(c); ++i)
        if (Lungime(Latura(c, i)) < 0.01) return "două puncte consecutive sunt prea aproape (latura " + std::to_string(i) + ")";
    return etaje::CerutInt32SauActiv(op, c.etaj);
}

const char* Fraza(const std::string& aliniere) {
    if (aliniere == "interior") return "linia = fața interioară";
    if (aliniere == "exterior") return "linia = fața exterioară";
    if (aliniere == "stanga") return "corpul la stânga liniei";
    if (aliniere == "dreapta") return "corpul la dreapta liniei";
    return "pe ax";
}

// Where the line lies on the wall: the body goes left of it for the outside face, right of it for
// the inside face; a counter-clockwise contour has its inside on the left.
API_WallReferenceLineLocationID Locul(const std::string& aliniere, double arie) {
    if (aliniere == "stanga") return APIWallRefLine_Outside;
    if (aliniere == "dreapta") return APIWallRefLine_Inside;
    // The sign of the area tells the drawing direction. The square (0, 0), (4, 0), (4, 4), (0, 4)
    // is counter-clockwise with area +16, so the body goes right of the line, outside the room;
    // drawn the other way round the area is -16 and the body goes left, again outside.
    if (aliniere == "interior") return arie > 0 ? APIWallRefLine_Inside : APIWallRefLine_Outside;
    if (aliniere == "exterior") return arie > 0 ? APIWallRefLine_Outside : APIWallRefLine_Inside;
    return APIWallRefLine_Center;
}

// The structure the request names, if it still resolves; else the tool's, made basic when a
// thickness is asked of a composite.
void Structura(const Cerere& c, API_WallType& w, std::string& nota) {
    // Names are resolved again here because the wall needs the attribute's index. The structure
    // type and the index are set together, as the type decides which index applies.
    API_Attribute a{};
    if (!c.compozit.empty() && atribute::DupaNumeAfisat(API_CompWallID, c.compozit, a)) {
        w.modelElemStructureType = API_CompositeStructure;
        w.composite = a.header.index;
    } else if (!c.material.empty() && atribute::DupaNumeAfisat(API_BuildingMaterialID, c.material, a)) {
        w.modelElemStructureType = API_BasicStructure;
        w.buildingMaterial = a.header.index;
    } else if (c.grosime > 0 && w.modelElemStructureType == API_CompositeStructure) {
        // A composite's thickness comes from its layers, so a requested thickness can hold only on
        // a basic structure.
        w.modelElemStructureType = API_BasicStructure;
        nota = "pereții au structură simplă (materialul uneltei), ca să aibă grosimea cerută";
    }
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string e = Citeste(operatie, c); !e.empty()) return e;
    double total = 0;
    for (std::size_t i = 1; i <= Laturi(c); ++i) total += Lungime(Latura(c, i));
    op->etaj = c.etaj;
    op->numar = static_cast<int>(Laturi(c));
    op->propunere = std::to_string(Laturi(c)) + " pereți " + (c.inchis ? "pe contur închis" : "pe polilinie") + ", etajul " +
                    std::to_string(c.etaj) + ", " + raspuns::MetriCuVirgula(total, 2) + " m, " + Fraza(c.aliniere);
    if (c.grosime > 0) op->propunere += ", grosime " + raspuns::MetriCuVirgula(c.grosime, 2) + " m";
    if (c.inaltime > 0) op->propunere += ", înălțime " + raspuns::MetriCuVirgula(c.inaltime, 2) + " m";
    if (!c.compozit.empty()) op->propunere += ", compozit " + raspuns::Ghilimele(c.compozit);
    if (!c.material.empty()) op->propunere += ", material " + raspuns::Ghilimele(c.material);
    return {};
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string e = Citeste(operatie, c); !e.empty()) return e;
    API_Element perete{};
    perete.header.type = ElemType(API_WallID);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&perete, nullptr); err != NoError)
        return "setările implicite ale peretelui nu se pot citi (" + std::to_string(err) + ")";
    API_WallType& w = perete.wall;
    perete.header.floorInd = c.etaj;
    // Both thickness fields are set, so that a tool left on a tapering wall does not keep its old
    // value at one end.
    if (c.grosime > 0) w.thickness = w.thickness1 = c.grosime;
    if (c.inaltime > 0) {
        w.height = c.inaltime;
        // Unlinks the top from a story; with a link in place, the story levels would decide the
        // height over the value just set.
        w.relativeTopStory = 0;
    }
    std::string nota;
    Structura(c, w, nota);
    if (!nota.empty()) op->nota = nota;
    // The area is passed for open polylines too, but Locul looks at it just for "interior" and
    // "exterior", which Citeste accepts only on closed contours.
    w.referenceLineLocation = Locul(c.aliniere, ArieSemnata(c.puncte));
    // Drops the tool's own offset, so the drawn line lies exactly on the chosen face or axis.
    w.offset = 0;
    int refuzati = 0;
    GSErrCode ultimul = NoError;
    for (std::size_t i = 1; i <= Laturi(c); ++i) {
        // A fresh copy for each side, because the creation writes the new GUID into the header it
        // receives.
        API_Element e = perete;
        std::tie(e.wall.begC, e.wall.endC) = Latura(c, i);
        if (GSErrCode err = ACAPI_Element_Create(&e, nullptr); err != NoError) {
            ++refuzati;
            ultimul = err;
            continue;
        }
        op->create.push_back(e.header.guid);
    }
    // There is at least one side, so an empty list means that every creation was refused and
    // `ultimul` holds the last code. With four sides and one refusal, three GUIDs are kept and the
    // note mentions one.
    if (op->create.empty()) return Cod(ultimul);
    if (refuzati > 0)
        raspuns::AdaugaFraza(&op->nota, std::to_string(refuzati) + " pereți refuzați (cod " + std::to_string(ultimul) + ")");
    return {};
}

}  // namespace modelare::pereti
