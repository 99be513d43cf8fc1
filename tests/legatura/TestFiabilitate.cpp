// The connection against bad input and a misbehaving service: what a poll's answer may hold, the
// claim of a request that applies a change, and a post that must arrive once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "Control.hpp"
#include "Http.hpp"
#include "Intrare.hpp"
#include "Legatura/Corpuri.hpp"
#include "Legatura/Predare.hpp"
#include "Legatura/Stare.hpp"
#include "Serviciu.hpp"
#include "comun/Predare.hpp"

namespace {

using namespace std::chrono_literals;

TEST(ComandaPrimita, CorpurileRelesauStricateNuRuleazaNimic) {
    struct Caz {
        std::string corp;
        bool comanda;
        std::string id, fel, parametri, refuz;
        bool jurnal;
    };
    const std::string adanc = R"({"comanda":{"id":"a1","fel":"rezumat","parametri":{"x":)" + std::string(100000, '[') +
                              std::string(100000, ']') + "}}}";
    const std::string adancFaraId = R"({"comanda":{"parametri":)" + std::string(100000, '[') + "]}}";
    const std::string invalid = "comanda respinsa: JSON invalid la octetul ";
    // Parameters of `n` values in all: an object, its key, a list and its numbers.
    auto numere = [](std::size_t n) {
        std::string x(2 * (n - 3) - 1, ',');
        for (std::size_t i = 0; i < x.size(); i += 2) x[i] = '0';
        return R"({"x":[)" + x + "]}";
    };
    const std::string subLimita = numere(legatura::ValoriMaxime);
    const Caz cazuri[] = {
        // The parameters are the body's own bytes, white space and all, however they nest.
        {R"({"comanda":{"id":"s1","fel":"rezumat","parametri": { "a" : [ 1 , {"b":"}]"} ] } ,"x":{}}})", true, "s1", "rezumat",
         R"({ "a" : [ 1 , {"b":"}]"} ] })", "", false},
        {R"({"comanda":{"id":"s2","fel":"rezumat","parametri":)" + subLimita + "}}", true, "s2", "rezumat", subLimita, "", false},
        {R"({"comanda":{"id":"s3","fel":"rezumat","parametri":)" + numere(legatura::ValoriMaxime + 1) + "}}", true, "s3",
         "rezumat", "", "comanda respinsa: parametrii ei au peste 8000000 de valori JSON; nu s-a facut nimic", true},
        {R"({"comanda":{"id":"c1","fel":"rezumat","parametri":{"placi":true}}})", true, "c1", "rezumat", R"({"placi":true})", "",
         false},
        {R"({"comanda":{"id":"c2","fel":"rezumat","parametri":[1]}})", true, "c2", "rezumat", "{}", "", false},
        {R"({"comanda":{"id":"c3","fel":"rezumat","parametri":{"x":NaN}}})", true, "c3", "rezumat", "",
         invalid + "55; nu s-a facut nimic", true},
        {R"({"comanda":{"id":"c4","fel":"rezumat","parametri":{"x":Infinity}}})", true, "c4", "rezumat", "",
         invalid + "55; nu s-a facut nimic", true},
        {R"({"comanda":{"id":"c5","fel":"rezumat","parametri":{"x":1e400}}})", true, "c5", "rezumat", "",
         invalid + "55; nu s-a facut nimic", true},
        {R"({"comanda":{"id":"c6","fel":"rez)", true, "c6", "", "", invalid + "32; nu s-a facut nimic", true},
        {R"({"comanda":{"fel":"rezumat","id":"c7)", false, "", "", "", "", true},
        {R"({"comanda":{"id":7,"fel":"rezumat"}})", false, "", "rezumat", "{}", "", true},
        {R"({"comanda":{"id":"","fel":"rezumat"}})", false, "", "rezumat", "{}", "", true},
        {R"({"comanda":{"fel":"rezumat"}})", false, "", "rezumat", "{}", "", true},
        {R"({"comanda":{"id":"c8","fel":"_info"}})", false, "", "_info", "{}", "", false},
        {R"({"comanda":{"id":"c9","fel":"_info","x":tru})", false, "", "", "", "", true},
        {R"({"comanda":[]})", false, "", "", "", "", true},
        {"", false, "", "", "", "", true},
        {adanc, true, "a1", "rezumat", "",
         "comanda respinsa: JSON imbricat prea adanc (peste 128 de niveluri); nu s-a facut nimic", true},
        {adancFaraId, false, "", "", "", "", true},
        // Only the first "comanda", "id", "fel" and "parametri" count, as a reading of the whole does.
        {R"({"x":[{"comanda":1}],"comanda":{"id":"d1","id":"d2","fel":"rezumat","fel":"x","parametri":{"a":[1,-2,0.5]},"parametri":{}},"comanda":7})",
         true, "d1", "rezumat", R"({"a":[1,-2,0.5]})", "", false},
        {R"({"comanda":7,"comanda":{"id":"d3","fel":"rezumat"}})", false, "", "", "", "", true},
        {R"({"comanda":{"id":{"id":"x"},"fel":"rezumat"}})", false, "", "rezumat", "{}", "", true},
        {R"({"comanda":{"id":"d4","fel":"rezumat","parametri":[{"a":1}],"parametri":{"b":2}}})", true, "d4", "rezumat", "{}", "",
         false},
        // Too deep, the id and name found past the deep part; escapes read as the text they stand for.
        {R"({"comanda":{"parametri":{"x":)" + std::string(100000, '[') + std::string(100000, ']') +
             R"(},"id":"a\u0032","fel":"rez\"umat"}})",
         true, "a2", "rez\"umat", "", "comanda respinsa: JSON imbricat prea adanc (peste 128 de niveluri); nu s-a facut nimic",
         true},
    };
    for (const Caz& c : cazuri) {
        legatura::ComandaPrimita r = legatura::CitesteComanda(c.corp);
        SCOPED_TRACE(c.corp.substr(0, 80));
        EXPECT_EQ(r.comanda, c.comanda);
        EXPECT_EQ(r.id, c.id);
        EXPECT_EQ(r.fel, c.fel);
        if (c.refuz.empty()) {
            EXPECT_EQ(r.parametri, c.parametri);
        }
        EXPECT_EQ(r.refuz, c.refuz);
        EXPECT_EQ(!r.jurnal.empty(), c.jurnal) << r.jurnal;
    }
}

// Answers of the service read on the connection thread nest too deeply to be read at all.
TEST(ComandaPrimita, RaspunsurileAdanciNuSuntCitite) {
    const std::string adanc = R"({"sesiune":"s","x":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_EQ(legatura::CampText(adanc, "sesiune"), "");
    EXPECT_FALSE(legatura::Permis(R"({"permis":true,"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}"));
    EXPECT_TRUE(legatura::Permis(R"({"permis":true})"));
}

class Revendicare : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(proba::kScaraTimpului);
        gazda::control::ProiectNou();
        gazda::control::GolesteRaspunsurile();
        gazda::control::GolesteAfisarile();
        proba::InstaleazaPredarea();
    }
    void TearDown() override {
        legatura::opreste = false;
        gazda::control::GolesteRaspunsurile();
    }
    static constexpr const char* kUnitati = R"({"operatii":[{"tip":"unitati","zecimale":3}]})";
};

// A change claimed before its deadline is answered with what happened, however long the applying
// takes; one that the connection gave up before the claim changes nothing.
TEST_F(Revendicare, OSchimbareRevendicataEsteRaspunsaCuCeS_aFacut) {
    const std::string inainte = gazda::control::ProiectCaText();
    auto t0 = std::chrono::steady_clock::now();
    bool revendicata = false;
    // While the dialog is open: the claim, then applying runs past the 1.7 s deadline.
    gazda::control::Apasa(2, [&] {
        revendicata = legatura::Revendica();
        std::this_thread::sleep_until(t0 + 2500ms);
    });
    auto f = proba::Trimite("modifica", kUnitati);
    proba::Rezultat r = proba::Asteapta(f);
    EXPECT_TRUE(revendicata);
    EXPECT_TRUE(r.ok) << r.eroare;
    EXPECT_NE(r.rezultat.find("\"modificat\":true"), std::string::npos) << r.rezultat;
    EXPECT_NE(gazda::control::ProiectCaText(), inainte);
}

TEST_F(Revendicare, DupaTermenNimicNuSeMaiRevendica) {
    const std::string inainte = gazda::control::ProiectCaText();
    auto t0 = std::chrono::steady_clock::now();
    bool revendicata = true;
    gazda::control::Apasa(2, [&] {
        std::this_thread::sleep_until(t0 + 2500ms);
        revendicata = legatura::Revendica();
    });
    auto f = proba::Trimite("modifica", kUnitati);
    proba::Rezultat r = proba::Asteapta(f);
    EXPECT_FALSE(revendicata);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.eroare, "Archicad e ocupat (poate un dialog deschis sau o operatie lunga)");
    EXPECT_EQ(gazda::control::ProiectCaText(), inainte);
    EXPECT_FALSE(legatura::Revendica());  // no request at all
}

// A post whose reused connection the service closes after reading it arrives once: the transport
// does not silently send it again.
TEST(PostOdata, RaspunsulNuEsteRetrimisDeTransport) {
    serviciu::Optiuni o;
    o.pastreazaConexiunea = true;
    serviciu::Serviciu srv(o);
    ASSERT_NE(srv.Port(), 0);
    serviciu::Haos h;
    h.raspunsTaiat = 1000;
    srv.SeteazaHaos(h);
    http::Client c;
    const std::string adresa = srv.Adresa();
    ASSERT_TRUE(c.Configureaza(std::wstring(adresa.begin(), adresa.end()), L"VELTO-Archicad-AddOn"));
    for (int i = 0; i < 5; ++i) {
        // A request first, so that the post goes on a connection that could be reused.
        EXPECT_EQ(c.Cere(L"POST", L"/archicad/eroare", "{}", srv.Cheie(), 5000).status, 200);
        std::string id = "r" + std::to_string(i);
        http::Raspuns r = c.Cere(L"POST", L"/archicad/raspuns", R"({"sesiune":"s","comanda":")" + id + R"(","rezultat":{}})",
                                 srv.Cheie(), 5000);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.eroare, 0);
    }
    auto n = srv.Numarat();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(n.raspunsuri["r" + std::to_string(i)], 1) << i;
}

}  // namespace
