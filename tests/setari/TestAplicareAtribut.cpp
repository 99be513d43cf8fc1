// An attribute domain applies what its prepare found: the attribute it found, by index, whatever
// the item's text or the names say by then; and a later item of a request acts on what the earlier
// ones make, rename or leave.
#include <string>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "Constructii.hpp"
#include "Domeniu.hpp"

namespace {

using proba::Cere;

class AplicareAtribut : public proba::Constructii {
protected:
    // The names of the kind in the host's order, joined with ", ".
    static std::string Numele(API_AttrTypeID tip) {
        std::string r;
        for (const atribute::Atribut& a : atribute::Atributele(tip)) r += (r.empty() ? "" : ", ") + raspuns::Utf8(a.nume);
        return r;
    }
    static std::string Aplica(const std::string& item, setari::Op& op) {
        std::string r;
        ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] {
            r = setari::Aplica(proba::Json(item), &op);
            return r.empty() ? NoError : APIERR_CANCEL;
        });
        return r;
    }
};

struct Domeniu {
    const char* sectiune;
    API_AttrTypeID tip;
    const char* nume;     // the one the change names
    const char* altul;    // another of the kind
    const char* campuri;  // a change of a field
    const char* disparut;
};

const Domeniu kDomenii[] = {
    {"hasuri", API_FilltypeID, "Beton", "Caramida", R"("desen":false)", "hașura nu mai există"},
    {"suprafete", API_MaterialID, "Tencuiala", "Sticla", R"("luciu":10)", "suprafața nu mai există"},
    {"materiale", API_BuildingMaterialID, "Caramida", "Beton armat", R"("prioritate":5)", "materialul nu mai există"},
    {"compozite", API_CompWallID, "Gol", "Perete 30", R"("placa":false)", "compozitul nu mai există"},
    {"categorii_zone", API_ZoneCatID, "Holuri", "Birouri", R"("cod":"X")", "categoria nu mai există"},
    {"profile", API_ProfileID, "Cornisa", nullptr, R"("grinda":true)", "profilul nu mai există"},
};

std::string Item(const Domeniu& d, const char* actiune, const std::string& membri) {
    return std::string(R"({"sectiune":")") + d.sectiune + R"(","actiune":")" + actiune + "\"," + membri + "}";
}

// The apply step reads neither the item again nor a name: given another item of the domain, it
// still changes the attribute prepare found; one deleted and made again under its name after the
// proposal is gone, and the new one stays as it is.
TEST_F(AplicareAtribut, AplicaCeAGasitPregatireaNuCeNumesteAtunciNumele) {
    for (const Domeniu& d : kDomenii) {
        SCOPED_TRACE(d.sectiune);
        SetUp();
        lot::Incepe();
        const API_AttributeIndex index = Atr(d.tip, d.nume).rec.header.index;
        const std::string schimbare =
            Item(d, "modifica", std::string(R"("nume":")") + d.nume + R"(","nume_nou":"Nou",)" + d.campuri);
        setari::Op op;
        ASSERT_EQ(setari::Pregateste(proba::Json(schimbare), &op), "");
        const std::string altItem =
            Item(d, "sterge", std::string(R"("nume":")") + (d.altul != nullptr ? d.altul : "Nimic") + "\"");
        EXPECT_EQ(Aplica(altItem, op), "");
        EXPECT_EQ(atribute::IndexCaNumar(Atr(d.tip, "Nou").rec.header.index), atribute::IndexCaNumar(index));
        if (d.altul != nullptr) Atr(d.tip, d.altul);  // not deleted

        SetUp();
        lot::Incepe();
        setari::Op sters;
        ASSERT_EQ(setari::Pregateste(proba::Json(schimbare), &sters), "");
        // A copy made while the first one stands takes a new index; then it takes the first one's name.
        atribute::Atribut vechi = Atr(d.tip, d.nume);
        ASSERT_EQ(atribute::CuDefinitii(d.tip, vechi.rec.header.index, true, "Copie", {}), "");
        ASSERT_EQ(ACAPI_Attribute_Delete(vechi.rec.header), NoError);
        ASSERT_EQ(atribute::CuDefinitii(d.tip, Atr(d.tip, "Copie").rec.header.index, false, d.nume, {}), "");
        const std::string inainte = proba::Citeste(d.sectiune);
        EXPECT_EQ(Aplica(schimbare, sters), d.disparut);
        EXPECT_EQ(proba::Citeste(d.sectiune), inainte);
    }
}

// Later items name what the earlier ones leave: an attribute by the name an earlier item gave it,
// one an earlier item makes through its renames, names swapped through a free one, and the fill
// a copy starts from renamed after it.
TEST_F(AplicareAtribut, UnItemUlteriorNumesteCeLasaCeleDinainte) {
    struct Caz {
        const char* itemi;
        API_AttrTypeID tip;
        const char* numele;  // the kind's names after the request
    };
    const Caz cazuri[] = {
        {R"([{"sectiune":"hasuri","actiune":"modifica","nume":"Beton","nume_nou":"Beton vechi"},
             {"sectiune":"hasuri","actiune":"sterge","nume":"Beton vechi"}])",
         API_FilltypeID, "Caramida"},
        {R"([{"sectiune":"compozite","actiune":"modifica","nume":"Gol","nume_nou":"A"},
             {"sectiune":"compozite","actiune":"modifica","nume":"A","nume_nou":"B","placa":false}])",
         API_CompWallID, "Perete 30, B"},
        {R"([{"sectiune":"suprafete","actiune":"creeaza","nume":"N","din":"Sticla"},
             {"sectiune":"suprafete","actiune":"modifica","nume":"N","nume_nou":"M"},
             {"sectiune":"suprafete","actiune":"sterge","nume":"M"}])",
         API_MaterialID, "Tencuiala, Sticla"},
        {R"([{"sectiune":"materiale","actiune":"modifica","nume":"Beton armat","nume_nou":"Tmp"},
             {"sectiune":"materiale","actiune":"modifica","nume":"Caramida","nume_nou":"Beton armat"},
             {"sectiune":"materiale","actiune":"modifica","nume":"Tmp","nume_nou":"Caramida"}])",
         API_BuildingMaterialID, "Caramida, Beton armat"},
        {R"([{"sectiune":"hasuri","actiune":"copiaza","nume":"Copie","din":"Beton"},
             {"sectiune":"hasuri","actiune":"modifica","nume":"Beton","nume_nou":"Piatra"}])",
         API_FilltypeID, "Piatra, Caramida, Copie"},
        {R"([{"sectiune":"categorii_zone","actiune":"creeaza","nume":"N"},
             {"sectiune":"categorii_zone","actiune":"modifica","nume":"N","nume_nou":"M","cod":"Z"},
             {"sectiune":"categorii_zone","actiune":"sterge","nume":"Holuri"}])",
         API_ZoneCatID, "Birouri, M"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.itemi);
        SetUp();
        const proba::Cererea r = Cere(c.itemi);
        ASSERT_EQ(r.refuz, "");
        EXPECT_EQ(r.aplicate, std::vector<std::string>(r.ops.size(), ""));
        EXPECT_EQ(Numele(c.tip), c.numele);
        // What the copy took is the fill it named, by its new name.
        if (std::string(c.numele).find("Copie") != std::string::npos) {
            EXPECT_EQ(Atr(API_FilltypeID, "Copie").rec.header.flags, Atr(API_FilltypeID, "Piatra").rec.header.flags);
        }
    }
}

}  // namespace
