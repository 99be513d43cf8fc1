// The test service, driven through the add-on's own HTTP client.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <string>

#include "Http.hpp"
#include "Releu.hpp"
#include "Serviciu.hpp"

namespace {

using namespace std::chrono_literals;
using serviciu::Serviciu;

// Upper bound for waits that normally end much sooner: a wait returns as soon as its condition
// holds, so only a failing test spends the whole 10 s.
constexpr auto Limita = 10s;

// Widens char by char, which is right only for ASCII; the addresses and paths passed here are
// ASCII. A UTF-8 letter of two bytes would become two wrong wide characters.
std::wstring Lat(const std::string& s) { return {s.begin(), s.end()}; }

// With the default hold of 30 s an empty poll would outlast the 5 s client time-out used by the
// helpers; 100 ms lets the 204 arrive well before it.
serviciu::Optiuni Repede() {
    serviciu::Optiuni o;
    o.asteptare = 100ms;
    return o;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty record and its
// first hello gets "sesiune-1", which the tests write out literally.
class ServiciuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(s.Port(), 0);
        ASSERT_TRUE(client.Configureaza(Lat(s.Adresa()), L"VELTO-Archicad-AddOn"));
    }
    // Sends the key the service accepts; a test of a refused key has to call the client directly.
    http::Raspuns Post(const std::string& cale, const std::string& corp, unsigned long timpMs = 5000) {
        return client.Cere(L"POST", Lat(cale), corp, s.Cheie(), timpMs);
    }
    http::Raspuns Get(const std::string& cale, unsigned long timpMs = 5000) {
        return client.Cere(L"GET", Lat(cale), "", s.Cheie(), timpMs);
    }
    // The session is read from the service, not parsed from the answer. EXPECT is used because a
    // fatal ASSERT cannot stand in a function that returns a value.
    std::string Salut() {
        http::Raspuns r = Post("/archicad/salut", R"({"instanta":"i"})");
        EXPECT_EQ(r.status, 200);
        return s.Sesiune();
    }

    // Declared before the client, so it is destroyed after it: the service outlives the client's
    // connections.
    Serviciu s{Repede()};
    http::Client client;
};

TEST_F(ServiciuTest, SpeaksTheConnectionProtocol) {
    std::string sesiune = Salut();
    EXPECT_EQ(sesiune, "sesiune-1");
    EXPECT_EQ(s.Cereri("/archicad/salut").at(0).Antet("user-agent"), "VELTO-Archicad-AddOn");

    EXPECT_EQ(Get("/archicad/asteapta?sesiune=" + sesiune).status, 204);  // after the short hold

    s.AdaugaComanda({"c7", "context", R"({"a":[1,2]})"});
    s.AdaugaComanda({"c8", "rezumat"});
    http::Raspuns r = Get("/archicad/asteapta?sesiune=" + sesiune);
    EXPECT_EQ(r.status, 200);
    // One poll hands out one command, the oldest: c7 leaves the queue and c8 stays, hence the
    // count of 1 below.
    EXPECT_EQ(r.corp, R"({"comanda":{"id":"c7","fel":"context","parametri":{"a":[1,2]}}})");
    EXPECT_EQ(s.ComenziNetrimise(), 1u);
    // A limit of 0 ms turns the wait into a check of the present state: c8 is still queued and c7
    // has no answer yet.
    EXPECT_FALSE(s.AsteaptaToateRaspunsurile(0ms));

    // The waiting thread may start before or after the answer is posted, so the wait has to find
    // an answer already recorded as well as one that arrives later.
    auto raspuns = std::async(std::launch::async, [&] { return s.AsteaptaRaspunsul("c7", Limita); });
    const std::string corp = R"({"sesiune":"sesiune-1","comanda":"c7","rezultat":{"ok":true}})";
    EXPECT_EQ(Post("/archicad/raspuns", corp).status, 200);
    EXPECT_EQ(raspuns.get(), corp);

    for (const char* cale : {"/archicad/eroare", "/archicad/actualizeaza", "/archicad/la-revedere"})
        EXPECT_EQ(Post(cale, R"({"sesiune":"sesiune-1"})").status, 200) << cale;
    EXPECT_EQ(s.Cereri("/archicad/la-revedere").size(), 1u);

    s.UitaSesiunile();
    // c8 is still queued here, so the 404 also shows that an old session is refused before any
    // command is handed out.
    r = Get("/archicad/asteapta?sesiune=" + sesiune);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.corp, R"({"mesaj":"sesiune necunoscuta"})");
}

TEST_F(ServiciuTest, RefusesAnotherKey) {
    http::Raspuns r = client.Cere(L"POST", L"/archicad/salut", "{}", "alta", 5000);
    EXPECT_EQ(r.status, 401);
    EXPECT_EQ(r.corp, R"({"mesaj":"cheie necunoscuta"})");
    // A refused request is recorded too, with the key it carried and the 401 it got.
    EXPECT_EQ(s.Cereri().at(0).Antet("Authorization"), "Bearer alta");
    EXPECT_EQ(s.Cereri().at(0).status, 401);
}

TEST_F(ServiciuTest, HelloAndNoticesCarryTheFolderAndTheOffer) {
    s.SeteazaDosar("D-12");
    s.SeteazaActualizare(R"({"versiune":"0.9.59"})");
    EXPECT_EQ(Post("/archicad/salut", "{}").corp,
              R"({"sesiune":"sesiune-1","dosar":"D-12","actualizare":{"versiune":"0.9.59"}})");
    EXPECT_EQ(Post("/archicad/actualizeaza", R"({"sesiune":"sesiune-1","dosar_ales":"D-3"})").corp, R"({"dosar":"D-3"})");
    // This notice names no folder, yet the answer repeats D-3: the folder chosen in the notice
    // before replaced D-12 for later answers as well.
    EXPECT_EQ(Post("/archicad/actualizeaza", R"({"sesiune":"sesiune-1","proiect":"P"})").corp, R"({"dosar":"D-3"})");
}

TEST_F(ServiciuTest, TransfersAndTokenHaveStandingAnswers) {
    http::Raspuns r = Post("/archicad/sablon-tpl?sesiune=sesiune-1&comanda=c1&nume=a%20b.tpl", "abc");
    EXPECT_EQ(r.corp, R"({"sha256":"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"})");
    EXPECT_EQ(s.Cereri("/archicad/sablon-tpl").at(0).Parametru("nume"), "a%20b.tpl");
    EXPECT_EQ(Get("/archicad/sablon-tpl?sesiune=sesiune-1&comanda=c2").corp, "abc");
    EXPECT_EQ(Post("/archicad/plansa?sesiune=sesiune-1&comanda=c3&nume=p.pdf", "%PDF").status, 200);
    EXPECT_EQ(Get("/archicad/actualizare?sesiune=sesiune-1&ac=27").status, 404);

    s.RaspunsFix("/archicad/jeton-asistent", 200, R"({"jeton":"j","expira_s":30})");
    // Asked twice because a standing answer is not used up, unlike one queued with Raspunde, which
    // lasts for its given number of requests.
    EXPECT_EQ(Post("/archicad/jeton-asistent", "{}").corp, R"({"jeton":"j","expira_s":30})");
    EXPECT_EQ(Post("/archicad/jeton-asistent", "{}").corp, R"({"jeton":"j","expira_s":30})");
    EXPECT_EQ(Post("/archicad/necunoscuta", "{}").status, 404);
}

TEST_F(ServiciuTest, MisbehavesOnDemandForTheNextRequestsOfAPath) {
    // The interventions of a path are used in the order they were added: 2 answers of 409, 1 drop,
    // 1 stall, then normal service. The five rows of `pasi` follow that order, so a change here
    // needs the same change there.
    s.Raspunde("/archicad/salut", 409, R"({"mesaj":"alt Archicad"})", 2);
    s.Inchide("/archicad/salut");
    s.Intarzie("/archicad/salut", 300ms);
    struct Pas {
        unsigned long timpMs;
        int status;
        std::int64_t eroare;
    };
    const Pas pasi[] = {
        {5000, 409, 0},
        {5000, 409, 0},
        {5000, 0, 1005},             // connection dropped without an answer
        {100, 0, http::EroareTimp},  // stalled beyond the client's time-out
        {5000, 200, 0},
    };
    for (const Pas& p : pasi) {
        http::Raspuns r = Post("/archicad/salut", "{}", p.timpMs);
        EXPECT_EQ(r.status, p.status);
        EXPECT_EQ(r.eroare, p.eroare);
    }
    // The client gave up on the fourth request after 100 ms, while its 300 ms stall may still be
    // running in the service, so the count is waited for, not read at once.
    ASSERT_TRUE(s.AsteaptaCereri("/archicad/salut", 5, Limita));
    EXPECT_EQ(s.Cereri("/archicad/salut").at(2).status, 0);
    // No sixth request: the client did not re-send the dropped or the timed-out one by itself.
    EXPECT_FALSE(s.AsteaptaCereri("/archicad/salut", 6, 0ms));
}

TEST(ServiciuOprire, StopEndsAHeldLongPollAndACancelReachesTheClient) {
    serviciu::Optiuni o;
    // Longer than both the client's 40 s time-out and the 10 s waits below, so a poll that ends
    // within those waits was ended by the cancel or the stop, not by its own hold.
    o.asteptare = 60s;
    Serviciu s(o);
    http::Client client;
    ASSERT_TRUE(client.Configureaza(Lat(s.Adresa()), L"id"));
    ASSERT_EQ(client.Cere(L"POST", L"/archicad/salut", "{}", s.Cheie(), 5000).status, 200);
    auto poll = [&] { return client.Cere(L"GET", Lat("/archicad/asteapta?sesiune=" + s.Sesiune()), "", s.Cheie(), 40000); };

    auto cerere = std::async(std::launch::async, poll);
    // The cancel must meet a poll already held by the service; without this wait it could run
    // before the request is sent.
    ASSERT_TRUE(s.AsteaptaCereri("/archicad/asteapta", 1, Limita));
    client.Anuleaza();
    ASSERT_EQ(cerere.wait_for(Limita), std::future_status::ready);
    EXPECT_TRUE(cerere.get().anulat);

    client.Reactiveaza();
    cerere = std::async(std::launch::async, poll);
    // The cancelled poll stays in the record, so the second one brings the count to 2.
    ASSERT_TRUE(s.AsteaptaCereri("/archicad/asteapta", 2, Limita));
    s.Opreste();
    ASSERT_EQ(cerere.wait_for(Limita), std::future_status::ready);
    // Stopping answers the held poll as an empty one, and the client sees no dropped connection.
    EXPECT_EQ(cerere.get().status, 204);
}

// The service takes an answer by its command's id: one sent again after the service cut the
// connection of the one before is counted apart, as the same answer; any other is one more answer.
TEST_F(ServiciuTest, AnAnswerSentAgainAfterACutConnectionIsNotOneMore) {
    const std::string sesiune = Salut();
    s.AdaugaComanda({"c1", "rezumat"});
    ASSERT_EQ(Get("/archicad/asteapta?sesiune=" + sesiune).status, 200);
    const std::string corp = R"({"sesiune":"sesiune-1","comanda":"c1","rezultat":{}})";
    serviciu::Haos taie;
    // 1000 parts per thousand makes the cut certain, so the test does not depend on the random
    // draw.
    taie.raspunsTaiat = 1000;
    s.SeteazaHaos(taie);
    EXPECT_EQ(Post("/archicad/raspuns", corp).eroare, 1005);
    EXPECT_EQ(Post("/archicad/raspuns", corp).eroare, 1005);
    // A default Haos has every chance at 0, which turns the faults off.
    s.SeteazaHaos({});
    EXPECT_EQ(Post("/archicad/raspuns", corp).status, 200);
    auto n = s.Numarat();
    // Three posts so far: the first counts as the answer although its connection was cut, and the
    // second and third each follow a cut one, so they count as sent again. That gives 1 and 2.
    EXPECT_EQ(n.livrari["c1"], 1);
    EXPECT_EQ(n.raspunsuri["c1"], 1);
    EXPECT_EQ(n.retrimise["c1"], 2);
    // Answered whole, then once more: a real second answer.
    EXPECT_EQ(Post("/archicad/raspuns", corp).status, 200);
    n = s.Numarat();
    EXPECT_EQ(n.raspunsuri["c1"], 2);
    EXPECT_EQ(n.retrimise["c1"], 2);
}

// Over TLS the client checks the service's certificate as always: the test service's authority,
// made for the run, is trusted only when named by VELTO_PROBA_CA beside a test server.
TEST(ServiciuTls, TheTestAuthorityIsTrustedOnlyWithATestServer) {
    serviciu::Optiuni o = Repede();
    o.tls = true;
    o.pastreazaConexiunea = true;
    Serviciu s(o);
    ASSERT_NE(s.Port(), 0);
    ASSERT_EQ(s.Adresa().rfind("https://127.0.0.1:", 0), 0u);
    struct Caz {
        const char* server;
        const char* autoritate;
        int status;
    };
    // Kept in a named string because the table below holds pointers into it.
    const std::string ca = s.Autoritate();
    const Caz cazuri[] = {
        {nullptr, nullptr, 0},     // the system's authorities do not know it
        {nullptr, ca.c_str(), 0},  // the test authority alone is not enough
        {"https://127.0.0.1", nullptr, 0},
        {"https://127.0.0.1", ca.c_str(), 200},
    };
    // Both variables are set or cleared in every round, before a new client is built, so neither
    // the outer environment nor the round before decides the outcome.
    for (const Caz& c : cazuri) {
        c.server ? setenv("VELTO_SERVER", c.server, 1) : unsetenv("VELTO_SERVER");
        c.autoritate ? setenv("VELTO_PROBA_CA", c.autoritate, 1) : unsetenv("VELTO_PROBA_CA");
        http::Client client;
        ASSERT_TRUE(client.Configureaza(Lat(s.Adresa()), L"id"));
        http::Raspuns r = client.Cere(L"POST", L"/archicad/salut", "{}", s.Cheie(), 5000);
        // The two flags name the failing row: "10" means server set, authority not set.
        EXPECT_EQ(r.status, c.status) << (c.server != nullptr) << (c.autoritate != nullptr);
        if (c.status == 0) {
            EXPECT_TRUE(r.eroare == 1200 || r.eroare == 1202) << r.eroare;
        }
    }
    // The environment belongs to the whole process, so tests run later would otherwise inherit
    // these values.
    unsetenv("VELTO_SERVER");
    unsetenv("VELTO_PROBA_CA");
}

// The relay holds each direction back and passes every byte, over a kept connection.
TEST(ServiciuTls, TheDelayRelayCarriesAKeptConnection) {
    serviciu::Optiuni o = Repede();
    o.tls = true;
    o.pastreazaConexiunea = true;
    Serviciu s(o);
    releu::Releu r(s.Port(), std::chrono::microseconds(3000));
    ASSERT_NE(r.Port(), 0);
    setenv("VELTO_SERVER", "https://127.0.0.1", 1);
    setenv("VELTO_PROBA_CA", s.Autoritate().c_str(), 1);
    http::Client client;
    client.PastreazaConexiunea(true);
    ASSERT_TRUE(client.Configureaza(Lat("https://127.0.0.1:" + std::to_string(r.Port())), L"id"));
    ASSERT_EQ(client.Cere(L"POST", L"/archicad/salut", "{}", s.Cheie(), 5000).status, 200);
    const std::string mare(300000, 'x');  // more than one read of the relay
    s.AdaugaComanda({"c1", "context", R"({"a":")" + mare + R"("})"});
    http::Raspuns p = client.Cere(L"GET", L"/archicad/asteapta?sesiune=sesiune-1", "", s.Cheie(), 5000);
    EXPECT_EQ(p.corp, R"({"comanda":{"id":"c1","fel":"context","parametri":{"a":")" + mare + R"("}}})");
    const std::string raspuns = R"({"sesiune":"sesiune-1","comanda":"c1","rezultat":")" + mare + R"("})";
    EXPECT_EQ(client.Cere(L"POST", L"/archicad/raspuns", raspuns, s.Cheie(), 5000).status, 200);
    EXPECT_EQ(s.Raspunsul("c1"), raspuns);
    // The hello, the poll and the answer shared one connection. This needs keeping switched on at
    // both ends, in the service's options and in the client.
    EXPECT_EQ(r.Conexiuni(), 1);
    unsetenv("VELTO_SERVER");
    unsetenv("VELTO_PROBA_CA");
}

TEST(ServiciuProgram, PlaysQueuedCommandsAndEndsWhenAllAreAnswered) {
    const std::string fisier = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/comenzi.json";
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before the program reads it.
    std::ofstream(fisier) << R"([{"id":"c1","fel":"context","parametri":{"x":1}}])";
    const std::string comanda =
        std::string(VELTO_SERVICIU_PROGRAM) + " --comenzi " + fisier + " --pana-la-raspunsuri --limita 20";
    FILE* p = popen(comanda.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char linie[256] = {};
    // Blocks until the program prints its first line, the only place where the test learns the
    // port.
    ASSERT_NE(std::fgets(linie, sizeof linie, p), nullptr);
    std::string prima = linie;  // "velto-serviciu: http://127.0.0.1:PORT cheie K"
    // The search for the space starts at the address, since the line has an earlier space after
    // its prefix.
    auto inceput = prima.find("http://"), spatiu = prima.find(' ', inceput);
    ASSERT_NE(inceput, std::string::npos);

    http::Client client;
    ASSERT_TRUE(client.Configureaza(Lat(prima.substr(inceput, spatiu - inceput)), L"id"));
    ASSERT_EQ(client.Cere(L"POST", L"/archicad/salut", "{}", "cheie-de-proba", 5000).status, 200);
    http::Raspuns r = client.Cere(L"GET", L"/archicad/asteapta?sesiune=sesiune-1", "", "cheie-de-proba", 5000);
    EXPECT_EQ(r.corp, R"({"comanda":{"id":"c1","fel":"context","parametri":{"x":1}}})");
    // Answers the only queued command, which lets the program end by itself.
    client.Cere(L"POST", L"/archicad/raspuns", R"({"sesiune":"sesiune-1","comanda":"c1","rezultat":{}})", "cheie-de-proba", 5000);
    // pclose waits for the program to exit, and 0 means it ended normally with exit code 0.
    EXPECT_EQ(pclose(p), 0);
}

}  // namespace
