/*
 * Measures model elements and writes the figures as JSON, either per building material or per
 * surface. Both commands read the request into CerereCantitati, then send their kinds in a fixed
 * order through one Parcurgere, which filters, measures in batches and hands each measured element
 * to the command's own writer. The count and the truncation mark run across all kinds, so earlier
 * kinds use up the cap first. One Atribute cache per command supplies names and composite skins.
 * Placed objects are counted by a separate walk that the cap does not touch.
 */
#include "Comenzi/Cantitati.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include <rapidjson/document.h>

#include "Comenzi/Inregistrari.hpp"
#include "Memo.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Selectie.hpp"
#include "Tipuri.hpp"

namespace comenzi {

using memo::Intrari;

using raspuns::Cheie;
using raspuns::Numar;
using raspuns::Scriitor;
using raspuns::Utf8;

namespace {

// Elements per measuring call. 450 kept elements go as 200, 200 and 50, and a call that fails
// loses only its own batch.
constexpr std::size_t kLot = 200;

// One skin of a composite: its building material and thickness (m).
struct Strat {
    API_AttributeIndex material;
    double grosime = 0;
};

// The request as both commands use it. `selectia` is filled only when `doarSelectia` is set, and
// the flag is what counts: an empty selection then means no elements, not all of them.
struct CerereCantitati {
    bool areEtaj = false;
    Int64 etaj = 0;  // compared whole: a story number beyond 16 bits matches no element
    int max = 0;
    bool doarSelectia = false;
    std::vector<API_Guid> selectia;
};

// `implicit` applies when "max" is missing or is no 32-bit integer; a given value is clamped to
// 1..maxim. With a maxim of 20000, a request for 50000 becomes 20000 and a request for 0 becomes
// 1.
CerereCantitati CitesteCantitati(const rapidjson::Document& d, int implicit, int maxim) {
    // Must come before the lookups below, since FindMember needs an object.
    if (d.HasParseError() || !d.IsObject()) throw raspuns::Eroare("parametri invalizi");
    CerereCantitati c;
    c.max = implicit;
    if (auto e = d.FindMember("etaj"); e != d.MemberEnd() && e->value.IsInt()) {
        c.areEtaj = true;
        c.etaj = e->value.GetInt();
    }
    if (auto m = d.FindMember("max"); m != d.MemberEnd() && m->value.IsInt()) c.max = std::clamp(m->value.GetInt(), 1, maxim);
    if (auto s = d.FindMember("doar_selectia"); s != d.MemberEnd() && s->value.IsTrue()) {
        c.doarSelectia = true;
        // Read once here, so every kind of the command works on the same selection.
        c.selectia = selectie::Elementele();
    }
    return c;
}

// The elements of one type: the selected ones in selection order, else all of them.
bool ElementeleTipului(const CerereCantitati& c, API_ElemTypeID tip, GS::Array<API_Guid>* lista) {
    lista->Clear();
    if (!c.doarSelectia) return ACAPI_Element_GetElemList(ElemType(tip), lista) == NoError;
    for (const auto& g : c.selectia) {
        // The selection mixes kinds, so each header is read to learn its type. An element whose
        // header cannot be read is dropped without failing the list.
        API_Elem_Head h{};
        h.guid = g;
        if (ACAPI_Element_GetHeader(&h) == NoError && h.type.typeID == tip) lista->Push(g);
    }
    return true;
}

// One batch of elements with the quantities Archicad computed for them.
struct Lot {
    // The three containers run in parallel: position k is the same element in each. `compozite`
    // stays empty when composites were not asked for, so it may be indexed only after a
    // measurement that wanted them.
    GS::Array<API_Guid> guiduri;
    std::vector<API_ElementQuantity> cantitati;
    std::vector<GS::Array<API_CompositeQuantity>> compozite;
};

bool Masoara(const API_Element* elemente, std::size_t n, bool cuCompozite, Lot* lot) {
    lot->guiduri.Clear();
    // Both vectors get their final size before the loop, because `q` keeps pointers to their items
    // and a later resize would leave those dangling. Assigning fresh values also clears the
    // previous batch, as the same Lot is reused.
    lot->cantitati.assign(n, API_ElementQuantity{});
    lot->compozite.assign(cuCompozite ? n : 0, GS::Array<API_CompositeQuantity>{});
    GS::Array<API_Quantities> q;
    for (std::size_t i = 0; i < n; ++i) {
        lot->guiduri.Push(elemente[i].header.guid);
        q.Push(API_Quantities{&lot->cantitati[i], cuCompozite ? &lot->compozite[i] : nullptr});
    }
    API_QuantityPar par{};
    par.minOpeningSize = 0.00001;
    API_QuantitiesMask masca{};
    // Every quantity is requested, since this one helper serves all the kinds.
    ACAPI_SetQuantitiesMaskFull(masca);
    return ACAPI_Element_GetMoreQuantities(&lot->guiduri, &par, &q, &masca) == NoError;
}

// The walk shared by both commands: each kind's elements kept up to the cap, then measured in
// batches; `scrie` writes one measured element.
struct Parcurgere {
    // Held by reference: the request must outlive the walk.
    const CerereCantitati& c;
    bool cuCompozite;
    std::size_t scrise = 0;
    bool trunchiat = false;

    // Called once per kind on the same object, so `scrise` carries over. With a cap of 100 and 80
    // walls already written, the slabs stop after 20.
    template <class Scrie>
    void Tipul(API_ElemTypeID tip, Scrie scrie) {
        GS::Array<API_Guid> lista;
        if (!ElementeleTipului(c, tip, &lista)) return;
        std::vector<API_Element> pastrate;
        for (const auto& g : lista) {
            // Kept elements count together with those written by earlier kinds. The mark is set
            // only when the list still has an item after the cap is reached, so an exact fit at
            // the end of the last list is not marked. The test runs before the story filter, so
            // the item that sets the mark has not been checked against the story.
            if (scrise + pastrate.size() >= static_cast<std::size_t>(c.max)) {
                trunchiat = true;
                break;
            }
            API_Element e{};
            e.header.guid = g;
            // An element that cannot be read is skipped and takes no room under the cap.
            if (ACAPI_Element_Get(&e) != NoError) continue;
            if (c.areEtaj && e.header.floorInd != c.etaj) continue;
            pastrate.push_back(e);
        }
        Lot lot;
        for (std::size_t i = 0; i < pastrate.size(); i += kLot) {
            std::size_t n = std::min(kLot, pastrate.size() - i);
            // A failed batch is neither written nor added to `scrise`, so its room is free again
            // for the following kinds.
            if (!Masoara(&pastrate[i], n, cuCompozite, &lot)) continue;
            scrise += n;
            // `i + k` finds the element in the whole list, while `k` alone finds its figures in
            // the batch.
            for (std::size_t k = 0; k < n; ++k) scrie(pastrate[i + k], lot, k);
        }
    }
};

// Attribute names and composite skins read once per command: the project does not change while
// a read command runs, and a large project names the same few attributes thousands of times.
class Atribute {
public:
    // A name is looked up on first use and then kept, even when it came back empty. The reference
    // stays good while further names are added, because a std::map does not move its items.
    const std::string& Nume(API_AttrTypeID tip, const API_AttributeIndex& index) {
        auto [it, nou] = nume.try_emplace({tip, index.value});
        if (nou) it->second = NumeAtribut(tip, index);
        return it->second;
    }
    const std::vector<Strat>& Straturi(const API_AttributeIndex& index);
    // Wraps Nume as a callable for helpers that take a naming function. It captures this cache by
    // pointer, so it must not outlive it.
    auto Numitor() {
        return [this](API_AttrTypeID tip, const API_AttributeIndex& index) { return Nume(tip, index); };
    }

private:
    // The key holds the kind as well as the index, because attributes of different kinds can share
    // an index.
    std::map<std::pair<Int32, Int32>, std::string> nume;
    std::map<Int32, std::vector<Strat>> straturi;
};

void Antet(Scriitor& w, const API_Element& e, const char* cheie) {
    Cheie(w, "guid", raspuns::GuidText(e.header.guid));
    Cheie(w, "tip", cheie);
    w.Key("etaj");
    w.Int(e.header.floorInd);
}

// ---- "materiale" ----

void StructuraCompusa(const API_Element& e, API_ModelElemStructureType* tip, API_AttributeIndex* compozit) {
    *tip = API_BasicStructure;
    // Columns and beams reach the default, whose -1 equals no structure type, so their records get
    // neither "compozit" nor "structura". `compozit` is left untouched there, which is why the
    // caller starts it at zero.
    switch (e.header.type.typeID) {
        case API_WallID:
            *tip = e.wall.modelElemStructureType, *compozit = e.wall.composite;
            break;
        case API_SlabID:
            *tip = e.slab.modelElemStructureType, *compozit = e.slab.composite;
            break;
        case API_RoofID:
            *tip = e.roof.modelElemStructureType, *compozit = e.roof.composite;
            break;
        case API_ShellID:
            *tip = e.shell.modelElemStructureType, *compozit = e.shell.composite;
            break;
        default:
            *tip = static_cast<API_ModelElemStructureType>(-1);
            break;
    }
}

// Declared ahead for Atribute::Straturi, which calls it before its definition.
std::vector<Strat> StraturileCompozitului(const API_AttributeIndex& index);

// A composite that could not be read is remembered as an empty list, so it is not tried again for
// each element.
const std::vector<Strat>& Atribute::Straturi(const API_AttributeIndex& index) {
    auto [it, nou] = straturi.try_emplace(index.value);
    if (nou) it->second = StraturileCompozitului(index);
    return it->second;
}

// Returns the skins in the attribute's own order, on which the matching by position in
// StratulPartii depends. A failed read gives an empty list.
std::vector<Strat> StraturileCompozitului(const API_AttributeIndex& index) {
    std::vector<Strat> r;
    API_Attribute a{};
    a.header.typeID = API_CompWallID;
    a.header.index = index;
    if (ACAPI_Attribute_Get(&a) != NoError) return r;
    API_AttributeDefExt def{};
    if (ACAPI_Attribute_GetDefExt(API_CompWallID, index, &def) == NoError && def.cwall_compItems != nullptr) {
        // Takes the smaller of the declared count and what Intrari gives for the handle, so the
        // loop stays inside the data. A negative count becomes 0 before the cast, which would
        // otherwise make it huge.
        std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(std::max<Int16>(a.compWall.nComps, 0)), Intrari(def.cwall_compItems));
        for (std::size_t i = 0; i < n; ++i)
            r.push_back(Strat{(*def.cwall_compItems)[i].buildingMaterial, (*def.cwall_compItems)[i].fillThick});
    }
    // Frees the handles Archicad allocated. The skins were copied into `r`, so the result does not
    // depend on them.
    ACAPI_DisposeAttrDefsHdlsExt(&def);
    return r;
}

// The skin of this element that a composite part stands for: the skin at the part's own position
// when it is still free and of the same material, else the first free skin of that material.
int StratulPartii(const std::vector<Strat>& straturi, std::vector<bool>& luate, std::size_t parti, std::size_t i,
                  const API_AttributeIndex& material) {
    // With skins brick, wool, brick and three parts, part 2 takes skin 2 directly. With only two
    // brick parts for the same skins, the first takes skin 0 and the second skin 2, since skin 0
    // is taken. Without a match the result stays -1.
    int gasit = -1;
    // The equal sizes are tested first: they make `i` a valid position in `straturi` and `luate`.
    if (straturi.size() == parti && !luate[i] && straturi[i].material == material) {
        gasit = static_cast<int>(i);
    } else {
        for (std::size_t j = 0; j < straturi.size() && gasit < 0; ++j)
            if (!luate[j] && straturi[j].material == material) gasit = static_cast<int>(j);
    }
    // A taken skin is not given again, so two parts of one material get the thicknesses of two
    // different skins.
    if (gasit >= 0) luate[static_cast<std::size_t>(gasit)] = true;
    return gasit;
}

void InregistrareMateriale(Scriitor& w, const API_Element& e, const char* cheie, const GS::Array<API_CompositeQuantity>& parti,
                           Atribute& atribute) {
    // A lasting empty list, so that `straturi` below can be a reference in both cases without
    // copying the cached skins.
    static const std::vector<Strat> kNiciunul;
    API_ModelElemStructureType structura;
    API_AttributeIndex compozit{};
    StructuraCompusa(e, &structura, &compozit);
    const std::vector<Strat>& straturi = structura == API_CompositeStructure ? atribute.Straturi(compozit) : kNiciunul;
    // Fresh for each element: skins are used up within one element, not across elements that share
    // the composite.
    std::vector<bool> luate(straturi.size(), false);
    w.StartObject();
    Antet(w, e, cheie);
    if (structura == API_CompositeStructure)
        Cheie(w, "compozit", atribute.Nume(API_CompWallID, compozit));
    else if (structura == API_ProfileStructure)
        Cheie(w, "structura", "profil");
    w.Key("straturi");
    w.StartArray();
    for (std::size_t i = 0; i < parti.size(); ++i) {
        const API_CompositeQuantity& p = parti[i];
        w.StartObject();
        Cheie(w, "material", atribute.Nume(API_BuildingMaterialID, p.buildMatIndices));
        Numar(w, "volum_m3", p.volumes, 3);
        Numar(w, "arie_proiectata_m2", p.projectedArea, 3);
        int s = StratulPartii(straturi, luate, parti.size(), i, p.buildMatIndices);
        // The thickness is left out when no skin matches, as for columns, beams and elements that
        // are not composite.
        if (s >= 0) Numar(w, "grosime_m", straturi[static_cast<std::size_t>(s)].grosime, 3);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

// ---- "suprafete" ----

void MembriiZonei(Scriitor& w, const API_Element& e, const API_ZoneAllQuantity& q, Atribute& atribute) {
    Cheie(w, "nume", Utf8(GS::UniString(e.zone.roomName)));
    Cheie(w, "numar", Utf8(GS::UniString(e.zone.roomNoStr)));
    const std::string& categorie = atribute.Nume(API_ZoneCatID, e.zone.catInd);
    // A zone whose category has no readable name simply lacks this member.
    if (!categorie.empty()) Cheie(w, "categorie", categorie);
    Numar(w, "arie_m2", q.area, 3);
    Numar(w, "arie_neta_m2", q.netArea, 3);
    Numar(w, "perimetru_m", q.perimeter, 3);
    Numar(w, "inaltime_m", q.height, 3);
    Numar(w, "pereti_m2", q.wallsSurf, 3);
    Numar(w, "usi_m2", q.doorsSurf, 3);
    Numar(w, "ferestre_m2", q.windowsSurf, 3);
    Numar(w, "usi_latime_m", q.doorsWidth, 3);
    Numar(w, "ferestre_latime_m", q.windowsWidth, 3);
    Numar(w, "volum_m3", q.volume, 3);
}

// Top, bottom and edge surfaces, perimeter and volume of slabs, roofs and shells.
void Fete(Scriitor& w, double sus, double jos, double margini, double perimetru, double volum) {
    Numar(w, "sus_m2", sus, 3);
    Numar(w, "jos_m2", jos, 3);
    Numar(w, "margini_m2", margini, 3);
    Numar(w, "perimetru_m", perimetru, 3);
    Numar(w, "volum_m3", volum, 3);
}

// Adds members to an object the caller has already opened and given its header. Names such as
// "volum_m3" recur across kinds, but which members appear depends on the kind.
void MembriiSuprafete(Scriitor& w, const API_Element& e, const API_ElementQuantity& q, Atribute& atribute) {
    // Sends the attribute names in the structure record through the command's cache.
    auto ScrieStructura = [&](API_ModelElemStructureType tip, const API_AttributeIndex& material,
                              const API_AttributeIndex* compozit) {
        StructuraCu(w, tip, material, compozit, atribute.Numitor());
    };
    switch (e.header.type.typeID) {
        case API_ZoneID:
            MembriiZonei(w, e, q.zone, atribute);
            break;
        case API_WallID:
            Numar(w, "lungime_m", q.wall.refLineLength, 3);
            Numar(w, "grosime_m", e.wall.thickness, 3);
            Numar(w, "fata1_m2", q.wall.surface1, 3);
            Numar(w, "fata2_m2", q.wall.surface2, 3);
            Numar(w, "usi_m2", q.wall.doorsSurf, 3);
            Numar(w, "ferestre_m2", q.wall.windowsSurf, 3);
            Numar(w, "volum_m3", q.wall.volume, 3);
            ScrieStructura(e.wall.modelElemStructureType, e.wall.buildingMaterial, &e.wall.composite);
            break;
        case API_SlabID:
            Fete(w, q.slab.topSurface, q.slab.bottomSurface, q.slab.edgeSurface, q.slab.perimeter, q.slab.volume);
            Numar(w, "grosime_m", e.slab.thickness, 3);
            ScrieStructura(e.slab.modelElemStructureType, e.slab.buildingMaterial, &e.slab.composite);
            break;
        case API_RoofID:
            Fete(w, q.roof.topSurface, q.roof.bottomSurface, q.roof.edgeSurface, q.roof.perimeter, q.roof.volume);
            ScrieStructura(e.roof.modelElemStructureType, e.roof.buildingMaterial, &e.roof.composite);
            break;
        case API_ShellID:
            // For a shell, "sus_m2" carries the reference surface and "jos_m2" the opposite one.
            Fete(w, q.shell.referenceSurface, q.shell.oppositeSurface, q.shell.edgeSurface, q.shell.perimeter, q.shell.volume);
            ScrieStructura(e.shell.modelElemStructureType, e.shell.buildingMaterial, &e.shell.composite);
            break;
        case API_ColumnID:
            Numar(w, "lateral_m2", q.column.coreSurface, 3);
            Numar(w, "inaltime_m", q.column.height, 3);
            // Four decimals, since sections are small: a 25 cm square is 0.0625 m2, which three
            // decimals cannot hold.
            Numar(w, "sectiune_m2", q.column.crossSectionArea, 4);
            Numar(w, "volum_m3", q.column.volume, 3);
            // Columns and beams have their structure in their segments, so the helper gets the
            // guid and a segment mask instead of structure fields.
            StructuraSegment(w, e.header.guid, APIMemoMask_ColumnSegment, true);
            break;
        case API_BeamID:
            Numar(w, "jos_m2", q.beam.bottomSurface, 3);
            Numar(w, "laterale_m2", q.beam.leftSideSurface + q.beam.rightSideSurface, 3);
            Numar(w, "sus_m2", q.beam.topSurface, 3);
            // The two sides can differ in length, and the longer one is given: 4.00 and 4.20 give
            // 4.20.
            Numar(w, "lungime_m", std::max(q.beam.leftLength, q.beam.rightLength), 3);
            Numar(w, "volum_m3", q.beam.volume, 3);
            StructuraSegment(w, e.header.guid, APIMemoMask_BeamSegment, false);
            break;
        case API_RailingID:
            Numar(w, "lungime_m", q.railing.length, 3);
            break;
        default:
            break;
    }
}

// Placed objects counted by story and library part; objects that belong to another element and
// parts without a readable name are left out.
void Obiectele(Scriitor& w, const CerereCantitati& c) {
    // Keyed by story, then name, which is also the order of the output. Two library parts with the
    // same name on one story add up in one row.
    std::map<std::pair<Int16, std::string>, int> numar;
    std::map<Int32, std::string> piese;  // library-part names, read once per part
    GS::Array<API_Guid> lista;
    if (ElementeleTipului(c, API_ObjectID, &lista))
        for (const auto& g : lista) {
            API_Element e{};
            e.header.guid = g;
            if (ACAPI_Element_Get(&e) != NoError || (c.areEtaj && e.header.floorInd != c.etaj) || e.object.owner != APINULLGuid ||
                e.object.libInd <= 0)
                continue;
            // The entry is made before the part is read, so a part that fails keeps an empty name:
            // it is not read again and its objects are not counted.
            auto [piesa, noua] = piese.try_emplace(e.object.libInd);
            if (noua) {
                API_LibPart p{};
                p.index = e.object.libInd;
                GSErrCode cod = ACAPI_LibraryPart_Get(&p);
                // The caller owns the location that the library call allocates. It is freed before
                // the code is tested, so the failing path frees it too; a null pointer is harmless
                // here.
                delete p.location;
                if (cod == NoError) piesa->second = Utf8(GS::UniString(p.docu_UName));
            }
            if (!piesa->second.empty()) ++numar[{e.header.floorInd, piesa->second}];
        }
    w.Key("obiecte");
    w.StartArray();
    for (const auto& [cheie, n] : numar) {
        w.StartObject();
        w.Key("etaj");
        w.Int(cheie.first);
        Cheie(w, "obiect", cheie.second);
        w.Key("bucati");
        w.Int(n);
        w.EndObject();
    }
    w.EndArray();
}

}  // namespace

std::string Materiale(const std::string& parametri) {
    // This order, not that of "tipuri", decides the order of the answer and which kinds reach the
    // cap first.
    static const API_ElemTypeID kTipuri[] = {API_WallID, API_SlabID, API_RoofID, API_ShellID, API_ColumnID, API_BeamID};
    rapidjson::Document d;
    d.Parse(parametri.c_str(), parametri.size());
    CerereCantitati c = CitesteCantitati(d, 10000, 20000);
    std::vector<bool> cerut(std::size(kTipuri), true);
    if (const rapidjson::Value* t = raspuns::Membru(d, "tipuri"); t != nullptr && t->IsArray() && !t->Empty()) {
        // A list that names something starts from nothing and switches kinds on. Names outside the
        // table match nothing and are ignored, so a list of only such names gives an empty
        // "elemente".
        std::fill(cerut.begin(), cerut.end(), false);
        for (const auto& x : t->GetArray())
            for (std::size_t i = 0; i < std::size(kTipuri); ++i)
                if (x.IsString() && std::string(x.GetString(), x.GetStringLength()) == tipuri::Parametru(kTipuri[i]))
                    cerut[i] = true;
    }
    return raspuns::Obiect([&](Scriitor& w) {
        w.Key("elemente");
        w.StartArray();
        // Composites are requested because the writer below indexes lot.compozite.
        Parcurgere p{c, true};
        Atribute atribute;
        for (std::size_t i = 0; i < std::size(kTipuri); ++i)
            if (cerut[i])
                p.Tipul(kTipuri[i], [&](const API_Element& e, const Lot& lot, std::size_t k) {
                    InregistrareMateriale(w, e, tipuri::Parametru(kTipuri[i]), lot.compozite[k], atribute);
                });
        w.EndArray();
        // Written after the walk, when the mark has its final value.
        w.Key("trunchiat");
        w.Bool(p.trunchiat);
    });
}

std::string Suprafete(const std::string& parametri) {
    static const API_ElemTypeID kTipuri[] = {API_ZoneID,  API_WallID,   API_SlabID, API_RoofID,
                                             API_ShellID, API_ColumnID, API_BeamID, API_RailingID};
    rapidjson::Document d;
    d.Parse(parametri.c_str(), parametri.size());
    CerereCantitati c = CitesteCantitati(d, 20000, 40000);
    return raspuns::Obiect([&](Scriitor& w) {
        w.Key("elemente");
        w.StartArray();
        // No composites are measured here, so the writer may use only lot.cantitati.
        Parcurgere p{c, false};
        Atribute atribute;
        for (API_ElemTypeID t : kTipuri)
            p.Tipul(t, [&](const API_Element& e, const Lot& lot, std::size_t k) {
                w.StartObject();
                Antet(w, e, tipuri::Parametru(t));
                MembriiSuprafete(w, e, lot.cantitati[k], atribute);
                w.EndObject();
            });
        w.EndArray();
        // Applies the same story and selection limits, but has no part in "max" or in the
        // "trunchiat" written below.
        Obiectele(w, c);
        w.Key("trunchiat");
        w.Bool(p.trunchiat);
    });
}

}  // namespace comenzi
