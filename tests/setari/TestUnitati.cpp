/*
 * Checks reading and changing the project's units: working units, calculation units and
 * dimensions. Citit returns the section as JSON, Pregatit yields a proposal or refusal without
 * writing, and Schimba goes on to apply the request. A request may name part of a group, and the
 * rest is filled in from the current preferences, so preparing a change already depends on reading
 * them. Written values are checked both in the JSON and in the host's preference records.
 */
#include "setari/Domeniu.hpp"

namespace {

using proba::Citit;
using proba::Pregatit;
using proba::Schimba;

class Unitati : public proba::Test {};

TEST_F(Unitati, CitesteCeleTreiGrupuri) {
    // The whole text is compared, so the order of members counts too. The angle belongs to `lucru`
    // alone, and among the dimensions `arie` takes an area unit while the others take a length
    // unit.
    EXPECT_EQ(
        Citit("unitati"),
        R"({"lucru":{"lungime":"m","zecimale_lungime":2,"arie":"m2","zecimale_arie":2,"volum":"m3","zecimale_volum":2,"unghi":"grade","zecimale_unghi":2},)"
        R"("calcul":{"lungime":"m","zecimale_lungime":2,"arie":"m2","zecimale_arie":2,"volum":"m3","zecimale_volum":2,"valorile_afisate_in_calcul":false},)"
        R"("cote":{"liniare":{"unitate":"m","zecimale":2},"de_nivel":{"unitate":"m","zecimale":2},"de_cota":{"unitate":"m","zecimale":2},)"
        R"("usi_ferestre":{"unitate":"m","zecimale":2},"parapet":{"unitate":"m","zecimale":2},"radiale":{"unitate":"m","zecimale":2},)"
        R"("arie":{"unitate":"m2","zecimale":2}},"se_pot_schimba":true})");
}

// What can be set can be read back: the radial dimensions too.
TEST_F(Unitati, CoteleRadialeScriseSeCitesc) {
    ASSERT_EQ(Schimba("unitati", R"("cote":{"radiale":{"unitate":"mm","zecimale":0}})").refuz, "");
    EXPECT_NE(Citit("unitati").find(R"("radiale":{"unitate":"mm","zecimale":0})"), std::string::npos) << Citit("unitati");
}

// The example request: exactly its proposal, and only the working units are written.
TEST_F(Unitati, LucrulSeScrieSingur) {
    // Recording is switched on and the list emptied just before the request, so the count below
    // belongs to this change alone.
    gazda::control::JurnalApeluri(true);
    gazda::control::GolesteApelurile();
    const std::string membri = R"("lucru":{"lungime":"cm","zecimale_lungime":1})";
    auto p = Schimba("unitati", membri);
    ASSERT_EQ(p.refuz, "");
    // The area and angle were not in the request: the proposal shows them from the current
    // preferences, beside the new cm with 1 decimal.
    EXPECT_EQ(p.op.propunere, "Unități — unitățile de lucru: cm (1 zec.), m2 (2 zec.), grade");
    EXPECT_EQ(p.op.nota, "");
    // The host writes one preference group per call, so a single call means the calculation units
    // and dimensions were not rewritten.
    EXPECT_EQ(gazda::control::NumarApeluri("ACAPI_ProjectSetting_SetPreferences"), 1);
    gazda::control::JurnalApeluri(false);
    API_WorkingUnitPrefs u{};
    ASSERT_EQ(ACAPI_ProjectSetting_GetPreferences(&u, APIPrefs_WorkingUnitsID), NoError);
    EXPECT_EQ(u.lengthUnit, API_Centimeter);
    EXPECT_EQ(u.lenDecimals, 1);
}

TEST_F(Unitati, CeleTreiGrupuriSiRefuzuri) {
    struct Caz {
        const char* membri;
        const char* rezultat;  // the proposal, or the refusal
    };
    // Decimals run from 0 to 5 inclusive, so 6, -1 and 2.5 are refused. A null member counts as
    // absent, which leaves `lucru` empty and gives the same refusal as having no group. An empty
    // `liniare` is accepted, though, and proposes the current values. Unit names are
    // case-sensitive: "M" is not "m".
    const Caz cazuri[] = {
        {R"("lucru":{"lungime":"M"})", "lungimea e m, dm, cm sau mm"},
        {R"("lucru":{"arie":"dm2"})", "aria e m2, cm2 sau mm2"},
        {R"("lucru":{"zecimale_lungime":6})", "`zecimale_lungime` e de la 0 la 5"},
        {R"("lucru":{"zecimale_lungime":-1})", "`zecimale_lungime` e de la 0 la 5"},
        {R"("lucru":{"zecimale_lungime":2.5})", "`zecimale_lungime` e de la 0 la 5"},
        {R"("lucru":{"zecimale_lungime":null})", "la unitati dai măcar unul din grupurile: lucru, calcul, cote"},
        {R"("lucru":"cm")", "la unitati dai măcar unul din grupurile: lucru, calcul, cote"},
        {R"("lucru":{"unghi":"gon","zecimale_arie":0})", "Unități — unitățile de lucru: m (2 zec.), m2 (0 zec.), gon"},
        {R"("calcul":{"valorile_afisate_in_calcul":true})", "Unități — unitățile de calcul: m2 cu 2 zecimale"},
        {R"("calcul":{"volum":"l","arie":"mm2"})", "Unități — unitățile de calcul: mm2 cu 2 zecimale"},
        {R"("cote":{"liniare":{}})", "Unități — cotele liniare: m, 2 zecimale"},
        {R"("cote":{"radiale":{"unitate":"mm","zecimale":0},"arie":{"unitate":"cm2"}})",
         "Unități — cotele radiale: mm, 0 zecimale; cotele de arie: cm2, 2 zecimale"},
        {R"("cote":{"parapet":{"unitate":"km"}})", "cotele parapet: unitatea e m, dm, cm sau mm"},
        {R"("cote":{"arie":{"unitate":"m"}})", "cotele de arie: unitatea e m2, cm2 sau mm2"},
        {R"("cote":{"de_nivel":{"zecimale":9}})", "`zecimale` e de la 0 la 5"},
    };
    for (const Caz& c : cazuri) {
        // Nothing is applied here, so the cases do not build on one another and unnamed values
        // come from the same starting units.
        auto p = Pregatit("unitati", c.membri);
        EXPECT_EQ(p.refuz.empty() ? p.op.propunere : p.refuz, c.rezultat) << c.membri;
    }
    EXPECT_EQ(Pregatit("unitati", R"("lucru":{"lungime":"m"})", "seteaza").refuz, "la unitati, `actiune` e modifica");
}

TEST_F(Unitati, CoteleTinuteDeStandardLasaONota) {
    const std::string membri = R"("cote":{"liniare":{"unitate":"cm","zecimale":1}})";
    auto p = Schimba("unitati", membri);
    ASSERT_EQ(p.refuz, "");
    // With the usual host behaviour the write takes effect: there is no note, and the record below
    // holds centimetres.
    EXPECT_EQ(p.op.nota, "");
    API_DimensionPrefs d{};
    ASSERT_EQ(ACAPI_ProjectSetting_GetPreferences(&d, APIPrefs_DimensionsID), NoError);
    EXPECT_EQ(d.linear.lengthUnit, API_Centimeter);

    // From here the host keeps the dimension units in its own standard. The request is still not
    // refused; the user learns from the note that the units did not change and where to change
    // them.
    gazda::control::CoteleDinStandard(true);
    auto q = Schimba("unitati", R"("cote":{"liniare":{"unitate":"mm"}})");
    ASSERT_EQ(q.refuz, "");
    EXPECT_EQ(q.op.nota,
              "Archicad n-a luat unitățile cotelor (le ține în standardul de cotare): omul le schimbă din Options > "
              "Project Preferences > Dimensions");

    // One failed read is enough to refuse the request during preparation, because the members left
    // out cannot be completed without the current preferences.
    gazda::control::Esueaza("ACAPI_ProjectSetting_GetPreferences", APIERR_GENERAL, 1);
    EXPECT_EQ(Pregatit("unitati", membri).refuz, "Archicad n-a dat preferințele");
}

}  // namespace
