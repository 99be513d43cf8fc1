#include "Modelare/Cuprins.hpp"

#include <map>
#include <utility>

#include "Efect.hpp"
#include "Luate.hpp"

namespace modelare::cuprins {

namespace {

bool peCerere = false;
// The indexes of the request, by their type and the database they were read in.
std::map<std::pair<std::type_index, API_Guid>, std::shared_ptr<void>> indexuri;

}  // namespace

void Incepe() {
    peCerere = true;
    indexuri.clear();
}

void Incheie() {
    peCerere = false;
    indexuri.clear();
}

void Noteaza(const std::string& unde, Lista& lista) {
    if (!efect::Activ()) return;
    if (lista.amprenta.empty()) lista.amprenta = efect::Amprenta(lista.elemente);
    luate::Noteaza(unde, lista.elemente.size(), lista.amprenta);
}

namespace detaliu {

void* Loc(std::type_index tip, std::shared_ptr<void> (*fa)()) {
    API_DatabaseInfo baza{};
    if (!peCerere || ACAPI_Database_GetCurrentDatabase(&baza) != NoError) return nullptr;
    std::shared_ptr<void>& loc = indexuri[{tip, baza.databaseUnId.elemSetId}];
    if (!loc) loc = fa();
    return loc.get();
}

}  // namespace detaliu

}  // namespace modelare::cuprins
