#include <gtest/gtest.h>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

const char* kProiect = R"({"format":"gazda",
    "elemente":[{"tip":"wall","guid":"00000000-0000-0000-0000-000000000001","begC":[0,0],"endC":[5,0],"thickness":0.3},
                {"tip":"door","guid":"00000000-0000-0000-0000-000000000002","owner":"00000000-0000-0000-0000-000000000001"},
                {"tip":"wall","guid":"00000000-0000-0000-0000-000000000003","begC":[0,4],"endC":[5,4],"thickness":0.3}]})";

API_Guid G(const char* t) { return GS::Guid(t).ToAPIGuid(); }
const API_Guid kPerete = G("00000000-0000-0000-0000-000000000001");
const API_Guid kUsa = G("00000000-0000-0000-0000-000000000002");
const API_Guid kAlDoilea = G("00000000-0000-0000-0000-000000000003");

class ElementEdit : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(kProiect), NoError);
        model = gazda::control::ProiectCaText();
    }
    static GSErrCode InPas(const std::function<GSErrCode()>& f) { return ACAPI_CallUndoableCommand(GS::UniString("proba"), f); }
    std::string model;
};

// Deleting is all or nothing, and a wall takes its door along; Undo puts both back in place.
TEST_F(ElementEdit, StergereaIaSiGolurile) {
    GS::Array<API_Guid> doua;
    doua.Push(kPerete);
    doua.Push(G("00000000-0000-0000-0000-0000000000FF"));
    EXPECT_EQ(InPas([&] { return ACAPI_Element_Delete(doua); }), APIERR_BADID);
    EXPECT_TRUE(gazda::control::ExistaElementul(kPerete));

    GS::Array<API_Guid> unul;
    unul.Push(kPerete);
    EXPECT_EQ(InPas([&] { return ACAPI_Element_Delete(unul); }), NoError);
    EXPECT_FALSE(gazda::control::ExistaElementul(kUsa));
    EXPECT_TRUE(gazda::control::ExistaElementul(kAlDoilea));
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
}

// A change copies only what the mask marks; outside an undoable command nothing changes.
TEST_F(ElementEdit, SchimbareaUrmeazaMasca) {
    API_Element e{};
    e.header.guid = kPerete;
    ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
    e.wall.thickness = 0.5;
    e.wall.height = 9;
    API_Element masca{};
    ACAPI_SetMaskField(masca.wall.height);
    EXPECT_EQ(ACAPI_Element_Change(&e, &masca, nullptr, 0, true), APIERR_NOUNDOSCOPE);
    EXPECT_EQ(InPas([&] { return ACAPI_Element_Change(&e, &masca, nullptr, 0, true); }), NoError);
    API_Element dupa{};
    dupa.header.guid = kPerete;
    ACAPI_Element_Get(&dupa);
    EXPECT_DOUBLE_EQ(dupa.wall.height, 9);
    EXPECT_DOUBLE_EQ(dupa.wall.thickness, 0.3);
}

// A created element gets a new GUID, even over another's, and goes with the step's Undo.
TEST_F(ElementEdit, CreareaDaUnGuidNou) {
    API_Element e{};
    e.header.type = ElemType(API_ColumnID);
    ASSERT_EQ(ACAPI_Element_GetDefaults(&e, nullptr), NoError);
    e.header.guid = kPerete;
    EXPECT_EQ(ACAPI_Element_Create(&e, nullptr), APIERR_NOUNDOSCOPE);
    EXPECT_EQ(InPas([&] { return ACAPI_Element_Create(&e, nullptr); }), NoError);
    EXPECT_NE(e.header.guid, kPerete);
    EXPECT_TRUE(gazda::control::ExistaElementul(e.header.guid));
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_FALSE(gazda::control::ExistaElementul(e.header.guid));
}

}  // namespace
