/*
 * Exercises the host's place record and its preference records by writing values and reading them
 * back. Every preference write that should succeed goes through InPas, which wraps it in an undo
 * step, since the host refuses such a write outside one; place changes are made directly. SetUp
 * starts each test from a new project with no scripted failures.
 */
#include <gtest/gtest.h>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

class Preferinte : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::SeteazaFirulPrincipal();
        gazda::control::FaraEsecuri();
        gazda::control::ProiectNou();
    }
    // Hands back the code that f returned, so a test can expect a refusal through it as well as a
    // success.
    static GSErrCode InPas(const std::function<GSErrCode()>& f) { return ACAPI_CallUndoableCommand(GS::UniString("proba"), f); }
};

// A date or time that does not exist is refused; the sun's angles stay the host's.
TEST_F(Preferinte, LoculRefuzaODataCareNuExista) {
    gazda::control::SeteazaSoarele(1, 0.5);
    struct Caz {
        UInt16 an, luna, zi, ora, minut;
        bool primit;
    };
    // The century years show the full leap rule: 2100 divides by 100 but not by 400, so 29
    // February is refused, while 2000 divides by 400 and is accepted. Hour 24 is refused and 23:59
    // is the last minute taken.
    const Caz cazuri[] = {{2025, 2, 30, 0, 0, false},  {2024, 2, 29, 0, 0, true},  {2100, 2, 29, 0, 0, false},
                          {2000, 2, 29, 0, 0, true},   {2025, 4, 31, 0, 0, false}, {2025, 13, 1, 0, 0, false},
                          {2025, 6, 21, 24, 0, false}, {2025, 6, 21, 23, 59, true}};
    for (const Caz& c : cazuri) {
        API_PlaceInfo p{};
        ASSERT_EQ(ACAPI_GeoLocation_GetPlaceSets(&p), NoError);
        p.year = c.an, p.month = c.luna, p.day = c.zi, p.hour = c.ora, p.minute = c.minut;
        // Written on every turn, yet the angle must still read 1, the value set at the top,
        // whether the date is accepted or not.
        p.sunAngXY = 3;
        EXPECT_EQ(ACAPI_GeoLocation_ChangePlaceSets(&p) == NoError, c.primit) << c.an << "-" << c.luna << "-" << c.zi;
        API_PlaceInfo l = gazda::control::Locul();
        // After a refusal the record still holds the last accepted date, which differs from the
        // refused one, so the comparison must come out false.
        EXPECT_EQ(l.year == c.an && l.month == c.luna && l.day == c.zi && l.hour == c.ora, c.primit);
        EXPECT_EQ(l.sunAngXY, 1);
    }
}

// Each record reads back as written and goes back with the undo step; the two knobs keep the
// dimension units and the reference levels' names.
TEST_F(Preferinte, RecordurileSeScriuSiSeAnuleaza) {
    API_ZonePrefs z{};
    ASSERT_EQ(ACAPI_ProjectSetting_GetPreferences(&z, APIPrefs_ZonesID), NoError);
    z.nrOfHeightLimits = 1;
    z.heightLimits[0] = 1.5;
    EXPECT_EQ(ACAPI_ProjectSetting_SetPreferences(&z, APIPrefs_ZonesID), APIERR_NOUNDOSCOPE);
    ASSERT_EQ(InPas([&] { return ACAPI_ProjectSetting_SetPreferences(&z, APIPrefs_ZonesID); }), NoError);
    API_ZonePrefs citit{};
    ASSERT_EQ(ACAPI_ProjectSetting_GetPreferences(&citit, APIPrefs_ZonesID), NoError);
    EXPECT_EQ(citit.nrOfHeightLimits, 1);
    z.nrOfHeightLimits = 5;
    EXPECT_EQ(InPas([&] { return ACAPI_ProjectSetting_SetPreferences(&z, APIPrefs_ZonesID); }), APIERR_BADPARAMETERS);
    // The refused write with 5 limits left no step behind, so this single Undo reaches the
    // successful write and the count returns from 1 to 0.
    EXPECT_TRUE(gazda::control::Undo());
    ASSERT_EQ(ACAPI_ProjectSetting_GetPreferences(&citit, APIPrefs_ZonesID), NoError);
    EXPECT_EQ(citit.nrOfHeightLimits, 0);

    gazda::control::CoteleDinStandard(true);
    API_DimensionPrefs d{};
    ASSERT_EQ(ACAPI_ProjectSetting_GetPreferences(&d, APIPrefs_DimensionsID), NoError);
    d.linear.lengthUnit = API_Millimeter;
    // With the knob on, the write reports success although the length unit stays in metres; only
    // reading it back shows that.
    ASSERT_EQ(InPas([&] { return ACAPI_ProjectSetting_SetPreferences(&d, APIPrefs_DimensionsID); }), NoError);
    ASSERT_EQ(ACAPI_ProjectSetting_GetPreferences(&d, APIPrefs_DimensionsID), NoError);
    EXPECT_EQ(d.linear.lengthUnit, API_Meter);

    gazda::control::NumeleCotelorVechi(true);
    GS::UniString n1("Zero"), n2("Teren");
    // The record holds pointers to the strings, so n1 and n2 must outlive the call. The values 1
    // and 2 are stored, while the names read back are the host's own.
    API_RefLevelsPrefs r{&n1, &n2, 1, 2};
    ASSERT_EQ(InPas([&] { return ACAPI_ProjectSetting_SetPreferences(&r, APIPrefs_ReferenceLevelsID); }), NoError);
    GS::UniString c1, c2;
    API_RefLevelsPrefs inapoi{&c1, &c2, 0, 0};
    ASSERT_EQ(ACAPI_ProjectSetting_GetPreferences(&inapoi, APIPrefs_ReferenceLevelsID), NoError);
    EXPECT_EQ(inapoi.refLevel1Val, 1);
    EXPECT_EQ(inapoi.refLevel2Val, 2);
    EXPECT_TRUE(c1 == GS::UniString("Nivelul mării"));
}

}  // namespace
