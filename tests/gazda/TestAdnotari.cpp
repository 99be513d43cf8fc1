// The host's annotations: what it works out when a label or a dimension is made, what it
// refuses, and the plan boxes of doors and windows.
#include <gtest/gtest.h>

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

}  // namespace
