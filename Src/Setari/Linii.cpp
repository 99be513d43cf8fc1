/*
 * Lists the project's line types and prepares the items that create, modify or delete one.
 * Pregateste hands the item to a TipDeLinie, which gives PregatireAtribut the parts that are
 * special to lines: reading the dashes, wording them and writing them. The writing is returned as
 * functions that hold their own copy of the dashes, because the TipDeLinie is a temporary that
 * ends with Pregateste. Both creation and modification go through PuneLiniute, which keeps the
 * dash handle in step with the count and period in the record.
 */
#include "Setari/Linii.hpp"

#include <cstring>

#include "Atribute/Atribute.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Atribut.hpp"

namespace setari::linii {

using atribute::Atribut;
using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::NumarFinit;
using raspuns::Refuzat;

namespace {

using raspuns::Uni;

// The refusal text in Liniute spells this limit out as 1-20, so the two change together.
constexpr int kMaxLiniute = 20;
// Upper bound, itself allowed, for one dash or one gap.
constexpr double kMaxMm = 100;
const char kMemoriePlina[] = "memorie plină";

void ScrieLiniute(Scriitor& w, API_AttributeIndex index) {
    API_AttributeDefExt d{};
    if (ACAPI_Attribute_GetDefExt(API_LinetypeID, index, &d) == NoError && d.ltype_dashItems != nullptr) {
        // The number of dashes comes from the byte size of the handle, because only the index is
        // passed in and not the record with its count.
        auto n = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(d.ltype_dashItems))) / sizeof(API_DashItems);
        w.Key("liniute");
        w.StartArray();
        for (std::size_t i = 0; i < n; ++i) {
            w.StartArray();
            raspuns::Real(w, (*d.ltype_dashItems)[i].dash, 3);
            raspuns::Real(w, (*d.ltype_dashItems)[i].gap, 3);
            w.EndArray();
        }
        w.EndArray();
    }
    // Stands outside the condition so that whatever was fetched is released even when it holds no
    // dashes.
    ACAPI_DisposeAttrDefsHdlsExt(&d);
}

// Puts the dashes into a new handle and makes the line type dashed, fixed lengths on paper.
// False when the handle cannot be had.
bool PuneLiniute(const std::vector<API_DashItems>& liniute, API_Attribute& a, API_AttributeDefExt& d) {
    // The new handle is allocated before anything is changed, so on failure the record and the old
    // dashes are still as they were.
    API_DashItems** h = BMAllocateTypedHandle<API_DashItems>(liniute.size());
    if (h == nullptr) return false;
    // The old handle is about to be replaced and nothing else here would free it.
    if (d.ltype_dashItems != nullptr) BMKillTypedHandle(d.ltype_dashItems);
    std::memcpy(*h, liniute.data(), liniute.size() * sizeof(API_DashItems));
    d.ltype_dashItems = h;
    // The period is the length of one full repeat: dashes 2-1 and 0.5-1 give 3 + 1.5 = 4.5.
    double perioada = 0;
    for (const auto& l : liniute) perioada += l.dash + l.gap;
    a.linetype.type = APILine_DashedLine;
    a.linetype.nItems = static_cast<Int32>(liniute.size());
    a.linetype.period = perioada;
    a.linetype.height = 0;
    a.linetype.defineScale = 1.0;
    a.header.flags = static_cast<Int16>((a.header.flags & ~3) | 1);
    return true;
}

// The record starts out solid, and PuneLiniute turns it into a dashed one when there are dashes.
// If memory runs out, it returns before the host is called and `facut` is left untouched.
std::string Creeaza(const std::string& nume, const std::vector<API_DashItems>& liniute, API_Attr_Head* facut) {
    API_Attribute a{};
    GS::UniString n = Uni(nume);
    a.header.typeID = API_LinetypeID;
    a.header.uniStringNamePtr = &n;
    a.header.flags = APILine_FixScale;
    a.linetype.defineScale = 1.0;
    a.linetype.type = APILine_SolidLine;
    API_AttributeDefExt d{};
    if (!liniute.empty() && !PuneLiniute(liniute, a, d)) return kMemoriePlina;
    GSErrCode err = ACAPI_Attribute_CreateExt(&a, &d);
    // The dash handle is released here whether or not the creation worked.
    ACAPI_DisposeAttrDefsHdlsExt(&d);
    *facut = a.header;
    return Refuzat(err);
}

// Campuri fills `liniute` and the other overrides read it, so it has to run before them.
class TipDeLinie : public PregatireAtribut {
public:
    TipDeLinie()
        : PregatireAtribut(API_LinetypeID, {.sectiune = "linii",
                                            .numit = "tipul de linie",
                                            .pronume = "îl",
                                            .actiuni = "la linii, `actiune` e creeaza, modifica sau sterge",
                                            .unNou = "Tip de linie nou",
                                            .deModificat = "la modificare dai nume_nou și/sau liniute",
                                            .inlocuitor = "linia plină"}) {}

private:
    std::string Campuri() override { return Liniute(*operatie, liniute); }
    std::string Descriere() const override { return liniute.empty() ? "" : ", liniuțe " + Descrie(liniute); }
    std::string Nou() override {
        // Without dashes the proposal ends in ": plină"; with one dash of 2 and a gap of 1 it ends
        // in ": întreruptă 2,0-1,0 mm".
        op->propunere =
            cuvinte.unNou + (" " + Ghilimele(nume)) + (liniute.empty() ? ": plină" : ": întreruptă " + Descrie(liniute));
        return {};
    }
    std::string Modificare() override {
        // A line type that only an earlier item makes is judged when it is applied.
        if (!liniute.empty() && inProiect && gasit.rec.linetype.type != APILine_DashedLine)
            return "liniuțe noi merg doar pe o linie întreruptă";
        return PregatireAtribut::Modificare();
    }
    // A new one is made from nothing: solid, or dashed with its dashes.
    AtributPregatit::Creare Creare() const override {
        return [liniute = liniute](API_AttributeIndex, const std::string& nou, API_Attr_Head* facut) {
            return linii::Creeaza(nou, liniute, facut);
        };
    }
    atribute::Schimbare Scriere() const override {
        // The type is tested again on the record being written, since Modificare passes a line
        // type that is not yet in the project. Without dashes the record is left alone, as when
        // only the name changes.
        return [liniute = liniute](API_Attribute& rec, API_AttributeDefExt& d) -> std::string {
            if (liniute.empty()) return {};
            // A symbol or solid line keeps what it is.
            if (rec.linetype.type != APILine_DashedLine) return "liniuțe noi merg doar pe o linie întreruptă";
            return PuneLiniute(liniute, rec, d) ? "" : kMemoriePlina;
        };
    }

    // Empty means that the request has no `liniute`; an empty list in the request is refused by
    // Liniute.
    std::vector<API_DashItems> liniute;
};

}  // namespace

void Citeste(Scriitor& scriitor) {
    ScrieLista(scriitor, API_LinetypeID, [](Scriitor& w, const Atribut& a) {
        const API_LinetypeType& l = a.rec.linetype;
        bool fixa = (a.rec.header.flags & APILine_FixScale) != 0;
        // Whatever is neither solid nor dashed is reported as a symbol line.
        Cheie(w, "tip", l.type == APILine_SolidLine ? "plina" : l.type == APILine_DashedLine ? "intrerupta" : "simbol");
        Cheie(w, "scara", fixa ? "fixa (mm pe hartie)" : "cu planul (m la scara de definire)");
        // The defining scale is listed only for lines that scale with the plan.
        if (!fixa) Cheie(w, "scara_de_definire", l.defineScale);
        if (l.type == APILine_DashedLine) ScrieLiniute(w, a.rec.header.index);
    });
}

// Appends to the vector and stops at the first bad entry, so after a refusal the vector may hold
// the entries before it.
std::string Liniute(const rapidjson::Value& operatie, std::vector<API_DashItems>& liniute) {
    const rapidjson::Value* l = raspuns::Membru(operatie, "liniute");
    if (l == nullptr) return {};
    if (!l->IsArray() || l->Empty() || l->Size() > kMaxLiniute) return "`liniute` e o listă (1-20) de {linie_mm, pauza_mm}";
    for (const auto& e : l->GetArray()) {
        double linie = -1, pauza = -1;
        // Either length may be zero but not both: 0 with a gap of 1 passes, while 0 with 0 would
        // add nothing to the period.
        bool bun = e.IsObject() && NumarFinit(e, "linie_mm", &linie) && NumarFinit(e, "pauza_mm", &pauza) && linie >= 0 &&
                   linie <= kMaxMm && pauza >= 0 && pauza <= kMaxMm && linie + pauza > 0;
        if (!bun) return "fiecare liniuță are linie_mm și pauza_mm (mm pe hârtie, nu ambândouă zero)";
        liniute.push_back(API_DashItems{linie, pauza});
    }
    return {};
}

// The unit is added even to an empty list, which is why the callers test for one first.
std::string Descrie(const std::vector<API_DashItems>& liniute) {
    std::string r;
    for (const auto& l : liniute)
        r += (r.empty() ? "" : " / ") + raspuns::MetriCuVirgula(l.dash, 1) + "-" + raspuns::MetriCuVirgula(l.gap, 1);
    return r + " mm";
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) { return TipDeLinie().Pregateste(operatie, op); }

}  // namespace setari::linii
