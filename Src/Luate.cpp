#include "Luate.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Baze/Baze.hpp"
#include "Efect.hpp"
#include "Raspuns/Raspuns.hpp"

namespace luate {

namespace {

// The openings of the current database, each beside the element it is set in, sorted by that
// element; each one's in Archicad's order: the doors in the list's order, then the windows, then the
// skylights (set in roofs and shells). One list sorted once costs a request less than a list kept
// for each element.
using Gol = std::pair<API_Guid, API_Guid>;  // the wall, the opening
bool DupaPerete(const Gol& a, const Gol& b) { return a.first < b.first; }

struct Tabel {
    API_Guid baza = APINULLGuid;
    std::vector<Gol> goluri;
};

bool peCerere = false;
std::optional<Tabel> tabel;
// The labels of every database, each beside the element it labels, sorted by that element; read once
// a request, beside the openings.
std::optional<std::vector<Gol>> etichete;
// What the items of the request prepared so far delete, each by the first item that does, and
// what they change.
std::unordered_map<API_Guid, std::size_t, API_GuidHash> sterse;
std::unordered_set<API_Guid, API_GuidHash> atinse;

Tabel Citeste(const API_Guid& baza) {
    Tabel t;
    t.baza = baza;
    for (API_ElemTypeID tip : {API_DoorID, API_WindowID, API_SkylightID}) {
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

// The labels of the current database, each beside its element, added to `r`.
void EticheteleBazei(std::vector<Gol>& r) {
    GS::Array<API_Guid> lista;
    if (ACAPI_Element_GetElemList(ElemType(API_LabelID), &lista) != NoError) return;
    r.reserve(r.size() + lista.GetSize());
    for (const API_Guid& g : lista) {
        API_Element e{};
        e.header.guid = g;
        if (ACAPI_Element_Get(&e) == NoError && e.label.parent != APINULLGuid) r.emplace_back(e.label.parent, g);
    }
}

std::vector<Gol> CitesteEtichete() {
    std::vector<Gol> r;
    {
        baze::PePlan plan;
        EticheteleBazei(r);
    }
    baze::Revine revine;
    for (const API_DatabaseInfo& b : baze::Celelalte())
        if (ACAPI_Database_ChangeCurrentDatabase(&b) == NoError) EticheteleBazei(r);
    std::stable_sort(r.begin(), r.end(), DupaPerete);
    return r;
}

// The request's table of labels; outside a request, a pass of its own.
const std::vector<Gol>& EticheteleAcum(std::optional<std::vector<Gol>>& propriu) {
    if (!peCerere) return propriu.emplace(CitesteEtichete());
    if (!etichete) etichete = CitesteEtichete();
    return *etichete;
}

// Only labels found are noted: one added before the "da" is then a fact the proposal did not read,
// which refuses the "da" all the same.
void NoteazaEtichete(const std::string& cu, const std::vector<API_Guid>& gasite) {
    if (!efect::Activ() || gasite.empty()) return;
    efect::Citit("numărul etichetelor care pleacă cu " + cu, std::to_string(gasite.size()));
    efect::Citit("lista etichetelor care pleacă cu " + cu, efect::Amprenta(gasite), false);
}

}  // namespace

std::vector<API_Guid> Etichetele(const std::vector<API_Guid>& elemente, const std::string& cu) {
    std::vector<API_Guid> r;
    if (elemente.empty()) return r;
    std::optional<std::vector<Gol>> propriu;
    const std::vector<Gol>& t = EticheteleAcum(propriu);
    std::unordered_set<API_Guid, API_GuidHash> vazute(elemente.begin(), elemente.end());
    // A label of a label goes too: the labels found are looked up in their turn.
    std::vector<API_Guid> deVazut = elemente;
    while (!t.empty() && !deVazut.empty()) {
        const API_Guid g = deVazut.back();
        deVazut.pop_back();
        const auto [de, pana] = std::equal_range(t.begin(), t.end(), Gol{g, APINULLGuid}, DupaPerete);
        for (auto it = de; it != pana; ++it)
            if (!StersDe(it->second) && vazute.insert(it->second).second) {
                r.push_back(it->second);
                deVazut.push_back(it->second);
            }
    }
    NoteazaEtichete(cu, r);
    return r;
}

std::vector<API_Guid> CuElementul(const API_Guid& element, API_ElemTypeID tip) {
    std::vector<API_Guid> r;
    if (tip == API_WallID) r = Golurile(element);
    std::vector<API_Guid> cuEle = r;
    cuEle.insert(cuEle.begin(), element);
    const std::vector<API_Guid> e = Etichetele(cuEle, "elementul " + raspuns::GuidText(element));
    r.insert(r.end(), e.begin(), e.end());
    return r;
}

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

std::vector<API_Guid> GolurileDin(const std::vector<API_Guid>& elemente) {
    std::vector<API_Guid> r;
    if (elemente.empty()) return r;
    std::optional<Tabel> propriu;
    const Tabel& t = Tabelul(propriu);
    const std::unordered_set<API_Guid, API_GuidHash> numite(elemente.begin(), elemente.end());
    for (const API_Guid& element : elemente) {
        const auto [de, pana] = std::equal_range(t.goluri.begin(), t.goluri.end(), Gol{element, APINULLGuid}, DupaPerete);
        for (auto it = de; it != pana; ++it)
            if (numite.count(it->second) == 0 && !StersDe(it->second)) r.push_back(it->second);
    }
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
    etichete.reset();
    sterse.clear();
    atinse.clear();
}

void Incheie() {
    peCerere = false;
    tabel.reset();
    etichete.reset();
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
