/*
 * Tests the `calcul_zone` domain: what its read writes, which changes prepare proposes or refuses,
 * and what apply leaves in the host's zone preferences. The fixture reads and writes those
 * preferences directly through the host API, so a test can set a starting state or check a result
 * without relying on the domain it tests. Pregatit stops at the proposal, while Schimba goes on to
 * apply when prepare agrees. Host errors are forced by naming the API call that must fail, just
 * before the step that makes it.
 */
#include "setari/Domeniu.hpp"

namespace {

using proba::Citit;
using proba::Pregatit;
using proba::Schimba;

class CalculZone : public proba::Test {
protected:
    // Reads the preferences afresh at each call, so a value taken before a change doesn't follow
    // it.
    static API_ZonePrefs Zone() {
        API_ZonePrefs z{};
        EXPECT_EQ(ACAPI_ProjectSetting_GetPreferences(&z, APIPrefs_ZonesID), NoError);
        return z;
    }
    // Writes the whole structure, so callers start from Zone() and change only the fields they
    // need. The copy is there because the host call takes a non-const pointer and `z` is const.
    static void Scrie(const API_ZonePrefs& z) {
        ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] {
            API_ZonePrefs c = z;
            return ACAPI_ProjectSetting_SetPreferences(&c, APIPrefs_ZonesID);
        });
    }
};

TEST_F(CalculZone, CitesteCelMultPatruPraguri) {
    API_ZonePrefs z = Zone();
    // The count decides how many entries of the arrays are read: with 2, only the first two limits
    // reach the JSON.
    z.nrOfHeightLimits = 2;
    z.heightLimits[0] = 1.6;
    z.heightLimitPercents[0] = 50;
    z.heightLimits[1] = 2.1;
    z.heightLimitPercents[1] = 75;
    // More decimals than the read keeps: areas are written rounded to four, so 0.123456 comes out
    // as 0.1235.
    z.wallAreaLimit = 0.123456;
    Scrie(z);
    EXPECT_EQ(
        Citit("calcul_zone"),
        R"({"reduceri":[{"sub_inaltimea_m":1.6,"se_socoteste_procent":50},{"sub_inaltimea_m":2.1,"se_socoteste_procent":75}],)"
        R"("scade_peretii":true,"scade_peretii_procent":100,"scade_peretii_peste_m2":0.1235,"scade_stalpii":true,)"
        R"("scade_stalpii_procent":100,"scade_stalpii_peste_m2":0.0,"se_poate_schimba":true})");

    // When the host gives no preferences, the read still answers with an object, but one that
    // holds only `se_poate_schimba`.
    gazda::control::Esueaza("ACAPI_ProjectSetting_GetPreferences", APIERR_GENERAL);
    EXPECT_EQ(Citit("calcul_zone"), R"({"se_poate_schimba":true})");
}

TEST_F(CalculZone, Praguri) {
    struct Caz {
        // Raw JSON put after `"reduceri":`, so a case can also pass something that isn't a list,
        // such as null.
        const char* reduceri;
        const char* refuz;
        const char* propunere;
        // Limits the host holds afterwards; 0 for a refused change, which must write nothing.
        int numar;
    };
    const char* kCresc = "pragurile `sub_inaltimea_m` cresc, între 0 și 10 m";
    const char* kProcent = "`se_socoteste_procent` e de la 0 la 100";
    // The cases stand on both sides of each bound. Heights lie above 0 and up to 10 inclusive, so
    // 0 and 10.01 are refused and 10 passes; they must strictly increase, so 2 followed by 2 is
    // refused. Five limits are one too many, while an empty list is valid and means no reduction.
    // A percentage must be written as an integer: 50.0 is refused just as 101 is.
    const Caz cazuri[] = {
        {"[]", "", "Calculul ariei zonelor: fără reducere după înălțime (se recalculează toate zonele)", 0},
        {R"([{"sub_inaltimea_m":1.6,"se_socoteste_procent":50},{"sub_inaltimea_m":2.1,"se_socoteste_procent":75}])", "",
         "Calculul ariei zonelor: sub 1,60 m se socotește 50%; sub 2,10 m se socotește 75% (se recalculează toate zonele)", 2},
        {R"([{"sub_inaltimea_m":1,"se_socoteste_procent":0},{"sub_inaltimea_m":2,"se_socoteste_procent":1},{"sub_inaltimea_m":3,"se_socoteste_procent":2},
            {"sub_inaltimea_m":4,"se_socoteste_procent":3},{"sub_inaltimea_m":5,"se_socoteste_procent":4}])",
         "`reduceri` e o listă de cel mult 4 praguri {sub_inaltimea_m, se_socoteste_procent}", "", 0},
        {"null", "`reduceri` e o listă de cel mult 4 praguri {sub_inaltimea_m, se_socoteste_procent}", "", 0},
        {R"([{"sub_inaltimea_m":0,"se_socoteste_procent":50}])", kCresc, "", 0},
        {R"([{"sub_inaltimea_m":2,"se_socoteste_procent":50},{"sub_inaltimea_m":2,"se_socoteste_procent":60}])", kCresc, "", 0},
        {R"([{"sub_inaltimea_m":10.01,"se_socoteste_procent":50}])", kCresc, "", 0},
        {R"([{"sub_inaltimea_m":9,"se_socoteste_procent":50},{"sub_inaltimea_m":10,"se_socoteste_procent":60}])", "",
         "Calculul ariei zonelor: sub 9,00 m se socotește 50%; sub 10,00 m se socotește 60% (se recalculează toate zonele)", 2},
        {R"([{"sub_inaltimea_m":2,"se_socoteste_procent":50.0}])", kProcent, "", 0},
        {R"([{"sub_inaltimea_m":2,"se_socoteste_procent":101}])", kProcent, "", 0},
    };
    for (const Caz& c : cazuri) {
        // Each case starts from a new project; otherwise the two limits applied by an earlier case
        // would still be counted after a refused one, which expects 0.
        gazda::control::ProiectNou();
        std::string membri = std::string(R"("reduceri":)") + c.reduceri;
        auto p = Schimba("calcul_zone", membri);
        EXPECT_EQ(p.refuz, c.refuz) << c.reduceri;
        EXPECT_EQ(p.op.propunere, c.propunere) << c.reduceri;
        EXPECT_EQ(Zone().nrOfHeightLimits, c.numar) << c.reduceri;
    }
}

// Every member that changes is named; a deduction percentage or area limit out of range is refused.
TEST_F(CalculZone, ScadereaPeretilorSiStalpilor) {
    struct Caz {
        const char* membri;
        const char* rezultat;  // the proposal, or the refusal
    };
    // The proposal has its own order: the third case gives the column limit first, yet the walls
    // come first in the text. An area limit of 0 is accepted and -1 refused. One bad member
    // refuses the whole item, as 30.5 does beside a valid `scade_peretii`. In the last case "da"
    // and null count as not given, so nothing is left to change and the refusal asks for a member.
    const Caz cazuri[] = {
        {R"("scade_peretii":false,"scade_stalpii":true)",
         "Calculul ariei zonelor: nu scade pereții din arie; scade stâlpii din arie (se recalculează toate zonele)"},
        {R"("scade_peretii_procent":30)", "Calculul ariei zonelor: din pereți se scade 30% (se recalculează toate zonele)"},
        {R"("scade_stalpii_peste_m2":0.5,"scade_peretii_peste_m2":0)",
         "Calculul ariei zonelor: se scad pereții peste 0,00 m2; se scad stâlpii peste 0,50 m2 (se recalculează toate zonele)"},
        {R"("scade_stalpii_procent":150)", "`scade_stalpii_procent` e de la 0 la 100"},
        {R"("scade_peretii":true,"scade_peretii_procent":30.5)", "`scade_peretii_procent` e de la 0 la 100"},
        {R"("scade_peretii_peste_m2":-1)", "`scade_peretii_peste_m2` e aria în m2, de la 0 în sus"},
        {R"("scade_stalpii_peste_m2":"mult")", "`scade_stalpii_peste_m2` e aria în m2, de la 0 în sus"},
        {R"("scade_peretii":"da","scade_peretii_procent":null)", "la calcul_zone dai reduceri, scade_peretii sau scade_stalpii"},
    };
    for (const Caz& c : cazuri) {
        // Only prepare runs here, so the cases can share one project without a reset between them.
        auto p = Pregatit("calcul_zone", c.membri);
        EXPECT_EQ(p.refuz.empty() ? p.op.propunere : p.refuz, c.rezultat) << c.membri;
    }
    EXPECT_EQ(Pregatit("calcul_zone", R"("scade_peretii":true)", "seteaza").refuz, "la calcul_zone, `actiune` e modifica");

    // Two members in one item, followed through to the host: both must land, each in its own
    // field. 1.25 is exact in binary, so it can be compared for equality.
    auto p = Schimba("calcul_zone", R"("scade_peretii_procent":30,"scade_stalpii_peste_m2":1.25)");
    ASSERT_EQ(p.refuz, "");
    EXPECT_EQ(Zone().wallPercent, 30);
    EXPECT_EQ(Zone().columnAreaLimit, 1.25);
}

// Apply merges over what the host holds then: a change made after the proposal survives.
TEST_F(CalculZone, AplicareaPeValorileDeAtunci) {
    // Kept in one string because prepare and apply each build their item from it, and both must
    // see the same change.
    const std::string membri = R"("scade_peretii":false)";
    auto p = Pregatit("calcul_zone", membri);
    ASSERT_EQ(p.refuz, "");
    API_ZonePrefs z = Zone();
    // Changed between prepare and apply, in a field the item doesn't name. Had apply written back
    // the values seen at prepare, this 40 would be lost.
    z.columnPercent = 40;
    Scrie(z);
    ASSERT_EQ(proba::Aplicat("calcul_zone", membri, p), "");
    EXPECT_FALSE(Zone().deductWalls);
    EXPECT_EQ(Zone().columnPercent, 40);

    // A write the host refuses comes back from apply as text carrying the host's error code.
    gazda::control::Esueaza("ACAPI_ProjectSetting_SetPreferences", APIERR_REFUSED);
    EXPECT_EQ(proba::Aplicat("calcul_zone", R"("scade_peretii":true)", p),
              "Archicad a refuzat (cod " + std::to_string(APIERR_REFUSED) + ")");
    // Prepare needs the current preferences too, so a failed read is refused there, before
    // anything is proposed.
    gazda::control::Esueaza("ACAPI_ProjectSetting_GetPreferences", APIERR_GENERAL);
    EXPECT_EQ(Pregatit("calcul_zone", membri).refuz, "Archicad n-a dat preferințele zonelor");
}

}  // namespace
