/*
 * Checks the rules for the names and folders under which files are saved: which names are
 * accepted, which extension is cut off, how a folder is checked and normalised, and when an
 * existing file may be replaced. The checks return their refusal as text, with "" meaning
 * accepted, so the tests compare whole sentences. The folder check also hands back the cleaned
 * path through its second argument, and only when it accepts.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Setari/Cadru/NumeFisier.hpp"
#include "platforma/Ajutor.hpp"

namespace {

TEST(NumeFisier, CeNumePoateFi) {
    struct Caz {
        std::string nume;
        bool bun;
    };
    // The length limit lies between 120 and 121 characters. The name with a NUL inside is built
    // with its length, 5, because a plain literal would end at the NUL and test the good name
    // "nul".
    const Caz cazuri[] = {
        {"Casa", true},
        {"Casa etapa 2.1", true},
        {std::string(120, 'a'), true},
        {std::string(121, 'a'), false},
        {"", false},
        {"a/b", false},
        {"a\\b", false},
        {"a:b", false},
        {"a*b", false},
        {"a?b", false},
        {"a\"b", false},
        {"a<b", false},
        {"a>b", false},
        {"a|b", false},
        {"linia\nnoua", false},
        {"tab\tnume", false},
        {std::string("nul\0x", 5), false},
        {"del\x7F", false},
        {".", false},
        {"..", false},
        {"...", false},
        {".velto", true},
        {"Casa ", false},
        {"Casa.", false},
        {"Șantier Nord", true},
        {"Șantier „Nord”", false},  // the quotes the sentences put around a name
    };
    const std::string ghilimele = "`nume` are ghilimelele „ sau ”, între care propunerile scriu numele: alege un nume fără ele";
    // A good name expects "", a bad one holding „ expects the sentence about quotes, and the other
    // bad ones share one general text.
    for (const Caz& c : cazuri)
        EXPECT_EQ(setari::NumeFisierRefuzat(c.nume), c.bun                                   ? ""
                                                     : c.nume.find("„") != std::string::npos ? ghilimele
                                                                                             : setari::NumeFisierGresit)
            << c.nume;
}

TEST(NumeFisier, DoarExtensiaProprieSeScoate) {
    struct Caz {
        const char* nume;
        const char* rezultat;
    };
    // A single extension goes per call, in any letter case: "Casa.velto.velto" keeps one. ".velto"
    // stays whole, since cutting it would leave no name.
    const Caz cazuri[] = {
        {"Casa.velto", "Casa"},   {"Casa.VELTO", "Casa"},
        {"Casa.pln", "Casa.pln"}, {"Casa etapa 2.1", "Casa etapa 2.1"},
        {".velto", ".velto"},     {"Casa.velto.velto", "Casa.velto"},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(setari::FaraExtensia(c.nume, {".velto"}), c.rezultat) << c.nume;
    EXPECT_EQ(setari::FaraExtensia("Casa.PLN", {".pln", ".velto"}), "Casa");
}

TEST(NumeFisier, DosarulEIntregSiNormalizat) {
    DosarTest d;
    // A marker value: it must survive all the refusals below, which shows that a refused folder
    // never overwrites the caller's variable.
    std::string dosar = "neatins";
    EXPECT_EQ(setari::DosarRefuzat("relativ/dosar", dosar), "`unde` e o cale întreagă, de la / (nu „relativ/dosar”)");
    EXPECT_EQ(setari::DosarRefuzat(d.Cale() + "/\x01", dosar), "`unde` nu poate avea caractere de control");
    EXPECT_EQ(setari::DosarRefuzat(d.Cale("lipsa"), dosar), "folderul „" + d.Cale("lipsa") + "” nu există");
    EXPECT_EQ(setari::DosarRefuzat("", dosar), "folderul „” nu există");
    std::ofstream(d.Cale("fisier")) << "x";
    EXPECT_EQ(setari::DosarRefuzat(d.Cale("fisier"), dosar), "folderul „" + d.Cale("fisier") + "” nu există");
    EXPECT_EQ(dosar, "neatins");
    // The folder `x` was never created, so "x/.." has to be folded away as text before the path is
    // looked up on disk.
    EXPECT_EQ(setari::DosarRefuzat(d.Cale() + "/./x/..//", dosar), "");
    EXPECT_EQ(dosar, d.Cale());
}

TEST(NumeFisier, InlocuiesteDoarCuSuprascrie) {
    DosarTest d;
    const std::string cale = d.Cale("Casa.velto");
    EXPECT_EQ(setari::PoateScrie(cale, false), "");
    std::ofstream(cale) << "{}";
    EXPECT_EQ(setari::PoateScrie(cale, false),
              "există deja „" + cale + "”: alt `nume` sau `suprascrie`: true (cu acordul omului)");
    EXPECT_EQ(setari::PoateScrie(cale, true), "");
}

}  // namespace
