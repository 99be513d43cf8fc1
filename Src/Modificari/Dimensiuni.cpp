/*
 * Changes the thickness or height of an existing element in two steps. The first checks which
 * sizes the request gives against the element's type and leaves the type, the sizes and a
 * before-and-after sentence in the record. The second reads the element again by its GUID and
 * changes only the masked fields, trusting the type check already made. Between the two, a size of
 * 0 means that it was not asked for.
 */
#include "Modificari/Dimensiuni.hpp"

#include "Modificari/Comun.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::dimensiuni {

namespace {

// For "grosime ", 0.2 and 0.25 the text is "grosime 0.20 → 0.25 m"; the label brings its own
// spaces.
std::string Schimbare(const char* ce, double acum, double nou) {
    return std::string(ce) + raspuns::MetriCuPunct(acum, 2) + " → " + raspuns::MetriCuPunct(nou, 2) + " m";
}

}  // namespace

std::string Pregateste(const rapidjson::Value& op, const API_Element& e, Operatie* rec) {
    rec->tipElement = e.header.type.typeID;
    bool areG = raspuns::NumarOarecare(op, "grosime", &rec->grosime);
    bool areH = raspuns::NumarOarecare(op, "inaltime", &rec->inaltime);
    if (!areG) rec->grosime = 0;
    if (!areH) rec->inaltime = 0;
    if (!areG && !areH) return "la dimensiuni dai `grosime` și/sau `inaltime` (în metri)";
    // An explicit 0 is refused here, which keeps 0 in the record free to mean "not given".
    if ((areG && !(rec->grosime > 0 && rec->grosime <= 5)) || (areH && !(rec->inaltime > 0 && rec->inaltime <= 100)))
        return "grosimea sau înălțimea nu arată a metri";
    std::string scurt = Scurt(e.header.guid);
    switch (e.header.type.typeID) {
        case API_SlabID:
            // At least one size is present by now, so a slab without a height surely has a
            // thickness; the column case relies on the same reasoning.
            if (areH) return "la placă se schimbă doar grosimea";
            rec->descriere = "Placa " + scurt + ": " + Schimbare("grosime ", e.slab.thickness, rec->grosime);
            return {};
        case API_ColumnID:
            if (areG) return "la stâlp se schimbă doar înălțimea; secțiunea rămâne cum e";
            rec->descriere = "Stâlpul " + scurt + ": " + Schimbare("înălțime ", e.column.height, rec->inaltime);
            return {};
        case API_WallID:
            rec->descriere = "Peretele " + scurt + ":";
            if (areG) rec->descriere += Schimbare(" grosime ", e.wall.thickness, rec->grosime);
            if (areH) rec->descriere += std::string(areG ? "," : "") + Schimbare(" înălțime ", e.wall.height, rec->inaltime);
            return {};
        default:
            return "dimensiunile se schimbă doar la pereți, plăci și stâlpi";
    }
}

std::string Aplica(Operatie& rec) {
    API_Element e{};
    e.header.guid = rec.guid;
    // The element is read afresh, since it may have changed after the sentence was prepared.
    if (GSErrCode err = ACAPI_Element_Get(&e); err != NoError) return Cod(err);
    API_Element masca{};
    switch (rec.tipElement) {
        case API_SlabID:
            e.slab.thickness = rec.grosime;
            ACAPI_SetMaskField(masca.slab.thickness);
            break;
        case API_WallID:
            if (rec.grosime > 0) {
                e.wall.thickness = rec.grosime;
                ACAPI_SetMaskField(masca.wall.thickness);
            }
            if (rec.inaltime > 0) {
                e.wall.height = rec.inaltime;
                // A top linked to a story takes its height from that story, so the link is set to
                // 0 along with the new height, and both fields need their mask.
                e.wall.relativeTopStory = 0;
                ACAPI_SetMaskField(masca.wall.height);
                ACAPI_SetMaskField(masca.wall.relativeTopStory);
            }
            break;
        // Columns land here: the prepare step lets through only slabs, columns and walls, so a new
        // type accepted there needs its own case here.
        default:
            e.column.height = rec.inaltime;
            e.column.relativeTopStory = 0;
            ACAPI_SetMaskField(masca.column.height);
            ACAPI_SetMaskField(masca.column.relativeTopStory);
            break;
    }
    return Rezultat(ACAPI_Element_Change(&e, &masca, nullptr, 0, true));
}

}  // namespace modificari::dimensiuni
