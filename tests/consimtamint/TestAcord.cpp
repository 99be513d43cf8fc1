/*
 * Checks the store of proposals that wait for a "da" in chat, and the ways an entry leaves it.
 * Tine files a text under a kind and returns an id; Ia and Vezi look it up by that id together
 * with the kind. Expiry is reached by moving proba::acum, the clock the fixture gives the store,
 * so no test has to sleep. What the store reports is read from the log written since the test
 * began.
 */
#include <regex>

#include "Scena.hpp"

namespace {

using namespace std::chrono_literals;

class Acord : public proba::Consimtamint {};

// A refused Ia leaves both the entry and the caller's string as they were, so the matching call
// still succeeds afterwards, once.
TEST_F(Acord, OPropunereSeIaOSinguraDataSiDoarCuFelulEi) {
    const std::string id = acord::Tine("modifica", R"({"operatii":[1]})");
    EXPECT_TRUE(std::regex_match(id, std::regex("a[0-9a-f]{10}"))) << id;
    EXPECT_NE(JurnalNou().find("acord: propunerea " + id + " (modifica) asteapta \"da\" in chat"), std::string::npos);

    std::string continut = "neatins";
    EXPECT_FALSE(acord::Ia(id, "plan", &continut));  // another kind leaves it in place
    EXPECT_FALSE(acord::Ia("a0000000000", "modifica", &continut));
    EXPECT_EQ(continut, "neatins");

    EXPECT_TRUE(acord::Ia(id, "modifica", &continut));
    EXPECT_EQ(continut, R"({"operatii":[1]})");
    EXPECT_NE(JurnalNou().find("acord: propunerea " + id + " (modifica) aprobata in chat"), std::string::npos);
    EXPECT_FALSE(acord::Ia(id, "modifica", &continut));
}

// Both entries are stored at the same instant: at 600 s minus 1 ns the first can still be taken,
// and 1 ns later the second has expired. The refused Ia also drops it, so the store ends up empty.
TEST_F(Acord, ZeceMinuteSiApoiNimic) {
    const std::string tinuta = acord::Tine("plan", "a");
    const std::string expirata = acord::Tine("plan", "b");
    std::string c;
    proba::acum += 600s - 1ns;
    EXPECT_TRUE(acord::Ia(tinuta, "plan", &c));
    proba::acum += 1ns;  // an expiry equal to now counts as passed
    EXPECT_FALSE(acord::Ia(expirata, "plan", &c));
    EXPECT_TRUE(acord::propuneri.empty());

    // Expired entries go at the next store even when nobody quotes them.
    acord::Tine("plan", "c");
    proba::acum += 600s;
    acord::Tine("plan", "d");
    EXPECT_EQ(acord::propuneri.size(), 1u);
}

// The second between stores makes the first entry the oldest, and 21 s in all is far below the 600
// s expiry, so it is the limit of 20 that removes "0" and keeps "1".
TEST_F(Acord, ADouazecisiUnaScoateCeaMaiVeche) {
    std::vector<std::string> ids;
    for (int i = 0; i < 21; ++i) {
        ids.push_back(acord::Tine("modifica", std::to_string(i)));
        proba::acum += 1s;
    }
    EXPECT_EQ(acord::propuneri.size(), 20u);
    std::string c;
    EXPECT_FALSE(acord::Ia(ids.front(), "modifica", &c));
    EXPECT_TRUE(acord::Ia(ids[1], "modifica", &c));
    EXPECT_EQ(c, "1");
    EXPECT_EQ(acord::NuMaiE(ids.front()),
              "propunerea " + ids.front() +
                  " nu mai e valabila: a expirat (10 minute), s-a aplicat deja, s-a schimbat proiectul sau Archicad a "
                  "repornit. Nu s-a schimbat nimic; propune din nou si arata-i omului lista.");
}

// A proposal read for its "da" stays until it applies; a quote of an id that left the store is told
// what became of it, and one the store never held since it started gets the message of every case.
TEST_F(Acord, CeleIesiteSpunDeCe) {
    std::string c, insotire;
    const std::string aplicata = acord::Tine("modifica", "a", "vazut");
    EXPECT_TRUE(acord::Vezi(aplicata, "modifica", &c, &insotire));
    EXPECT_EQ(insotire, "vazut");
    EXPECT_FALSE(acord::Vezi(aplicata, "plan", &c, &insotire));
    EXPECT_TRUE(acord::Vezi(aplicata, "modifica", &c, &insotire));  // read twice: still there
    acord::Aplicata(aplicata);
    EXPECT_FALSE(acord::Vezi(aplicata, "modifica", &c, &insotire));
    const std::string folosita = acord::Tine("plan", "p");
    EXPECT_TRUE(acord::Ia(folosita, "plan", &c));
    const std::string expirata = acord::Tine("modifica", "b");
    proba::acum += 600s;
    // This store finds the entry before it exactly 600 s old. The 20 stores that follow make 21,
    // so this one is pushed out after 20 s, well before it could expire.
    const std::string inlocuita = acord::Tine("modifica", "0");
    for (int i = 1; i <= 20; ++i) {
        proba::acum += 1s;
        acord::Tine("modifica", std::to_string(i));
    }
    const std::string uitata = acord::Tine("modifica", "u");
    acord::Uita();
    const std::string necunoscuta = "a0123456789";
    const std::string coada = ". Nu s-a schimbat nimic acum; propune din nou si arata-i omului lista.";
    const std::pair<std::string, std::string> cazuri[] = {
        {aplicata, "s-a aplicat deja"},
        {folosita, "s-a folosit deja"},
        {expirata, "a expirat (10 minute)"},
        {inlocuita, "i-au luat locul propuneri mai noi (se tin cel mult 20)"},
        {uitata, "s-a schimbat proiectul sau add-on-ul a fost oprit"},
    };
    // The causes are asked for after Uita has emptied the store, so those of the earlier exits
    // must outlive it.
    for (const auto& [id, cauza] : cazuri)
        EXPECT_EQ(acord::Motiv(id), "propunerea " + id + " nu mai e valabila: " + cauza + coada);
    EXPECT_EQ(acord::Motiv(necunoscuta), acord::NuMaiE(necunoscuta));
}

// Entries of different kinds are counted together, hence 2; an empty store logs nothing.
TEST_F(Acord, UitaSpuneCateAUitatDoarCandAUitat) {
    acord::Uita();
    EXPECT_EQ(JurnalNou().find("propuneri uitate"), std::string::npos);
    acord::Tine("modifica", "x");
    const std::string id = acord::Tine("desen_pdf", "y");
    acord::Uita();
    EXPECT_NE(JurnalNou().find("acord: 2 propuneri uitate (alt proiect)"), std::string::npos);
    std::string c;
    EXPECT_FALSE(acord::Ia(id, "desen_pdf", &c));
}

TEST_F(Acord, AnuntulPoartaOraSiPropozitiaNeschimbata) {
    EXPECT_EQ(acord::TextAnunt("2024-05-01 14:05", "Am pus 3 pereți \"noi\"."), "Velto, 14:05: Am pus 3 pereți \"noi\".");
    EXPECT_EQ(acord::TextAnunt("", "x"), "Velto, : x");
    acord::Anunta("Am exportat planșa „A1”.");
    EXPECT_TRUE(
        std::regex_search(JurnalNou(), std::regex("acord: anunt: Velto, [0-2][0-9]:[0-5][0-9]: Am exportat planșa „A1”\\.\r\n")))
        << JurnalNou();
}

}  // namespace
