/*
 * Pregateste only records what a deletion would take, the element and whatever luate::CuElementul
 * lists with it, while Aplica names the element alone and leaves the rest to the host.
 */
#include "Modificari/Sterge.hpp"

#include "Efect.hpp"
#include "Luate.hpp"
#include "Modificari/Comun.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::sterge {

std::string Pregateste(const rapidjson::Value&, const API_Element& e, Operatie* rec) {
    rec->tipElement = e.header.type.typeID;
    rec->descriere = "ȘTERGE " + NumeElement(rec->tipElement) + " " + Scurt(e.header.guid);
    if (rec->tipElement == API_ZoneID) rec->descriere += " „" + raspuns::Utf8(GS::UniString(e.zone.roomName)) + "”";
    efect::Sterge("elementul " + raspuns::GuidText(e.header.guid));
    efect::Ia(e.header.guid);
    // Starts at 1 for the element itself: a wall listed with two windows, both readable, gives 3.
    Int32 numar = 1;
    // Archicad deletes a wall's doors and windows with it, and an element's labels.
    for (const API_Guid& g : luate::CuElementul(e.header.guid, rec->tipElement)) {
        API_Elem_Head cap{};
        cap.guid = g;
        // One whose header cannot be read is neither listed nor counted.
        if (ACAPI_Element_GetHeader(&cap) != NoError) continue;
        efect::CuEl(cap.type.typeID, g);
        efect::Sterge("elementul " + raspuns::GuidText(g));
        efect::Ia(g);
        ++numar;
    }
    efect::Elemente(numar);
    return {};
}

std::string Aplica(Operatie& rec) {
    GS::Array<API_Guid> lista;
    lista.Push(rec.guid);
    return Rezultat(ACAPI_Element_Delete(lista));
}

}  // namespace modificari::sterge
