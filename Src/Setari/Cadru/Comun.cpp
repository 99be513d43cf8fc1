#include "Setari/Cadru/Comun.hpp"

#include <algorithm>

#include "Efect.hpp"
#include "Luate.hpp"
#include "Raspuns/Text.hpp"
#include "Tipuri.hpp"

namespace setari {

namespace {

constexpr int kElementeMaxime = 100000;

// Where an element kind keeps the index of an attribute kind.
struct Camp {
    API_AttrTypeID atribut;
    API_ElemTypeID element;
    API_AttributeIndex (*din)(const API_Element& e);
};

const Camp kCampuri[] = {
    {API_LinetypeID, API_LineID, [](const API_Element& e) { return e.line.ltypeInd; }},
    {API_LinetypeID, API_PolyLineID, [](const API_Element& e) { return e.polyLine.ltypeInd; }},
    {API_FilltypeID, API_HatchID, [](const API_Element& e) { return e.hatch.fillInd; }},
    {API_CompWallID, API_WallID, [](const API_Element& e) { return e.wall.composite; }},
    {API_CompWallID, API_SlabID, [](const API_Element& e) { return e.slab.composite; }},
    {API_CompWallID, API_RoofID, [](const API_Element& e) { return e.roof.composite; }},
    {API_CompWallID, API_ShellID, [](const API_Element& e) { return e.shell.composite; }},
    {API_BuildingMaterialID, API_WallID, [](const API_Element& e) { return e.wall.buildingMaterial; }},
    {API_BuildingMaterialID, API_SlabID, [](const API_Element& e) { return e.slab.buildingMaterial; }},
    {API_BuildingMaterialID, API_RoofID, [](const API_Element& e) { return e.roof.buildingMaterial; }},
    {API_BuildingMaterialID, API_ShellID, [](const API_Element& e) { return e.shell.buildingMaterial; }},
    {API_ZoneCatID, API_ZoneID, [](const API_Element& e) { return e.zone.catInd; }},
    {API_ProfileID, API_WallID, [](const API_Element& e) { return e.wall.profileAttr; }},
};

struct Folosire {
    API_AttrTypeID tip;
    API_AttributeIndex index;
};

bool Foloseste(const API_Elem_Head& cap, void* context) {
    const Folosire& f = *static_cast<const Folosire*>(context);
    if (f.tip == API_LayerID) return cap.layer == f.index;
    API_Element e{};
    bool citit = false;
    for (const Camp& c : kCampuri) {
        if (c.atribut != f.tip || c.element != cap.type.typeID) continue;
        if (!citit) {
            e.header.guid = cap.guid;
            if (ACAPI_Element_Get(&e) != NoError) return false;
            citit = true;
        }
        if (c.din(e) == f.index) return true;
    }
    return false;
}

}  // namespace

// ---- counting ----

const std::vector<API_ElemTypeID>& NumaraElemente::Tipuri = tipuri::Numarate();

NumaraElemente::NumaraElemente(Test test, void* context, int limita, std::vector<API_Guid>* guiduri) {
    if (limita <= 0) return;
    for (API_ElemTypeID tip : Tipuri) {
        GS::Array<API_Guid> lista;
        if (ACAPI_Element_GetElemList(ElemType(tip), &lista) != NoError) continue;
        for (const auto& g : lista) {
            API_Elem_Head cap{};
            cap.guid = g;
            if (ACAPI_Element_GetHeader(&cap) != NoError || !test(cap, context)) continue;
            if (guiduri != nullptr) guiduri->push_back(g);
            if (++numar >= limita) return;
        }
    }
}

// ---- the effect of a change ----

std::vector<atribute::Atribut> DupaTipar(API_AttrTypeID tip, const std::string& tipar) {
    const GS::UniString model = raspuns::Uni(tipar);
    std::vector<atribute::Atribut> r;
    std::string nume;
    for (atribute::Atribut& a : atribute::Atributele(tip)) {
        if (!raspuns::Potriveste(model, a.nume)) continue;
        const std::string n = raspuns::Utf8(a.nume);
        atribute::Noteaza(tip, n, &a.rec);
        nume += (nume.empty() ? "" : ", ") + raspuns::Ghilimele(n);
        r.push_back(std::move(a));
    }
    if (efect::Activ())
        efect::Citit(std::string(atribute::Articulat(tip)) + " după tiparul " + raspuns::Ghilimele(tipar),
                     nume.empty() ? "niciunul" : nume);
    return r;
}

std::vector<API_Guid> CuAtributul(API_AttrTypeID tip, API_AttributeIndex index) {
    std::vector<API_Guid> r;
    const bool folosit = tip == API_LayerID ||
                         std::any_of(std::begin(kCampuri), std::end(kCampuri), [tip](const Camp& c) { return c.atribut == tip; });
    if (!folosit) return r;
    Folosire f{tip, index};
    NumaraElemente(Foloseste, &f, kElementeMaxime, &r);
    return r;
}

void CuElementele(const std::string& unde, const std::vector<API_Guid>& elemente) {
    if (elemente.empty()) return;
    luate::Noteaza(unde, elemente);
    efect::Elemente(static_cast<Int32>(elemente.size()));
    for (const API_Guid& g : elemente) {
        API_Elem_Head cap{};
        cap.guid = g;
        if (ACAPI_Element_GetHeader(&cap) == NoError) efect::PeEtaj(cap.floorInd);
    }
}

int AtributSters(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex index) {
    const std::string subiect = atribute::Subiect(tip, nume);
    efect::Sterge(subiect);
    efect::Global();
    if (atribute::IndexCaNumar(index) == 0) return 0;
    const std::vector<API_Guid> cuEl = CuAtributul(tip, index);
    CuElementele(tip == API_LayerID ? "de pe " + subiect : "care folosesc " + subiect, cuEl);
    return static_cast<int>(cuEl.size());
}

void AtributRedenumit(API_AttrTypeID tip, const std::string& nume) { efect::Schimba(atribute::Subiect(tip, nume), "redenumit"); }

}  // namespace setari
