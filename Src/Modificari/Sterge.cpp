#include "Modificari/Sterge.hpp"

#include "Modificari/Comun.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::sterge {

std::string Pregateste(const rapidjson::Value&, const API_Element& e, Operatie* rec) {
    rec->tipElement = e.header.type.typeID;
    rec->descriere = "ȘTERGE " + NumeElement(rec->tipElement) + " " + Scurt(e.header.guid);
    if (rec->tipElement == API_ZoneID) rec->descriere += " „" + raspuns::Utf8(GS::UniString(e.zone.roomName)) + "”";
    return {};
}

std::string Aplica(Operatie& rec) {
    GS::Array<API_Guid> lista;
    lista.Push(rec.guid);
    return Rezultat(ACAPI_Element_Delete(lista));
}

}  // namespace modificari::sterge
