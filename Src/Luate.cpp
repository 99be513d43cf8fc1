#include "Luate.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Efect.hpp"
#include "Raspuns/Raspuns.hpp"

namespace luate {

namespace {

// The openings of the current database, each beside the wall it is set in, sorted by wall; each
// wall's in Archicad's order: the doors in the list's order, then the windows. One list sorted once
// costs a request less than a list kept for each wall.
using Gol = std::pair<API_Guid, API_Guid>;  // the wall, the opening
bool DupaPerete(const Gol& a, const Gol& b) { return a.first < b.first; }

struct Tabel {
    API_Guid baza = APINULLGuid;
    std::vector<Gol> goluri;
};

bool peCerere = false;
std::optional<Tabel> tabel;
// What the items of the request prepared so far delete, each by the first item that does, and
// what they change.
std::unordered_map<API_Guid, std::size_t, API_GuidHash> sterse;
std::unordered_set<API_Guid, API_GuidHash> atinse;

Tabel Citeste(const API_Guid& baza) {
    Tabel t;
    t.baza = baza;
    for (API_ElemTypeID tip : {API_DoorID, API_WindowID}) {
        GS::Array<API_Guid> lista;
        if (ACAPI_Element_GetElemList(ElemType(tip), &lista) != NoError) continue;
        t.goluri.reserve(t.goluri.size() + lista.GetSize());
        for (const API_Guid& g : lista) {
            API_Element e{};
            e.header.guid = g;
            if (ACAPI_Element_Get(&e) != NoError) continue;
            t.goluri.emplace_back(tip == API_DoorID ? e.door.owner : e.window.owner, g);
        }
    }
    std::stable_sort(t.goluri.begin(), t.goluri.end(), DupaPerete);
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
    const auto [de, pana] = std::equal_range(t.goluri.begin(), t.goluri.end(), Gol{perete, APINULLGuid}, DupaPerete);
    std::vector<API_Guid> r;
    r.reserve(static_cast<std::size_t>(pana - de));
    for (auto it = de; it != pana; ++it)
        if (!StersDe(it->second)) r.push_back(it->second);
    Noteaza("din peretele " + raspuns::GuidText(perete), r);
    return r;
}

void Noteaza(const std::string& unde, const std::vector<API_Guid>& elemente) {
    if (efect::Activ()) Noteaza(unde, elemente.size(), efect::Amprenta(elemente));
}

void Noteaza(const std::string& unde, std::size_t numar, const std::string& amprenta) {
    if (!efect::Activ()) return;
    efect::Citit("numărul elementelor " + unde, std::to_string(numar));
    efect::Citit("lista elementelor " + unde, amprenta, false);
}

void Incepe() {
    peCerere = true;
    tabel.reset();
    sterse.clear();
    atinse.clear();
}

void Incheie() {
    peCerere = false;
    tabel.reset();
    sterse.clear();
    atinse.clear();
}

void Sterse(std::size_t operatia, const std::vector<API_Guid>& elemente) {
    if (!peCerere) return;
    for (const API_Guid& g : elemente) sterse.try_emplace(g, operatia);
}

std::optional<std::size_t> StersDe(const API_Guid& element) {
    if (sterse.empty()) return std::nullopt;
    auto it = sterse.find(element);
    return it == sterse.end() ? std::nullopt : std::optional<std::size_t>(it->second);
}

void Atinse(const std::vector<API_Guid>& elemente) {
    if (peCerere) atinse.insert(elemente.begin(), elemente.end());
}

bool Numarat(const API_Guid& element) { return atinse.count(element) != 0 || StersDe(element).has_value(); }

}  // namespace luate
