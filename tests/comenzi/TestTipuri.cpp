/*
 * Checks the tables of element kinds behind the tipuri functions. The first test compares the two
 * ordered lists with the full table from Toate(), then pins their order as joined text. The other
 * two pin positions in the counting list and the lookups by code and by name, including what comes
 * back when nothing matches.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Tipuri.hpp"

namespace {

// The member pointer picks which name to join, so one helper serves both lists. That name must not
// be null for any entry, since it becomes a std::string.
std::string Nume(const std::vector<const tipuri::Tip*>& vedere, const char* tipuri::Tip::*camp) {
    std::string r;
    for (const tipuri::Tip* t : vedere) r += (r.empty() ? "" : ", ") + std::string(t->*camp);
    return r;
}

// Each ordered list holds exactly the kinds that have its name, each once.
TEST(Tipuri, ListeleOrdonateAuToateTipurileCuNumeleLor) {
    struct Caz {
        const std::vector<const tipuri::Tip*>& vedere;
        const char* tipuri::Tip::*camp;
    };
    for (const Caz& c : {Caz{tipuri::CuParametru(), &tipuri::Tip::parametru}, Caz{tipuri::Unelte(), &tipuri::Tip::unealta}}) {
        std::set<API_ElemTypeID> vazute;
        for (const tipuri::Tip* t : c.vedere) {
            ASSERT_NE(t, nullptr);
            EXPECT_NE(t->*c.camp, nullptr);
            // insert().second is false when the code is already in the set, so a kind listed twice
            // fails here.
            EXPECT_TRUE(vazute.insert(t->api).second) << t->api;
        }
        // Checks both directions: a named kind left out of the list fails, and so does a listed
        // kind without the name.
        for (const tipuri::Tip& t : tipuri::Toate()) EXPECT_EQ(t.*c.camp != nullptr, vazute.count(t.api) == 1) << t.api;
    }
    for (const tipuri::Tip& t : tipuri::Toate()) {
        EXPECT_EQ(t.unealta != nullptr, t.eticheta != nullptr) << t.api;
        EXPECT_EQ(t.numaratUnul != nullptr, t.numaratMulte != nullptr) << t.api;
    }
    EXPECT_EQ(
        Nume(tipuri::CuParametru(), &tipuri::Tip::parametru),
        "zone, pereti, usi, ferestre, stalpi, grinzi, plansee, acoperisuri, scari, balustrade, obiecte, invelitori, hasuri, "
        "linii, polilinii, arce");
    EXPECT_EQ(
        Nume(tipuri::Unelte(), &tipuri::Tip::unealta),
        "perete, perete_cortina, stalp, grinda, placa, acoperis, invelitoare, usa, fereastra, luminator, scara, balustrada, "
        "obiect, lampa, zona, teren, morf, cota, text, eticheta, hasura, linie, polilinie, arc");
}

TEST(Tipuri, NumaratoareaMergePeCoduri) {
    const auto& n = tipuri::Numarate();
    // Stops the test on another size, so the fixed indexes below stay in range.
    ASSERT_EQ(n.size(), 31u);
    EXPECT_EQ(n.front(), API_WallID);
    EXPECT_EQ(n[23], API_HotspotID);
    EXPECT_EQ(n[24], API_CurtainWallID);
    EXPECT_EQ(n.back(), static_cast<API_ElemTypeID>(72));
}

TEST(Tipuri, NumeleUnuiTipSiCeleDeRezerva) {
    struct Caz {
        API_ElemTypeID api;
        const char *parametru, *plural, *articulat;
    };
    // Fallbacks work per field: API_HatchID has its own "hasuri" but the general "elemente", while
    // API_LabelID has "altele" beside its own "etichete".
    const Caz cazuri[] = {
        {API_WallID, "pereti", "pereți", "peretele"},      {API_SlabID, "plansee", "plăci", "placa"},
        {API_ZoneID, "zone", "încăperi", "încăperea"},     {API_HatchID, "hasuri", "elemente", "elementul"},
        {API_CircleID, "altele", "elemente", "elementul"}, {API_ZombieElemID, "altele", "elemente", "elementul"},
        {API_LabelID, "altele", "etichete", "eticheta"},
    };
    for (const Caz& c : cazuri) {
        EXPECT_STREQ(tipuri::Parametru(c.api), c.parametru) << c.api;
        EXPECT_STREQ(tipuri::Plural(c.api), c.plural) << c.api;
        EXPECT_STREQ(tipuri::Articulat(c.api), c.articulat) << c.api;
    }
    EXPECT_EQ(tipuri::DupaParametru("usi")->api, API_DoorID);
    // The length 5 keeps the zero byte and the "x", so a comparison stopping at the zero would
    // wrongly find "usi".
    EXPECT_EQ(tipuri::DupaParametru(std::string("usi\0x", 5)), nullptr);
    EXPECT_EQ(tipuri::DupaUnealta("perete_cortina")->api, API_CurtainWallID);
    EXPECT_EQ(tipuri::DupaUnealta("Perete"), nullptr);
}

}  // namespace
