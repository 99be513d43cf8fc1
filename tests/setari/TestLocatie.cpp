/*
 * Covers the project's place, north, time zone and sun time, as read, proposed and written. Values
 * pass from the JSON, in degrees and local time, to the host's place record, where angles are in
 * radians, so the tests compare both sides. Preparation alone decides the ranges and the date
 * format; a failure of the host shows up when reading or applying.
 */
#include "setari/Domeniu.hpp"

namespace {

using proba::Citit;
using proba::Pregatit;
using proba::Schimba;

class Locatie : public proba::Test {};

TEST_F(Locatie, CitesteSoareleCumIlDaArchicad) {
    // Given in radians, azimuth first: pi/2 reads as 90 degrees and pi/6 as 30.
    gazda::control::SeteazaSoarele(3.141592653589793 / 2, 3.141592653589793 / 6);
    EXPECT_EQ(
        Citit("locatie"),
        R"({"latitudine":44.43,"longitudine":26.1,"altitudine_m":80.0,"nord_grade":0.0,"fus_orar_minute":120,"ora_de_vara":true,)"
        R"("data_ora_soare":"2025-06-21 12:00","soare_azimut_grade":90.0,"soare_inaltime_grade":30.0})");
    gazda::control::Esueaza("ACAPI_GeoLocation_GetPlaceSets", APIERR_GENERAL);
    // A failed read gives an empty object, with no partial values and no error text.
    EXPECT_EQ(Citit("locatie"), "{}");
}

TEST_F(Locatie, Cazuri) {
    const char* kData = "`data_ora_soare` e „AAAA-LL-ZZ HH:MM”, ora locului";
    struct Caz {
        const char* membri;
        const char* rezultat;  // the proposal, or the refusal
    };
    // The limits themselves are accepted: -90, 180 and -720 pass, while 90.001 and 841 do not. The
    // time zone must be an integer in the JSON, so 120.0 is refused. A member of the wrong type
    // such as "da", or the computed sun azimuth, does not count as a change. Dates follow the
    // calendar: February 29 passes in 2024 and fails in 2023, and hour 24 is refused.
    const Caz cazuri[] = {
        {R"("latitudine":45.75,"fus_orar_minute":120,"data_ora_soare":"2025-06-21 12:00")",
         "Locul proiectului: latitudine 44,43000 → 45,75000; fusul orar 120 min; soarele la 2025-06-21 12:00"},
        {R"("latitudine":-90,"longitudine":180,"altitudine_m":-500,"nord_grade":-360)",
         "Locul proiectului: latitudine 44,43000 → -90,00000; longitudine 26,10000 → 180,00000; altitudine -500,00 m; nordul "
         "0,00° → -360,00°"},
        {R"("latitudine":90.001)", "`latitudine` e în grade, între -90 și 90"},
        {R"("longitudine":-180.5)", "`longitudine` e în grade, între -180 și 180"},
        {R"("altitudine_m":9000.1)", "`altitudine_m` e în metri"},
        {R"("nord_grade":361)", "`nord_grade` e unghiul nordului în grade"},
        {R"("fus_orar_minute":120.0)", "`fus_orar_minute` e diferența față de Greenwich (România: 120)"},
        {R"("fus_orar_minute":841)", "`fus_orar_minute` e diferența față de Greenwich (România: 120)"},
        {R"("fus_orar_minute":-720,"ora_de_vara":false)", "Locul proiectului: fusul orar -720 min; ora de vară: nu"},
        {R"("ora_de_vara":"da","soare_azimut_grade":10)",
         "la locatie dai măcar unul din: latitudine, longitudine, altitudine_m, nord_grade, fus_orar_minute, ora_de_vara, "
         "data_ora_soare"},
        {R"("data_ora_soare":"2025-02-30")", kData},
        {R"("data_ora_soare":"2025-06-21 10:00x")", kData},
        {R"("data_ora_soare":"2025-04-31")", kData},
        {R"("data_ora_soare":"2023-02-29")", kData},
        {R"("data_ora_soare":"2024-02-29 23:59")", "Locul proiectului: soarele la 2024-02-29 23:59"},
        {R"("data_ora_soare":"2025-06-21 24:00")", kData},
        {R"("data_ora_soare":"1899-12-31")", kData},
    };
    for (const Caz& c : cazuri) {
        auto p = Pregatit("locatie", c.membri);
        // An empty refusal means that preparation succeeded, and then the proposal is what gets
        // compared.
        EXPECT_EQ(p.refuz.empty() ? p.op.propunere : p.refuz, c.rezultat) << c.membri;
    }
    // The third argument takes the place of the action, which is otherwise the accepted
    // "modifica".
    EXPECT_EQ(Pregatit("locatie", R"("latitudine":1)", "citeste").refuz, "la locatie, `actiune` e modifica");
}

TEST_F(Locatie, SeScrieInArchicad) {
    // Month and day may have a single digit, and a date without an hour means midnight. Reading it
    // back gives the padded form with 00:00.
    ASSERT_EQ(Schimba("locatie", R"("data_ora_soare":"2025-6-21","nord_grade":90)").refuz, "");
    API_PlaceInfo p = gazda::control::Locul();
    EXPECT_EQ(p.year, 2025);
    EXPECT_EQ(p.month, 6);
    EXPECT_EQ(p.day, 21);
    EXPECT_EQ(p.hour, 0);
    EXPECT_EQ(p.minute, 0);
    // North goes in as 90 degrees and is stored as pi/2.
    EXPECT_DOUBLE_EQ(p.north, 3.141592653589793 / 2);
    EXPECT_NE(Citit("locatie").find(R"("nord_grade":90.0,)"), std::string::npos);
    EXPECT_NE(Citit("locatie").find(R"("data_ora_soare":"2025-06-21 00:00")"), std::string::npos);

    // Armed after the successful write, so that the next change is the one the host rejects; its
    // code ends up in the refusal.
    gazda::control::Esueaza("ACAPI_GeoLocation_ChangePlaceSets", APIERR_BADPARAMETERS);
    EXPECT_EQ(Schimba("locatie", R"("altitudine_m":5)").refuz,
              "Archicad a refuzat (cod " + std::to_string(APIERR_BADPARAMETERS) + ")");
}

}  // namespace
