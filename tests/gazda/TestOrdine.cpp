// Display order: the grouping tool's send-to-back and bring-forward, per story.
#include "comun/Proiect.hpp"

namespace {

class Ordine : public proba::Test {};

// The order is an Int8, so it runs from -128 to 127. The end-of-range test below depends on that.
Int8 OrdineaLui(const char* g) {
    API_Elem_Head h{};
    h.guid = proba::G(g);
    EXPECT_EQ(ACAPI_Element_GetHeader(&h), NoError);
    return h.drwIndex;
}

// Each call is a step of its own, so one Undo takes back one move. The tool's error comes back
// through the command.
GSErrCode Unealta(const char* g, GSType cod) {
    return ACAPI_CallUndoableCommand(GS::UniString("ordine"),
                                     [&] { return ACAPI_Grouping_Tool(GS::Array<API_Guid>{proba::G(g)}, cod); });
}

TEST_F(Ordine, InSpateSiInFataPeEtaj) {
    // Story 0 holds the orders 3, -2 and 120. The element on story 1, at -100, is there to show
    // that it has no say.
    proba::Proiect(R"("etaje":[{"index":0},{"index":1}],"elemente":[
      {"tip":"picture","guid":"00000000-0000-0000-0000-00000000000A","ordine":3},
      {"tip":"drawing","guid":"00000000-0000-0000-0000-00000000000B","ordine":-2},
      {"tip":"drawing","guid":"00000000-0000-0000-0000-00000000000C","ordine":120},
      {"tip":"picture","guid":"00000000-0000-0000-0000-00000000000D","etaj":1,"ordine":-100}])");
    const char* a = "00000000-0000-0000-0000-00000000000A";
    ASSERT_EQ(Unealta(a, APITool_SendToBack), NoError);
    EXPECT_EQ(OrdineaLui(a), -3);  // below -2 of its story, not -100 of the other
    // Bringing forward goes to the next higher order in use and shares it: from -3 to -2, then to
    // 120. With nothing higher left, it goes one past, to 121.
    ASSERT_EQ(Unealta(a, APITool_BringForward), NoError);
    EXPECT_EQ(OrdineaLui(a), -2);
    ASSERT_EQ(Unealta(a, APITool_BringForward), NoError);
    EXPECT_EQ(OrdineaLui(a), 120);
    ASSERT_EQ(Unealta(a, APITool_BringForward), NoError);
    EXPECT_EQ(OrdineaLui(a), 121);
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(OrdineaLui(a), 120);
    // Outside an undoable command nothing moves.
    EXPECT_EQ(ACAPI_Grouping_Tool(GS::Array<API_Guid>{proba::G(a)}, APITool_BringForward), APIERR_NOUNDOSCOPE);
}

TEST_F(Ordine, LaCapatulDeSusERefuzat) {
    // The two pictures stand at the two ends of the range, so neither direction has room for one
    // more.
    proba::Proiect(R"("elemente":[{"tip":"picture","guid":"00000000-0000-0000-0000-00000000000A","ordine":127},
      {"tip":"picture","guid":"00000000-0000-0000-0000-00000000000B","ordine":-128}])");
    EXPECT_NE(Unealta("00000000-0000-0000-0000-00000000000A", APITool_BringForward), NoError);
    EXPECT_EQ(OrdineaLui("00000000-0000-0000-0000-00000000000A"), 127);
    // One below -128 does not fit, yet sending to back succeeds and stops at the limit, where
    // bringing forward was refused.
    ASSERT_EQ(Unealta("00000000-0000-0000-0000-00000000000A", APITool_SendToBack), NoError);
    EXPECT_EQ(OrdineaLui("00000000-0000-0000-0000-00000000000A"), -128);  // saturates
}

}  // namespace
