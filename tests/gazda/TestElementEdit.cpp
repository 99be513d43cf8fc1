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

API_Element Citit(const API_Guid& g) {
    API_Element e{};
    e.header.guid = g;
    EXPECT_EQ(ACAPI_Element_Get(&e), NoError);
    return e;
}

GS::Array<API_Neig> Lista(std::initializer_list<API_Guid> guiduri) {
    GS::Array<API_Neig> r;
    for (const API_Guid& g : guiduri) r.Push(API_Neig{APINeig_Elem, g, 0});
    return r;
}

API_EditPars Pars(GSType fel, bool cuStergere, API_Coord3D orig, API_Coord3D beg, API_Coord3D end) {
    return API_EditPars{fel, cuStergere, orig, beg, end};
}

// Copies get new GUIDs written back into the list; a wall's copy takes a copy of its door, which
// stands for the listed door. One Undo takes every copy away.
TEST_F(ElementEdit, CopiileIntorcGuiduriNoi) {
    auto lista = Lista({kPerete, kUsa});
    auto editari = gazda::control::Editari().size();
    ASSERT_EQ(InPas([&] { return ACAPI_Element_Edit(&lista, Pars(APIEdit_Drag, false, {}, {0, 0, 0}, {0, 2, 0})); }), NoError);
    ASSERT_EQ(gazda::control::Editari().size(), editari + 1);
    EXPECT_EQ(gazda::control::Editari().back().fel, APIEdit_Drag);
    EXPECT_EQ(gazda::control::Editari().back().elemente, 2u);
    API_Element perete = Citit(lista[0].guid), usa = Citit(lista[1].guid);
    EXPECT_NE(lista[0].guid, kPerete);
    EXPECT_DOUBLE_EQ(perete.wall.begC.y, 2);
    EXPECT_EQ(usa.header.type.typeID, API_DoorID);
    EXPECT_EQ(usa.window.owner, lista[0].guid);
    EXPECT_EQ(gazda::control::Elemente(API_DoorID).size(), 2u);
    EXPECT_DOUBLE_EQ(Citit(kPerete).wall.begC.y, 0);
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
}

// In place the GUIDs stay: a mirror about the line y = 1 and a quarter turn about (0, 0); a door
// listed without its wall slides along it by a drag and is refused by a mirror.
TEST_F(ElementEdit, OglindaSiRotireaPeLoc) {
    auto lista = Lista({kAlDoilea});
    ASSERT_EQ(InPas([&] { return ACAPI_Element_Edit(&lista, Pars(APIEdit_Mirror, true, {}, {0, 1, 0}, {3, 1, 0})); }), NoError);
    EXPECT_EQ(lista[0].guid, kAlDoilea);
    EXPECT_NEAR(Citit(kAlDoilea).wall.begC.y, -2, 1e-9);
    ASSERT_EQ(InPas([&] {
                  return ACAPI_Element_Edit(&lista, Pars(APIEdit_Rotate, true, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
              }),
              NoError);
    API_Element w = Citit(kAlDoilea);
    EXPECT_NEAR(w.wall.begC.x, 2, 1e-9);
    EXPECT_NEAR(w.wall.endC.x, 2, 1e-9);
    EXPECT_NEAR(w.wall.endC.y, 5, 1e-9);

    auto usa = Lista({kUsa});
    double loc = Citit(kUsa).window.objLoc;
    EXPECT_EQ(InPas([&] {
                  return ACAPI_Element_Edit(&usa, Pars(APIEdit_Mirror, true, {}, {0, 1, 0}, {3, 1, 0}));
              }),
              APIERR_REFUSED);
    ASSERT_EQ(InPas([&] { return ACAPI_Element_Edit(&usa, Pars(APIEdit_Drag, true, {}, {0, 0, 0}, {1, 5, 0})); }), NoError);
    EXPECT_NEAR(Citit(kUsa).window.objLoc, loc + 1, 1e-9);
    auto gol = Lista({kPerete});
    EXPECT_EQ(InPas([&] {
                  return ACAPI_Element_Edit(&gol, Pars(APIEdit_Mirror, true, {}, {1, 1, 0}, {1, 1, 0}));
              }),
              APIERR_BADPARAMETERS);
}

}  // namespace
