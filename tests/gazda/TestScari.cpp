// Stairs and railings in the host: the walking line and boundaries laid from the base line, the
// steps counted by the tool's rules or refused by them, the solver, and railings whose nodes and
// segments must match their vertices.
#include <gtest/gtest.h>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

class ScariGazda : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        gazda::control::RezolvareScaraCalculata();
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(R"({"format":"gazda"})"), NoError);
    }
    static GSErrCode InPas(const std::function<GSErrCode()>& f) { return ACAPI_CallUndoableCommand(GS::UniString("proba"), f); }

    // A stair from the tool's defaults along (0, 0) → (4, 0), as `pregateste` leaves the record.
    static GSErrCode Scara(const std::function<void(API_Element&)>& pregateste, API_Guid* g,
                           API_StairSolutionID* solutie = nullptr) {
        API_Element e{};
        e.header.type = ElemType(API_StairID);
        API_ElementMemo m{};
        EXPECT_EQ(ACAPI_Element_GetDefaults(&e, &m), NoError);
        BMKillTypedHandle(m.stairBaseLine.coords);
        m.stairBaseLine.coords = BMAllocateTypedHandle<API_Coord>(3);
        (*m.stairBaseLine.coords)[2] = API_Coord{4, 0};
        m.stairBaseLine.pointCount = 2;
        pregateste(e);
        GSErrCode err = NoError;
        if (solutie != nullptr) err = ACAPI_HierarchicalEditing_SolveStair(&e, &m, solutie);
        if (err == NoError) err = InPas([&] { return ACAPI_Element_Create(&e, &m); });
        ACAPI_DisposeElemMemoHdls(&m);
        *g = e.header.guid;
        return err;
    }
};

TEST_F(ScariGazda, LiniaDePasSiMarginile) {
    API_Guid g{};
    ASSERT_EQ(Scara(
                  [](API_Element& e) {
                      e.stair.baseLineLocation = APIStairBaseLine_Left;
                      e.stair.flightWidth = 1;
                  },
                  &g),
              NoError);
    API_ElementMemo m{};
    ASSERT_EQ(ACAPI_Element_GetMemo(g, &m, APIMemoMask_StairWalkingLine | APIMemoMask_StairBoundary), NoError);
    // the line is the left edge: the flight lies to its right
    EXPECT_DOUBLE_EQ((*m.stairWalkingLine.coords)[1].y, -0.5);
    EXPECT_DOUBLE_EQ((*m.stairLeftBoundary.coords)[2].y, 0);
    EXPECT_DOUBLE_EQ((*m.stairRightBoundary.coords)[2].y, -1);
    EXPECT_EQ(BMGetPtrSize(reinterpret_cast<GSPtr>(m.stairWalkingLine.edgeData)), 3 * 32);
    ACAPI_DisposeElemMemoHdls(&m);
    API_Element e{};
    e.header.guid = g;
    ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
    // 3 m over 4 m by the default rules: 16 risers give 2h + b = 0.625 m
    EXPECT_EQ(e.stair.riserNum, 16);
    EXPECT_EQ(e.stair.treadNum, 15);
    API_Box3D b{};
    ASSERT_EQ(ACAPI_Element_CalcBounds(&e.header, &b), NoError);
    EXPECT_DOUBLE_EQ(b.yMin, -1);
    EXPECT_DOUBLE_EQ(b.zMax, 3);
}

TEST_F(ScariGazda, ReguliSiSolver) {
    API_Guid g{};
    auto treizeci = [](API_Element& e) {  // risers of 0.1 m and treads of 0.133 m: under the tread minimum
        e.stair.riserNum = 30;
        e.stair.treadDepthLocked = true;
    };
    EXPECT_EQ(Scara(treizeci, &g), APIERR_GENERAL);
    API_StairSolutionID s = APIStairSolution_None;
    EXPECT_EQ(Scara(treizeci, &g, &s), NoError);  // the solver lets the rules choose
    EXPECT_EQ(s, APIStairSolution_Solved);
    gazda::control::RezolvareScara(APIERR_BADPARAMETERS, APIStairSolution_None);
    EXPECT_EQ(Scara(treizeci, &g, &s), APIERR_BADPARAMETERS);
    EXPECT_EQ(s, APIStairSolution_None);
}

TEST_F(ScariGazda, BalustradaCuNoduriPotrivite) {
    API_Element e{};
    e.header.type = ElemType(API_RailingID);
    API_ElementMemo m{};
    ASSERT_EQ(ACAPI_Element_GetDefaults(&e, &m), NoError);
    ASSERT_NE(m.railingPolyline.coords, nullptr);
    e.railing.nVertices = 2;
    e.railing.nNodes = 3;  // one per vertex, not three
    EXPECT_EQ(InPas([&] { return ACAPI_Element_Create(&e, &m); }), APIERR_BADPARAMETERS);
    e.railing.nNodes = 0;
    EXPECT_EQ(InPas([&] { return ACAPI_Element_Create(&e, &m); }), NoError);
    ACAPI_DisposeElemMemoHdls(&m);
    EXPECT_EQ(gazda::control::CitesteBalustrada(e.header.guid).puncte.size(), 2u);
}

}  // namespace
