// The text rules of parcel names and numbers, every case in one table per rule.
#include <gtest/gtest.h>

#include "Parcele/Nume.hpp"

namespace {

// Table-driven checks of the text functions in parcele: normalising names and numbers, stripping
// diacritics, trimming, finding a word start, and splitting, comparing and hashing tokens. A table
// row pairs an input with the exact output expected, and the loop prints the input when a row
// fails. The tests share no state, so their order does not matter.
struct Caz {
    const char* intrare;
    const char* iesire;
};

// Punctuation separates words, runs of separators shrink to one space and the ends are trimmed, so
// "--" ends empty. The last long literal is split because a hex escape takes every hex digit after
// it: "\x97" followed by 3 would be read as one number.
TEST(ParceleNume, NormNume) {
    const Caz cazuri[] = {
        {"  Limite  U.A.T. (2024) ", "LIMITE U A T 2024"},
        {"Județul Iași", "JUDETUL IASI"},
        {"ORA\xC5\x9EUL", "ORASUL"},                  // Ş with the cedilla
        {"ORA\xC8\x98UL", "ORASUL"},                  // Ș with the comma
        {"\xC3\x86sir \xC3\x9F\xC3\xBE", "ASIR ST"},  // Æ, ß, þ
        {"5\xC3\x97"
         "3\xC3\xB7"
         "2",
         "5 3 2"},  // × and ÷ are spaces
        {"", ""},
        {"--", ""},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(parcele::NormNume(c.intrare), c.iesire) << c.intrare;
}

// Leading type words are dropped one after another, but the last word stays: "Comuna Or Vale"
// gives VALE, while "Oraș Or" gives OR. A type word further in is kept, as COM is after CLUJ.
TEST(ParceleNume, NormUat) {
    const Caz cazuri[] = {
        {"Municipiul Cluj-Napoca", "CLUJ NAPOCA"},
        {"Jud. Cluj, Com. Florești", "CLUJ COM FLORESTI"},
        {"MUN", "MUN"},
        {"ORADEA", "ORADEA"},
        {"Comuna Or Vale", "VALE"},
        {"Oraș Or", "OR"},
        {"", ""},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(parcele::NormUat(c.intrare), c.iesire) << c.intrare;
}

// A label may touch the digits (CF12A) but not other letters: IEUD is no IE label.
TEST(ParceleNume, NormNumar) {
    struct CazNumar {
        const char* intrare;
        const char* numar;
        const char* rest;
    };
    const CazNumar cazuri[] = {
        {"Nr. cad. 12345", "12345", ""},
        {"IE 5678/2", "5678/2", ""},
        {"CF12A", "12A", ""},
        {"Topo 45 (vechi)", "45", "vechi)"},
        {"ieud 7", "IEUD", "7"},
        {"nr.top.12", "12", ""},
        {"numar:   99", "99", ""},
        {"cad", "", ""},
        {"12.345,6", "12.345", "6"},
        {"", "", ""},
    };
    for (const CazNumar& c : cazuri) {
        // The "?" shows up in the comparison if the function leaves `rest` unwritten.
        std::string rest = "?";
        EXPECT_EQ(parcele::NormNumar(c.intrare, &rest), c.numar) << c.intrare;
        EXPECT_EQ(rest, c.rest) << c.intrare;
    }
}

TEST(ParceleNume, FaraDiacriticeDaUnOctetPeCaracter) {
    const Caz cazuri[] = {
        {"\xF0\x9F\x98\x80", " "},  // an emoji
        {"a\xE2\x82\xAC"
         "b",
         "a b"},  // the euro sign
        {"\xC4\x82\xC4\x83\xC8\x9A\xC8\x9B\xC5\xA2\xC5\xA3", "AaTtTt"},
        {"\xC5\x81", " "},    // Ł: another letter
        {"\x80x", " x"},      // a stray continuation byte
        {"x\xF0\x9F", "x "},  // cut short at the end
        {"\xC3", " "},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(parcele::FaraDiacritice(c.intrare), c.iesire) << c.intrare;
}

TEST(ParceleNume, TrimSiCuvinte) {
    EXPECT_EQ(parcele::Trim("(12/3);"), "12/3");
    EXPECT_EQ(parcele::Trim(":;"), "");
    EXPECT_EQ(parcele::Trim(" \t a b \r\n"), "a b");
    EXPECT_TRUE(parcele::IncepeCuvint("PARCELE IE", "PARCEL"));
    EXPECT_TRUE(parcele::IncepeCuvint("PARCELE IE", "IE"));
    EXPECT_FALSE(parcele::IncepeCuvint("SUBPARCELE", "PARCEL"));
    EXPECT_FALSE(parcele::IncepeCuvint("", "IE"));
}

TEST(ParceleNume, TokeniHashSiEgalitate) {
    auto t = parcele::Tokeni("12/3 (S=500)");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], "12/3");
    EXPECT_EQ(t[1], "S=500");
    EXPECT_TRUE(parcele::Tokeni(" ;:() ").empty());
    EXPECT_TRUE(parcele::TokenEgal("s=500", "S=500"));
    EXPECT_FALSE(parcele::TokenEgal("s=5000", "S=500"));
    // Comparison ignores case but does not strip diacritics.
    EXPECT_FALSE(
        parcele::TokenEgal("\xC8\x99"
                           "1",
                           "S1"));
    // Tokens that compare equal must hash equal.
    EXPECT_EQ(parcele::HashToken("s=500"), parcele::HashToken("S=500"));
    EXPECT_EQ(parcele::HashToken(""), 14695981039346656037ull);
    EXPECT_EQ(parcele::HashToken("a"), 0xaf63fc4c860222ecull);  // FNV-1a of "A"
}

}  // namespace
