// The host's searches that Archicad keeps indexed (the openings of a wall, the rooms beside an
// opening) follow every change of the model: creation, deletion, an edit in place or by copy, a
// layer's deletion, and their Undo.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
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

// A row of walls, each with a window, made one by one as Archicad lists them, and a column at the end.
std::string Sir(int pereti) {
    std::string s = R"({"format":"gazda","elemente":[)";
    for (int i = 0; i < pereti; ++i) s += Perete(100 + i, 2.0 * i) + "," + Gol("window", 1000 + i, 100 + i, 5) + ",";
    return s + R"({"tip":"column","guid":")" + S(99) + R"("}]})";
}

std::vector<API_Guid> Lista(API_ElemTypeID tip) {
    GS::Array<API_Guid> l;
    EXPECT_EQ(ACAPI_Element_GetElemList(ElemType(tip), &l), NoError);
    return std::vector<API_Guid>(l.begin(), l.end());
}

// Each of `pereti` deleted by a call of its own, as the add-on deletes, in one undo step.
GSErrCode StergeUnulCateUnul(const std::vector<int>& pereti) {
    return ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] {
        for (int n : pereti)
            if (GSErrCode err = ACAPI_Element_Delete(GS::Array<API_Guid>{G(n)}); err != NoError) return err;
        return GSErrCode{NoError};
    });
}

// Walls deleted one call each, over steps that leave many places empty at once: each takes its
// window and nothing else, the lists keep their order, and Undo brings back each step's project
// byte for byte, whether or not the empty places were closed in between.
TEST(CautariIndexateSir, StergeriMulteCuGolurileLorSiUndoPasCuPas) {
    gazda::control::FaraEsecuri();
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(Sir(200)), NoError);
    const std::string inainte = gazda::control::ProiectCaText();
    const std::vector<API_Guid> pereti = Lista(API_WallID), ferestre = Lista(API_WindowID);
    ASSERT_EQ(pereti.size(), 200u);

    // Every third wall, then most of the rest from the end: together more than half the project.
    std::vector<int> intai, apoi;
    for (int i = 0; i < 200; i += 3) intai.push_back(100 + i);
    for (int i = 199; i >= 20; --i)
        if (i % 3 != 0) apoi.push_back(100 + i);
    ASSERT_EQ(StergeUnulCateUnul(intai), NoError);
    const std::string dupaIntai = gazda::control::ProiectCaText();
    ASSERT_EQ(StergeUnulCateUnul(apoi), NoError);

    std::vector<API_Guid> raman, ramanFerestre;
    for (int i = 1; i < 20; ++i)
        if (i % 3 != 0) raman.push_back(G(100 + i)), ramanFerestre.push_back(G(1000 + i));
    EXPECT_EQ(Lista(API_WallID), raman);
    EXPECT_EQ(Lista(API_WindowID), ramanFerestre);
    EXPECT_TRUE(gazda::control::ExistaElementul(G(99)));
    EXPECT_FALSE(gazda::control::ExistaElementul(G(1000)));
    EXPECT_FALSE(gazda::control::ExistaElementul(G(1199)));

    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), dupaIntai);
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), inainte);
    EXPECT_EQ(Lista(API_WallID), pereti);
    EXPECT_EQ(Lista(API_WindowID), ferestre);
    // The index came back with them: a wall put back still takes its window.
    ASSERT_EQ(StergeUnulCateUnul({100}), NoError);
    EXPECT_FALSE(gazda::control::ExistaElementul(G(1000)));
    EXPECT_TRUE(gazda::control::ExistaElementul(G(1001)));
}

// A wall deleted, another made with a window in it, then that one deleted: its window goes with
// it, made after the index was read; a window moved to another wall goes with that wall, not with
// its first, and Undo of the move sends it back. Every Undo leaves the project as it was.
TEST_F(CautariIndexate, StergereCreareStergereSiGolMutat) {
    ASSERT_EQ(StergeUnulCateUnul({10}), NoError);
    API_Guid perete{}, fereastra{};
    ASSERT_EQ(InPas([&] {
                  API_Element w{};
                  w.header.type = ElemType(API_WallID);
                  if (GSErrCode err = ACAPI_Element_GetDefaults(&w, nullptr); err != NoError) return err;
                  w.wall.begC = {0, 40};
                  w.wall.endC = {10, 40};
                  w.wall.thickness = 0.2;
                  if (GSErrCode err = ACAPI_Element_Create(&w, nullptr); err != NoError) return err;
                  perete = w.header.guid;
                  API_Element f{};
                  f.header.type = ElemType(API_WindowID);
                  if (GSErrCode err = ACAPI_Element_GetDefaults(&f, nullptr); err != NoError) return err;
                  f.window.owner = perete;
                  f.window.objLoc = 4;
                  if (GSErrCode err = ACAPI_Element_Create(&f, nullptr); err != NoError) return err;
                  fereastra = f.header.guid;
                  return GSErrCode{NoError};
              }),
              NoError);
    const std::string facute = gazda::control::ProiectCaText();
    ASSERT_EQ(InPas([&] { return ACAPI_Element_Delete(GS::Array<API_Guid>{perete}); }), NoError);
    EXPECT_FALSE(gazda::control::ExistaElementul(fereastra));
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), facute);

    // The window of wall 20 moved into wall 5: deleting wall 20 leaves it, deleting wall 5 takes it.
    API_Element mutat{}, masca{};
    mutat.header.guid = G(21);
    ASSERT_EQ(ACAPI_Element_Get(&mutat), NoError);
    mutat.window.owner = G(5);
    std::memset(static_cast<void*>(&masca.window.owner), 0xFF, sizeof masca.window.owner);
    ASSERT_EQ(InPas([&] { return ACAPI_Element_Change(&mutat, &masca, nullptr, 0, true); }), NoError);
    ASSERT_EQ(StergeUnulCateUnul({20}), NoError);
    EXPECT_TRUE(gazda::control::ExistaElementul(G(21)));
    ASSERT_EQ(StergeUnulCateUnul({5}), NoError);
    EXPECT_FALSE(gazda::control::ExistaElementul(G(21)));
    EXPECT_FALSE(gazda::control::ExistaElementul(G(6)));
    ASSERT_TRUE(gazda::control::Undo());
    ASSERT_TRUE(gazda::control::Undo());
    ASSERT_TRUE(gazda::control::Undo());  // the move
    ASSERT_EQ(StergeUnulCateUnul({20}), NoError);
    EXPECT_FALSE(gazda::control::ExistaElementul(G(21)));
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), facute);

    ASSERT_TRUE(gazda::control::Undo());  // the wall and window made
    ASSERT_TRUE(gazda::control::Undo());  // wall 10 deleted
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
}

}  // namespace
