#include "Luate.hpp"

#include <string>

#include "Efect.hpp"
#include "Raspuns/Raspuns.hpp"

namespace luate {

std::vector<API_Guid> Golurile(const API_Guid& perete) {
    std::vector<API_Guid> r;
    for (API_ElemTypeID tip : {API_DoorID, API_WindowID}) {
        GS::Array<API_Guid> lista;
        if (ACAPI_Element_GetElemList(ElemType(tip), &lista) != NoError) continue;
        for (const API_Guid& g : lista) {
            API_Element e{};
            e.header.guid = g;
            if (ACAPI_Element_Get(&e) != NoError) continue;
            const API_Guid& gazda = tip == API_DoorID ? e.door.owner : e.window.owner;
            if (gazda == perete) r.push_back(g);
        }
    }
    Noteaza("din peretele " + raspuns::GuidText(perete), r);
    return r;
}

void Noteaza(const std::string& unde, const std::vector<API_Guid>& elemente) {
    if (!efect::Activ()) return;
    efect::Citit("numărul elementelor " + unde, std::to_string(elemente.size()));
    efect::Citit("lista elementelor " + unde, efect::Amprenta(elemente), false);
}

}  // namespace luate
