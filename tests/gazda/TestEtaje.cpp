// The host's story commands: inserts keep the indices contiguous with story 0 in place, and the
// elements keep their story through the renumbering; clicks in the plan come from the people queue.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

const char* kPerete = "00000000-0000-0000-0000-0000000000E1";  // on story 1

// The stories lie 3 m apart, from -3 to 3, and the wall stands on the top one. An insert beneath
// it must therefore change its index.
const char* kProiect = R"({"format":"gazda",
    "etaje":[{"index":-1,"nume":"S","cota":-3},{"index":0,"nume":"P","cota":0},{"index":1,"nume":"E","cota":3}],
    "elemente":[{"tip":"wall","guid":"00000000-0000-0000-0000-0000000000E1","etaj":1,"begC":[0,0],"endC":[4,0],"thickness":0.3}]})";

class Etaje : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(kProiect), NoError);
    }

    // "index name level-in-cm" for every story, lowest first.
    static std::string Lista() {
        API_StoryInfo s{};
        EXPECT_EQ(ACAPI_ProjectSetting_GetStorySettings(&s), NoError);
        std::string r;
        // The data counts from 0 while the stories start at firstStory: with -1 to 1 the loop runs
        // over entries 0 to 2.
        for (Int16 i = 0; i <= s.lastStory - s.firstStory; ++i) {
            const API_StoryType& e = (*s.data)[i];
            // Levels are rounded to whole centimetres, so floating-point noise cannot break the
            // string comparison; 2.5 m reads as 250.
            r += (r.empty() ? "" : ", ") + std::to_string(e.index) + " " + GS::UniString(e.uName).ToUtf8() + " " +
                 std::to_string(static_cast<int>(std::lround(e.level * 100)));
        }
        // The story data is a handle that the caller owns and must free.
        BMKillHandle(reinterpret_cast<GSHandle*>(&s.data));
        return r;
    }
    // One helper serves all actions by filling every field; the heights and levels are in metres,
    // unlike the centimetres of Lista.
    static GSErrCode Comanda(API_StoryCmdID actiune, Int16 index, double h = 0, double cota = 0, const char* nume = "N") {
        API_StoryCmdType c{};
        c.action = actiune;
        c.index = index;
        c.height = h;
        c.elevation = cota;
        GS::ucsncpy(c.uName, GS::UniString(nume).ToUStr(), 255);
        return ACAPI_CallUndoableCommand("proba", [&]() -> GSErrCode { return ACAPI_ProjectSetting_ChangeStorySettings(&c); });
    }
    static Int16 EtajulPeretelui() {
        API_Element e{};
        e.header.guid = GS::Guid(kPerete).ToAPIGuid();
        EXPECT_EQ(ACAPI_Element_Get(&e), NoError);
        return e.header.floorInd;
    }
};

TEST_F(Etaje, InserariLaOriceIndex) {
    struct Caz {
        API_StoryCmdID actiune;
        Int16 index;
        std::string etaje;
        Int16 perete;
    };
    // Each insert is 2 m high. Above story 0, N takes E's level of 300 and pushes E to 500 and
    // index 2, with the wall. Above story -1 the shift goes downwards, since story 0 may not move:
    // N lies at -200 and S sinks to -500 as -2. Inserting below a story gives the same result as
    // inserting above the one beneath it.
    const Caz cazuri[] = {
        {APIStory_InsAbove, 1, "-1 S -300, 0 P 0, 1 E 300, 2 N 500", 1},
        {APIStory_InsAbove, 0, "-1 S -300, 0 P 0, 1 N 300, 2 E 500", 2},
        {APIStory_InsAbove, -1, "-2 S -500, -1 N -200, 0 P 0, 1 E 300", 1},
        {APIStory_InsBelow, -1, "-2 N -500, -1 S -300, 0 P 0, 1 E 300", 1},
        {APIStory_InsBelow, 0, "-2 S -500, -1 N -200, 0 P 0, 1 E 300", 1},
        {APIStory_InsBelow, 1, "-1 S -300, 0 P 0, 1 N 300, 2 E 500", 2},
    };
    for (const Caz& c : cazuri) {
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(kProiect), NoError);
        ASSERT_EQ(Comanda(c.actiune, c.index, 2), NoError) << c.actiune << " " << c.index;
        EXPECT_EQ(Lista(), c.etaje) << c.actiune << " " << c.index;
        EXPECT_EQ(EtajulPeretelui(), c.perete) << c.actiune << " " << c.index;
        ASSERT_TRUE(gazda::control::Undo());
        // Undo must restore indices, names and levels together with the wall's story, as they
        // changed in one step.
        EXPECT_EQ(Lista(), "-1 S -300, 0 P 0, 1 E 300");
        EXPECT_EQ(EtajulPeretelui(), 1);
    }
}

TEST_F(Etaje, NumeInaltimeCota) {
    ASSERT_EQ(Comanda(APIStory_Rename, 1, 0, 0, "Etaj"), NoError);
    // The lower story stays and those above it move: S remains at -300, P comes to -300 + 250 =
    // -50, and the top story follows to 250.
    ASSERT_EQ(Comanda(APIStory_SetHeight, -1, 2.5), NoError);
    EXPECT_EQ(Lista(), "-1 S -300, 0 P -50, 1 Etaj 250");
    // Raising P by 50 also raises the story above it to 300, so that one keeps its distance of 3
    // m, while S stays put.
    ASSERT_EQ(Comanda(APIStory_SetElevation, 0, 0, 0), NoError);
    EXPECT_EQ(Lista(), "-1 S -300, 0 P 0, 1 Etaj 300");
    // -3 is the level of S, which would leave no height between the two stories.
    EXPECT_EQ(Comanda(APIStory_SetElevation, 0, 0, -3), APIERR_BADPARAMETERS);
    EXPECT_EQ(Comanda(APIStory_SetHeight, 0, 0), APIERR_BADPARAMETERS);
    EXPECT_EQ(Comanda(APIStory_InsAbove, 0, -1), APIERR_BADPARAMETERS);
    EXPECT_EQ(Comanda(APIStory_Rename, 5), APIERR_BADINDEX);
    // The zeroed index names story 0, which exists, so the refusal is about the missing undo
    // scope.
    API_StoryCmdType c{};
    c.action = APIStory_Rename;
    EXPECT_EQ(ACAPI_ProjectSetting_ChangeStorySettings(&c), APIERR_NOUNDOSCOPE);
}

TEST_F(Etaje, ClicuriDinCoada) {
    gazda::control::GolesteRaspunsurile();
    gazda::control::GolesteAfisarile();
    ASSERT_EQ(gazda::control::IncarcaRaspunsuri(R"([{"clic":[1.5,-2]},{"esc":true}])"), "");
    // Loading returns an empty text on success and a message otherwise. A click with one
    // coordinate is refused, and the answers queued before it remain, as the next call shows.
    EXPECT_NE(gazda::control::IncarcaRaspunsuri(R"([{"clic":[1]}])"), "");
    API_GetPointType p{};
    std::snprintf(p.prompt, sizeof p.prompt, "unde?");
    ASSERT_EQ(ACAPI_UserInput_GetPoint(&p), NoError);
    EXPECT_DOUBLE_EQ(p.pos.x, 1.5);
    EXPECT_DOUBLE_EQ(p.pos.y, -2);
    API_GetLineType l{};
    l.startCoord = p.pos;
    // This takes the second queued answer, the Esc, which arrives as a cancel.
    EXPECT_EQ(ACAPI_UserInput_GetLine(&l), APIERR_CANCEL);
    // nothing queued: Esc, and the missing answer is counted
    EXPECT_EQ(ACAPI_UserInput_GetPoint(&p), APIERR_CANCEL);
    EXPECT_EQ(gazda::control::RaspunsuriLipsa(), 1);
    auto a = gazda::control::Afisari();
    // One entry for each request, two for points and one for a line, including those that ended in
    // a cancel.
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].fel, gazda::control::Afisare::Fel::Clic);
    EXPECT_EQ(a[0].mare, "unde?");
    gazda::control::GolesteAfisarile();
}

}  // namespace
