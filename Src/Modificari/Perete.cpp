#include "Modificari/Perete.hpp"

#include "Modificari/Comun.hpp"

namespace modificari::perete {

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
        e.wall.relativeTopStory = 0;
    }
    if (rec.grosime > 0 && e.wall.modelElemStructureType == API_CompositeStructure) {
        e.wall.modelElemStructureType = API_BasicStructure;
        if (ACAPI_Element_Create(&e, nullptr) == NoError) {
            rec.guid = e.header.guid;
            rec.atentie = "peretele are structură simplă (materialul " +
                          NumeAtribut(API_BuildingMaterialID, e.wall.buildingMaterial) +
                          "), nu compozitul uneltei, ca să aibă grosimea cerută; compozitul îl pui cu operația `compozit`";
            return {};
        }
        e.wall.modelElemStructureType = API_CompositeStructure;
    }
    GSErrCode err = ACAPI_Element_Create(&e, nullptr);
    if (err == NoError) rec.guid = e.header.guid;
    return Rezultat(err);
}

}  // namespace modificari::perete
