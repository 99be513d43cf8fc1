/*
 * A table of preference sections is run through one loop: read the section, change it with the
 * user's yes, then read it again. Every step goes through the service as a command with its own
 * id, and the answers are compared as pieces of JSON text. All cases share one started project, so
 * changes add up from one case to the next. At the end the sun's date and time are also read
 * straight from the host.
 */
#include "Mediu.hpp"

namespace e2e {
namespace {

class Setari : public Mediu {};

// Each project preference is read with "setari" and changed through "modifica" after consent,
// through the service, the connection and the host.
TEST_F(Setari, PreferinteleProiectuluiCititeSiSchimbate) {
    Porneste();
    struct Caz {
        const char* sectiune;
        const char* citit;   // a piece of the read object
        const char* membri;  // of the "setare" operation
        const char* descriere;
        const char* dupa;  // a piece of the read object after the change
    };
    // Pieces are matched character by character, including number format and member order. A
    // change names only what it alters: "nivel_2" sends just the value, and the read afterwards
    // must still show its old name.
    const Caz cazuri[] = {
        {"unitati", R"("lucru":{"lungime":"m","zecimale_lungime":2,)", R"("lucru":{"lungime":"cm","zecimale_lungime":1})",
         "Unități — unitățile de lucru: cm (1 zec.), m2 (2 zec.), grade", R"("lucru":{"lungime":"cm","zecimale_lungime":1,)"},
        {"calcul_zone", R"("reduceri":[],)", R"("reduceri":[{"sub_inaltimea_m":1.6,"se_socoteste_procent":50}])",
         "Calculul ariei zonelor: sub 1,60 m se socotește 50% (se recalculează toate zonele)",
         R"("reduceri":[{"sub_inaltimea_m":1.6,"se_socoteste_procent":50}],)"},
        {"cote_nivel", R"("nivel_1":{"nume":"Nivelul mării","valoare_m":0.0})", R"("nivel_2":{"valoare_m":-0.45})",
         "Cotele de referință: „Cota terenului” = -0,450 m", R"("nivel_2":{"nume":"Cota terenului","valoare_m":-0.45})"},
        {"locatie", R"("fus_orar_minute":120,)", R"("data_ora_soare":"2025-12-21 9:30","nord_grade":90)",
         "Locul proiectului: nordul 0,00° → 90,00°; soarele la 2025-12-21 9:30", R"("nord_grade":90.0,)"},
        {"implicite", R"("stalp":{"strat":"ARCHICAD Layer","inaltime_m":3.0})", R"("unealta":"stalp","inaltime":2.5)",
         "Unealta stalp, implicit: înălțimea 2,50 m", R"("stalp":{"strat":"ARCHICAD Layer","inaltime_m":2.5})"},
    };
    int n = 0;
    for (const Caz& c : cazuri) {
        // The number keeps ids unique across the loop: the first case uses s1 for the read, ms1
        // for the change and ds1 for the second read.
        std::string id = "s" + std::to_string(++n);
        serviciu->AdaugaComanda({id, "setari", std::string(R"({"sectiune":")") + c.sectiune + "\"}"});
        std::string citit = Raspunsul(id);
        EXPECT_NE(citit.find(c.citit), std::string::npos) << citit;

        // Chosen anew in each round, before the change that asks for consent is queued.
        gazda::control::Apasa(2);  // "Modifică"
        serviciu->AdaugaComanda({"m" + id, "modifica",
                                 std::string(R"({"operatii":[{"tip":"setare","sectiune":")") + c.sectiune +
                                     R"(","actiune":"modifica",)" + c.membri + "}]}"});
        std::string raspuns = Raspunsul("m" + id);
        auto d = Json(raspuns);
        // Stops the whole test, since the lines below index into "rezultat"; the softer checks let
        // the remaining cases run.
        ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << raspuns;
        EXPECT_TRUE(d["rezultat"]["modificat"].GetBool()) << raspuns;
        EXPECT_EQ(d["rezultat"]["facute"].GetInt(), 1) << raspuns;
        EXPECT_STREQ(d["rezultat"]["schimbari"][0]["descriere"].GetString(), c.descriere) << raspuns;

        serviciu->AdaugaComanda({"d" + id, "setari", std::string(R"({"sectiune":")") + c.sectiune + "\"}"});
        std::string dupa = Raspunsul("d" + id);
        EXPECT_NE(dupa.find(c.dupa), std::string::npos) << dupa;
    }
    // Checks the host's own fields, not the JSON: "2025-12-21 9:30" must arrive as month 12, hour
    // 9 and minute 30.
    API_PlaceInfo loc = gazda::control::Locul();
    EXPECT_EQ(loc.month, 12);
    EXPECT_EQ(loc.hour, 9);
    EXPECT_EQ(loc.minute, 30);
}

}  // namespace
}  // namespace e2e
