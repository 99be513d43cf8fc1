#include <regex>

#include "Scena.hpp"

namespace {

using namespace std::chrono_literals;

class Acord : public proba::Consimtamint {};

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
