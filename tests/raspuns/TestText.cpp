// The toolkit's texts: outside text on one line and the one check of a name, a sentence within its
// bound, counts as Romanian says them, quotes, GUIDs, Archicad's refusal, patterns and colours.
#include <string>
#include <utility>
#include <vector>

#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace {

// Outside text on one line: line breaks and other controls become spaces, direction marks go. A
// name a change gives is refused for what the one-line rule would change in it, and for more (below).
TEST(UnRand, TextulDinAfaraPeUnRand) {
    const std::string control = "`nume` are caractere de control";
    const std::string semne = "`nume` are separatoare de rând sau semne de direcție a scrisului: alege un nume fără ele";
    const std::string kInvizibile =
        "`nume` are caractere invizibile (un spațiu de lățime zero, o cratimă moale, un unitor...): alege un nume fără ele";
    struct Caz {
        std::string intrare, iesire, refuz;
    } cazuri[] = {
        {"a\nb\r\tc", "a b  c", control},
        {"x\xC2\x85y", "x y", control},  // NEL
        {"d\x7F", "d ", control},
        {std::string("z\0z", 3), "z z", control},
        {"\xE2\x80\xAE"
         "evil"
         "\xE2\x80\xAC",
         "evil", semne},                                          // RLO ... PDF
        {"\xE2\x81\xA6iso\xE2\x81\xA9 \xD8\x9C", "iso ", semne},  // isolates, Arabic letter mark
        {"l\xE2\x80\xA8p", "l p", semne},                         // line separator
        {"\xE2\x80\x8Fm\n", "m ", control},                       // both: the control is named
        {"Bucătărie „Mare”", "Bucătărie „Mare”",
         "`nume` are ghilimelele „ sau ”, între care propunerile scriu numele: alege un nume fără ele"},
        {"\xE2\x80\x8D\xE2\x80\xB0", "\xE2\x80\x8D\xE2\x80\xB0", kInvizibile},  // a joiner stays on the line, not in a name
        {"\xFF\xFE", "\xFF\xFE", ""},                                           // not UTF-8: kept
        {"\xE2\x80", "\xE2\x80", ""},                                           // cut short
    };
    for (const Caz& c : cazuri) {
        EXPECT_EQ(raspuns::PeUnRand(c.intrare), c.iesire) << c.intrare;
        EXPECT_EQ(raspuns::NumeNou(c.intrare, "`nume`"), c.refuz) << c.intrare;
    }
}

// A name a change gives reads as it is made: nothing unseen in it or around it, no quotes of the
// sentences' own, and a zero byte refused rather than cut. Joiners and variation selectors stay
// where a script needs them.
TEST(UnRand, NumeNouFaraNimicAscuns) {
    const std::string invizibile =
        "`nume` are caractere invizibile (un spațiu de lățime zero, o cratimă moale, un unitor...): alege un nume fără ele";
    const std::string spatii = "`nume` începe sau se termină cu un spațiu: alege-l fără";
    const std::string gol = "`nume` nu are niciun caracter vizibil";
    const std::string ghilimele = "`nume` are ghilimelele „ sau ”, între care propunerile scriu numele: alege un nume fără ele";
    const std::pair<std::string, std::string> cazuri[] = {
        {"Pereți", ""},
        {"", ""},  // each kind says whether it takes an empty name
        {"Plan parter - A.01 (1:50)", ""},
        {std::string("Nord\0ascuns", 11), "`nume` are caractere de control"},
        {"Pere\xC8\x9Bi\xE2\x80\x8B", invizibile},  // a zero-width space after "Pereți"
        {"Pe\xC2\xADre\xC8\x9Bi", invizibile},      // a soft hyphen
        {"Pere\xE2\x80\x8D\xC8\x9Bi", invizibile},  // a joiner between Latin letters
        {"Zid\xEF\xB8\x8F", invizibile},            // a variation selector after a Latin letter
        {"\xEF\xBB\xBFPere\xC8\x9Bi", invizibile},  // a byte-order mark
        {"\xE2\x80\x8B\xE2\x81\xA0", gol},          // only invisible
        {"   ", gol},
        {"\xC2\xA0", gol},  // a no-break space alone
        {"Pereți ", spatii},
        {" Pereți", spatii},
        {"Pereți\xE3\x80\x80", spatii},  // an ideographic space
        {"X” și „Y", ghilimele},
        {"„Hol", ghilimele},
        {"Hol \"mare\"", ""},  // other quotes are letters of the name
        // where a script needs them
        {"\xD9\x85\xE2\x80\x8C\xD9\x86", ""},                          // Persian: a non-joiner between two letters
        {"\xE0\xA4\x95\xE0\xA5\x8D\xE2\x80\x8D\xE0\xA4\xB7", ""},      // Devanagari: a joiner after the virama
        {"\xE2\x9D\xA4\xEF\xB8\x8F", ""},                              // a heart with its emoji selector
        {"\xE2\x9D\xA4\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x94\xA5", ""},  // and joined to a flame
        {"\xE2\x9D\xA4\xE2\x80\x8D", invizibile},                      // a joiner at the end joins nothing
    };
    for (const auto& [nume, refuz] : cazuri) EXPECT_EQ(raspuns::NumeNou(nume, "`nume`"), refuz) << raspuns::Vizibil(nume);
}

// The sentence's bound: names shortened longest first, to one length, at a character's end.
TEST(Fraza, IncapeScurtandNumele) {
    const std::string a = std::string(40, 'a'), b = "ăăăăă";
    const struct {
        std::string fraza;
        std::size_t maxim;
        std::string iesire;
    } cazuri[] = {
        {"scurt „" + a + "”", 100, "scurt „" + a + "”"},
        {"x „" + a + "” și „" + b + "” se pierd", 51, "x „aaaaaaaaaa…” și „ăăăăă” se pierd"},
        {"x „" + b + "” și „" + b + "” y", 35, "x „ăă…” și „ăă…” y"},  // never half a letter
        {"fără ghilimele " + a, 20, "fără ghilimele " + a},            // its own words stay
        {"„" + a + "” neînchis „" + a, 30, "„…” neînchis „" + a},
    };
    for (const auto& c : cazuri) EXPECT_EQ(raspuns::Incape(c.fraza, c.maxim), c.iesire) << c.fraza;
}

// A refusal stands on one line whatever it quotes: every refusal passes through here.
TEST(UnRand, RefuzulPeUnRand) {
    EXPECT_STREQ(raspuns::Eroare("etajul 1 (Sus\nJos\xE2\x80\xAE) s-a schimbat").what(), "etajul 1 (Sus Jos) s-a schimbat");
}

// Counts said as Romanian says them: "de" from 20 on, and again after each hundred's 1 to 19.
TEST(Numarare, NumarateCaInRomana) {
    const std::pair<long long, std::string> cazuri[] = {
        {0, "0 pereți"},        {1, "1 perete"},          {2, "2 pereți"},           {19, "19 pereți"},
        {20, "20 de pereți"},   {100, "100 de pereți"},   {101, "101 pereți"},       {119, "119 pereți"},
        {120, "120 de pereți"}, {1000, "1000 de pereți"}, {100001, "100001 pereți"}, {320000, "320000 de pereți"},
    };
    for (const auto& [n, text] : cazuri) EXPECT_EQ(raspuns::Numarat(n, "perete", "pereți"), text) << n;
}

// A total from 10,000 on has its digits grouped by three with a space; the noun's "de" is the
// number's own.
TEST(Numarare, TotaluriMariGrupate) {
    const std::pair<long long, std::string> cazuri[] = {
        {9999, "9999 de pereți"},      {10000, "10 000 de pereți"},      {100001, "100 001 pereți"},
        {428400, "428 400 de pereți"}, {1234567, "1 234 567 de pereți"}, {-12345, "-12 345 de pereți"},
    };
    for (const auto& [n, text] : cazuri) EXPECT_EQ(raspuns::NumaratGrupat(n, "perete", "pereți"), text) << n;
}

TEST(Texte, MetriGhilimeleDaNu) {
    EXPECT_EQ(raspuns::MetriCuVirgula(3.14159, 2), "3,14");
    EXPECT_EQ(raspuns::MetriCuVirgula(-0.001, 2), "-0,00");
    EXPECT_EQ(raspuns::MetriCuVirgula(1234567.891, 2), "1234567,89");
    EXPECT_EQ(raspuns::MetriCuVirgula(2.5, 0), "2");
    EXPECT_EQ(raspuns::MetriCuVirgula(1e300, 2).size(), 304u);  // every digit, none cut
    EXPECT_EQ(raspuns::Ghilimele("Zid \"30\""), "„Zid \"30\"”");
    EXPECT_STREQ(raspuns::DaNu(true), "da");
    EXPECT_STREQ(raspuns::DaNu(false), "nu");
    EXPECT_EQ(raspuns::Utf8(raspuns::Uni("Ștergere ă")), "Ștergere ă");
}

TEST(Texte, GuidInTextSiInapoi) {
    const std::string text = "6B2C9E41-7F3A-4D8B-9A51-3C0E2D7B8A64";
    const API_Guid g = raspuns::GuidDinText(text);
    ASSERT_NE(g, APINULLGuid);
    EXPECT_EQ(raspuns::GuidText(g), text);
    EXPECT_EQ(raspuns::GuidText(g), GS::Guid(g).ToUniString().ToUtf8());
    EXPECT_EQ(raspuns::GuidText(APINULLGuid), "00000000-0000-0000-0000-000000000000");
    for (const std::string& bun : std::vector<std::string>{"6b2c9e41-7f3a-4d8b-9a51-3c0e2d7b8a64", "{" + text + "}", text})
        EXPECT_EQ(raspuns::GuidDinText(bun), g) << bun;
    const std::string cuZero = text + std::string(1, '\0') + "x";
    for (const std::string& rau :
         std::vector<std::string>{"", text.substr(1), text + "0", "{" + text, "6B2C9E41-7F3A-4D8B-9A51 3C0E2D7B8A64",
                                  "6B2C9E41-7F3A-4D8B-9A51-3C0E2D7B8AG4", "6B2C9E41-7F3A-4D8B-9A5ă3C0E2D7B8A64", cuZero})
        EXPECT_EQ(raspuns::GuidDinText(rau), APINULLGuid) << rau;
    // Cut at its zero byte, the same text would name the element: it is read whole.
    EXPECT_EQ(raspuns::GuidDinText(cuZero.c_str()), g);
}

// A step that did not run may report NoError: its refusal still names the code.
TEST(Texte, RefuzulLuiArchicad) {
    EXPECT_EQ(raspuns::Refuzat(NoError), "");
    EXPECT_EQ(raspuns::RefuzatCuCod(NoError), "Archicad a refuzat (cod 0)");
    EXPECT_EQ(raspuns::Refuzat(APIERR_GENERAL), "Archicad a refuzat (cod -2130313215)");
    EXPECT_EQ(raspuns::RefuzatCuCod(APIERR_GENERAL), raspuns::Refuzat(APIERR_GENERAL));
}

TEST(Potrivire, TiparCuStelutaSiSemnulIntrebarii) {
    struct Caz {
        std::string tipar;
        std::string text;
        bool da;
    };
    using namespace std::string_literals;
    const Caz cazuri[] = {
        {"perete*", "Perete exterior", true},
        {"perete", "Perete exterior", false},
        {"?", "ă", true},
        {"?", "", false},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"Ș*RE", "ștergere", true},
        {"*ext*r", "Perete exterior", true},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyyd", false},
        {"*.pln", "casa.pln.bak", false},
        {"**a**", "bab", true},
        {"[ab]", "a", false},              // no character classes, no escapes
        {"Strat*\0x"s, "Strat 1", false},  // a zero unit is matched as itself, not an end
        {"Strat*", "Strat\0ascuns"s, true},
        {"Strat\0"s, "Strat", false},
    };
    for (const auto& c : cazuri) EXPECT_EQ(raspuns::Potriveste(c.tipar, c.text), c.da) << c.tipar << " / " << c.text;
}

TEST(Potrivire, TiparulRauNuFugeLaNesfarsit) {
    // Exponential under naive backtracking; one pass per star here.
    std::string tipar;
    for (int i = 0; i < 30; ++i) tipar += "*a";
    tipar += "*b";
    std::string text(20000, 'a');
    EXPECT_FALSE(raspuns::Potriveste(tipar.c_str(), text.c_str()));
    EXPECT_TRUE(raspuns::Potriveste(tipar.c_str(), (text + "b").c_str()));
}

TEST(Culori, HexInSiDin) {
    EXPECT_EQ(raspuns::CuloareHex(API_RGBColor{1.2, -0.1, 0.5}), "#FF0080");
    EXPECT_EQ(raspuns::CuloareHex(API_RGBColor{0, 1, 10.0 / 255}), "#00FF0A");
    for (const char* bun : {"#ff8000", "FF8000"}) {
        API_RGBColor c{};
        EXPECT_TRUE(raspuns::CuloareDinHex(bun, &c)) << bun;
        EXPECT_DOUBLE_EQ(c.f_red, 1);
        EXPECT_DOUBLE_EQ(c.f_green, 128 / 255.0);
        EXPECT_DOUBLE_EQ(c.f_blue, 0);
    }
    for (const char* rau : {"#FF800", "#FF80000", "red", "##FF8000", "#FF80G0", ""}) {
        API_RGBColor c{0.5, 0.5, 0.5};
        EXPECT_FALSE(raspuns::CuloareDinHex(rau, &c)) << rau;
        EXPECT_EQ(c.f_red, 0.5) << rau;
    }
}

}  // namespace
