// The memo parts of shells and single-plane roofs: kept as given, refused when their counts do not
// describe them, and kept by the project file.
#include <gtest/gtest.h>

#include <cstring>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

class CojiSiAcoperisuri : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(R"({"format":"gazda"})"), NoError);
    }
    static GSErrCode InPas(const std::function<GSErrCode()>& f) { return ACAPI_CallUndoableCommand(GS::UniString("proba"), f); }

    // A shell with a triangular profile of `n` coordinate slots (closing one included).
    static GSErrCode Coaja(Int32 nCoords, API_Guid* g) {
        API_Element e{};
        e.header.type = ElemType(API_ShellID);
        e.shell.shapePoly = API_Polygon{nCoords, 1, 0};
        e.shell.begC = API_Coord3D{1, 2, 0};
        e.shell.extrusionVector = API_Coord3D{0, 6, 0};
        e.shell.begPlaneTilt = 1.5;
        API_ElementMemo m{};
        m.shellShape.coords = BMAllocateTypedHandle<API_Coord>(5);
        m.shellShape.pends = BMAllocateTypedHandle<Int32>(2);
        m.shellShape.bodyFlags = BMAllocateTypedHandle<UInt8>(5);
        const API_Coord c[5] = {{0, 0}, {0, 0}, {2, 0}, {1, 1}, {0, 0}};
        std::memcpy(*m.shellShape.coords, c, sizeof c);
        (*m.shellShape.pends)[1] = 4;
        (*m.shellShape.bodyFlags)[2] = 1;
        GSErrCode err = InPas([&] { return ACAPI_Element_Create(&e, &m); });
        ACAPI_DisposeElemMemoHdls(&m);
        *g = e.header.guid;
        return err;
    }
};

TEST_F(CojiSiAcoperisuri, ProfilulCojiiRamaneCumADat) {
    API_Guid g{};
    EXPECT_EQ(Coaja(5, &g), APIERR_IRREGULARPOLYGON);  // one slot more than the memo holds
    EXPECT_TRUE(gazda::control::Elemente(API_ShellID).empty());
    ASSERT_EQ(Coaja(4, &g), NoError);
    API_ElementMemo m{};
    ASSERT_EQ(ACAPI_Element_GetMemo(g, &m, APIMemoMask_ShellShape | APIMemoMask_Polygon), NoError);
    EXPECT_EQ(m.coords, nullptr);  // the profile is not the shell's polygon
    ASSERT_NE(m.shellShape.coords, nullptr);
    EXPECT_DOUBLE_EQ((*m.shellShape.coords)[3].y, 1);
    EXPECT_EQ((*m.shellShape.bodyFlags)[2], 1);
    ACAPI_DisposeElemMemoHdls(&m);

    // The project file keeps the profile and the sweep.
    std::string text = gazda::control::ProiectCaText();
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(text), NoError);
    EXPECT_EQ(gazda::control::ProiectCaText(), text);
    API_Element e{};
    e.header.guid = g;
    ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
    EXPECT_EQ(e.shell.shapePoly.nCoords, 4);
    EXPECT_DOUBLE_EQ(e.shell.extrusionVector.y, 6);
    EXPECT_DOUBLE_EQ(e.shell.begPlaneTilt, 1.5);
    EXPECT_EQ(gazda::control::BlocuriVii(), 0u);
}

// A roof's per-edge parts need one entry per coordinate slot of its polygon.
TEST_F(CojiSiAcoperisuri, MarginileAcoperisuluiUnaPeColt) {
    for (std::size_t n : {std::size_t{4}, std::size_t{5}}) {
        API_Element e{};
        e.header.type = ElemType(API_RoofID);
        e.roof.poly = API_Polygon{4, 1, 0};
        e.roof.baseLineEnd = API_Coord{3, 0};
        e.roof.posSign = 1;
        API_ElementMemo m{};
        m.coords = BMAllocateTypedHandle<API_Coord>(5);
        m.pends = BMAllocateTypedHandle<Int32>(2);
        const API_Coord c[5] = {{0, 0}, {0, 0}, {3, 0}, {0, 3}, {0, 0}};
        std::memcpy(*m.coords, c, sizeof c);
        (*m.pends)[1] = 4;
        m.roofEdgeTypes = BMAllocateTypedHandle<Int32>(n);
        GSErrCode err = InPas([&] { return ACAPI_Element_Create(&e, &m); });
        ACAPI_DisposeElemMemoHdls(&m);
        EXPECT_EQ(err, n == 5 ? NoError : APIERR_IRREGULARPOLYGON) << n;
    }
    ASSERT_EQ(gazda::control::Elemente(API_RoofID).size(), 1u);
    std::string text = gazda::control::ProiectCaText();
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(text), NoError);
    API_Element r{};
    r.header.guid = gazda::control::Elemente(API_RoofID).front();
    ASSERT_EQ(ACAPI_Element_Get(&r), NoError);
    EXPECT_DOUBLE_EQ(r.roof.baseLineEnd.x, 3);
    EXPECT_EQ(r.roof.posSign, 1);
    EXPECT_EQ(gazda::control::BlocuriVii(), 0u);
}

}  // namespace
