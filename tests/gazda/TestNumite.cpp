/*
 * Loads one small project before each test and checks how its classifications, property groups,
 * favourites and graphical overrides are found, refused, deleted and restored. Deletions that are
 * to be undone run through InPas, which wraps them in a single undoable step. The project written
 * out as text serves as the picture of the whole state: taken before a step and compared after
 * Undo, it shows whether everything came back.
 */
#include <gtest/gtest.h>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

API_Guid G(const char* t) { return GS::Guid(t).ToAPIGuid(); }

// The entries refer to one another by guid. The wall is classified with the nested class A.1 and
// holds a value of the property in group F1, and the combination lists its rules as R2, then R1.
// The tests count on these links.
const char* kProiect = R"({"format":"gazda",
    "elemente":[{"tip":"wall","guid":"00000000-0000-0000-0000-0000000000E1","begC":[0,0],"endC":[4,0],"thickness":0.3,
                 "clasificari":[["00000000-0000-0000-0000-0000000000C0","00000000-0000-0000-0000-0000000000C2"]],
                 "proprietati":{"00000000-0000-0000-0000-0000000000D1":"x"}}],
    "clasificari":[{"guid":"00000000-0000-0000-0000-0000000000C0","nume":"S","articole":[
        {"guid":"00000000-0000-0000-0000-0000000000C1","id":"A","copii":[{"guid":"00000000-0000-0000-0000-0000000000C2","id":"A.1"}]}]}],
    "grupuri_proprietati":[{"guid":"00000000-0000-0000-0000-0000000000F0","nume":"Generale","propriu":false},
                           {"guid":"00000000-0000-0000-0000-0000000000F1","nume":"Birou"}],
    "proprietati":[{"guid":"00000000-0000-0000-0000-0000000000D1","nume":"Cod","grup":"00000000-0000-0000-0000-0000000000F1"}],
    "favorite":[{"nume":"Zid","element":{"tip":"wall","thickness":0.4}}],
    "suprascrieri":{"grupuri":[{"guid":"00000000-0000-0000-0000-0000000000A0","nume":"Reguli"}],
        "reguli":[{"guid":"00000000-0000-0000-0000-0000000000B1","nume":"R1","grup":"00000000-0000-0000-0000-0000000000A0"},
                  {"guid":"00000000-0000-0000-0000-0000000000B2","nume":"R2","grup":"00000000-0000-0000-0000-0000000000A0"}],
        "combinatii":[{"guid":"00000000-0000-0000-0000-0000000000B9","nume":"C","reguli":["00000000-0000-0000-0000-0000000000B2","00000000-0000-0000-0000-0000000000B1"]}]}})";

class Numite : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        // A fatal failure here keeps the test body from running, so no test works on a project
        // that did not load.
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(kProiect), NoError);
    }

    // Returns void because ASSERT_EQ needs it, so results from inside the step reach the test only
    // through the callable's own checks.
    template <class F>
    static void InPas(F f) {
        ASSERT_EQ(ACAPI_CallUndoableCommand("proba",
                                            [&]() -> GSErrCode {
                                                f();
                                                // The step reports success whatever the callable
                                                // found. A failed check inside it marks the test as
                                                // failed but does not cancel the command.
                                                return NoError;
                                            }),
                  NoError);
    }
};

// The file keeps every family: written and read back, it gives the same text.
TEST_F(Numite, FisierulLePastreazaPeToate) {
    // The comparison starts from the host's own output, so the spacing and key order of the text
    // above do not matter.
    std::string text = gazda::control::ProiectCaText();
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(text), NoError);
    EXPECT_EQ(gazda::control::ProiectCaText(), text);
}

// A deleted rule leaves every combination it was in; a combination of a rule that is none is
// refused; Undo puts all back.
TEST_F(Numite, RegulaStearsaIeseDinCombinatii) {
    // Taken before the step, so that the last check also covers the order of the rules in the
    // combination.
    std::string inainte = gazda::control::ProiectCaText();
    InPas([] { EXPECT_EQ(ACAPI_GraphicalOverride_DeleteOverrideRule(G("00000000-0000-0000-0000-0000000000B2")), NoError); });
    API_OverrideCombination c{};
    c.guid = G("00000000-0000-0000-0000-0000000000B9");
    GS::Array<API_Guid> reguli;
    // The combination outlives the deletion and only gets shorter, from two rules to one.
    ASSERT_EQ(ACAPI_GraphicalOverride_GetOverrideCombination(&c, &reguli), NoError);
    ASSERT_EQ(reguli.GetSize(), 1u);
    EXPECT_EQ(reguli[0], G("00000000-0000-0000-0000-0000000000B1"));

    API_OverrideCombination nou{};
    nou.name = GS::UniString("D");
    GS::Array<API_Guid> rea;
    // This is the rule just deleted. The name D is free, so the refusal can come only from the
    // missing rule.
    rea.Push(G("00000000-0000-0000-0000-0000000000B2"));
    EXPECT_EQ(ACAPI_GraphicalOverride_CreateOverrideCombination(&nou, rea), APIERR_NOTFOUND);
    // The name is taken and the rule list is empty, so here only the name can be at fault.
    nou.name = GS::UniString("C");
    EXPECT_EQ(ACAPI_GraphicalOverride_CreateOverrideCombination(&nou, {}), APIERR_NAMEINUSE);
    API_OverrideRule r{};
    r.name = GS::UniString("R1");
    EXPECT_EQ(ACAPI_GraphicalOverride_CreateOverrideRule(&r), APIERR_NAMEINUSE);

    // The creations above were refused and added no step, so one Undo reaches the deletion.
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), inainte);
}

// A deleted class takes its subtree and leaves the elements it classified; a duplicate id is refused.
TEST_F(Numite, ClasaStearsaIaSubarboreleSiClasificarile) {
    API_ClassificationItem dublu{};
    // The id belongs to a nested class, while creation is asked for at the top of the system. Ids
    // are therefore unique across the whole system and not just among siblings.
    dublu.id = GS::UniString("A.1");
    EXPECT_EQ(
        ACAPI_Classification_CreateClassificationItem(dublu, G("00000000-0000-0000-0000-0000000000C0"), APINULLGuid, APINULLGuid),
        APIERR_NAMEINUSE);
    std::string inainte = gazda::control::ProiectCaText();
    // The parent C1 is deleted while the wall is classified with its child C2, so both checks
    // below look at what the deletion did to the descendant.
    InPas([] { EXPECT_EQ(ACAPI_Classification_DeleteClassificationItem(G("00000000-0000-0000-0000-0000000000C1")), NoError); });
    API_ClassificationItem copil{};
    copil.guid = G("00000000-0000-0000-0000-0000000000C2");
    EXPECT_EQ(ACAPI_Classification_GetClassificationItem(copil), APIERR_NOTFOUND);
    GS::Array<GS::Pair<API_Guid, API_Guid>> perechi;
    // The wall itself is still there: the query succeeds and gives an empty list.
    ASSERT_EQ(ACAPI_Element_GetClassificationItems(G("00000000-0000-0000-0000-0000000000E1"), perechi), NoError);
    EXPECT_TRUE(perechi.IsEmpty());
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), inainte);
}

// A custom group goes with its definitions and their values; a built-in one stays.
TEST_F(Numite, GrupulPropriuPleacaCuDefinitiile) {
    EXPECT_EQ(ACAPI_Property_DeletePropertyGroup(G("00000000-0000-0000-0000-0000000000F0")), APIERR_BADPARAMETERS);
    API_PropertyGroup g{};
    g.name = GS::UniString("Birou");
    EXPECT_EQ(ACAPI_Property_CreatePropertyGroup(g), APIERR_NAMEINUSE);
    API_PropertyDefinition d;
    // The built-in group refuses new definitions just as it refuses deletion.
    d.groupGuid = G("00000000-0000-0000-0000-0000000000F0");
    d.name = GS::UniString("X");
    EXPECT_EQ(ACAPI_Property_CreatePropertyDefinition(d), APIERR_BADPARAMETERS);
    // This deletion runs outside an undoable command and is still accepted, unlike the steps that
    // go through InPas.
    ASSERT_EQ(ACAPI_Property_DeletePropertyGroup(G("00000000-0000-0000-0000-0000000000F1")), NoError);
    std::string text = gazda::control::ProiectCaText();
    // The tail of the guid occurs in two places of the project, so a leftover in either would be
    // found.
    EXPECT_EQ(text.find("0000000000D1"), std::string::npos);  // neither the definition nor the wall's value
    GS::Array<API_PropertyGroup> grupuri;
    ASSERT_EQ(ACAPI_Property_GetPropertyGroups(grupuri), NoError);
    EXPECT_EQ(grupuri.GetSize(), 1u);
}

// Favourites by tool and exact name; a taken name is refused, a memo given is kept.
TEST_F(Numite, FavoriteDupaUnealtaSiNume) {
    GS::Array<GS::UniString> nume;
    short n = 0;
    ASSERT_EQ(ACAPI_Favorite_GetNum(ElemType(API_WallID), &n, nullptr, &nume), NoError);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(nume[0], GS::UniString("Zid"));
    // A tool without favourites is no error: the call succeeds and the count drops from 1 to 0.
    ASSERT_EQ(ACAPI_Favorite_GetNum(ElemType(API_SlabID), &n, nullptr, &nume), NoError);
    EXPECT_EQ(n, 0);
    API_Favorite f;
    // The stored name is Zid, so the two differ only in case.
    f.name = GS::UniString("zid");
    f.element = API_Element{};
    EXPECT_EQ(ACAPI_Favorite_Get(&f), APIERR_NOTFOUND);  // by the exact name
    f.name = GS::UniString("Zid");
    ASSERT_EQ(ACAPI_Favorite_Get(&f), NoError);
    EXPECT_DOUBLE_EQ(f.element.wall.thickness, 0.4);
    // The record still carries the name it was read by, so creating it again collides with the
    // stored favourite.
    EXPECT_EQ(ACAPI_Favorite_Create(f), APIERR_NAMEINUSE);
    EXPECT_EQ(ACAPI_Favorite_Rename(GS::UniString("Zid"), GS::UniString("")), APIERR_BADPARAMETERS);
    EXPECT_EQ(ACAPI_Favorite_Delete(GS::UniString("Nu")), APIERR_NOTFOUND);
}

}  // namespace
