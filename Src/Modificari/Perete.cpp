/*
 * Turns two points into a new straight wall that takes from the Wall tool's defaults whatever the
 * request leaves out. Pregateste checks the lengths and writes the record and its sentence; Aplica
 * reads the defaults, lays the record over them and creates the wall. A thickness or height of 0
 * means that the default stays.
 */
#include "Modificari/Perete.hpp"

#include "Etaje.hpp"
#include "Modificari/Comun.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::perete {

std::string Pregateste(const rapidjson::Value& op, Operatie* rec) {
    double l = 0;
    if (!DouaPuncte(op, rec, &l)) return "la perete dai x1, y1, x2, y2 (în metri)";
    // The range is written as a negated test so that a NaN is refused too; the thickness and
    // height below follow the same pattern.
    if (!(l >= 0.05 && l <= 1000))
        return "lungimea peretelui iese " + raspuns::MetriCuPunct(l, 2) + " m; verifică coordonatele (sunt în metri)";
    rec->grosime = Num(op, "grosime", 0);
    rec->inaltime = Num(op, "inaltime", 0);
    if (!(rec->grosime >= 0 && rec->grosime <= 3 && rec->inaltime >= 0 && rec->inaltime <= 100))
        return "grosimea sau înălțimea nu arată a metri";
    if (std::string e = etaje::CerutOriceIntregSauActiv(op, &rec->etaj); !e.empty()) return e;
    rec->descriere = "Perete nou, etajul " + std::to_string(rec->etaj) + ": (" + raspuns::MetriCuPunct(rec->x1, 2) + "; " +
                     raspuns::MetriCuPunct(rec->y1, 2) + ") → (" + raspuns::MetriCuPunct(rec->x2, 2) + "; " +
                     raspuns::MetriCuPunct(rec->y2, 2) + "), " + raspuns::MetriCuPunct(l, 2) + " m";
    if (rec->grosime > 0) rec->descriere += ", grosime " + raspuns::MetriCuPunct(rec->grosime, 2) + " m";
    if (rec->inaltime > 0) rec->descriere += ", înălțime " + raspuns::MetriCuPunct(rec->inaltime, 2) + " m";
    return {};
}

std::string Aplica(Operatie& rec) {
    API_Element e{};
    e.header.type = ElemType(API_WallID);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError)
        return "setările implicite ale peretelui nu se pot citi (" + Cod(err) + ")";
    e.header.floorInd = rec.etaj;
    e.wall.begC = API_Coord{rec.x1, rec.y1};
    e.wall.endC = API_Coord{rec.x2, rec.y2};
    if (rec.grosime > 0) e.wall.thickness = e.wall.thickness1 = rec.grosime;
    if (rec.inaltime > 0) {
        e.wall.height = rec.inaltime;
        // The top is unlinked from any story above; a linked top would take its height from the
        // stories and not from the value just set.
        e.wall.relativeTopStory = 0;
    }
    // A composite gets its thickness from its skins, so a requested thickness needs a basic
    // structure. That is tried first, and the user is told about the swap only if it succeeds.
    if (rec.grosime > 0 && e.wall.modelElemStructureType == API_CompositeStructure) {
        e.wall.modelElemStructureType = API_BasicStructure;
        if (ACAPI_Element_Create(&e, nullptr) == NoError) {
            rec.guid = e.header.guid;
            rec.atentie = "peretele are structură simplă (materialul " +
                          NumeAtribut(API_BuildingMaterialID, e.wall.buildingMaterial) +
                          "), nu compozitul uneltei, ca să aibă grosimea cerută; compozitul îl pui cu operația `compozit`";
            return {};
        }
        // The basic wall could not be created, so the composite is put back and the creation below
        // makes a second attempt with it.
        e.wall.modelElemStructureType = API_CompositeStructure;
    }
    GSErrCode err = ACAPI_Element_Create(&e, nullptr);
    if (err == NoError) rec.guid = e.header.guid;
    return Rezultat(err);
}

}  // namespace modificari::perete
