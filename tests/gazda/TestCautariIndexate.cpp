// The host's searches that Archicad keeps indexed (the openings of a wall, the rooms beside an
// opening) follow every change of the model: creation, deletion, an edit in place or by copy, a
// layer's deletion, and their Undo.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

API_Guid G(int n) {
    char t[40];
    std::snprintf(t, sizeof t, "00000000-0000-0000-0000-%012d", n);
    return GS::Guid(t).ToAPIGuid();
}
std::string S(int n) { return GS::Guid(G(n)).ToUniString().ToUtf8(); }

std::string Zona(int n, int etaj, const char* puncte) {
    return R"({"tip":"zone","guid":")" + S(n) + R"(","etaj":)" + std::to_string(etaj) + R"(,"poligon":{"puncte":)" + puncte +
           "}}";
}
std::string Gol(const char* tip, int n, int perete, double loc, int strat = 1) {
    return R"({"tip":")" + std::string(tip) + R"(","guid":")" + S(n) + R"(","owner":")" + S(perete) + R"(","objLoc":)" +
           std::to_string(loc) + R"(,"strat":)" + std::to_string(strat) + "}";
}
std::string Perete(int n, double y, int strat = 1) {
    return R"({"tip":"wall","guid":")" + S(n) + R"(","begC":[0,)" + std::to_string(y) + R"(],"endC":[10,)" + std::to_string(y) +
           R"(],"thickness":0.2,"strat":)" + std::to_string(strat) + "}";
}

// Two stories; on story 0 a wall along y = 0 with a door at x = 5 between the rooms above (1) and
// below (2), a later room (3) overlapping room 1 at the door, and a room (4) of story 1 in the same
// place; walls 10 and 20 on layer 2 with their openings (window 13 on layer 1), a column between.
std::string Proiect() {
    return R"({"format":"gazda","etaje":[{"index":0,"nume":"P","cota":0},{"index":1,"nume":"E","cota":3}],
        "atribute":{"1":[{"index":2,"nume":"Doi"}]},
        "elemente":[)" +
           Perete(5, 0) + "," + Zona(1, 0, "[[0,0],[10,0],[10,5],[0,5],[0,0]]") + "," +
           Zona(2, 0, "[[0,0],[0,-5],[10,-5],[10,0],[0,0]]") + "," + Gol("door", 6, 5, 5) + "," +
           Zona(3, 0, "[[2,-0.01],[8,-0.01],[8,4],[2,4],[2,-0.01]]") + "," + Zona(4, 1, "[[0,-5],[10,-5],[10,5],[0,5],[0,-5]]") +
           "," + Perete(10, 20, 2) + "," + Gol("door", 11, 10, 2) + R"(,{"tip":"column","guid":")" + S(12) + R"("},)" +
           Gol("window", 13, 10, 6) + "," + Perete(20, 30, 2) + "," + Gol("window", 21, 20, 3) + "]}";
}

class CautariIndexate : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(Proiect()), NoError);
        model = gazda::control::ProiectCaText();
    }
    static GSErrCode InPas(const std::function<GSErrCode()>& f) { return ACAPI_CallUndoableCommand(GS::UniString("proba"), f); }
    // The rooms on the two sides of an opening, as a set (which side is "from" is the wall's business).
    static std::set<API_Guid> Camere(const API_Guid& gol) {
        API_WindowRelation r{};
        EXPECT_EQ(ACAPI_Element_GetRelations(gol, API_ZoneID, &r), NoError);
        std::set<API_Guid> s{r.fromRoom, r.toRoom};
        s.erase(APINULLGuid);
        return s;
    }
    std::string model;
};

// The room beside an opening is the first made of the story's rooms around the point; deleting
// that room or moving another away changes the answer, and Undo brings the first back.
TEST_F(CautariIndexate, CamereleDeLangaUnGolUrmeazaSchimbarileSiUndo) {
    EXPECT_EQ(Camere(G(6)), (std::set<API_Guid>{G(1), G(2)}));
    EXPECT_TRUE(Camere(G(11)).empty());

    ASSERT_EQ(InPas([&] { return ACAPI_Element_Delete(GS::Array<API_Guid>{G(1)}); }), NoError);
    EXPECT_EQ(Camere(G(6)), (std::set<API_Guid>{G(3), G(2)}));
    GS::Array<API_Neig> departe;
    departe.Push(API_Neig{APINeig_Elem, G(2), 0});
    ASSERT_EQ(InPas([&] {
                  return ACAPI_Element_Edit(&departe, API_EditPars{APIEdit_Drag, true, {}, {0, 0, 0}, {50, 0, 0}});
              }),
              NoError);
    EXPECT_EQ(Camere(G(6)), (std::set<API_Guid>{G(3)}));

    ASSERT_TRUE(gazda::control::Undo());
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(Camere(G(6)), (std::set<API_Guid>{G(1), G(2)}));
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
}

// A deletion of walls far apart takes each wall's openings and nothing else; a copy of two walls
// gives each copy its own wall's openings; one Undo puts back the project as it was, in its order.
TEST_F(CautariIndexate, GolurileMergCuPeretele) {
    ASSERT_EQ(InPas([&] { return ACAPI_Element_Delete(GS::Array<API_Guid>{G(20), G(12), G(10)}); }), NoError);
    for (int n : {10, 11, 12, 13, 20, 21}) EXPECT_FALSE(gazda::control::ExistaElementul(G(n))) << n;
    for (int n : {1, 2, 3, 4, 5, 6}) EXPECT_TRUE(gazda::control::ExistaElementul(G(n))) << n;
    EXPECT_EQ(Camere(G(6)), (std::set<API_Guid>{G(1), G(2)}));
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), model);

    GS::Array<API_Neig> lista;
    for (int n : {20, 10}) lista.Push(API_Neig{APINeig_Elem, G(n), 0});
    ASSERT_EQ(InPas([&] {
                  return ACAPI_Element_Edit(&lista, API_EditPars{APIEdit_Drag, false, {}, {0, 0, 0}, {0, 100, 0}});
              }),
              NoError);
    std::vector<std::pair<API_Guid, API_ElemTypeID>> golurileCopiilor;
    for (auto tip : {API_DoorID, API_WindowID})
        for (const API_Guid& g : gazda::control::Elemente(tip)) {
            API_Element e{};
            e.header.guid = g;
            ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
            if (e.window.owner == lista[0].guid || e.window.owner == lista[1].guid)
                golurileCopiilor.emplace_back(e.window.owner, tip);
        }
    EXPECT_EQ(golurileCopiilor, (std::vector<std::pair<API_Guid, API_ElemTypeID>>{
                                    {lista[1].guid, API_DoorID}, {lista[0].guid, API_WindowID}, {lista[1].guid, API_WindowID}}));
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
}

// A layer's deletion takes what stands on it with the openings of its walls, whatever their layer;
// Undo puts each back in its place, and a deletion refused leaves the project as it was.
TEST_F(CautariIndexate, StratulStersIaPeretiiCuGolurileLorSiUndoIiPuneLaLoc) {
    API_Attr_Head strat{};
    strat.typeID = API_LayerID;
    strat.index = API_AttributeIndex{2};
    ASSERT_EQ(InPas([&] { return ACAPI_Attribute_Delete(strat); }), NoError);
    for (int n : {10, 11, 13, 20, 21}) EXPECT_FALSE(gazda::control::ExistaElementul(G(n))) << n;
    EXPECT_TRUE(gazda::control::ExistaElementul(G(12)));
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
    for (int n : {10, 11, 13, 20, 21}) EXPECT_TRUE(gazda::control::ExistaElementul(G(n))) << n;
}

}  // namespace
