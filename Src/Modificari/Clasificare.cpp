/*
 * Finds a classification item by its ID or name while preparing, keeps its identifier in the
 * record, and adds that item to the element when applying.
 */
#include "Modificari/Clasificare.hpp"

#include "Atribute/Atribute.hpp"
#include "Modificari/Comun.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::clasificare {

std::string Pregateste(const rapidjson::Value& op, const API_Element& e, Operatie* rec) {
    std::string clasa = raspuns::TextIntreg(op, "clasa");
    if (clasa.empty()) return "la clasificare dai `clasa` (ID-ul sau numele ei) și, dacă sunt mai multe sisteme, `sistem`";
    std::string eticheta;
    // `sistem` may be empty. The label returned with the item goes into the description, so the
    // user sees the class that was matched instead of the text typed.
    if (!atribute::Clasa(raspuns::TextIntreg(op, "sistem"), clasa, &rec->clasa, &eticheta))
        return "clasa „" + clasa + "” nu e în sistemele de clasificare ale proiectului";
    rec->tipElement = e.header.type.typeID;
    rec->descriere = NumeElement(rec->tipElement) + " " + Scurt(e.header.guid) + ": clasificare → " + eticheta;
    return {};
}

std::string Aplica(Operatie& rec) { return Rezultat(ACAPI_Element_AddClassificationItem(rec.guid, rec.clasa)); }

}  // namespace modificari::clasificare
