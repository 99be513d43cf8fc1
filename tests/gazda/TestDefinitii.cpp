// The extended definitions the host keeps beside attributes: pens, dashes, layer states and fill
// patterns; the current layer combination.
#include <gtest/gtest.h>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

// The layer's own state (flags 2, group 5) differs from what both combinations store for it, [0,1]
// and [17,3], so a test can tell from the numbers alone where a layer's state came from.
const char* kProiect = R"({"format":"gazda",
    "atribute":{"1":[{"index":2,"nume":"Mobilier","flags":2,"grup":5}],
                "2":[{"index":1,"nume":"Linii","tip":1,"flags":1,"scara":1,"perioada":3,"liniute":[[2,1]]}],
                "3":[{"index":1,"nume":"Beton","tip":0,"flags":7,"model":[[0.5,45,0]]}],
                "6":[{"index":1,"nume":"Tot","activa":true,"stari":{"2":[0,1]}},{"index":2,"nume":"Ascuns","stari":{"2":[17,3]}}],
                "9":[{"index":1,"nume":"Standard","pe_model":true,"creioane":[[1,[1,0,0],0.35,"Contur"]]}]}})";

class Definitii : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(kProiect), NoError);
    }
    // Reads the attribute from the host on every call, so a result is a snapshot and must be
    // fetched again after a change or an Undo. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value; after a failed read the caller still gets the record.
    static API_Attribute Atribut(API_AttrTypeID tip, Int32 index) {
        API_Attribute a{};
        a.header.typeID = tip;
        a.header.index = API_AttributeIndex{index};
        EXPECT_EQ(ACAPI_Attribute_Get(&a), NoError);
        return a;
    }
};

TEST_F(Definitii, SeCitescSeScriuSiSePastreazaInFisier) {
    API_AttributeDefExt d{};
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_PenTableID, API_AttributeIndex{1}, &d), NoError);
    ASSERT_NE(d.penItems, nullptr);
    ASSERT_EQ(d.penItems->size(), 1u);
    EXPECT_STREQ((*d.penItems)[0].description, "Contur");
    (*d.penItems)[0].width = 0.5;
    // The extended write takes the attribute's record along with the lists, so the record is read
    // first and its other fields go back as they were.
    API_Attribute set = Atribut(API_PenTableID, 1);
    ASSERT_EQ(ACAPI_Attribute_ModifyExt(&set, &d), NoError);
    // The same variable is filled again further down, so the lists it holds are released before
    // each new read.
    ACAPI_DisposeAttrDefsHdlsExt(&d);

    // A write without a list keeps the stored one.
    API_AttributeDefExt gol{};
    API_Attribute linie = Atribut(API_LinetypeID, 1);
    ASSERT_EQ(ACAPI_Attribute_ModifyExt(&linie, &gol), NoError);
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_LinetypeID, API_AttributeIndex{1}, &d), NoError);
    // The project gives this line a single dash, [2,1], so the handle must be exactly one item
    // long. The size is checked before the item is read.
    ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(d.ltype_dashItems)), static_cast<Int32>(sizeof(API_DashItems)));
    EXPECT_EQ((*d.ltype_dashItems)[0].dash, 2.0);
    ACAPI_DisposeAttrDefsHdlsExt(&d);

    std::string text = gazda::control::ProiectCaText();
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(text), NoError);
    // Equal text alone would not show that the edit was saved, since a width lost on writing would
    // be missing from both texts. Reading the pen again below shows 0.5 instead of the original
    // 0.35.
    EXPECT_EQ(gazda::control::ProiectCaText(), text);
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_PenTableID, API_AttributeIndex{1}, &d), NoError);
    EXPECT_EQ((*d.penItems)[0].width, 0.5);
    ACAPI_DisposeAttrDefsHdlsExt(&d);
    EXPECT_EQ(Atribut(API_LayerID, 2).layer.conClassId, 5);
    EXPECT_EQ(Atribut(API_FilltypeID, 1).filltype.subType, APIFill_Vector);
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_FilltypeID, API_AttributeIndex{1}, &d), NoError);
    EXPECT_EQ((*d.fill_lineItems)[0].lDir, 45.0);
    ACAPI_DisposeAttrDefsHdlsExt(&d);
}

TEST_F(Definitii, CombinatiaCurentaDaStarileStraturilorSiUndoLeIa) {
    ASSERT_EQ(
        ACAPI_CallUndoableCommand("VELTO: proba", [] { return ACAPI_Navigator_ChangeCurrLayerComb(API_AttributeIndex{2}); }),
        NoError);
    EXPECT_FALSE(Atribut(API_LayerCombID, 1).layerComb.inEffect);
    EXPECT_TRUE(Atribut(API_LayerCombID, 2).layerComb.inEffect);
    API_Attribute strat = Atribut(API_LayerID, 2);
    // The pair [17,3] stored by combination 2 for layer 2 lands in two places: 17 in the header's
    // flags and 3 in the layer's group.
    EXPECT_EQ(strat.header.flags, 17);
    EXPECT_EQ(strat.layer.conClassId, 3);
    EXPECT_EQ(ACAPI_Navigator_ChangeCurrLayerComb(API_AttributeIndex{7}), APIERR_BADINDEX);

    // One Undo is enough to reach the switch, because the refused call for index 7 left no step of
    // its own.
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_TRUE(Atribut(API_LayerCombID, 1).layerComb.inEffect);
    // Undo gives back the layer's own 2 and 5, not the [0,1] that combination 1 stores, although
    // that combination is in effect again.
    EXPECT_EQ(Atribut(API_LayerID, 2).header.flags, 2);
    EXPECT_EQ(Atribut(API_LayerID, 2).layer.conClassId, 5);
}

}  // namespace
