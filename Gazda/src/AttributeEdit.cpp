#include "AttributeEdit.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <unordered_set>
#include <utility>

#include "ControlAtribute.hpp"
#include "Memory.hpp"
#include "Model.hpp"

using namespace gazda;

namespace {

// The field a test made the host forget when it moves a deleted attribute's users.
std::string& CampUitat() {
    static std::string camp;
    return camp;
}

bool TipCunoscut(API_AttrTypeID tip) {
    switch (tip) {
        case API_LayerID:
        case API_LinetypeID:
        case API_FilltypeID:
        case API_CompWallID:
        case API_MaterialID:
        case API_LayerCombID:
        case API_ZoneCatID:
        case API_ProfileID:
        case API_PenTableID:
        case API_BuildingMaterialID:
            return true;
        default:
            return false;
    }
}

// The name the record brings, as far as the host keeps it.
GS::UniString NumeDat(const API_Attribute& a) {
    if (a.header.uniStringNamePtr != nullptr) return Taiat(*a.header.uniStringNamePtr, API_AttrNameLen);
    return GS::UniString(std::string(a.header.name, strnlen(a.header.name, sizeof a.header.name)));
}

GS::UniString Mici(GS::UniString s) {
    s.ToLowerCase();
    return s;
}

// The attribute's name in small letters, lower-cased once for as long as the name stays the same.
const GS::UniString& NumeMic(Atribut& a) {
    if (a.numeMicDin != a.nume) {
        a.numeMic = Mici(a.nume);
        a.numeMicDin = a.nume;
    }
    return a.numeMic;
}

// Whether another attribute than `afaraDe` carries the name `mic` (in small letters).
bool AreNumele(Atribut& a, const GS::UniString& mic, API_AttributeIndex afaraDe) {
    return a.rec.header.index != afaraDe && NumeMic(a) == mic;
}

// Another attribute of the list already carries this name, ignoring letter case.
bool NumeLuat(std::vector<Atribut>& lista, const GS::UniString& nume, API_AttributeIndex afaraDe) {
    GS::UniString mic = Mici(nume);
    return std::any_of(lista.begin(), lista.end(), [&](Atribut& a) { return AreNumele(a, mic, afaraDe); });
}

std::vector<API_CWallComponent> Straturi(API_CWallComponent** h) {
    std::vector<API_CWallComponent> r;
    if (h == nullptr) return r;
    std::size_t n = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(h))) / sizeof(API_CWallComponent);
    r.assign(*h, *h + n);
    return r;
}

// The record as the model keeps it: no pointers, the name beside it.
void PuneRecord(Atribut& a, const API_Attribute& r) {
    a.rec = r;
    a.rec.header.uniStringNamePtr = nullptr;
    std::memset(a.rec.header.name, 0, sizeof a.rec.header.name);
    if (r.header.typeID == API_BuildingMaterialID) {
        if (r.buildingMaterial.id != nullptr) a.id = *r.buildingMaterial.id;
        if (r.buildingMaterial.manufacturer != nullptr) a.producator = *r.buildingMaterial.manufacturer;
        if (r.buildingMaterial.description != nullptr) a.descriere = *r.buildingMaterial.description;
        a.rec.buildingMaterial.id = a.rec.buildingMaterial.manufacturer = a.rec.buildingMaterial.description = nullptr;
    }
}

void PuneStraturi(Atribut& a, API_CWallComponent** h) {
    if (a.rec.header.typeID != API_CompWallID || h == nullptr) return;
    a.straturi = Straturi(h);
    a.rec.compWall.nComps = static_cast<Int16>(a.straturi.size());
    a.rec.compWall.totalThick = 0;
    for (const auto& s : a.straturi) a.rec.compWall.totalThick += s.fillThick;
}

template <class T>
std::vector<T> DinHandle(T** h) {
    std::size_t n = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(h))) / sizeof(T);
    return std::vector<T>(*h, *h + n);
}

// The lists the definitions bring replace the stored ones; what they leave null stays.
void PuneDefinitii(Atribut& a, const API_AttributeDefExt* d) {
    if (d == nullptr) return;
    PuneStraturi(a, d->cwall_compItems);
    API_AttrTypeID tip = a.rec.header.typeID;
    if (tip == API_PenTableID && d->penItems != nullptr) a.creioane.assign(d->penItems->begin(), d->penItems->end());
    if (tip == API_LinetypeID && d->ltype_dashItems != nullptr) a.liniute = DinHandle(d->ltype_dashItems);
    if (tip == API_FilltypeID && d->fill_lineItems != nullptr) a.model = DinHandle(d->fill_lineItems);
    if (tip == API_CompWallID && d->cwall_compLItems != nullptr) a.liniiStraturi = DinHandle(d->cwall_compLItems);
    if (tip == API_ProfileID && d->profile_shapeItems != nullptr) a.forma = DinHandle(d->profile_shapeItems);
    if (tip == API_ZoneCatID && d->zone_addParItems != nullptr) {
        a.stampila = DinHandle(d->zone_addParItems);
        for (auto& p : a.stampila) p.value.array = nullptr;  // the stamp keeps scalar values only
    }
    if (tip == API_FilltypeID && d->fill_lineLength != nullptr) a.lungimiModel = DinHandle(d->fill_lineLength);
    if (tip == API_LayerCombID && d->layer_statItems != nullptr) {
        a.stari.clear();
        for (const auto& [strat, stare] : *d->layer_statItems) a.stari[strat.value] = stare;
        a.rec.layerComb.lNumb = static_cast<Int32>(a.stari.size());
    }
}

GSErrCode Creeaza(const char* functie, API_Attribute* attr, const API_AttributeDefExt* defs) {
    if (GSErrCode err = Intrare(functie); err != NoError) return err;
    if (attr == nullptr || !TipCunoscut(attr->header.typeID)) return APIERR_BADPARAMETERS;
    GS::UniString nume = NumeDat(*attr);
    if (nume.IsEmpty()) return APIERR_BADPARAMETERS;
    API_AttrTypeID tip = attr->header.typeID;
    auto& lista = P().atribute[tip];
    // One walk of the list: the name taken, the highest index, the GUID taken.
    GS::UniString mic = Mici(nume);
    Int32 index = tip == API_LayerID ? APIApplicationLayerAttributeIndex.value : 0;
    API_Guid guid = attr->header.guid;
    bool guidLuat = false;
    for (auto& a : lista) {
        if (AreNumele(a, mic, API_AttributeIndex{0})) return APIERR_NAMEINUSE;  // no attribute has index 0
        index = std::max(index, a.rec.header.index.value);
        guidLuat = guidLuat || a.rec.header.guid == guid;
    }
    ++index;
    if (guid == APINULLGuid || guidLuat) guid = GS::Guid::Generate().ToAPIGuid();

    Atribut nou;
    PuneRecord(nou, *attr);
    nou.rec.header.index = API_AttributeIndex{index};
    nou.rec.header.guid = guid;
    nou.nume = nume;
    nou.numeMic = mic;
    nou.numeMicDin = nume;
    if (tip == API_LayerCombID) nou.rec.layerComb.inEffect = false;
    PuneDefinitii(nou, defs);
    lista.push_back(nou);
    attr->header.index = nou.rec.header.index;
    attr->header.guid = guid;
    Noteaza([tip, index] {
        auto& l = P().atribute[tip];
        l.erase(std::remove_if(l.begin(), l.end(), [&](const Atribut& a) { return a.rec.header.index.value == index; }), l.end());
    });
    return NoError;
}

// Walls and slabs built of the composite take its thickness.
void GrosimeDinCompozit(API_AttributeIndex compozit, double grosime) {
    struct Vechi {
        API_Guid element;
        double grosime;
    };
    std::vector<Vechi> vechi;
    for (auto& baza : P().baze)
        for (auto& el : baza->elemente) {
            double* g = nullptr;
            if (el->Tip() == API_WallID && el->rec.wall.modelElemStructureType == API_CompositeStructure &&
                el->rec.wall.composite == compozit)
                g = &el->rec.wall.thickness;
            if (el->Tip() == API_SlabID && el->rec.slab.modelElemStructureType == API_CompositeStructure &&
                el->rec.slab.composite == compozit)
                g = &el->rec.slab.thickness;
            if (g == nullptr) continue;
            vechi.push_back(Vechi{el->Guid(), *g});
            *g = grosime;
        }
    if (vechi.empty()) return;
    ModelSchimbat();
    Noteaza([vechi] {
        for (const auto& v : vechi)
            if (Element* e = GasesteElement(v.element))
                (e->Tip() == API_WallID ? e->rec.wall.thickness : e->rec.slab.thickness) = v.grosime;
        ModelSchimbat();
    });
}

GSErrCode Modifica(const char* functie, API_Attribute* attr, const API_AttributeDefExt* defs) {
    if (GSErrCode err = Intrare(functie); err != NoError) return err;
    if (attr == nullptr) return APIERR_BADPARAMETERS;
    API_AttrTypeID tip = attr->header.typeID;
    Atribut* a = GasesteAtribut(tip, attr->header.index);
    if (a == nullptr) return APIERR_NOTFOUND;
    // A GUID, when the record brings one, must be the attribute's at that index.
    if (attr->header.guid != APINULLGuid && attr->header.guid != a->rec.header.guid) return APIERR_NOTFOUND;
    bool stratIntern = tip == API_LayerID && a->rec.header.index == APIApplicationLayerAttributeIndex;
    GS::UniString nume = stratIntern ? a->nume : NumeDat(*attr);
    if (nume.IsEmpty()) return APIERR_BADPARAMETERS;
    if (nume != a->nume && NumeLuat(P().atribute[tip], nume, a->rec.header.index)) return APIERR_NAMEINUSE;

    Atribut vechi = *a;
    PuneRecord(*a, *attr);
    a->rec.header.typeID = tip;
    a->rec.header.index = vechi.rec.header.index;
    a->rec.header.guid = vechi.rec.header.guid;
    a->nume = nume;
    if (tip == API_LayerCombID) a->rec.layerComb.inEffect = vechi.rec.layerComb.inEffect;  // read only
    PuneDefinitii(*a, defs);
    Noteaza([vechi] {
        if (Atribut* x = GasesteAtribut(vechi.rec.header.typeID, vechi.rec.header.index)) *x = vechi;
    });
    if (tip == API_CompWallID && a->rec.compWall.totalThick != vechi.rec.compWall.totalThick)
        GrosimeDinCompozit(a->rec.header.index, a->rec.compWall.totalThick);
    return NoError;
}

// Every field of the element records the host keeps that names an attribute: for which attribute
// kind, which element type (API_ZombieElemID: every type), and how to reach the indices it holds
// in an element (its record, its segments, its edges' surfaces, its library part parameters, its
// composite quantities). Named as a test names the field that a faulty move leaves behind.
using Vizita = std::function<void(API_AttributeIndex&)>;

struct Trimitere {
    const char* camp;
    API_AttrTypeID atribut;
    API_ElemTypeID element;
    void (*fiecare)(Element& e, const Vizita& f);
};

#define IN_RECORD(atr, elem, membru)                                              \
    Trimitere {                                                                   \
#membru, atr, elem, [](Element & e, const Vizita& f) { f(e.rec.membru); } \
    }

// A library part parameter of the kind holds the attribute's index as its value.
template <API_AddParID kFel>
void InParametri(Element& e, const Vizita& f) {
    for (auto& p : e.parametri) {
        if (p.tip != kFel || p.mod != API_ParSimple || !std::isfinite(p.real) || std::abs(p.real) > 2147483647.0) continue;
        API_AttributeIndex i{static_cast<Int32>(p.real)};
        f(i);
        p.real = i.value;
    }
}

const Trimitere kTrimiteri[] = {
    IN_RECORD(API_LayerID, API_ZombieElemID, header.layer),
    IN_RECORD(API_LinetypeID, API_LineID, line.ltypeInd),
    IN_RECORD(API_LinetypeID, API_PolyLineID, polyLine.ltypeInd),
    IN_RECORD(API_LinetypeID, API_ArcID, arc.ltypeInd),
    IN_RECORD(API_LinetypeID, API_CircleID, circle.ltypeInd),
    IN_RECORD(API_LinetypeID, API_HatchID, hatch.contLType),
    IN_RECORD(API_FilltypeID, API_HatchID, hatch.fillInd),
    IN_RECORD(API_FilltypeID, API_SlabID, slab.floorFillInd),
    IN_RECORD(API_CompWallID, API_WallID, wall.composite),
    IN_RECORD(API_CompWallID, API_SlabID, slab.composite),
    IN_RECORD(API_CompWallID, API_RoofID, roof.composite),
    IN_RECORD(API_CompWallID, API_ShellID, shell.composite),
    IN_RECORD(API_BuildingMaterialID, API_WallID, wall.buildingMaterial),
    IN_RECORD(API_BuildingMaterialID, API_SlabID, slab.buildingMaterial),
    IN_RECORD(API_BuildingMaterialID, API_RoofID, roof.buildingMaterial),
    IN_RECORD(API_BuildingMaterialID, API_ShellID, shell.buildingMaterial),
    IN_RECORD(API_BuildingMaterialID, API_HatchID, hatch.buildingMaterial),
    IN_RECORD(API_MaterialID, API_SlabID, slab.sideMat.attributeIndex),
    IN_RECORD(API_MaterialID, API_RoofID, roof.sideMat.attributeIndex),
    IN_RECORD(API_ZoneCatID, API_ZoneID, zone.catInd),
    IN_RECORD(API_ProfileID, API_WallID, wall.profileAttr),
    {"segmente.buildingMaterial", API_BuildingMaterialID, API_ZombieElemID,
     [](Element& e, const Vizita& f) {
         for (auto& s : e.segmente) f(s.buildingMaterial);
     }},
    {"segmente.profileAttr", API_ProfileID, API_ZombieElemID,
     [](Element& e, const Vizita& f) {
         for (auto& s : e.segmente) f(s.profileAttr);
     }},
    {"materialeLaterale", API_MaterialID, API_ZombieElemID,
     [](Element& e, const Vizita& f) {
         for (auto& m : e.materialeLaterale) f(m.attributeIndex);
     }},
    {"compozite.buildMatIndices", API_BuildingMaterialID, API_ZombieElemID,
     [](Element& e, const Vizita& f) {
         if (e.compozite)
             for (auto& c : *e.compozite) f(c.buildMatIndices);
     }},
    {"parametri.Mater", API_MaterialID, API_ZombieElemID, InParametri<APIParT_Mater>},
    {"parametri.FillPat", API_FilltypeID, API_ZombieElemID, InParametri<APIParT_FillPat>},
    {"parametri.LineTyp", API_LinetypeID, API_ZombieElemID, InParametri<APIParT_LineTyp>},
};

#undef IN_RECORD

// The fill and the surface a building material is cut with.
const std::pair<API_AttrTypeID, std::size_t> kInMateriale[] = {
    {API_FilltypeID, offsetof(API_Attribute, buildingMaterial.cutFill)},
    {API_MaterialID, offsetof(API_Attribute, buildingMaterial.cutMaterial)},
};

API_AttributeIndex& CampAtribut(API_Attribute& a, std::size_t loc) {
    return *reinterpret_cast<API_AttributeIndex*>(reinterpret_cast<char*>(&a) + loc);
}

// The elements on a deleted layer go with it, in every database, and so does what hangs on them
// (the doors, windows and skylights set in a wall among them, the labels of any of them, whatever
// their layer); kept whole (not copied) for Undo to put back.
std::shared_ptr<ElementeScoase> ScoatePeStrat(API_AttributeIndex strat) {
    std::unordered_set<API_Guid, API_GuidHash> pleaca;
    for (auto& baza : P().baze)
        for (auto& el : baza->elemente)
            if (el->rec.header.layer == strat) pleaca.insert(el->Guid());
    return ScoateElementele(pleaca);
}

// What takes a deleted attribute's place in what used it, from the attributes that remain: the
// first of its type, a solid line type for line types (the built-in layer comes first among
// layers); none (index 0) for a profile, whose elements fall back to a basic structure, or when
// nothing of the type remains.
API_AttributeIndex Inlocuitor(API_AttrTypeID tip) {
    if (tip == API_ProfileID) return API_AttributeIndex{0};
    const auto& lista = P().atribute[tip];
    if (tip == API_LinetypeID)
        for (const auto& a : lista)
            if (a.rec.linetype.type == APILine_SolidLine) return a.rec.header.index;
    return lista.empty() ? API_AttributeIndex{0} : lista.front().rec.header.index;
}

// Whether a field of an element (or a tool's defaults, or a favourite) names the deleted attribute,
// but for the one a test made the host forget; with `nou`, each such field is pointed to it.
bool CampuriCuAtributul(Element& e, API_AttrTypeID tip, API_AttributeIndex sters, const API_AttributeIndex* nou) {
    bool gasit = false;
    for (const auto& t : kTrimiteri) {
        if (t.atribut != tip || (t.element != API_ZombieElemID && t.element != e.Tip()) || CampUitat() == t.camp) continue;
        t.fiecare(e, [&](API_AttributeIndex& camp) {
            if (camp != sters) return;
            if (nou != nullptr) camp = *nou;
            gasit = true;
        });
    }
    return gasit;
}

// Points every field of an element that names the deleted attribute to its replacement; true when any did.
bool MutaElementul(Element& e, API_AttrTypeID tip, API_AttributeIndex sters, API_AttributeIndex nou) {
    bool mutat = CampuriCuAtributul(e, tip, sters, &nou);
    // What was shaped by a deleted profile falls back to a basic structure.
    if (mutat && tip == API_ProfileID) {
        if (e.Tip() == API_WallID && e.rec.wall.modelElemStructureType == API_ProfileStructure &&
            e.rec.wall.profileAttr.value == 0)
            e.rec.wall.modelElemStructureType = API_BasicStructure;
        for (auto& s : e.segmente)
            if (s.modelElemStructureType == API_ProfileStructure && s.profileAttr.value == 0)
                s.modelElemStructureType = API_BasicStructure;
    }
    return mutat;
}

// Points an attribute's references to the deleted one to its replacement: the skins and lines
// of a composite, the cut fill and surface of a building material, a layer's state in a
// combination (dropped); true when any did.
bool MutaAtributul(Atribut& a, API_AttrTypeID tip, API_AttributeIndex sters, API_AttributeIndex nou) {
    bool mutat = false;
    API_AttrTypeID al = a.rec.header.typeID;
    if (al == API_CompWallID && tip == API_BuildingMaterialID)
        for (auto& s : a.straturi)
            if (s.buildingMaterial == sters) s.buildingMaterial = nou, mutat = true;
    if (al == API_CompWallID && tip == API_LinetypeID)
        for (auto& l : a.liniiStraturi)
            if (l.ltypeInd == sters) l.ltypeInd = nou, mutat = true;
    if (al == API_BuildingMaterialID)
        for (const auto& [atribut, loc] : kInMateriale)
            if (atribut == tip && CampAtribut(a.rec, loc) == sters) CampAtribut(a.rec, loc) = nou, mutat = true;
    if (al == API_LayerCombID && tip == API_LayerID && a.stari.erase(sters.value) > 0) {
        a.rec.layerComb.lNumb = static_cast<Int32>(a.stari.size());
        mutat = true;
    }
    return mutat;
}

// What a deletion changed in what used the attribute, as it was before.
struct Mutari {
    std::vector<Element> elemente;
    std::map<API_ElemTypeID, Element> unelte;
    std::vector<std::pair<std::size_t, Element>> favorite;
    std::vector<Atribut> atribute;
    bool Gol() const { return elemente.empty() && unelte.empty() && favorite.empty() && atribute.empty(); }
};

// Everything that used the attribute moves to `nou`: elements, tool defaults, favourites and the
// attributes that name it. Returns what moved, as it was.
Mutari Reatribuie(API_AttrTypeID tip, API_AttributeIndex sters, API_AttributeIndex nou) {
    Mutari m;
    for (auto& baza : P().baze)
        for (auto& el : baza->elemente) {
            // Only what uses the attribute is copied for Undo: a project's every element is not.
            if (!CampuriCuAtributul(*el, tip, sters, nullptr)) continue;
            m.elemente.push_back(*el);
            MutaElementul(*el, tip, sters, nou);
        }
    for (auto& [unealta, el] : P().implicite) {
        Element inainte = el;
        if (MutaElementul(el, tip, sters, nou)) m.unelte.emplace(unealta, std::move(inainte));
    }
    for (std::size_t i = 0; i < P().favorite.size(); ++i) {
        Element inainte = P().favorite[i].element;
        if (MutaElementul(P().favorite[i].element, tip, sters, nou)) m.favorite.emplace_back(i, std::move(inainte));
    }
    for (auto& [alTip, lista] : P().atribute)
        for (auto& a : lista) {
            Atribut inainte = a;
            if (MutaAtributul(a, tip, sters, nou)) m.atribute.push_back(std::move(inainte));
        }
    if (!m.elemente.empty()) ModelSchimbat();
    return m;
}

void Restaureaza(const Mutari& m) {
    for (const auto& vechi : m.elemente)
        if (Element* e = GasesteElement(vechi.Guid())) {
            *e = vechi;
            ElementSchimbat(*e);
        }
    for (const auto& [unealta, vechi] : m.unelte) P().implicite[unealta] = vechi;
    for (const auto& [loc, vechi] : m.favorite)
        if (loc < P().favorite.size()) P().favorite[loc].element = vechi;
    for (const auto& vechi : m.atribute)
        if (Atribut* a = GasesteAtribut(vechi.rec.header.typeID, vechi.rec.header.index)) *a = vechi;
    if (!m.elemente.empty()) ModelSchimbat();
}

}  // namespace

namespace {

API_AttributeDefExt Extinse(const API_AttributeDef* defs) {
    API_AttributeDefExt d{};
    if (defs != nullptr) {
        d.cwall_compItems = defs->cwall_compItems;
        d.fill_lineItems = defs->fill_lineItems;
        d.fill_lineLength = defs->fill_lineLength;
        d.ltype_dashItems = defs->ltype_dashItems;
    }
    return d;
}

}  // namespace

GSErrCode ACAPI_Attribute_Create(API_Attribute* attribute, API_AttributeDef* defs) {
    API_AttributeDefExt d = Extinse(defs);
    GSErrCode err = Creeaza("ACAPI_Attribute_Create", attribute, &d);
    if (err == NoError && defs != nullptr)
        if (Atribut* a = GasesteAtribut(attribute->header.typeID, attribute->header.index)) PuneDefinitiaVeche(*a, *defs);
    return err;
}

GSErrCode ACAPI_Attribute_CreateExt(API_Attribute* attribute, API_AttributeDefExt* defs) {
    return Creeaza("ACAPI_Attribute_CreateExt", attribute, defs);
}

GSErrCode ACAPI_Attribute_Modify(API_Attribute* attribute, API_AttributeDef* defs) {
    API_AttributeDefExt d = Extinse(defs);
    return Modifica("ACAPI_Attribute_Modify", attribute, &d);
}

GSErrCode ACAPI_Attribute_ModifyExt(API_Attribute* attribute, API_AttributeDefExt* defs) {
    return Modifica("ACAPI_Attribute_ModifyExt", attribute, defs);
}

GSErrCode ACAPI_Navigator_ChangeCurrLayerComb(const API_AttributeIndex& index) {
    if (GSErrCode err = Intrare("ACAPI_Navigator_ChangeCurrLayerComb"); err != NoError) return err;
    if (GasesteAtribut(API_LayerCombID, index) == nullptr) return APIERR_BADINDEX;
    auto& lista = P().atribute[API_LayerCombID];
    std::vector<bool> vechi;
    for (auto& c : lista) {
        vechi.push_back(c.rec.layerComb.inEffect);
        c.rec.layerComb.inEffect = c.rec.header.index == index;
    }
    // The combination's states become the layers' own.
    for (const auto& [strat, stare] : GasesteAtribut(API_LayerCombID, index)->stari)
        if (Atribut* s = GasesteAtribut(API_LayerID, API_AttributeIndex{strat})) {
            Atribut inainte = *s;
            Int16 pastrate = static_cast<Int16>(s->rec.header.flags & ~(APILay_Hidden | APILay_Locked | APILay_ForceToWire));
            s->rec.header.flags = static_cast<Int16>(pastrate | stare.lFlags);
            s->rec.layer.conClassId = stare.conClassId;
            Noteaza([inainte] {
                if (Atribut* x = GasesteAtribut(API_LayerID, inainte.rec.header.index)) *x = inainte;
            });
        }
    Noteaza([vechi] {
        auto& l = P().atribute[API_LayerCombID];
        for (std::size_t i = 0; i < l.size() && i < vechi.size(); ++i) l[i].rec.layerComb.inEffect = vechi[i];
    });
    return NoError;
}

GSErrCode ACAPI_Attribute_Delete(const API_Attr_Head& attrHead) {
    if (GSErrCode err = Intrare("ACAPI_Attribute_Delete"); err != NoError) return err;
    API_AttrTypeID tip = attrHead.typeID;
    auto it = P().atribute.find(tip);
    if (it == P().atribute.end()) return APIERR_NOTFOUND;
    auto& lista = it->second;
    auto poz = std::find_if(lista.begin(), lista.end(), [&](const Atribut& a) { return a.rec.header.index == attrHead.index; });
    if (poz == lista.end()) return APIERR_NOTFOUND;
    if (tip == API_LayerID && attrHead.index == APIApplicationLayerAttributeIndex) return APIERR_REFUSED;

    Atribut sters = *poz;
    std::size_t unde = static_cast<std::size_t>(poz - lista.begin());
    lista.erase(poz);
    API_AttributeIndex nou = Inlocuitor(tip);
    std::shared_ptr<ElementeScoase> scoase =
        tip == API_LayerID ? ScoatePeStrat(attrHead.index) : std::make_shared<ElementeScoase>();
    // Held once, by the undo step: what went and what moved is never copied again.
    auto mutari = std::make_shared<const Mutari>(Reatribuie(tip, attrHead.index, nou));
    auto inapoi = [tip, unde, sters, mutari, scoase] {
        auto& l = P().atribute[tip];
        l.insert(l.begin() + static_cast<std::ptrdiff_t>(std::min(unde, l.size())), sters);
        Restaureaza(*mutari);
        PuneInapoiElementele(*scoase);
    };
    // The last of its type cannot go while something still uses it: nothing would take its place.
    if (nou.value == 0 && tip != API_ProfileID && !mutari->Gol()) {
        inapoi();
        return APIERR_REFUSED;
    }
    Noteaza(inapoi);
    return NoError;
}

namespace gazda::control {

void StergereaUitaCampul(const std::string& camp) { CampUitat() = camp; }

}  // namespace gazda::control
