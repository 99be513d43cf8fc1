/*
 * Checks how outside text is made fit to read before anything parses or repeats it. Nesting depth
 * is measured on the raw text, broken UTF-8 is repaired, and long text is shortened for messages.
 * The last two tests go through the command dispatcher and the project reader, which must refuse
 * deep nesting with an ordinary error.
 */
#include <gtest/gtest.h>

#include <string>

#include "Comenzi/Comenzi.hpp"
#include "Control.hpp"
#include "Intrare.hpp"
#include "Raspuns/Eroare.hpp"

namespace {

// The outer object adds a level, so the depth is `niveluri` + 1.
std::string Imbricat(int niveluri) { return "{\"a\":" + std::string(niveluri, '[') + std::string(niveluri, ']') + "}"; }

TEST(Intrare, AdancimeaNumaraDoarInAfaraSirurilor) {
    struct Caz {
        std::string json;
        int adancime;
    };
    // An escaped quote does not end a string, so the brackets after it stay uncounted. Closers
    // without an opener do not take the count below zero: "]]]]{" gives 1.
    const Caz cazuri[] = {
        {"{}", 1}, {"[[1],[2,[3]]]", 3}, {R"({"a":"[[[[{{{"})", 1}, {R"({"a":"\"[[["})", 1}, {"nu e json", 0}, {"]]]]{", 1},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(intrare::Adancime(c.json), c.adancime) << c.json;
    EXPECT_FALSE(intrare::PreaAdanc(Imbricat(intrare::AdancimeMaxima - 1)));
    EXPECT_TRUE(intrare::PreaAdanc(Imbricat(intrare::AdancimeMaxima)));
    // A hostile text stops the count early.
    EXPECT_EQ(intrare::Adancime(std::string(1000000, '[')), intrare::AdancimeMaxima + 1);
}

TEST(Intrare, Utf8InvalidDevineCaracterulDeInlocuire) {
    struct Caz {
        std::string intrare, iesire;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    // Each byte that fits no valid sequence becomes its own U+FFFD; after \xc3 the "(" is kept.
    const Caz cazuri[] = {
        {"ș și ț", "ș și ț"},
        {"a\xff"
         "b",
         "a" + fffd + "b"},
        {"\xc3\x28", fffd + "("},
        {"\xc0\xaf", fffd + fffd},                        // overlong
        {"\xed\xa0\x80", fffd + fffd + fffd},             // a surrogate
        {"\xf4\x90\x80\x80", fffd + fffd + fffd + fffd},  // past U+10FFFF
        {"\xe2\x82", fffd + fffd},                        // cut short
    };
    for (const Caz& c : cazuri) {
        EXPECT_EQ(intrare::Utf8Curat(c.intrare), c.iesire);
        EXPECT_TRUE(intrare::Utf8Valid(intrare::Utf8Curat(c.intrare)));
    }
}

TEST(Intrare, EcoulTaieLaMargineaUnuiCaracter) {
    EXPECT_EQ(intrare::Ecou("scurt"), "scurt");
    // 199 + 2 + 1000 = 1201 bytes. "ș" takes bytes 199 and 200, so a cut at 200 would split it and
    // falls back to 199.
    std::string lung = std::string(199, 'a') + "ș" + std::string(1000, 'b');
    std::string e = intrare::Ecou(lung);
    EXPECT_EQ(e, std::string(199, 'a') + "… (1201 octeti)");
    EXPECT_TRUE(intrare::Utf8Valid(e));
}

// The dispatcher refuses what its handlers cannot read safely, and echoes a name only cleaned and cut.
TEST(Intrare, DispecerulRefuzaParametriPreaAdanciSiNumeStricate) {
    gazda::control::SeteazaFirulPrincipal();
    gazda::control::ProiectNou();
    try {
        comenzi::Executa("rezumat", Imbricat(100000));
        FAIL();
    } catch (const raspuns::Eroare& e) {
        EXPECT_EQ(std::string(e.what()), "parametri invalizi: imbricati prea adanc (peste 128 de niveluri); nu s-a facut nimic");
    }
    // 21 levels pass.
    EXPECT_NO_THROW(comenzi::Executa("rezumat", Imbricat(20)));
    try {
        comenzi::Executa("x\xff" + std::string(1 << 20, 'y'), "{}");
        FAIL();
    } catch (const raspuns::Eroare& e) {
        std::string t = e.what();
        EXPECT_LT(t.size(), 300u);
        EXPECT_TRUE(intrare::Utf8Valid(t));
        // rfind from position 0 tests the start only.
        EXPECT_EQ(t.rfind("comanda necunoscuta: x\xEF\xBF\xBDy", 0), 0u);
    }
}

TEST(Intrare, CititorulDeProiecteRefuzaImbricareaAdanca) {
    std::string p = R"({"format":"gazda","versiune":29,"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_EQ(gazda::control::IncarcaProiectDinText(p), APIERR_BADPARAMETERS);
    // The same header without the nesting loads, so the depth caused the refusal.
    EXPECT_EQ(gazda::control::IncarcaProiectDinText(R"({"format":"gazda","versiune":29})"), NoError);
}

}  // namespace
