/*
 * Tests reading and changing the two reference levels. `Pregatit` stops at the proposal or
 * refusal, `Schimba` also carries the change out, and `Citit` shows the stored state afterwards.
 */
#include "Setari/CoteNivel.hpp"
#include "setari/Domeniu.hpp"

namespace {

using proba::Citit;
using proba::Pregatit;
using proba::Schimba;

class CoteNivel : public proba::Test {};

// Checked by the compiler: if this type became copyable, the tests would no longer build.
static_assert(!std::is_copy_constructible_v<setari::cote_nivel::Niveluri>);

TEST_F(CoteNivel, CitesteSiSchimba) {
    EXPECT_EQ(
        Citit("cote_nivel"),
        R"({"nivel_1":{"nume":"Nivelul mării","valoare_m":0.0},"nivel_2":{"nume":"Cota terenului","valoare_m":0.0},"se_poate_schimba":true})");
    struct Caz {
        const char* membri;
        const char* rezultat;
    };
    // The value may run from -1000 to 9000 metres, both ends included, and must be a number: "2"
    // as text is refused. An empty name counts as not given, so the second level keeps „Cota
    // terenului”.
    const Caz cazuri[] = {
        {R"("nivel_2":{"valoare_m":-0.45})", "Cotele de referință: „Cota terenului” = -0,450 m"},
        {R"("nivel_1":{"nume":"Zero","valoare_m":-1000},"nivel_2":{"nume":"","valoare_m":9000})",
         "Cotele de referință: „Zero” = -1000,000 m; „Cota terenului” = 9000,000 m"},
        {R"("nivel_1":{"valoare_m":-1000.001})", "`valoare_m` e cota în metri"},
        {R"("nivel_1":{"valoare_m":9000.5})", "`valoare_m` e cota în metri"},
        {R"("nivel_1":{"valoare_m":"2"})", "`valoare_m` e cota în metri"},
        {R"("nivel_2":{"valoare_m":null})", "Cotele de referință: „Cota terenului” = 0,000 m"},
        {R"("nivel":{})", "la cote_nivel dai nivel_1 și/sau nivel_2, cu nume și valoare_m"},
    };
    for (const Caz& c : cazuri) {
        auto p = Pregatit("cote_nivel", c.membri);
        // One column serves both outcomes: the refusal if there is one, otherwise the proposal.
        EXPECT_EQ(p.refuz.empty() ? p.op.propunere : p.refuz, c.rezultat) << c.membri;
    }

    auto p = Schimba("cote_nivel", R"("nivel_1":{"nume":"Marea Neagră","valoare_m":12.5})");
    ASSERT_EQ(p.refuz, "");
    EXPECT_EQ(p.op.nota, "");
    // A level that the request does not mention keeps its name and value.
    EXPECT_EQ(
        Citit("cote_nivel"),
        R"({"nivel_1":{"nume":"Marea Neagră","valoare_m":12.5},"nivel_2":{"nume":"Cota terenului","valoare_m":0.0},"se_poate_schimba":true})");
}

TEST_F(CoteNivel, NumeleVechiLasaONota) {
    // Puts the host in a mode where new names do not stick. The value is still written, so the
    // outcome is a note for the user and not a refusal.
    gazda::control::NumeleCotelorVechi(true);
    auto p = Schimba("cote_nivel", R"("nivel_1":{"nume":"Zero","valoare_m":3})");
    ASSERT_EQ(p.refuz, "");
    EXPECT_EQ(p.op.nota,
              "Archicad a luat valorile, dar nu și numele cotelor de referință: omul le redenumește din Options > "
              "Project Preferences > Reference Levels");
    EXPECT_EQ(
        Citit("cote_nivel"),
        R"({"nivel_1":{"nume":"Nivelul mării","valoare_m":3.0},"nivel_2":{"nume":"Cota terenului","valoare_m":0.0},"se_poate_schimba":true})");

    gazda::control::Esueaza("ACAPI_ProjectSetting_SetPreferences", APIERR_REFUSED);
    EXPECT_EQ(Schimba("cote_nivel", R"("nivel_1":{"valoare_m":1})").refuz,
              "Archicad a refuzat (cod " + std::to_string(APIERR_REFUSED) + ")");
    // Reading the current levels comes first even for a proposal, so a failed read refuses the
    // request.
    gazda::control::Esueaza("ACAPI_ProjectSetting_GetPreferences", APIERR_GENERAL);
    EXPECT_EQ(Pregatit("cote_nivel", R"("nivel_1":{})").refuz, "Archicad n-a dat cotele de referință");
    EXPECT_EQ(Pregatit("cote_nivel", R"("nivel_1":{})", "sterge").refuz, "la cote_nivel, `actiune` e modifica");
}

}  // namespace
