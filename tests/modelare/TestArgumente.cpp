/*
 * Checks how the arguments of a modelling request are read: points in metres, story numbers,
 * element lists and the wall a point falls on, together with shared helpers for areas, messages
 * and polyline handles. Tests that need a model use the fixture, which loads a small project
 * before each of them. Several run a table of JSON requests through one reader and compare both
 * its message and what it left in the output argument, since a refusal may leave that untouched or
 * partly filled.
 */
#include <cmath>
#include <limits>

#include "Etaje.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "comun/Proiect.hpp"

namespace {

using proba::Json;

// The two walls of story 0 in the fixture's JSON carry these same ids, so a change here has to be
// made there too.
constexpr const char* kP1 = "00000000-0000-0000-0000-0000000000A1";
constexpr const char* kP2 = "00000000-0000-0000-0000-0000000000A2";

class Argumente : public proba::Test {
protected:
    // A1 and A2 run parallel, 0.5 m apart, close enough for one point to be within reach of both.
    // A3 lies exactly over A1 but on story 1, the active one, so only the story can tell them
    // apart.
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(R"("etaje":[{"index":-1,"nume":"Subsol"},{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj"}],
            "etaj_activ":1,
            "elemente":[
              {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A1","etaj":0,"begC":[0,0],"endC":[4,0],"thickness":0.3},
              {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A2","etaj":0,"begC":[0,0.5],"endC":[4,0.5],"thickness":0.3},
              {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A3","etaj":1,"begC":[0,0],"endC":[4,0],"thickness":0.3}])");
    }
};

// The size is taken after the read, on refusals as well: the reader keeps the points it accepted
// before the bad one.
std::string Puncte(const std::string& op, int minim, std::size_t* citite = nullptr) {
    std::vector<API_Coord> p;
    std::string r = raspuns::PuncteInMetri(Json(op), "puncte", minim, &p);
    if (citite != nullptr) *citite = p.size();
    return r;
}

std::string Multe(int n) {
    std::string s = R"({"puncte":[)";
    for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + "[" + std::to_string(i) + ",0]";
    return s + "]}";
}

TEST(Puncte, ListeDePuncte) {
    struct Caz {
        std::string op;
        int minim;
        const char* eroare;
        std::size_t citite;
    };
    // A third coordinate is accepted. A malformed point stops the reading at once, so [[0,0],[1]]
    // leaves one point, but the number of points is judged after reading: 401 are refused with all
    // 401 stored. The last case passes the 100 km bound by half a metre.
    const Caz cazuri[] = {
        {R"({"puncte":[[0,0],[1,0,5]]})", 2, "", 2},
        {R"({"puncte":[[0,0],[1.5e0,-2]]})", 2, "", 2},
        {R"({"puncte":[[0,0],[1]]})", 2, "fiecare punct din `puncte` e [x, y] în metri", 1},
        {R"({"puncte":[[0,0],["1",0]]})", 2, "fiecare punct din `puncte` e [x, y] în metri", 1},
        {R"({"puncte":[0,0]})", 1, "fiecare punct din `puncte` e [x, y] în metri", 0},
        {R"({"puncte":"[[0,0]]"})", 1, "dai `puncte`: [[x, y], ...] în metri", 0},
        {R"({})", 1, "dai `puncte`: [[x, y], ...] în metri", 0},
        {R"({"puncte":[[0,0],[1,0]]})", 3, "`puncte` cere cel puțin 3 puncte", 2},
        {Multe(400), 2, "", 400},
        {Multe(401), 2, "`puncte` are prea multe puncte (cel mult 400)", 401},
        {R"({"puncte":[[0,0],[1e308,0]]})", 2, "punctele din `puncte` sunt în metri, cel mult 100 km de la origine", 1},
        {R"({"puncte":[[0,-100000.5]]})", 1, "punctele din `puncte` sunt în metri, cel mult 100 km de la origine", 0},
    };
    for (const Caz& c : cazuri) {
        std::size_t n = 0;
        EXPECT_EQ(Puncte(c.op, c.minim, &n), c.eroare) << c.op.substr(0, 60);
        EXPECT_EQ(n, c.citite) << c.op.substr(0, 60);
    }
    // 9 marks a point that was not written: a flat [0,0] is refused and leaves it, while of two
    // points in the list the first is taken.
    API_Coord p{9, 9};
    EXPECT_EQ(raspuns::PunctInMetri(Json(R"({"punct":[0,0]})"), "punct", &p), "dai `punct`: [[x, y]] în metri");
    EXPECT_EQ(p.x, 9);
    EXPECT_EQ(raspuns::PunctInMetri(Json(R"({"punct":[[2,3],[4,5]]})"), "punct", &p), "");
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 3);
}

TEST_F(Argumente, EtajulIndexuri) {
    EXPECT_EQ(etaje::Indexurile(), (std::vector<Int16>{-1, 0, 1}));
    struct Caz {
        const char* op;
        const char* eroare;
        Int16 etaj;
    };
    for (const Caz& c :
         {Caz{R"({"etaj":-1})", "", -1}, Caz{R"({"etaj":0})", "", 0}, Caz{R"({"etaj":1.0})", "", 1},
          Caz{R"({"etaj":"0"})", "", 1}, Caz{R"({})", "", 1}, Caz{R"({"etaj":99})", "etajul 99 nu există în model", 7}}) {
        // No story has index 7, so finding it afterwards proves that etaj was not written. The
        // text "0" is treated as if "etaj" were missing and gives the active story 1, not story 0.
        Int16 etaj = 7;
        EXPECT_EQ(etaje::CerutInt32SauActiv(Json(c.op), etaj), c.eroare) << c.op;
        EXPECT_EQ(etaj, c.etaj) << c.op;
    }
    // Without Archicad's stories, no story is known and the active one is not written.
    gazda::control::Esueaza("ACAPI_ProjectSetting_GetStorySettings", APIERR_GENERAL, 0, -1);
    EXPECT_TRUE(etaje::Indexurile().empty());
    Int16 etaj = 7;
    EXPECT_EQ(etaje::CerutInt32SauActiv(Json("{}"), etaj), "");
    EXPECT_EQ(etaj, 7);
    EXPECT_EQ(etaje::CerutInt32SauActiv(Json(R"({"etaj":0})"), etaj), "etajul 0 nu există în model");
}

TEST_F(Argumente, ElementeleDinSelectieSiGuiduri) {
    // The same wall 501 times is accepted and gives one element, so the limit of 500 applies after
    // duplicates are dropped.
    std::string multe = R"({"guiduri":[)";
    for (int i = 0; i < 501; ++i) multe += std::string(i ? "," : "") + "\"" + kP1 + "\"";
    multe += "]}";
    struct Caz {
        std::string op;
        bool selectat;
        const char* eroare;
        std::vector<const char*> guiduri;
    };
    const std::string lipsa = "00000000-0000-0000-0000-0000000000FF";
    // An id in braces equals the one without. Selected elements come before the listed ones: with
    // A2 listed and both selected, A1 is still first. A text in "selectia" does not count as true,
    // and an entry that is not text ends the reading with the elements found so far still in the
    // list.
    const Caz cazuri[] = {
        {R"({"guiduri":[")" + std::string(kP1) + R"(","{)" + kP1 + R"(}"]})", false, "", {kP1}},
        {R"({"guiduri":[")" + std::string(kP2) + R"("],"selectia":true})", true, "", {kP1, kP2}},
        {R"({"guiduri":[")" + std::string(kP1) + R"("],"selectia":true})", true, "", {kP1, kP2}},
        {R"({"guiduri":[],"selectia":true})",
         false,
         "dai `guiduri` (din velto_archicad_elemente / schimbari) sau `selectia`: true, cu ceva selectat",
         {}},
        {R"({"guiduri":[],"selectia":"da"})",
         true,
         "dai `guiduri` (din velto_archicad_elemente / schimbari) sau `selectia`: true, cu ceva selectat",
         {}},
        {R"({"guiduri":[")" + std::string(kP1) + R"(",5]})", false, "`guiduri` sunt texte", {kP1}},
        {R"({"guiduri":[")" + lipsa + R"("]})", false, "elementul 00000000-0000-0000-0000-0000000000FF nu există în model", {}},
        {R"({"guiduri":["nu e guid"]})", false, "elementul nu e guid nu există în model", {}},
        {multe, false, "", {kP1}},
    };
    for (const Caz& c : cazuri) {
        // Set in each case, also to nothing, or the selection of the case before would carry over.
        gazda::control::Selecteaza(c.selectat ? std::vector<API_Guid>{proba::G(kP1), proba::G(kP2)} : std::vector<API_Guid>{});
        std::vector<API_Elem_Head> el;
        EXPECT_EQ(modelare::Elementele(Json(c.op), el), c.eroare) << c.op.substr(0, 80);
        ASSERT_EQ(el.size(), c.guiduri.size()) << c.op.substr(0, 80);
        for (std::size_t i = 0; i < el.size(); ++i) {
            EXPECT_EQ(el[i].guid, proba::G(c.guiduri[i])) << c.op.substr(0, 80);
            EXPECT_EQ(el[i].type.typeID, API_WallID);
        }
    }
}

TEST_F(Argumente, CeleMaiMulteDe500) {
    std::string elemente, guiduri;
    for (int i = 0; i < 501; ++i) {
        char g[40];
        // Distinct ids this time, 1 to 501 padded to twelve digits; 36 characters and the
        // terminator fit in the 40 bytes.
        std::snprintf(g, sizeof g, "00000000-0000-0000-0000-%012d", i + 1);
        elemente += std::string(i ? "," : "") + R"({"tip":"wall","guid":")" + g + R"(","begC":[0,0],"endC":[1,0]})";
        guiduri += std::string(i ? "," : "") + "\"" + g + "\"";
    }
    proba::Proiect(R"("elemente":[)" + elemente + "]");
    std::vector<API_Elem_Head> el;
    EXPECT_EQ(modelare::Elementele(Json(R"({"guiduri":[)" + guiduri + "]}"), el), "cel mult 500 de elemente o dată");
}

TEST(Scrise, ArieMetriNumeCod) {
    // Counter-clockwise order gives a positive area: the 2 by 2 square gives 4, the same corners
    // walked the other way -4.
    std::vector<API_Coord> patrat{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    EXPECT_DOUBLE_EQ(modelare::ArieSemnata(patrat), 4);
    EXPECT_DOUBLE_EQ(modelare::ArieSemnata({{0, 0}, {0, 2}, {2, 2}, {2, 0}}), -4);
    EXPECT_DOUBLE_EQ(modelare::ArieSemnata({{0, 0}, {2, 0}}), 0);
    EXPECT_EQ(raspuns::MetriCuVirgula(1.5, 2), "1,50");
    EXPECT_EQ(raspuns::MetriCuVirgula(-0.004, 2), "-0,00");
    EXPECT_EQ(raspuns::MetriCuVirgula(1234.567, 2), "1234,57");
    EXPECT_STREQ(modelare::NumeTip(API_DoorID), "uși");
    EXPECT_STREQ(modelare::NumeTip(API_StairID), "scări");
    EXPECT_STREQ(modelare::NumeTip(API_ZoneID), "încăperi");
    EXPECT_STREQ(modelare::NumeTip(API_LineID), "elemente");
    EXPECT_EQ(
        modelare::Cod(APIERR_IRREGULARPOLYGON),
        "Archicad a refuzat conturul: laturi care se intersectează sau se suprapun cu un contur existent (cod -2130313102)");
    EXPECT_EQ(modelare::Cod(APIERR_GENERAL), "Archicad a refuzat (cod -2130313215)");
}

TEST(Scrise, Polilinie) {
    // Compared with the count at the end to show that neither the successes nor the failed
    // allocation leave a handle behind.
    std::size_t inainte = gazda::control::BlocuriVii();
    API_Coord** c = nullptr;
    Int32** capete = nullptr;
    API_PolyArc** arce = nullptr;
    Int32 n = -1;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Angle i belongs to the segment from point i to the next. Coordinates are stored from index
    // 1, so the second angle gives an arc from 2 to 3; NaN differs from 0 and counts as an arc.
    ASSERT_EQ(modelare::Polilinie({{0, 0}, {1, 0}, {1, 1}}, {0, nan}, c, capete, arce, n), NoError);
    EXPECT_EQ(n, 1);
    EXPECT_EQ((*c)[1].x, 0);
    EXPECT_EQ((*c)[3].y, 1);
    EXPECT_EQ((*capete)[0], 0);
    EXPECT_EQ((*capete)[1], 3);
    EXPECT_EQ((*arce)[0].begIndex, 2);
    EXPECT_EQ((*arce)[0].endIndex, 3);
    BMKillTypedHandle(c);
    BMKillTypedHandle(capete);
    BMKillTypedHandle(arce);
    // An arc after the last point would end nowhere: refused before anything is allocated.
    EXPECT_EQ(modelare::Polilinie({{0, 0}, {1, 0}}, {0, 0.5}, c, capete, arce, n), APIERR_BADPARAMETERS);
    EXPECT_EQ(modelare::Polilinie({{0, 0}, {1, 0}}, {0, 0}, c, capete, arce, n), NoError);
    BMKillTypedHandle(c);
    BMKillTypedHandle(capete);
    BMKillTypedHandle(arce);
    // The second allocation fails. Which of the other two handles exist afterwards is left open,
    // hence the null checks before they are freed.
    gazda::control::EsueazaAlocarea(2);
    EXPECT_EQ(modelare::Polilinie({{0, 0}, {1, 0}}, {}, c, capete, arce, n), APIERR_OUTOFMEMORY);
    EXPECT_EQ(capete, nullptr);
    if (c != nullptr) BMKillTypedHandle(c);
    if (arce != nullptr) BMKillTypedHandle(arce);
    EXPECT_EQ(gazda::control::BlocuriVii(), inainte);
}

TEST_F(Argumente, PeretelePrinPunct) {
    struct Caz {
        const char* op;
        const char* eroare;
        const char* perete;
        double distanta;
    };
    // Sideways the reach goes past the wall's face: half the thickness is 0.15 m, yet 0.34 m from
    // the axis is accepted and 0.36 m is not. Past the end, 0.1 m is already refused. At y = 0.3
    // the axes are 0.3 and 0.2 m away and the nearer A2 wins; at 0.25 they are equally far and A1
    // is kept. The distance runs along the wall from begC.
    for (const Caz& c :
         {Caz{R"({"punct":[[1,-0.34]],"etaj":0})", "", kP1, 1},
          Caz{R"({"punct":[[1,-0.36]],"etaj":0})", "pe etajul 0 niciun perete drept nu trece prin punctul (1,00; -0,36)", "", 0},
          Caz{R"({"punct":[[4.1,0]],"etaj":0})", "pe etajul 0 niciun perete drept nu trece prin punctul (4,10; 0,00)", "", 0},
          Caz{R"({"punct":[[3,0.3]],"etaj":0})", "", kP2, 3}, Caz{R"({"punct":[[3,0.25]],"etaj":0})", "", kP1, 3},
          Caz{R"({"punct":[1,0],"etaj":0})", "dai `punct`: [[x, y]] în metri", "", 0},
          Caz{R"({"punct":[[1,0]],"etaj":5})", "etajul 5 nu există în model", "", 0}}) {
        API_Guid g{};
        double d = 0;
        EXPECT_EQ(modelare::GazdaDinPunct(Json(c.op), g, d), c.eroare) << c.op;
        if (*c.perete != 0) {
            EXPECT_EQ(g, proba::G(c.perete)) << c.op;
            EXPECT_NEAR(d, c.distanta, 1e-9) << c.op;
        }
    }
    // Without "etaj" the active story counts: there only the third wall stands.
    API_Guid g{};
    double d = 0;
    EXPECT_EQ(modelare::GazdaDinPunct(Json(R"({"punct":[[2,0]]})"), g, d), "");
    EXPECT_EQ(g, proba::G("00000000-0000-0000-0000-0000000000A3"));
}

}  // namespace
