#include "comun/Proiect.hpp"

namespace {

constexpr const char* kPlansa = "00000000-0000-0000-0000-0000000000B3";

class BazeGazda : public proba::Test {};

TEST_F(BazeGazda, BazaCurentaSiFereastraSeSchimbaFiecareDupaFelulEi) {
    proba::Proiect(std::string(R"("elemente":[{"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A1","begC":[0,0],"endC":[1,0]}],
        "baze":[{"tip":5,"guid":")") + kPlansa + R"(","nume":"Plan","ref":"A.01","titlu":"A.01 Plan","elemente":[
          {"tip":"line","guid":"00000000-0000-0000-0000-0000000000D1"}]}])");
    API_DatabaseInfo plansa{};
    plansa.typeID = APIWind_LayoutID;
    plansa.databaseUnId.elemSetId = proba::G(kPlansa);

    // The database alone: elements are listed there, the window in front stays.
    ASSERT_EQ(ACAPI_Database_ChangeCurrentDatabase(&plansa), NoError);
    EXPECT_EQ(gazda::control::Fereastra().typeID, APIWind_FloorPlanID);
    GS::Array<API_Guid> lista;
    ASSERT_EQ(ACAPI_Element_GetElemList(ElemType(API_WallID), &lista), NoError);
    EXPECT_EQ(lista.GetSize(), 0u);
    ASSERT_EQ(ACAPI_Element_GetElemList(ElemType(API_LineID), &lista), NoError);
    EXPECT_EQ(lista.GetSize(), 1u);

    // The floor plan window brings its database back.
    API_WindowInfo plan{};
    plan.typeID = APIWind_FloorPlanID;
    ASSERT_EQ(ACAPI_Window_ChangeWindow(&plan), NoError);
    EXPECT_EQ(gazda::control::BazaCurenta().typeID, APIWind_FloorPlanID);

    // Unknown ids are refused by both; a database's description is read by type and id.
    API_DatabaseInfo alta = plansa;
    alta.typeID = APIWind_WorksheetID;
    EXPECT_EQ(ACAPI_Database_ChangeCurrentDatabase(&alta), APIERR_BADDATABASE);
    EXPECT_EQ(ACAPI_Window_ChangeWindow(&alta), APIERR_BADDATABASE);
    EXPECT_EQ(ACAPI_Window_GetDatabaseInfo(&alta), APIERR_BADDATABASE);
    API_DatabaseInfo citit{};
    citit.typeID = APIWind_LayoutID;
    citit.databaseUnId = plansa.databaseUnId;
    ASSERT_EQ(ACAPI_Window_GetDatabaseInfo(&citit), NoError);
    EXPECT_EQ(GS::UniString(citit.ref).ToUtf8(), "A.01");
    EXPECT_EQ(GS::UniString(citit.title).ToUtf8(), "A.01 Plan");

    // The databases travel with the project file.
    std::string text = gazda::control::ProiectCaText();
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(text), NoError);
    EXPECT_EQ(gazda::control::ProiectCaText(), text);
    GS::Array<API_DatabaseUnId> ids;
    ASSERT_EQ(ACAPI_Database_GetLayoutDatabases(nullptr, &ids), NoError);
    ASSERT_EQ(ids.GetSize(), 1u);
    EXPECT_EQ(ids[0].elemSetId, proba::G(kPlansa));
    EXPECT_EQ(gazda::control::IncarcaProiectDinText(R"({"format":"gazda","versiune":29,"baze":[{"tip":1}]})"), APIERR_BADPARAMETERS);
}

}  // namespace
