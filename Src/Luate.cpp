#include "Luate.hpp"

#include <optional>
#include <string>
#include <unordered_map>

#include "Efect.hpp"
#include "Raspuns/Raspuns.hpp"

namespace luate {

namespace {

// The openings of the current database by the wall they are set in, each wall's in Archicad's
// order: the doors in the list's order, then the windows.
struct Tabel {
    API_Guid baza = APINULLGuid;
    std::unordered_map<API_Guid, std::vector<API_Guid>, API_GuidHash> dePerete;
};

bool peCerere = false;
std::optional<Tabel> tabel;

Tabel Citeste(const API_Guid& baza) {
    Tabel t;
    t.baza = baza;
    for (API_ElemTypeID tip : {API_DoorID, API_WindowID}) {
        GS::Array<API_Guid> lista;
        if (ACAPI_Element_GetElemList(ElemType(tip), &lista) != NoError) continue;
        for (const API_Guid& g : lista) {
            API_Element e{};
            e.header.guid = g;
            if (ACAPI_Element_Get(&e) != NoError) continue;
            t.dePerete[tip == API_DoorID ? e.door.owner : e.window.owner].push_back(g);
        }
    }
    return t;
}

// The table of the request, read again when the current database is another; outside a request, or
// when the database is not known, a pass of its own.
const Tabel& Tabelul(std::optional<Tabel>& propriu) {
    API_DatabaseInfo baza{};
    if (!peCerere || ACAPI_Database_GetCurrentDatabase(&baza) != NoError) return propriu.emplace(Citeste(APINULLGuid));
    if (!tabel || tabel->baza != baza.databaseUnId.elemSetId) tabel = Citeste(baza.databaseUnId.elemSetId);
    return *tabel;
}

}  // namespace

std::vector<API_Guid> Golurile(const API_Guid& perete) {
    std::optional<Tabel> propriu;
    const Tabel& t = Tabelul(propriu);
    auto it = t.dePerete.find(perete);
    std::vector<API_Guid> r = it == t.dePerete.end() ? std::vector<API_Guid>{} : it->second;
    Noteaza("din peretele " + raspuns::GuidText(perete), r);
    return r;
}

void Noteaza(const std::string& unde, const std::vector<API_Guid>& elemente) {
    if (!efect::Activ()) return;
    efect::Citit("numărul elementelor " + unde, std::to_string(elemente.size()));
    efect::Citit("lista elementelor " + unde, efect::Amprenta(elemente), false);
}

void Incepe() {
    peCerere = true;
    tabel.reset();
}

void Incheie() {
    peCerere = false;
    tabel.reset();
}

}  // namespace luate
