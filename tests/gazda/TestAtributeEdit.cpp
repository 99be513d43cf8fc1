#include <gtest/gtest.h>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

const char* kProiect = R"({"format":"gazda",
    "atribute":{"1":[{"index":2,"nume":"Pereti"},{"index":3,"nume":"Mobilier"}],
                "4":[{"index":1,"nume":"Zid","straturi":[{"material":2,"grosime":0.3}]}],
                "12":[{"index":1,"nume":"Generic"},{"index":2,"nume":"Caramida"}]},
    "elemente":[{"tip":"wall","guid":"00000000-0000-0000-0000-000000000001","strat":3,"buildingMaterial":2},
                {"tip":"wall","guid":"00000000-0000-0000-0000-000000000002","strat":2,"buildingMaterial":2}]})";

const API_Guid kPerete = GS::Guid("00000000-0000-0000-0000-000000000001").ToAPIGuid();
const API_Guid kAltPerete = GS::Guid("00000000-0000-0000-0000-000000000002").ToAPIGuid();

class AtributeEdit : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(kProiect), NoError);
    }
};

std::string Nume(API_AttrTypeID tip, Int32 index) {
    API_Attribute a{};
    GS::UniString nume;
    a.header.typeID = tip;
    a.header.index = API_AttributeIndex{index};
    a.header.uniStringNamePtr = &nume;
    return ACAPI_Attribute_Get(&a) == NoError ? nume.ToUtf8() : "(lipsa)";
}

API_Attribute Strat(const char* nume) {
    API_Attribute a{};
    a.header.typeID = API_LayerID;
    std::snprintf(a.header.name, sizeof a.header.name, "%s", nume);
    return a;
}

GSErrCode InPas(const std::function<GSErrCode()>& f) { return ACAPI_CallUndoableCommand("VELTO: proba", f); }

TEST_F(AtributeEdit, CreareaDaIndexSiGuidNoiSiRefuzaNumeleLuat) {
    API_Attribute a = Strat("Cote");
    ASSERT_EQ(InPas([&] { return ACAPI_Attribute_Create(&a, nullptr); }), NoError);
    EXPECT_EQ(a.header.index.value, 4);
    EXPECT_NE(a.header.guid, APINULLGuid);
    EXPECT_EQ(Nume(API_LayerID, 4), "Cote");

    API_Attribute acelasi = Strat("Pereti");
    EXPECT_EQ(ACAPI_Attribute_Create(&acelasi, nullptr), APIERR_NAMEINUSE);
    API_Attribute acelasiExt = Strat("Pereti");
    EXPECT_EQ(ACAPI_Attribute_CreateExt(&acelasiExt, nullptr), APIERR_NAMEINUSE);
    API_Attribute afara = Strat("Scari");
    EXPECT_EQ(ACAPI_Attribute_Create(&afara, nullptr), NoError);
    API_Attribute gol = Strat("");
    EXPECT_EQ(ACAPI_Attribute_Create(&gol, nullptr), APIERR_BADPARAMETERS);

    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(Nume(API_LayerID, 4), "(lipsa)");
    EXPECT_EQ(Nume(API_LayerID, 5), "Scari");  // made outside the step, it stays
}

// A name taken by another attribute of the kind, in any letter case, is refused on creation as on
// renaming, with the same code; a kind's names never clash with another kind's.
TEST_F(AtributeEdit, NumeleDiferitDoarPrinLitereEsteLuat) {
    for (const char* nume : {"PERETI", "pereti", "PeReTi", "mobilier"}) {
        API_Attribute a = Strat(nume);
        EXPECT_EQ(ACAPI_Attribute_Create(&a, nullptr), APIERR_NAMEINUSE) << nume;
        API_Attribute ext = Strat(nume);
        EXPECT_EQ(ACAPI_Attribute_CreateExt(&ext, nullptr), APIERR_NAMEINUSE) << nume;

        API_Attribute redenumit{};
        GS::UniString vechi;
        redenumit.header.typeID = API_LayerID;
        redenumit.header.index = API_AttributeIndex{std::string(nume) == "mobilier" ? 2 : 3};
        redenumit.header.uniStringNamePtr = &vechi;
        ASSERT_EQ(ACAPI_Attribute_Get(&redenumit), NoError);
        GS::UniString nou(nume);
        redenumit.header.uniStringNamePtr = &nou;
        EXPECT_EQ(ACAPI_Attribute_Modify(&redenumit, nullptr), APIERR_NAMEINUSE) << nume;
    }
    EXPECT_EQ(Nume(API_LayerID, 4), "(lipsa)");

    API_Attribute altFel{};
    altFel.header.typeID = API_BuildingMaterialID;
    std::snprintf(altFel.header.name, sizeof altFel.header.name, "%s", "PERETI");
    EXPECT_EQ(ACAPI_Attribute_Create(&altFel, nullptr), NoError);
    API_Attribute diacritice = Strat("Mobilă");
    ASSERT_EQ(ACAPI_Attribute_Create(&diacritice, nullptr), NoError);
    API_Attribute mari = Strat("MOBILĂ");
    EXPECT_EQ(ACAPI_Attribute_Create(&mari, nullptr), APIERR_NAMEINUSE);
}

TEST_F(AtributeEdit, CopiaCuDefinitiiPastreazaStraturileSiUndoOIa) {
    std::size_t blocuri = gazda::control::BlocuriVii();
    API_Attribute c{};
    GS::UniString nume;
    c.header.typeID = API_CompWallID;
    c.header.index = API_AttributeIndex{1};
    c.header.uniStringNamePtr = &nume;
    ASSERT_EQ(ACAPI_Attribute_Get(&c), NoError);
    API_AttributeDefExt defs{};
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, c.header.index, &defs), NoError);
    nume = GS::UniString("Zid copie");
    c.header.index = API_AttributeIndex{0};
    c.header.guid = APINULLGuid;
    ASSERT_EQ(InPas([&] { return ACAPI_Attribute_CreateExt(&c, &defs); }), NoError);
    ACAPI_DisposeAttrDefsHdlsExt(&defs);
    EXPECT_EQ(c.header.index.value, 2);

    API_AttributeDefExt copie{};
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, c.header.index, &copie), NoError);
    ASSERT_NE(copie.cwall_compItems, nullptr);
    EXPECT_EQ((*copie.cwall_compItems)[0].buildingMaterial.value, 2);
    EXPECT_DOUBLE_EQ((*copie.cwall_compItems)[0].fillThick, 0.3);
    ACAPI_DisposeAttrDefsHdlsExt(&copie);
    EXPECT_EQ(gazda::control::BlocuriVii(), blocuri);

    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(Nume(API_CompWallID, 2), "(lipsa)");
}

TEST_F(AtributeEdit, ModificareaRefuzaUnNumeLuatSiUndoRefaceVechiul) {
    API_Attribute a{};
    GS::UniString nume("Mobilier");
    a.header.typeID = API_LayerID;
    a.header.index = API_AttributeIndex{3};
    a.header.uniStringNamePtr = &nume;
    ASSERT_EQ(ACAPI_Attribute_Get(&a), NoError);

    nume = GS::UniString("Pereti");
    EXPECT_EQ(ACAPI_Attribute_Modify(&a, nullptr), APIERR_NAMEINUSE);
    nume = GS::UniString("Mobilă");
    a.header.flags = APILay_Hidden;
    ASSERT_EQ(InPas([&] { return ACAPI_Attribute_Modify(&a, nullptr); }), NoError);
    EXPECT_EQ(Nume(API_LayerID, 3), "Mobilă");

    API_Attribute inexistent = a;
    inexistent.header.index = API_AttributeIndex{40};
    EXPECT_EQ(ACAPI_Attribute_Modify(&inexistent, nullptr), APIERR_NOTFOUND);

    ASSERT_TRUE(gazda::control::Undo());
    API_Attribute dupa{};
    dupa.header.typeID = API_LayerID;
    dupa.header.index = API_AttributeIndex{3};
    ASSERT_EQ(ACAPI_Attribute_Get(&dupa), NoError);
    EXPECT_STREQ(dupa.header.name, "Mobilier");
    EXPECT_EQ(dupa.header.flags, 0);
}

TEST_F(AtributeEdit, StergereaMutaCeLFoloseaPeIndexul1StergeCeEPeStratSiUndoReface) {
    API_Attr_Head strat{};
    strat.typeID = API_LayerID;
    strat.index = APIApplicationLayerAttributeIndex;
    EXPECT_EQ(ACAPI_Attribute_Delete(strat), APIERR_REFUSED);

    strat.index = API_AttributeIndex{3};
    API_Attr_Head material{};
    material.typeID = API_BuildingMaterialID;
    material.index = API_AttributeIndex{2};
    ASSERT_EQ(InPas([&] {
                  GSErrCode err = ACAPI_Attribute_Delete(strat);
                  return err != NoError ? err : ACAPI_Attribute_Delete(material);
              }),
              NoError);
    API_Element el{};
    el.header.guid = kPerete;
    EXPECT_FALSE(gazda::control::ExistaElementul(kPerete));  // went with its layer
    API_Element alt{};
    alt.header.guid = kAltPerete;
    ASSERT_EQ(ACAPI_Element_Get(&alt), NoError);
    EXPECT_EQ(alt.wall.buildingMaterial.value, 1);
    API_AttributeDefExt defs{};
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, API_AttributeIndex{1}, &defs), NoError);
    EXPECT_EQ((*defs.cwall_compItems)[0].buildingMaterial.value, 1);
    ACAPI_DisposeAttrDefsHdlsExt(&defs);
    EXPECT_EQ(ACAPI_Attribute_Delete(strat), APIERR_NOTFOUND);

    ASSERT_TRUE(gazda::control::Undo());
    ASSERT_EQ(ACAPI_Element_Get(&el), NoError);
    EXPECT_EQ(el.header.layer.value, 3);
    EXPECT_EQ(el.wall.buildingMaterial.value, 2);
    ASSERT_EQ(ACAPI_Element_Get(&alt), NoError);
    EXPECT_EQ(alt.wall.buildingMaterial.value, 2);
    EXPECT_EQ(gazda::control::Elemente(API_WallID).front(), kPerete);  // back in its place
    EXPECT_EQ(Nume(API_LayerID, 3), "Mobilier");
    GS::Array<API_Attribute> straturi;
    ASSERT_EQ(ACAPI_Attribute_GetAttributesByType(API_LayerID, straturi), NoError);
    ASSERT_EQ(straturi.size(), 3u);
    EXPECT_EQ(straturi[2].header.index.value, 3);  // back in its place
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, API_AttributeIndex{1}, &defs), NoError);
    EXPECT_EQ((*defs.cwall_compItems)[0].buildingMaterial.value, 2);
    ACAPI_DisposeAttrDefsHdlsExt(&defs);
}

TEST_F(AtributeEdit, NumeleLungSeTaieIntreCaractere) {
    // 200 two-byte letters: the 255-byte field holds 127 of them, not half of the 128th.
    std::string lung;
    for (int i = 0; i < 200; ++i) lung += "ă";
    GS::UniString nume(lung);
    API_Attribute a = Strat("");
    a.header.uniStringNamePtr = &nume;
    ASSERT_EQ(ACAPI_Attribute_Create(&a, nullptr), NoError);
    API_Attribute citit{};
    citit.header.typeID = API_LayerID;
    citit.header.index = a.header.index;
    ASSERT_EQ(ACAPI_Attribute_Get(&citit), NoError);
    EXPECT_EQ(std::string(citit.header.name), lung.substr(0, 254));
}

}  // namespace
