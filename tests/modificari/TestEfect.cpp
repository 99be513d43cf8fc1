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

}  // namespace
