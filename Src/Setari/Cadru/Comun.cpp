#include "Setari/Cadru/Comun.hpp"

#include <algorithm>
#include <optional>

#include "Efect.hpp"
#include "Lot.hpp"
#include "Luate.hpp"
#include "Memo.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Sursa.hpp"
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
        const std::optional<GS::UniString> acum = lot::Acum(lot::DeAtribut(tip), a.nume);
        if (!acum || !raspuns::Potriveste(model, *acum)) continue;
        a.nume = *acum;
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
    lot::Sterge(lot::DeAtribut(tip), nume);
    efect::Sterge(subiect);
    efect::Global();
    if (atribute::IndexCaNumar(index) == 0) return 0;
    const std::vector<API_Guid> cuEl = CuAtributul(tip, index);
    CuElementele(tip == API_LayerID ? "de pe " + subiect : "care folosesc " + subiect, cuEl);
    return static_cast<int>(cuEl.size());
}

// ---- deleting an attribute ----

namespace {

bool FolosesteInElement(const API_Element& e, API_AttrTypeID tip, API_AttributeIndex index) {
    if (tip == API_LayerID) return e.header.layer == index;
    return std::any_of(std::begin(kCampuri), std::end(kCampuri),
                       [&](const Camp& c) { return c.atribut == tip && c.element == e.header.type.typeID && c.din(e) == index; });
}

bool InCompozit(const Definitii& d, API_AttrTypeID tip, API_AttributeIndex index) {
    if (tip == API_BuildingMaterialID && d.d.cwall_compItems != nullptr)
        for (std::size_t i = 0, n = memo::Intrari(d.d.cwall_compItems); i < n; ++i)
            if ((*d.d.cwall_compItems)[i].buildingMaterial == index) return true;
    if (tip == API_LinetypeID && d.d.cwall_compLItems != nullptr)
        for (std::size_t i = 0, n = memo::Intrari(d.d.cwall_compLItems); i < n; ++i)
            if ((*d.d.cwall_compLItems)[i].ltypeInd == index) return true;
    return false;
}

// The other attributes that name it, each as an effect names it.
std::vector<std::string> AtributePeAtribut(API_AttrTypeID tip, API_AttributeIndex index) {
    std::vector<std::string> r;
    if (tip == API_BuildingMaterialID || tip == API_LinetypeID)
        for (const atribute::Atribut& c : atribute::Atributele(API_CompWallID))
            if (InCompozit(Definitii(API_CompWallID, c.rec.header.index), tip, index))
                r.push_back(atribute::Subiect(API_CompWallID, raspuns::Utf8(c.nume)));
    if (tip == API_FilltypeID || tip == API_MaterialID)
        for (const atribute::Atribut& m : atribute::Atributele(API_BuildingMaterialID))
            if ((tip == API_FilltypeID ? m.rec.buildingMaterial.cutFill : m.rec.buildingMaterial.cutMaterial) == index)
                r.push_back(atribute::Subiect(API_BuildingMaterialID, raspuns::Utf8(m.nume)));
    if (tip == API_LayerID)
        for (const atribute::Atribut& c : atribute::Atributele(API_LayerCombID)) {
            Definitii d(API_LayerCombID, c.rec.header.index);
            if (d.cod == NoError && d.d.layer_statItems != nullptr && d.d.layer_statItems->ContainsKey(index))
                r.push_back(atribute::Subiect(API_LayerCombID, raspuns::Utf8(c.nume)));
        }
    return r;
}

// The kinds a sentence names in the feminine: "o folosesc", "alta".
bool Feminin(API_AttrTypeID tip) {
    return tip == API_FilltypeID || tip == API_MaterialID || tip == API_LayerCombID || tip == API_ZoneCatID;
}

}  // namespace

std::vector<std::string> UneltePeAtribut(API_AttrTypeID tip, API_AttributeIndex index) {
    std::vector<std::string> r;
    for (API_ElemTypeID t : tipuri::Numarate()) {
        API_Element e{};
        e.header.type = ElemType(t);
        if (ACAPI_Element_GetDefaults(&e, nullptr) != NoError || !FolosesteInElement(e, tip, index)) continue;
        const tipuri::Tip* k = tipuri::DupaApi(t);
        r.push_back(std::string("implicitele uneltei ") + (k != nullptr && k->eticheta != nullptr ? k->eticheta : "?"));
    }
    return r;
}

std::string Inlocuitor(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex sters) {
    if (tip == API_ProfileID) return {};
    std::string r;
    // The project as the request's earlier operations leave it: what they delete is gone, what
    // they rename goes by its new name, what they make comes after the rest.
    for (const atribute::Atribut& a : atribute::Atributele(tip)) {
        if (a.rec.header.index == sters || (tip == API_LinetypeID && a.rec.linetype.type != APILine_SolidLine)) continue;
        const std::optional<GS::UniString> acum = lot::Acum(lot::DeAtribut(tip), a.nume);
        if (!acum) continue;
        r = raspuns::Utf8(*acum);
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

std::string Folositori(API_AttrTypeID tip, API_AttributeIndex index) {
    std::vector<std::string> parti;
    if (const std::size_t n = CuAtributul(tip, index).size(); n > 0)
        parti.push_back(std::to_string(n) + (n == 1 ? " element" : " elemente"));
    for (std::string& u : UneltePeAtribut(tip, index)) parti.push_back(std::move(u));
    for (std::string& a : AtributePeAtribut(tip, index)) parti.push_back(std::move(a));
    std::string r;
    for (const std::string& p : parti) r += (r.empty() ? "" : ", ") + p;
    return r;
}

std::string FaraInlocuitor(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex index, std::string* inlocuitor) {
    *inlocuitor = Inlocuitor(tip, nume, index);
    if (!inlocuitor->empty() || tip == API_ProfileID || atribute::IndexCaNumar(index) == 0) return {};
    const std::string cine = Folositori(tip, index);
    if (cine.empty()) return {};
    const bool f = Feminin(tip);
    return "nu se poate șterge " + atribute::Subiect(tip, nume) + (f ? ": o folosesc " : ": îl folosesc ") + cine +
           (f ? " și nu rămâne alta care să-i ia locul" : " și nu rămâne altul care să-i ia locul");
}

std::string StergeAtributul(const API_Attr_Head& cap) {
    API_Attribute a{};
    GS::UniString nume;
    const std::string subiect = atribute::Subiect(cap.typeID, atribute::CuNume(cap, &a, &nume) ? raspuns::Utf8(nume) : "?");
    if (std::string refuz = raspuns::Refuzat(atribute::StergeAtribut(cap)); !refuz.empty()) return refuz;
    const std::string cine = Folositori(cap.typeID, cap.index);
    if (cine.empty()) return {};
    return "Archicad a șters " + subiect + (Feminin(cap.typeID) ? ", dar încă o folosesc: " : ", dar încă îl folosesc: ") + cine;
}

// ---- names within what the host keeps ----

std::string PreaLung(const rapidjson::Value& operatie, const char* cheie, UInt32 maxim, const char* ce) {
    return PreaLung(raspuns::TextPanaLaZero(operatie, cheie), std::string("`") + cheie + "`", maxim, ce);
}

std::string PreaLung(const std::string& text, const std::string& numit, UInt32 maxim, const char* ce) {
    const UInt32 n = raspuns::Uni(text).GetLength();
    if (n <= maxim) return {};
    const UInt32 rest = n % 100;
    return numit + " are " + std::to_string(n) + (rest >= 1 && rest <= 19 ? " caractere" : " de caractere") +
           ": Archicad păstrează cel mult " + std::to_string(maxim) + " " + ce;
}

std::string NumeDeAtribut(const rapidjson::Value& operatie) {
    for (const char* cheie : {"nume", "nume_nou", "set"})
        if (std::string r = PreaLung(operatie, cheie, API_AttrNameLen, "într-un nume de atribut"); !r.empty()) return r;
    return {};
}

std::string NumeleAtributului(const rapidjson::Value& operatie, API_AttrTypeID tip, const std::string& actiune) {
    if (std::string r = NumeDeAtribut(operatie); !r.empty()) return r;
    const std::string numeNou = raspuns::TextPanaLaZero(operatie, "nume_nou");
    if (actiune != "modifica" || numeNou.empty()) return {};
    // A change of letter case only renames the attribute onto its own name.
    const GS::UniString vechi = raspuns::Mici(raspuns::Uni(raspuns::TextPanaLaZero(operatie, "nume")));
    if (raspuns::Mici(raspuns::Uni(numeNou)) == vechi) return {};
    const std::string luat = NumeOcupat(tip, numeNou);
    if (luat.empty()) return {};
    return atribute::Subiect(tip, luat) + " există deja: alege alt `nume_nou`";
}

std::string NumeOcupat(API_AttrTypeID tip, const std::string& nume) {
    const lot::Cheie cheie = lot::DeAtribut(tip);
    if (lot::DinProiect(cheie, raspuns::Uni(nume)) || lot::Are(cheie, nume)) return nume;
    // The project's own, renamed away or deleted by an earlier operation, leaves its name free.
    const std::optional<GS::UniString> acum = lot::Acum(cheie, raspuns::Uni(nume));
    if (!acum || raspuns::Mici(*acum) != raspuns::Mici(raspuns::Uni(nume))) return {};
    atribute::Atribut alt;
    return atribute::DupaNumeAfisat(tip, nume, alt) ? raspuns::Utf8(alt.nume) : std::string();
}

void AtributRedenumit(API_AttrTypeID tip, const std::string& nume, const std::string& numeNou) {
    efect::Schimba(atribute::Subiect(tip, nume), "redenumit");
    lot::Redenumeste(lot::DeAtribut(tip), nume, numeNou);
}

bool DupaNumeAcum(API_AttrTypeID tip, const std::string& nume, atribute::Atribut& out) {
    const std::optional<GS::UniString> inProiect = lot::DinProiect(lot::DeAtribut(tip), raspuns::Uni(nume));
    if (!inProiect) return atribute::DupaNumeAfisat(tip, nume, out);
    for (atribute::Atribut& a : atribute::Atributele(tip))
        if (raspuns::Mici(a.nume) == raspuns::Mici(*inProiect)) {
            out = std::move(a);
            out.nume = raspuns::Uni(nume);
            atribute::Noteaza(tip, nume, &out.rec);
            return true;
        }
    return false;
}

}  // namespace setari
