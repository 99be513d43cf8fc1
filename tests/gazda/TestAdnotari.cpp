// The host's annotations: what it works out when a label or a dimension is made, what it
// refuses, and the plan boxes of doors and windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

const char* kProiect = R"({"format":"gazda","etaje":[{"index":0}],"elemente":[
    {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A1","begC":[0,0],"endC":[6,0],"thickness":0.3,"referenceLineLocation":1},
    {"tip":"door","guid":"00000000-0000-0000-0000-0000000000D1","owner":"00000000-0000-0000-0000-0000000000A1","objLoc":2,
     "openingBase.width":0.9}]})";

const API_Guid kPerete = GS::Guid("00000000-0000-0000-0000-0000000000A1").ToAPIGuid();
const API_Guid kUsa = GS::Guid("00000000-0000-0000-0000-0000000000D1").ToAPIGuid();

class Adnotari : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(kProiect), NoError);
    }
    void TearDown() override { gazda::control::FaraEsecuri(); }

    static GSErrCode Creeaza(API_Element* e, API_ElementMemo* m) {
        return ACAPI_CallUndoableCommand("proba", [&] { return ACAPI_Element_Create(e, m); });
    }
};

// A door's box: its width along the wall, round its place, across the wall's body.
TEST_F(Adnotari, CutiaUsii) {
    API_Elem_Head cap{};
    cap.guid = kUsa;
    API_Box3D b{};
    ASSERT_EQ(ACAPI_Element_CalcBounds(&cap, &b), NoError);
    EXPECT_DOUBLE_EQ(b.xMin, 1.55);
    EXPECT_DOUBLE_EQ(b.xMax, 2.45);
    EXPECT_DOUBLE_EQ(b.yMin, -0.15);
    EXPECT_DOUBLE_EQ(b.yMax, 0.15);
}

// A label left to the host stands beside the middle of its element; one without an element is refused.
TEST_F(Adnotari, EtichetaAsezataDeGazda) {
    API_Element e{};
    e.header.type = ElemType(API_LabelID);
    ASSERT_EQ(ACAPI_Element_GetDefaults(&e, nullptr), NoError);
    EXPECT_TRUE(e.label.createAtDefaultPosition);
    e.label.parent = kUsa;
    ASSERT_EQ(Creeaza(&e, nullptr), NoError);
    EXPECT_EQ(e.label.parentType.typeID, API_DoorID);
    EXPECT_DOUBLE_EQ(e.label.midC.x, 2.5);
    EXPECT_DOUBLE_EQ(e.label.midC.y, 0.5);
    e.label.parent = GS::Guid("00000000-0000-0000-0000-0000000000FF").ToAPIGuid();
    EXPECT_EQ(Creeaza(&e, nullptr), APIERR_BADID);
}

// A dimension whose count disagrees with its points, or with a point on no wall, is refused.
TEST_F(Adnotari, CotaRefuzata) {
    API_Element e{};
    API_ElementMemo m{};
    e.header.type = ElemType(API_DimensionID);
    ASSERT_EQ(ACAPI_Element_GetDefaults(&e, &m), NoError);
    ASSERT_NE(m.dimElems, nullptr);  // the tool's own two points
    e.dimension.nDimElem = 3;
    EXPECT_EQ(Creeaza(&e, &m), APIERR_BADPARAMETERS);
    e.dimension.nDimElem = 2;
    (*m.dimElems)[0].base.guid = kUsa;
    (*m.dimElems)[0].base.inIndex = 1;
    EXPECT_EQ(Creeaza(&e, &m), APIERR_BADPARAMETERS);
    (*m.dimElems)[0].base.guid = kPerete;
    (*m.dimElems)[1].pos = API_Coord{4, 7};
    ASSERT_EQ(Creeaza(&e, &m), NoError);
    ACAPI_DisposeElemMemoHdls(&m);
    ASSERT_EQ(ACAPI_Element_GetMemo(e.header.guid, &m, APIMemoMask_DimElems), NoError);
    EXPECT_DOUBLE_EQ((*m.dimElems)[1].dimVal, 4);  // measured from the wall's start along x
    ACAPI_DisposeElemMemoHdls(&m);
    EXPECT_EQ(gazda::control::BlocuriVii(), 0U);
}

// A label goes with the element it labels, as Archicad deletes an element's labels with it: with its
// wall, with the door that goes with the wall, with an element whose layer is deleted, whatever the
// label's own layer. Undo brings them back; the label of an element that stays, stays.
TEST_F(Adnotari, EtichetaPleacaCuElementulEi) {
    const auto G = [](int n) {
        char b[40];
        std::snprintf(b, sizeof b, "00000000-0000-0000-0000-0000000000%02X", n);
        return std::string(b);
    };
    const auto Eticheta = [&](int guid, int parinte) {
        return R"(,{"tip":"label","guid":")" + G(guid) + R"(","parent":")" + G(parinte) +
               R"(","begC":[1,1],"midC":[2,2],"endC":[3,2]})";
    };
    // Walls 0xA1 (door 0xD1 in it) and 0xA2 on layer 2, a column 0xC1 on layer 3; labels 0xE1-0xE4
    // on the built-in layer, of the first wall, the door, the column and the second wall.
    const std::string proiect =
        R"({"format":"gazda","etaje":[{"index":0}],"atribute":{"1":[{"index":2,"nume":"Pereti"},{"index":3,"nume":"Stalpi"}]},
        "elemente":[{"tip":"wall","guid":")" +
        G(0xA1) + R"(","strat":2,"begC":[0,0],"endC":[6,0],"thickness":0.3},{"tip":"wall","guid":")" + G(0xA2) +
        R"(","strat":2,"begC":[0,5],"endC":[6,5],"thickness":0.3},{"tip":"door","guid":")" + G(0xD1) +
        R"(","strat":2,"owner":")" + G(0xA1) + R"(","objLoc":2},{"tip":"column","guid":")" + G(0xC1) +
        R"(","strat":3,"origoPos":[3,3]})" + Eticheta(0xE1, 0xA1) + Eticheta(0xE2, 0xD1) + Eticheta(0xE3, 0xC1) +
        Eticheta(0xE4, 0xA2) + "]}";
    const struct {
        const char* ce;
        std::function<GSErrCode()> sterge;
        std::vector<int> pleaca;
    } cazuri[] = {
        {"peretele",
         [&] { return ACAPI_Element_Delete(GS::Array<API_Guid>{GS::Guid(G(0xA1).c_str()).ToAPIGuid()}); },
         {0xA1, 0xD1, 0xE1, 0xE2}},
        {"usa", [&] { return ACAPI_Element_Delete(GS::Array<API_Guid>{GS::Guid(G(0xD1).c_str()).ToAPIGuid()}); }, {0xD1, 0xE2}},
        {"stratul stalpilor",
         [] {
             API_Attr_Head h{};
             h.typeID = API_LayerID;
             h.index = API_AttributeIndex{3};
             return ACAPI_Attribute_Delete(h);
         },
         {0xC1, 0xE3}},
        {"stratul peretilor",
         [] {
             API_Attr_Head h{};
             h.typeID = API_LayerID;
             h.index = API_AttributeIndex{2};
             return ACAPI_Attribute_Delete(h);
         },
         {0xA1, 0xA2, 0xD1, 0xE1, 0xE2, 0xE4}},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.ce);
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(proiect), NoError);
        const std::string inainte = gazda::control::ProiectCaText();
        ASSERT_EQ(ACAPI_CallUndoableCommand("sterge", c.sterge), NoError);
        for (int g : {0xA1, 0xA2, 0xD1, 0xC1, 0xE1, 0xE2, 0xE3, 0xE4}) {
            const bool pleaca = std::find(c.pleaca.begin(), c.pleaca.end(), g) != c.pleaca.end();
            EXPECT_EQ(gazda::control::ExistaElementul(GS::Guid(G(g).c_str()).ToAPIGuid()), !pleaca) << G(g);
        }
        ASSERT_TRUE(gazda::control::Undo());
        EXPECT_EQ(gazda::control::ProiectCaText(), inainte);
    }
}

}  // namespace
