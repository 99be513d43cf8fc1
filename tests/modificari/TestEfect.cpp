// The effect of a change: what the look-ups note while it is recorded, kept beside a stored proposal
// and read back whole, and the first difference a fresh preparation shows.
#include <rapidjson/document.h>

#include "Efect.hpp"
#include "Raspuns/Text.hpp"
#include "comun/Proiect.hpp"

namespace {

efect::Efect Inregistrat(const std::function<void()>& pasul, const std::vector<efect::Fapt>* reluare = nullptr) {
    efect::Efect e;
    efect::Inregistrare r(e, reluare);
    pasul();
    return e;
}

TEST(Efect, SeInregistreazaDoarCatTineInregistrarea) {
    efect::Citit("etajul 0", "„Parter”");  // nothing records it
    efect::Efect e = Inregistrat([] {
        efect::Citit("etajul 0", "„Parter”");
        efect::Citit("etajul 0", "„Altul”");  // a subject keeps its first value
        efect::Context("etajul activ", "0");
        efect::PeEtaj(1);
        efect::PeEtaj(1);
        efect::MutaEtaj(2);
        efect::Elemente(2);
        efect::Elemente(3);
        efect::Sterge("materialul „Tencuială”");
        efect::CuEl(API_WindowID, APINULLGuid);
    });
    EXPECT_FALSE(efect::Activ());
    ASSERT_EQ(e.citite.size(), 1u);
    EXPECT_EQ(e.citite[0].valoare, "„Parter”");
    EXPECT_EQ(e.etaje, (std::vector<Int16>{1, 2}));
    EXPECT_EQ(e.mutate, std::vector<Int16>{2});
    EXPECT_EQ(e.elemente, 5);
    EXPECT_TRUE(e.distructiv && e.areEtaje && e.areElemente);
    EXPECT_EQ(e.schimbate[0].valoare, "șters");

    // A stored proposal's context is given back, and the effect keeps it.
    const efect::Efect reluat = Inregistrat([] { EXPECT_EQ(efect::DinContext("etajul activ"), "0"); }, &e.context);
    EXPECT_EQ(reluat.context, e.context);
    EXPECT_EQ(Inregistrat([] { EXPECT_FALSE(efect::DinContext("etajul activ").has_value()); }).context.size(), 0u);
}

TEST(Efect, SePastreazaIntregSiSeComparaPrimaDiferenta) {
    efect::Efect atunci = Inregistrat([] {
        efect::Context("etajul activ", "1");
        efect::Citit("etajul 1", "„Etaj”");
        efect::Citit("lista elementelor de pe etajul „Etaj”", "12 ab", false);
        efect::PeEtaj(1);
        efect::Elemente(12);
        efect::Global();
    });
    rapidjson::Document d;
    rapidjson::Value v;
    efect::Scrie(v, atunci, d.GetAllocator());
    efect::Efect citit;
    ASSERT_TRUE(efect::Citeste(v, &citit));
    EXPECT_EQ(efect::Diferenta(atunci, citit), "");

    struct Caz {
        std::function<void(efect::Efect&)> schimba;
        const char* diferenta;
    } cazuri[] = {
        {[](efect::Efect& e) { e.citite[0].valoare = "„Mezanin”"; }, "de la propunere, etajul 1 e „Mezanin”, nu „Etaj”"},
        {[](efect::Efect& e) { e.citite[1].valoare = "14 cd"; },
         "de la propunere, lista elementelor de pe etajul „Etaj” s-a schimbat"},
        {[](efect::Efect& e) { e.citite.pop_back(); },
         "de la propunere, lista elementelor de pe etajul „Etaj” nu mai e citit la fel"},
        {[](efect::Efect& e) {
             e.citite.push_back({"stratul „X”", "lipsă", true});
         },
         "de la propunere, citește în plus stratul „X”"},
        {[](efect::Efect& e) { e.context[0].valoare = "0"; }, "de la propunere, etajul activ e 0, nu 1"},
        {[](efect::Efect& e) {
             e.etaje = {1, 2};
         },
         "de la propunere, schimbarea atinge etajele 1, 2, nu etajele 1"},
        {[](efect::Efect& e) { e.elemente = 14; }, "de la propunere, schimbarea ia 14 elemente, nu 12"},
        {[](efect::Efect& e) { e.distructiv = true; }, "de la propunere, schimbarea ar șterge ceva ce nu ștergea"},
        {[](efect::Efect& e) {
             e.schimbate.push_back({"elementul X", "șters", true});
         },
         "de la propunere, schimbarea ar face elementul X șters"},
    };
    for (const Caz& c : cazuri) {
        efect::Efect acum = atunci;
        c.schimba(acum);
        EXPECT_EQ(efect::Diferenta(atunci, acum), c.diferenta);
    }
    rapidjson::Document rau;
    rau.Parse(
        R"({"citite":[["a","b"]],"context":[],"schimbate":[],"etaje":[],"elemente":0,"atribute":0,"distructiv":false,"global":false})");
    EXPECT_FALSE(efect::Citeste(rau, &citit));
}

// Many subjects, as a file of 100,000 layer names gives: each noted once with its first value, in
// reading order, also when a recording inside notes into the same effect or another one; a
// difference at the last of them is found.
TEST(Efect, MultiSubiectiFiecareOdataSiInOrdine) {
    constexpr int kN = 20000;
    efect::Efect alt;
    efect::Efect e = Inregistrat([&] {
        for (int i = 0; i < kN; ++i) efect::Citit("stratul " + std::to_string(i), "lipsă");
        {
            efect::Inregistrare inauntru(alt);
            efect::Citit("stratul 1", "altul");
            efect::Citit("stratul " + std::to_string(kN), "lipsă");
        }
        for (int i = kN - 1; i >= 0; --i) efect::Citit("stratul " + std::to_string(i), "dublat");
        efect::Citit("stratul " + std::to_string(kN), "lipsă");
        for (int i = 0; i < kN; ++i) efect::Sterge("stratul " + std::to_string(i % 100));
    });
    ASSERT_EQ(e.citite.size(), static_cast<std::size_t>(kN + 1));
    EXPECT_EQ(e.citite[5].despre, "stratul 5");
    EXPECT_EQ(e.citite[5].valoare, "lipsă");
    EXPECT_EQ(e.schimbate.size(), 100u);
    EXPECT_EQ(alt.citite.size(), 2u);

    // A recording inside that notes into the same effect: the outer one sees its facts.
    efect::Efect acelasi = Inregistrat([] { efect::Citit("a", "1"); });
    {
        efect::Inregistrare r(acelasi);
        {
            efect::Inregistrare inauntru(acelasi);
            efect::Citit("b", "2");
        }
        efect::Citit("b", "3");
        efect::Citit("a", "4");
    }
    ASSERT_EQ(acelasi.citite.size(), 2u);
    EXPECT_EQ(acelasi.citite[1].valoare, "2");

    efect::Efect acum = e;
    acum.citite.back().valoare = "„X”";
    EXPECT_EQ(efect::Diferenta(e, acum), "de la propunere, stratul " + std::to_string(kN) + " e „X”, nu lipsă");
    acum = e;
    acum.schimbate.push_back({"stratul nou", "șters", true});
    EXPECT_EQ(efect::Diferenta(e, acum), "de la propunere, schimbarea ar face stratul nou șters");
}

// Outside text on one line: line breaks and other controls become spaces, direction marks go. A
// name a change gives is refused for what the one-line rule would change in it, and for more (below).
TEST(Efect, TextulDinAfaraPeUnRand) {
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
TEST(Efect, NumeNouFaraNimicAscuns) {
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

// Counts said as Romanian says them: "de" from 20 on, and again after each hundred's 1 to 19.
TEST(Efect, NumarateCaInRomana) {
    const std::pair<long long, std::string> cazuri[] = {
        {0, "0 pereți"},        {1, "1 perete"},          {2, "2 pereți"},           {19, "19 pereți"},
        {20, "20 de pereți"},   {100, "100 de pereți"},   {101, "101 pereți"},       {119, "119 pereți"},
        {120, "120 de pereți"}, {1000, "1000 de pereți"}, {100001, "100001 pereți"}, {320000, "320000 de pereți"},
    };
    for (const auto& [n, text] : cazuri) EXPECT_EQ(raspuns::Numarat(n, "perete", "pereți"), text) << n;
}

// A total from 10,000 on has its digits grouped by three with a space; the noun's "de" is the
// number's own.
TEST(Efect, TotaluriMariGrupate) {
    const std::pair<long long, std::string> cazuri[] = {
        {9999, "9999 de pereți"},      {10000, "10 000 de pereți"},      {100001, "100 001 pereți"},
        {428400, "428 400 de pereți"}, {1234567, "1 234 567 de pereți"}, {-12345, "-12 345 de pereți"},
    };
    for (const auto& [n, text] : cazuri) EXPECT_EQ(raspuns::NumaratGrupat(n, "perete", "pereți"), text) << n;
}

}  // namespace
