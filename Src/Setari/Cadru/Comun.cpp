#include "Setari/Cadru/Comun.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "Baze/Baze.hpp"
#include "Efect.hpp"
#include "Lot.hpp"
#include "Luate.hpp"
#include "Memo.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Sursa.hpp"
#include "Tipuri.hpp"

namespace setari {

namespace {

// Where an element kind keeps the index of an attribute kind in its record.
struct Camp {
    API_AttrTypeID atribut;
    API_ElemTypeID element;
    API_AttributeIndex (*din)(const API_Element& e);
};

const Camp kCampuri[] = {
    {API_LinetypeID, API_LineID, [](const API_Element& e) { return e.line.ltypeInd; }},
    {API_LinetypeID, API_PolyLineID, [](const API_Element& e) { return e.polyLine.ltypeInd; }},
    {API_LinetypeID, API_ArcID, [](const API_Element& e) { return e.arc.ltypeInd; }},
    {API_LinetypeID, API_CircleID, [](const API_Element& e) { return e.circle.ltypeInd; }},
    {API_LinetypeID, API_HatchID, [](const API_Element& e) { return e.hatch.contLType; }},
    {API_FilltypeID, API_HatchID, [](const API_Element& e) { return e.hatch.fillInd; }},
    {API_FilltypeID, API_SlabID, [](const API_Element& e) { return e.slab.floorFillInd; }},
    {API_CompWallID, API_WallID, [](const API_Element& e) { return e.wall.composite; }},
    {API_CompWallID, API_SlabID, [](const API_Element& e) { return e.slab.composite; }},
    {API_CompWallID, API_RoofID, [](const API_Element& e) { return e.roof.composite; }},
    {API_CompWallID, API_ShellID, [](const API_Element& e) { return e.shell.composite; }},
    {API_BuildingMaterialID, API_WallID, [](const API_Element& e) { return e.wall.buildingMaterial; }},
    {API_BuildingMaterialID, API_SlabID, [](const API_Element& e) { return e.slab.buildingMaterial; }},
    {API_BuildingMaterialID, API_RoofID, [](const API_Element& e) { return e.roof.buildingMaterial; }},
    {API_BuildingMaterialID, API_ShellID, [](const API_Element& e) { return e.shell.buildingMaterial; }},
    {API_BuildingMaterialID, API_HatchID, [](const API_Element& e) { return e.hatch.buildingMaterial; }},
    {API_MaterialID, API_SlabID, [](const API_Element& e) { return e.slab.sideMat.attributeIndex; }},
    {API_MaterialID, API_RoofID, [](const API_Element& e) { return e.roof.sideMat.attributeIndex; }},
    {API_ZoneCatID, API_ZoneID, [](const API_Element& e) { return e.zone.catInd; }},
    {API_ProfileID, API_WallID, [](const API_Element& e) { return e.wall.profileAttr; }},
};

// Where an element kind keeps indices of an attribute kind in its memo: the segments of columns
// and beams, the edges' surfaces of slabs and roofs, the library part parameters of doors,
// windows, skylights, objects and lamps.
struct ParteMemo {
    API_AttrTypeID atribut;
    API_ElemTypeID element;
    UInt64 masca;
    bool (*are)(const API_ElementMemo& m, API_AttributeIndex index);
    // Every index it holds, added to `r`.
    void (*toate)(const API_ElementMemo& m, std::vector<int>& r);
};

template <class T>
std::size_t Segmente(const T* p) {
    return p == nullptr ? 0 : static_cast<std::size_t>(BMGetPtrSize(reinterpret_cast<GSPtr>(const_cast<T*>(p)))) / sizeof(T);
}

template <class T>
bool InSegmente(const T* p, API_AttrTypeID tip, API_AttributeIndex index) {
    for (std::size_t i = 0, n = Segmente(p); i < n; ++i) {
        const API_AssemblySegmentData& s = p[i].assemblySegmentData;
        if ((tip == API_BuildingMaterialID ? s.buildingMaterial : s.profileAttr) == index) return true;
    }
    return false;
}

template <class T>
void DinSegmente(const T* p, API_AttrTypeID tip, std::vector<int>& r) {
    for (std::size_t i = 0, n = Segmente(p); i < n; ++i) {
        const API_AssemblySegmentData& s = p[i].assemblySegmentData;
        r.push_back(atribute::IndexCaNumar(tip == API_BuildingMaterialID ? s.buildingMaterial : s.profileAttr));
    }
}

void DinLaturi(const API_ElementMemo& m, std::vector<int>& r) {
    for (std::size_t i = 0, n = Segmente(m.sideMaterials); i < n; ++i)
        r.push_back(atribute::IndexCaNumar(m.sideMaterials[i].attributeIndex));
}

bool InLaturi(const API_ElementMemo& m, API_AttributeIndex index) {
    for (std::size_t i = 0, n = Segmente(m.sideMaterials); i < n; ++i)
        if (m.sideMaterials[i].attributeIndex == index) return true;
    return false;
}

// A library part parameter of the kind that names an attribute: its value is the index.
template <API_AddParID kFel>
bool InParametri(const API_ElementMemo& m, API_AttributeIndex index) {
    for (std::size_t i = 0, n = memo::Intrari(m.params); i < n; ++i) {
        const API_AddParType& p = (*m.params)[i];
        if (p.typeID == kFel && p.typeMod == API_ParSimple && std::isfinite(p.value.real) &&
            p.value.real == static_cast<double>(atribute::IndexCaNumar(index)))
            return true;
    }
    return false;
}

template <API_AddParID kFel>
void DinParametri(const API_ElementMemo& m, std::vector<int>& r) {
    for (std::size_t i = 0, n = memo::Intrari(m.params); i < n; ++i) {
        const API_AddParType& p = (*m.params)[i];
        const double v = p.value.real;
        if (p.typeID == kFel && p.typeMod == API_ParSimple && std::isfinite(v) && v >= -2147483648.0 && v <= 2147483647.0 &&
            v == std::floor(v))
            r.push_back(static_cast<int>(v));
    }
}

// The library part kinds, zones' stamps and labels included: the host moves their parameters too.
constexpr API_ElemTypeID kCuParametri[] = {API_DoorID, API_WindowID, API_SkylightID, API_ObjectID,
                                           API_LampID, API_ZoneID,   API_LabelID};

std::vector<ParteMemo> PartiMemo() {
    std::vector<ParteMemo> r = {
        {API_BuildingMaterialID, API_ColumnID, APIMemoMask_ColumnSegment,
         [](const API_ElementMemo& m, API_AttributeIndex i) { return InSegmente(m.columnSegments, API_BuildingMaterialID, i); },
         [](const API_ElementMemo& m, std::vector<int>& in) { DinSegmente(m.columnSegments, API_BuildingMaterialID, in); }},
        {API_BuildingMaterialID, API_BeamID, APIMemoMask_BeamSegment,
         [](const API_ElementMemo& m, API_AttributeIndex i) { return InSegmente(m.beamSegments, API_BuildingMaterialID, i); },
         [](const API_ElementMemo& m, std::vector<int>& in) { DinSegmente(m.beamSegments, API_BuildingMaterialID, in); }},
        {API_ProfileID, API_ColumnID, APIMemoMask_ColumnSegment,
         [](const API_ElementMemo& m, API_AttributeIndex i) { return InSegmente(m.columnSegments, API_ProfileID, i); },
         [](const API_ElementMemo& m, std::vector<int>& in) { DinSegmente(m.columnSegments, API_ProfileID, in); }},
        {API_ProfileID, API_BeamID, APIMemoMask_BeamSegment,
         [](const API_ElementMemo& m, API_AttributeIndex i) { return InSegmente(m.beamSegments, API_ProfileID, i); },
         [](const API_ElementMemo& m, std::vector<int>& in) { DinSegmente(m.beamSegments, API_ProfileID, in); }},
        {API_MaterialID, API_SlabID, APIMemoMask_SideMaterials, InLaturi, DinLaturi},
        {API_MaterialID, API_RoofID, APIMemoMask_SideMaterials, InLaturi, DinLaturi},
    };
    for (API_ElemTypeID t : kCuParametri) {
        r.push_back({API_MaterialID, t, APIMemoMask_AddPars, InParametri<APIParT_Mater>, DinParametri<APIParT_Mater>});
        r.push_back({API_FilltypeID, t, APIMemoMask_AddPars, InParametri<APIParT_FillPat>, DinParametri<APIParT_FillPat>});
        r.push_back({API_LinetypeID, t, APIMemoMask_AddPars, InParametri<APIParT_LineTyp>, DinParametri<APIParT_LineTyp>});
    }
    return r;
}

const std::vector<ParteMemo> kPartiMemo = PartiMemo();

bool AreCampuri(API_AttrTypeID tip) {
    return tip == API_LayerID ||
           std::any_of(std::begin(kCampuri), std::end(kCampuri), [tip](const Camp& c) { return c.atribut == tip; }) ||
           std::any_of(kPartiMemo.begin(), kPartiMemo.end(), [tip](const ParteMemo& p) { return p.atribut == tip; });
}

// The memo parts where an element type keeps indices of the attribute kind; 0 for none.
UInt64 MascaMemo(API_AttrTypeID tip, API_ElemTypeID element) {
    UInt64 masca = 0;
    for (const ParteMemo& p : kPartiMemo)
        if (p.atribut == tip && p.element == element) masca |= p.masca;
    return masca;
}

// An attribute and those whose users moved onto it by earlier items of the request: what names any
// of them uses it.
using Indexuri = std::vector<API_AttributeIndex>;

bool Printre(const Indexuri& indexuri, API_AttributeIndex index) {
    return std::find(indexuri.begin(), indexuri.end(), index) != indexuri.end();
}

bool InMemo(const API_ElementMemo& m, API_AttrTypeID tip, API_ElemTypeID element, const Indexuri& indexuri) {
    return std::any_of(kPartiMemo.begin(), kPartiMemo.end(), [&](const ParteMemo& p) {
        return p.atribut == tip && p.element == element &&
               std::any_of(indexuri.begin(), indexuri.end(), [&](API_AttributeIndex i) { return p.are(m, i); });
    });
}

// The element's record names the attribute.
bool NumesteAtributul(const API_Element& e, API_AttrTypeID tip, const Indexuri& indexuri) {
    if (tip == API_LayerID) return Printre(indexuri, e.header.layer);
    const API_ElemTypeID t = e.header.type.typeID;
    return std::any_of(std::begin(kCampuri), std::end(kCampuri),
                       [&](const Camp& c) { return c.atribut == tip && c.element == t && Printre(indexuri, c.din(e)); });
}

bool CuJoker(const GS::UniString& tipar) { return tipar.Units().find_first_of(u"*?") != std::u16string::npos; }

// The positions of the index whose names now (lot::Acum) may equal the pattern without a wildcard:
// the project's own under that name, and what an earlier operation renames to it.
std::vector<std::size_t> Candidati(const atribute::Index& x, lot::Cheie cheie, const GS::UniString& model) {
    std::vector<std::size_t> r = x.Cu(model.Units());
    if (const std::optional<GS::UniString> vechi = lot::DinProiect(cheie, model)) {
        const std::vector<std::size_t>& altul = x.Cu(raspuns::Mici(*vechi).Units());
        r.insert(r.end(), altul.begin(), altul.end());
        std::sort(r.begin(), r.end());
        r.erase(std::unique(r.begin(), r.end()), r.end());
    }
    return r;
}

}  // namespace

std::vector<atribute::Atribut> DupaTipar(API_AttrTypeID tip, const std::string& tipar) {
    const std::shared_ptr<const atribute::Index> x = atribute::Indexul(tip);
    const lot::Cheie cheie = lot::DeAtribut(tip);
    const bool schimbate = lot::Schimbate(cheie);
    const GS::UniString model = raspuns::Mici(raspuns::Uni(tipar));
    std::vector<atribute::Atribut> r;
    std::string nume;
    // Each attribute under its name now; the lower-cased one of the index while no earlier operation
    // renames or deletes any of the kind.
    const auto ia = [&](std::size_t i) {
        const atribute::Atribut& a = x->toate[i];
        std::optional<GS::UniString> acum = schimbate ? lot::Acum(cheie, a.nume) : std::optional<GS::UniString>(a.nume);
        if (!acum) return;
        const bool potrivit = !schimbate || *acum == a.nume ? raspuns::Glob(model.Units(), x->mici[i])
                                                            : raspuns::Glob(model.Units(), raspuns::Mici(*acum).Units());
        if (!potrivit) return;
        atribute::Atribut gasit = a;
        gasit.nume = std::move(*acum);
        const std::string n = raspuns::Utf8(gasit.nume);
        atribute::Noteaza(tip, n, &gasit.rec);
        nume += (nume.empty() ? "" : ", ") + raspuns::Ghilimele(n);
        r.push_back(std::move(gasit));
    };
    if (CuJoker(model))
        for (std::size_t i = 0; i < x->toate.size(); ++i) ia(i);
    else
        for (std::size_t i : Candidati(*x, cheie, model)) ia(i);
    if (efect::Activ())
        efect::Citit(std::string(atribute::Articulat(tip)) + " după tiparul " + raspuns::Ghilimele(tipar),
                     nume.empty() ? "niciunul" : nume);
    return r;
}

namespace {

// Every index of the attribute kind the element names, in its record and its memo, each once.
void Indicii(const API_Elem_Head& cap, API_AttrTypeID tip, std::vector<int>& r) {
    r.clear();
    if (tip == API_LayerID) {
        r.push_back(atribute::IndexCaNumar(cap.layer));
        return;
    }
    const API_ElemTypeID t = cap.type.typeID;
    if (std::any_of(std::begin(kCampuri), std::end(kCampuri),
                    [&](const Camp& c) { return c.atribut == tip && c.element == t; })) {
        API_Element e{};
        e.header = cap;
        if (ACAPI_Element_Get(&e) == NoError)
            for (const Camp& c : kCampuri)
                if (c.atribut == tip && c.element == t) r.push_back(atribute::IndexCaNumar(c.din(e)));
    }
    if (const UInt64 masca = MascaMemo(tip, t); masca != 0) {
        memo::Memo m(cap.guid, masca);
        if (m.cod == NoError)
            for (const ParteMemo& p : kPartiMemo)
                if (p.atribut == tip && p.element == t) p.toate(m.m, r);
    }
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
}

// The elements that name each attribute of the kind, by index, found in one walk of every database
// in the order InToateBazele walks them; each element's place in that walk, the floor plan's first.
struct Folosiri {
    std::unordered_map<int, Gasite> dupaIndex;
    std::unordered_map<API_Guid, std::size_t, API_GuidHash> ordine;
    std::size_t pePlan = 0;
};

Folosiri Folosite(API_AttrTypeID tip) {
    Folosiri f;
    std::vector<int> indici;
    const auto treci = [&](bool plan) {
        for (API_ElemTypeID t : NumaraElemente::Tipuri) {
            GS::Array<API_Guid> lista;
            if (ACAPI_Element_GetElemList(ElemType(t), &lista) != NoError) continue;
            for (const API_Guid& g : lista) {
                API_Elem_Head cap{};
                cap.guid = g;
                if (ACAPI_Element_GetHeader(&cap) != NoError) continue;
                Indicii(cap, tip, indici);
                if (indici.empty()) continue;
                f.ordine.emplace(g, f.ordine.size());
                for (int i : indici) {
                    Gasite& x = f.dupaIndex[i];
                    x.guiduri.push_back(g);
                    if (plan) ++x.pePlan;
                }
            }
        }
    };
    {
        baze::PePlan plan;
        treci(true);
        f.pePlan = f.ordine.size();
    }
    baze::Revine revine;
    for (const API_DatabaseInfo& b : baze::Celelalte())
        if (ACAPI_Database_ChangeCurrentDatabase(&b) == NoError) treci(false);
    return f;
}

// While a request is prepared, Folosite of each kind, walked once for the request: each deletion
// of an attribute looks its elements up there, so a request costs the project once, not once for
// every attribute it deletes. Preparing changes no element; what an earlier item deletes is left
// out when it is looked up.
struct FolositeInCerere {
    long cerere = 0;
    std::map<API_AttrTypeID, Folosiri> dupaTip;
};
FolositeInCerere folositeInCerere;

const Folosiri& FolositeAcum(API_AttrTypeID tip) {
    if (folositeInCerere.cerere != atribute::Cererea()) folositeInCerere = FolositeInCerere{atribute::Cererea(), {}};
    auto it = folositeInCerere.dupaTip.find(tip);
    if (it == folositeInCerere.dupaTip.end()) it = folositeInCerere.dupaTip.emplace(tip, Folosite(tip)).first;
    return it->second;
}

// The elements that name any of the indexes, each once, in the order of the walk.
Gasite CuAtributele(API_AttrTypeID tip, const Indexuri& indexuri) {
    if (!AreCampuri(tip) || indexuri.empty()) return {};
    // Outside a request the model may change between two look-ups: walked afresh.
    Folosiri afara;
    const Folosiri& folosite = atribute::Cererea() == 0 ? (afara = Folosite(tip)) : FolositeAcum(tip);
    std::vector<std::pair<std::size_t, API_Guid>> gasite;
    std::size_t pePlan = 0;
    for (const API_AttributeIndex index : indexuri) {
        auto g = folosite.dupaIndex.find(atribute::IndexCaNumar(index));
        if (g == folosite.dupaIndex.end()) continue;
        for (const API_Guid& guid : g->second.guiduri)
            if (!luate::StersDe(guid)) gasite.emplace_back(folosite.ordine.at(guid), guid);
    }
    std::sort(gasite.begin(), gasite.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    gasite.erase(std::unique(gasite.begin(), gasite.end(), [](const auto& x, const auto& y) { return x.first == y.first; }),
                 gasite.end());
    Gasite r;
    for (const auto& [ordine, guid] : gasite) {
        if (ordine < folosite.pePlan) ++pePlan;
        r.guiduri.push_back(guid);
    }
    r.pePlan = pePlan;
    return r;
}

}  // namespace

Gasite CuAtributul(API_AttrTypeID tip, API_AttributeIndex index) { return CuAtributele(tip, {index}); }

void CuElementele(const std::string& unde, const Gasite& elemente) {
    if (elemente.guiduri.empty()) return;
    luate::Noteaza(unde, elemente.guiduri);
    // An element an earlier item of the request changes is counted by it.
    efect::Elemente(static_cast<Int32>(
        std::count_if(elemente.guiduri.begin(), elemente.guiduri.end(), [](const API_Guid& g) { return !luate::Numarat(g); })));
    efect::Atinge(elemente.guiduri);
    for (std::size_t i = 0; i < elemente.pePlan && i < elemente.guiduri.size(); ++i) {
        API_Elem_Head cap{};
        cap.guid = elemente.guiduri[i];
        if (ACAPI_Element_GetHeader(&cap) == NoError) efect::PeEtaj(cap.floorInd);
    }
}

// ---- deleting an attribute ----

namespace {

bool InCompozit(const Definitii& d, API_AttrTypeID tip, const Indexuri& indexuri) {
    if (tip == API_BuildingMaterialID && d.d.cwall_compItems != nullptr)
        for (std::size_t i = 0, n = memo::Intrari(d.d.cwall_compItems); i < n; ++i)
            if (Printre(indexuri, (*d.d.cwall_compItems)[i].buildingMaterial)) return true;
    if (tip == API_LinetypeID && d.d.cwall_compLItems != nullptr)
        for (std::size_t i = 0, n = memo::Intrari(d.d.cwall_compLItems); i < n; ++i)
            if (Printre(indexuri, (*d.d.cwall_compLItems)[i].ltypeInd)) return true;
    return false;
}

// The other attributes that name it, each as an effect names it.
std::vector<std::string> AtributePeAtribut(API_AttrTypeID tip, const Indexuri& indexuri) {
    std::vector<std::string> r;
    if (tip == API_BuildingMaterialID || tip == API_LinetypeID)
        for (const atribute::Atribut& c : atribute::Atributele(API_CompWallID))
            if (InCompozit(Definitii(API_CompWallID, c.rec.header.index), tip, indexuri))
                r.push_back(atribute::Subiect(API_CompWallID, raspuns::Utf8(c.nume)));
    if (tip == API_FilltypeID || tip == API_MaterialID)
        for (const atribute::Atribut& m : atribute::Atributele(API_BuildingMaterialID))
            if (Printre(indexuri, tip == API_FilltypeID ? m.rec.buildingMaterial.cutFill : m.rec.buildingMaterial.cutMaterial))
                r.push_back(atribute::Subiect(API_BuildingMaterialID, raspuns::Utf8(m.nume)));
    if (tip == API_LayerID)
        for (const atribute::Atribut& c : atribute::Atributele(API_LayerCombID)) {
            Definitii d(API_LayerCombID, c.rec.header.index);
            if (d.cod == NoError && d.d.layer_statItems != nullptr &&
                std::any_of(indexuri.begin(), indexuri.end(),
                            [&](API_AttributeIndex i) { return d.d.layer_statItems->ContainsKey(i); }))
                r.push_back(atribute::Subiect(API_LayerCombID, raspuns::Utf8(c.nume)));
        }
    return r;
}

// The favourites whose settings name the attribute, as "favorita „X”", in the tools' order.
std::vector<std::string> FavoritePeAtribut(API_AttrTypeID tip, const Indexuri& indexuri) {
    std::vector<std::string> r;
    if (!AreCampuri(tip) || indexuri.empty()) return r;
    for (API_ElemTypeID t : tipuri::Numarate()) {
        GS::Array<GS::UniString> nume;
        short numar = 0;
        if (ACAPI_Favorite_GetNum(ElemType(t), &numar, nullptr, &nume) != NoError) continue;
        const UInt64 masca = MascaMemo(tip, t);
        for (const GS::UniString& n : nume) {
            API_Favorite f;
            f.name = n;
            f.element = API_Element{};
            if (masca != 0) f.memo = API_ElementMemo{};
            const bool citita = ACAPI_Favorite_Get(&f) == NoError;
            const bool da =
                citita && (NumesteAtributul(f.element, tip, indexuri) || (f.memo && InMemo(*f.memo, tip, t, indexuri)));
            if (f.memo) ACAPI_DisposeElemMemoHdls(&*f.memo);
            if (da) r.push_back("favorita " + raspuns::Ghilimele(raspuns::Utf8(n)));
        }
    }
    return r;
}

// The tools whose defaults name the attribute, as "implicitele uneltei Perete", in type order.
std::vector<std::string> UnelteCu(API_AttrTypeID tip, const Indexuri& indexuri) {
    std::vector<std::string> r;
    if (!AreCampuri(tip) || indexuri.empty()) return r;
    for (API_ElemTypeID t : tipuri::Numarate()) {
        API_Element e{};
        e.header.type = ElemType(t);
        // The memo too where the tool keeps such indices there (a door's parameters).
        const UInt64 masca = MascaMemo(tip, t);
        memo::Memo m;
        if (ACAPI_Element_GetDefaults(&e, masca != 0 ? &m.m : nullptr) != NoError) continue;
        if (!NumesteAtributul(e, tip, indexuri) && (masca == 0 || !InMemo(m.m, tip, t, indexuri))) continue;
        const tipuri::Tip* k = tipuri::DupaApi(t);
        r.push_back(std::string("implicitele uneltei ") + (k != nullptr && k->eticheta != nullptr ? k->eticheta : "?"));
    }
    return r;
}

// The kinds a sentence names in the feminine: "o folosesc", "alta".
bool Feminin(API_AttrTypeID tip) {
    return tip == API_FilltypeID || tip == API_MaterialID || tip == API_LayerCombID || tip == API_ZoneCatID;
}

// The attribute (none: `index` 0), and those that the request's earlier items delete whose users
// moved onto it: what names any of them names it once those items are applied.
Indexuri CuCeleMutate(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex index) {
    Indexuri r = lot::MutatePe(lot::DeAtribut(tip), index, raspuns::Uni(nume));
    if (atribute::IndexCaNumar(index) != 0) r.insert(r.begin(), index);
    return r;
}

}  // namespace

std::string Inlocuitor(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex sters, API_AttributeIndex* index) {
    if (index != nullptr) *index = ACAPI_CreateAttributeIndex(0);
    if (tip == API_ProfileID) return {};
    std::string r;
    // The project as the request's earlier operations leave it: what they delete is gone, what
    // they rename goes by its new name, what they make comes after the rest.
    for (const atribute::Atribut& a : atribute::Atributele(tip)) {
        if (a.rec.header.index == sters || (tip == API_LinetypeID && a.rec.linetype.type != APILine_SolidLine)) continue;
        const std::optional<GS::UniString> acum = lot::Acum(lot::DeAtribut(tip), a.nume);
        if (!acum) continue;
        r = raspuns::Utf8(*acum);
        if (index != nullptr) *index = a.rec.header.index;
        atribute::Noteaza(tip, r, &a.rec);
        break;
    }
    if (r.empty() && tip != API_LinetypeID)
        for (const GS::UniString& facut : lot::nume[lot::DeAtribut(tip)])
            if (raspuns::Mici(facut) != raspuns::Mici(raspuns::Uni(nume))) {
                r = raspuns::Utf8(facut);
                break;
            }
    if (efect::Activ())
        efect::Citit("înlocuitorul pentru " + atribute::Subiect(tip, nume), r.empty() ? "niciunul" : atribute::Subiect(tip, r));
    return r;
}

namespace {

// What names the attribute, as words, and whether a verb after them goes in the plural.
struct Cine {
    std::string text;
    bool multe = false;
};

Cine CineFoloseste(API_AttrTypeID tip, const Indexuri& indexuri) {
    std::vector<std::string> parti;
    const std::size_t n = CuAtributele(tip, indexuri).guiduri.size();
    if (n > 0) parti.push_back(Bucati(static_cast<long long>(n), "element", "elemente"));
    for (std::string& u : UnelteCu(tip, indexuri)) parti.push_back(std::move(u));
    for (std::string& f : FavoritePeAtribut(tip, indexuri)) parti.push_back(std::move(f));
    for (std::string& a : AtributePeAtribut(tip, indexuri)) parti.push_back(std::move(a));
    Cine r;
    r.text = Insirare(parti);
    r.multe = parti.size() > 1 || n > 1;
    return r;
}

}  // namespace

std::string Insirare(const std::vector<std::string>& parti) {
    std::string r;
    for (const std::string& p : parti) r += (r.empty() ? "" : ", ") + p;
    return r;
}

std::string Folositori(API_AttrTypeID tip, API_AttributeIndex index) { return CineFoloseste(tip, {index}).text; }

std::string FaraInlocuitor(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex index, std::string* inlocuitor,
                           API_AttributeIndex* indexInlocuitor) {
    *inlocuitor = Inlocuitor(tip, nume, index, indexInlocuitor);
    if (!inlocuitor->empty() || tip == API_ProfileID) return {};
    const Cine cine = CineFoloseste(tip, CuCeleMutate(tip, nume, index));
    if (cine.text.empty()) return {};
    const bool f = Feminin(tip);
    return "nu se poate șterge " + atribute::Subiect(tip, nume) + ": " + (f ? "o " : "îl ") +
           (cine.multe ? "folosesc " : "folosește ") + cine.text +
           (f ? " și nu rămâne alta care să-i ia locul" : " și nu rămâne altul care să-i ia locul");
}

std::string StergeAtributul(const API_Attr_Head& cap) {
    API_Attribute a{};
    GS::UniString nume;
    const std::string subiect = atribute::Subiect(cap.typeID, atribute::CuNume(cap, &a, &nume) ? raspuns::Utf8(nume) : "?");
    if (std::string refuz = raspuns::Refuzat(atribute::StergeAtribut(cap)); !refuz.empty()) return refuz;
    const Cine cine = CineFoloseste(cap.typeID, {cap.index});
    if (cine.text.empty()) return {};
    return "Archicad a șters " + subiect + ", dar încă " + (Feminin(cap.typeID) ? "o " : "îl ") +
           (cine.multe ? "folosesc: " : "folosește: ") + cine.text;
}

Sterse AtributSters(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex index) {
    const std::string subiect = atribute::Subiect(tip, nume);
    // What an earlier item moved onto it moves on, or goes, with it.
    const Indexuri indexuri = CuCeleMutate(tip, nume, index);
    lot::Sterge(lot::DeAtribut(tip), nume);
    efect::Sterge(subiect);
    efect::Global();
    // Counted whole, and none where nothing uses it.
    efect::Elemente(0);
    Sterse r;
    if (indexuri.empty()) return r;
    Gasite cuEl = CuAtributele(tip, indexuri);
    r.elemente = static_cast<int>(cuEl.guiduri.size());
    r.inAfaraPlanului = r.elemente - static_cast<int>(cuEl.pePlan);
    if (tip == API_LayerID) {
        // A door or window does not outlive its wall: those set in a wall on the layer go too.
        const auto capatPlan = cuEl.guiduri.begin() + static_cast<std::ptrdiff_t>(cuEl.pePlan);
        std::vector<API_Guid> goluri;
        {
            baze::PePlan plan;
            goluri = luate::GolurileDin(std::vector<API_Guid>(cuEl.guiduri.begin(), capatPlan));
        }
        r.goluri = static_cast<int>(goluri.size());
        r.elemente += r.goluri;
        cuEl.guiduri.insert(cuEl.guiduri.begin() + static_cast<std::ptrdiff_t>(cuEl.pePlan), goluri.begin(), goluri.end());
        cuEl.pePlan += goluri.size();
        // And the labels of any of them, wherever they stand.
        const std::vector<API_Guid> etichete = luate::Etichetele(cuEl.guiduri, subiect);
        r.etichete = static_cast<int>(etichete.size());
        r.elemente += r.etichete;
        cuEl.guiduri.insert(cuEl.guiduri.end(), etichete.begin(), etichete.end());
        efect::Ia(cuEl.guiduri);
    }
    CuElementele(tip == API_LayerID ? "de pe " + subiect : "care folosesc " + subiect, cuEl);
    // The tools and favourites that move with it, the attributes that name it (which, for a layer,
    // are the combinations that forget it).
    r.unelte = UnelteCu(tip, indexuri);
    r.favorite = FavoritePeAtribut(tip, indexuri);
    (tip == API_LayerID ? r.combinatii : r.atribute) = AtributePeAtribut(tip, indexuri);
    if (efect::Activ()) {
        efect::Citit("favoritele care folosesc " + subiect, Insirare(r.favorite));
        efect::Citit("atributele care folosesc " + subiect, Insirare(tip == API_LayerID ? r.combinatii : r.atribute));
    }
    return r;
}

void AtributMutat(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex index, const std::string& pe,
                  API_AttributeIndex indexPe) {
    lot::Muta(lot::DeAtribut(tip), index, raspuns::Uni(nume), indexPe, raspuns::Uni(pe));
}

std::string NumiteleTrec(const Sterse& s, const std::string& pe) {
    std::vector<std::string> trec = s.unelte;
    trec.insert(trec.end(), s.favorite.begin(), s.favorite.end());
    trec.insert(trec.end(), s.atribute.begin(), s.atribute.end());
    if (trec.empty()) return {};
    // "implicitele uneltei …" is a plural of its own.
    const bool unul = trec.size() == 1 && s.unelte.empty();
    return "; " + Insirare(trec) + (unul ? " trece pe " : " trec pe ") + pe;
}

std::string Bucati(long long n, const char* unul, const char* multe) {
    if (n == 1) return std::string("1 ") + unul;
    const long long rest = n % 100;
    return std::to_string(n) + (rest >= 1 && rest <= 19 ? " " : " de ") + multe;
}

}  // namespace setari
