/*
 * Drives the marker commands and the functions beneath them against a simulated Archicad, then
 * checks two separate states: the set `marcaje::marcajele`, keyed by upper-case text, and the
 * highlight the host holds. A request changes the set, and the set is then shown again as the
 * highlight, so tests often read both. The two can part, when markers are forgotten or the
 * highlight is cleared from outside, and `Reaplica` brings the highlight back in line with the
 * set.
 */
#include "Scena.hpp"

namespace {

using proba::G;

constexpr const char* kP1 = "11111111-0000-0000-0000-000000000001";  // wall, story 0
// The letter in this GUID matters: requests send it as `a` or `A`, and both must reach the same
// marker.
constexpr const char* kP2 = "11111111-0000-0000-0000-00000000000A";  // wall, story 1
constexpr const char* kS = "11111111-0000-0000-0000-00000000000B";   // slab, story -1
// A well-formed GUID that no element of the project has, so it tests the lookup and not the
// parsing.
constexpr const char* kLipsa = "22222222-0000-0000-0000-000000000000";

class Marcaje : public proba::Consimtamint {
protected:
    // The active story is 0 and each story holds one element, so a move to story -1 or 1 can be
    // told from no move.
    void SetUp() override {
        proba::Consimtamint::SetUp();
        proba::Proiect(R"("etaje":[{"index":-1,"nume":"Subsol","cota":-3},{"index":0,"nume":"Parter","cota":0},
            {"index":1,"nume":"Etaj","cota":3}],"etaj_activ":0,
            "elemente":[{"tip":"wall","guid":"11111111-0000-0000-0000-000000000001","etaj":0},
                        {"tip":"wall","guid":"11111111-0000-0000-0000-00000000000A","etaj":1},
                        {"tip":"slab","guid":"11111111-0000-0000-0000-00000000000B","etaj":-1}])");
    }
    static std::string Marcheaza(const std::string& p) { return comenzi::Executa("marcheaza", p); }
    // Counts what the host colours, not what the set holds. The numbers differ when a key is no
    // GUID or after `Uita`.
    static std::size_t Evidentiate() { return gazda::control::Evidentiere().size(); }
};

// Six entries go in. The first is red; the second has an unknown level and falls back to yellow;
// the text that is no GUID and the GUID absent from the project make `negasite` 2. The entry
// without a GUID and the bare 7 are skipped and counted nowhere.
TEST_F(Marcaje, MarcheazaInlocuiesteSauAdauga) {
    EXPECT_EQ(Marcheaza(R"({"elemente":[{"guid":"11111111-0000-0000-0000-000000000001","nivel":"rosu","motiv":"prea subtire"},
        {"guid":"11111111-0000-0000-0000-00000000000a","nivel":"nu-exista"},{"guid":"nu e guid"},
        {"guid":"22222222-0000-0000-0000-000000000000"},{"nivel":"rosu"},7]})"),
              R"({"marcate":2,"rosii":1,"galbene":1,"verzi":0,"fosforescente":0,"negasite":2})");
    auto culori = gazda::control::Evidentiere();
    ASSERT_EQ(culori.size(), 2u);
    const API_RGBAColor rosu = culori.at(G(kP1));
    EXPECT_EQ(rosu.f_red, 1.0);
    EXPECT_EQ(rosu.f_green, 0.12);
    EXPECT_EQ(rosu.f_blue, 0.1);
    EXPECT_EQ(rosu.f_alpha, 1.0);
    EXPECT_TRUE(marcaje::marcajele.count(kP2));  // keyed upper-case whatever case was sent

    // Added to: the same element in another case is one marker.
    EXPECT_EQ(
        Marcheaza(R"({"adauga":true,"elemente":[{"guid":"11111111-0000-0000-0000-00000000000b","nivel":"verde_fosforescent"},
        {"guid":"11111111-0000-0000-0000-00000000000A","nivel":"verde"}]})"),
        R"({"marcate":3,"rosii":1,"galbene":0,"verzi":1,"fosforescente":1,"negasite":0})");
    // With `adauga` the slab is new and the second wall goes from yellow to green, so the total is
    // 3, not 4.
    EXPECT_NE(JurnalNou().find(R"(marcaje: {"marcate":3,)"), std::string::npos);

    // Replaced by nothing: every marker and the highlight go.
    EXPECT_EQ(Marcheaza(R"({"elemente":[]})"), R"({"marcate":0,"rosii":0,"galbene":0,"verzi":0,"fosforescente":0,"negasite":0})");
    EXPECT_EQ(Evidentiate(), 0u);

    // A missing list, a list of the wrong type, a root that is no object and text that is no JSON
    // all end in the same refusal.
    for (const char* rau : {"{}", R"({"elemente":{}})", "[]", "nu e json"})
        EXPECT_EQ(proba::Eroare("marcheaza", rau), "parametri invalizi: lipseste lista `elemente`") << rau;
}

// A reason is cut to 300 bytes, never inside a character.
TEST_F(Marcaje, MotivulSeTaieLaUnCaracterIntreg) {
    // The one-byte `a` shifts the two-byte letters: 1 + 149 * 2 = 299 bytes hold whole characters
    // and the next would end at 301, past the limit. Hence 299 is kept, not 300.
    std::string motiv = "a";
    for (int i = 0; i < 200; ++i) motiv += "ș";  // 1 + 400 bytes; byte 300 falls inside a character
    Marcheaza(std::string(R"({"elemente":[{"guid":")") + kP1 + R"(","motiv":")" + motiv + R"("}]})");
    EXPECT_EQ(marcaje::marcajele.at(kP1).motiv, motiv.substr(0, 299));
    // The direct call must cut as the command does, since callers can reach the set without going
    // through JSON.
    marcaje::Adauga({kP2}, "rosu", motiv);
    EXPECT_EQ(marcaje::marcajele.at(kP2).motiv, motiv.substr(0, 299));
    marcaje::Adauga({kS}, "rosu", std::string(400, 'x'));
    EXPECT_EQ(marcaje::marcajele.at(kS).motiv.size(), 300u);
}

// The set holds at most 2000 markers. Of 2005 distinct keys the last five find no room, and what
// is already there is not pushed out.
TEST_F(Marcaje, DouaMiiDeMarcajeCelMult) {
    std::vector<std::string> multe;
    for (int i = 0; i < 2005; ++i) {
        char g[40];
        std::snprintf(g, sizeof g, "33333333-0000-0000-0000-%012x", i);
        multe.push_back(g);
    }
    // `Adauga` does not look the elements up: none of these GUIDs is in the project, yet they are
    // kept and highlighted.
    marcaje::Adauga(multe, "galben", "");
    EXPECT_EQ(marcaje::marcajele.size(), 2000u);
    EXPECT_EQ(Evidentiate(), 2000u);

    gazda::control::JurnalApeluri(true);
    marcaje::Adauga({kP1}, "rosu", "");  // nothing added, the set is shown again
    EXPECT_EQ(marcaje::marcajele.count(kP1), 0u);
    EXPECT_EQ(gazda::control::NumarApeluri("ACAPI_UserInput_SetElementHighlight"), 1);
    // With the set full, the absent GUID is not counted in `negasite` either, and the command
    // still succeeds with the totals of the set.
    EXPECT_EQ(Marcheaza(std::string(R"({"adauga":true,"elemente":[{"guid":")") + kLipsa + R"("}]})"),
              R"({"marcate":2000,"rosii":0,"galbene":2000,"verzi":0,"fosforescente":0,"negasite":0})");

    // Removing markers nobody set leaves the highlight alone.
    gazda::control::GolesteApelurile();
    // The recorded calls were just emptied, so the zero below speaks for this call alone.
    marcaje::Scoate({kP1, "nimic"});
    EXPECT_EQ(gazda::control::NumarApeluri("ACAPI_UserInput_SetElementHighlight"), 0);
    marcaje::Scoate({multe[0], "33333333-0000-0000-0000-000000000001"});  // lower case finds it too
    EXPECT_EQ(marcaje::marcajele.size(), 1998u);
    EXPECT_EQ(Evidentiate(), 1998u);
    gazda::control::JurnalApeluri(false);
}

// A text that is no GUID is kept as a marker but colours nothing.
TEST_F(Marcaje, UnTextCareNuEGuidNuColoreaza) {
    // The text is upper-cased like a GUID and takes a place in the set, but must not reach the
    // host as the null GUID, which would be a second highlighted entry.
    marcaje::Adauga({"abc", kP1}, "verde", "");
    EXPECT_EQ(marcaje::marcajele.count("ABC"), 1u);
    auto culori = gazda::control::Evidentiere();
    EXPECT_EQ(culori.size(), 1u);
    EXPECT_FALSE(culori.ContainsKey(APINULLGuid));
}

TEST_F(Marcaje, StergeUitaSiReaplica) {
    // The parameters are not read: text that is no JSON still gets a normal answer, with 0 for an
    // empty set.
    EXPECT_EQ(comenzi::Executa("sterge_marcaje", "ignorat"), R"({"sterse":0})");
    marcaje::Adauga({kP1, kP2}, "rosu", "");
    EXPECT_EQ(comenzi::Executa("sterge_marcaje", "{}"), R"({"sterse":2})");
    EXPECT_EQ(Evidentiate(), 0u);
    EXPECT_NE(JurnalNou().find("marcaje sterse: 2"), std::string::npos);

    marcaje::Adauga({kP1}, "rosu", "");
    // `Uita` empties the set without touching the host, so one element stays coloured until
    // `Reaplica` shows the empty set and thereby clears it.
    marcaje::Uita();  // another project: Archicad's highlight is left to it
    EXPECT_TRUE(marcaje::marcajele.empty());
    EXPECT_EQ(Evidentiate(), 1u);
    marcaje::Reaplica();
    EXPECT_EQ(Evidentiate(), 0u);

    // Shown again after the highlight went (a picture taken without it).
    marcaje::Adauga({kP1, kP2}, "galben", "");
    ACAPI_UserInput_ClearElementHighlight();
    marcaje::Reaplica();
    EXPECT_EQ(Evidentiate(), 2u);
}

TEST_F(Marcaje, ListaPentruOmIncepeCuCeleMaiGrave) {
    // Starting at -1 shows that the count is written even when the list is empty.
    int n = -1;
    EXPECT_EQ(marcaje::ListaPentruOm(&n), "");
    EXPECT_EQ(n, 0);
    std::vector<std::string> galbene, rosii;
    // Yellow goes in before red, so the order expected below can't come from insertion. Starting
    // at 10 keeps two digits at the end and the GUID at full length.
    for (int i = 0; i < 27; ++i) galbene.push_back("44444444-0000-0000-0000-0000000000" + std::to_string(10 + i));
    for (int i = 0; i < 3; ++i) rosii.push_back("55555555-0000-0000-0000-0000000000" + std::to_string(10 + i));
    marcaje::Adauga(galbene, "galben", "");
    marcaje::Adauga(rosii, "rosu", "nu respectă");
    const std::string lista = marcaje::ListaPentruOm(&n);
    EXPECT_EQ(n, 30);
    std::string asteptata;
    // The text stops at 25 markers: 3 red, then 22 of the 27 yellow, and the last line gives the
    // remaining 5. The count `n` still covers all 30.
    for (int i = 0; i < 3; ++i) asteptata += "[ROȘU] nu respectă\n";
    for (int i = 0; i < 22; ++i) asteptata += "[GALBEN] (fără motiv)\n";
    asteptata += "... și încă 5\n";
    EXPECT_EQ(lista, asteptata);
}

TEST_F(Marcaje, AratamergeLaEtajulPrimuluiSiFaceZoom) {
    // Starting from a section window makes the switch to the floor plan visible.
    gazda::control::SeteazaFereastra(APIWind_SectionID);
    auto r = proba::Raspuns("arata", std::string(R"({"elemente":[")") + "11111111-0000-0000-0000-00000000000b" + R"(",")" +
                                         kLipsa + R"(",5,")" + kP1 + R"(","nu e guid"],"motiv":"uite"})");
    // The slab and the wall are found, the absent GUID and the malformed text are not, and the
    // number 5 is skipped. The story is that of the first element found, -1, though the wall is on
    // 0.
    EXPECT_EQ(proba::Text(r), R"({"aratate":2,"negasite":2,"etaj":-1,"zoom":true})");
    EXPECT_EQ(gazda::control::FereastraCurenta(), APIWind_FloorPlanID);
    API_StoryInfo etaje{};
    ASSERT_EQ(ACAPI_ProjectSetting_GetStorySettings(&etaje), NoError);
    EXPECT_EQ(etaje.actStory, -1);
    // The story settings arrive with a handle that the caller owns and must free.
    BMKillTypedHandle(etaje.data);
    ASSERT_EQ(gazda::control::Zoomuri().size(), 1u);
    // Zoom receives both found elements in the order of the request, even though they lie on
    // different stories.
    EXPECT_EQ(gazda::control::Zoomuri()[0], (std::vector<API_Guid>{G(kS), G(kP1)}));
    ASSERT_EQ(marcaje::marcajele.size(), 2u);
    EXPECT_EQ(marcaje::marcajele.at(kS).nivel, 3);  // verde_fosforescent unless told
    EXPECT_EQ(marcaje::marcajele.at(kS).motiv, "uite");
    EXPECT_NE(JurnalNou().find("arata: 2 elemente, etajul -1, etaj 0, zoom 0"), std::string::npos);
}

TEST_F(Marcaje, AratadinPlanFaraSchimbareDeFereastraSiZoomulCareCade) {
    gazda::control::JurnalApeluri(true);
    // A zoom that fails is reported as `"zoom":false`; the story and the marker are kept and the
    // command still succeeds.
    gazda::control::Esueaza("ACAPI_View_ZoomToElements", -2130313215);
    auto r = proba::Raspuns("arata", std::string(R"({"culoare":"rosu","elemente":[")") + kP2 + R"("]})");
    EXPECT_EQ(proba::Text(r), R"({"aratate":1,"negasite":0,"etaj":1,"zoom":false})");
    EXPECT_EQ(gazda::control::NumarApeluri("ACAPI_Window_ChangeWindow"), 0);
    EXPECT_EQ(marcaje::marcajele.at(kP2).nivel, 0);
    gazda::control::JurnalApeluri(false);

    EXPECT_EQ(proba::Eroare("arata", R"({"elemente":[1,{"guid":"x"}]})"), "niciunul dintre elemente nu mai e in model");
    EXPECT_EQ(proba::Eroare("arata", std::string(R"({"elemente":[")") + kLipsa + R"("]})"),
              "niciunul dintre elemente nu mai e in model");
    EXPECT_EQ(proba::Eroare("arata", R"({"elemente":"x"})"), "parametri invalizi: lipseste lista `elemente` (guid-uri)");
    // The refused requests above leave the earlier marker as it was.
    EXPECT_EQ(marcaje::marcajele.size(), 1u);
}

}  // namespace
