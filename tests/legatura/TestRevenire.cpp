// How the connection comes back after failures: the back-off's spread gaps, the waits that the
// service asks for ("Retry-After"), the session that the rest of the add-on sees meanwhile, and a
// project notice that an outage swallowed. The loop runs in this process against the test service;
// its timed waits are noted, never slept.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "Comenzi/Comenzi.hpp"
#include "Control.hpp"
#include "Http.hpp"
#include "Legatura/Corpuri.hpp"
#include "Legatura/Dispecer.hpp"
#include "Legatura/Legatura.hpp"
#include "Legatura/Pauza.hpp"
#include "Legatura/Proiect.hpp"
#include "Legatura/Stare.hpp"
#include "Serviciu.hpp"
#include "platforma/Ajutor.hpp"

namespace {

using namespace std::chrono_literals;

// An HTTP date, `secunde` from `acum`.
std::string DataHttp(std::time_t acum, long secunde) {
    const std::time_t t = acum + secunde;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char b[64];
    std::strftime(b, sizeof b, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return b;
}

double zarFix = 0.5;
double ZarFix() { return zarFix; }

TEST(Pauza, PasiiSeDubleazaPanaLa60SiFiecareEsteImprastiat) {
    legatura::FolosesteZarul(ZarFix);
    struct Caz {
        double zar;
        std::vector<double> pauze;
    };
    const Caz cazuri[] = {
        {0.0, {1, 2, 4, 8, 16, 30, 30}},
        {0.5, {1.5, 3, 6, 12, 24, 45, 45}},
        {1.0, {2, 4, 8, 16, 32, 60, 60}},
    };
    for (const Caz& c : cazuri) {
        zarFix = c.zar;
        legatura::Pauza p;
        for (double asteptat : c.pauze) EXPECT_DOUBLE_EQ(p.Urmatoarea(), asteptat) << "zar " << c.zar;
        p.Reseteaza();
        EXPECT_DOUBLE_EQ(p.Urmatoarea(), c.pauze.front());
    }
    legatura::FolosesteZarul(nullptr);
    // Two installations cut off by the same outage do not come back together.
    legatura::Pauza a, b;
    bool diferite = false;
    for (int i = 0; i < 8; ++i) diferite = diferite || a.Urmatoarea() != b.Urmatoarea();
    EXPECT_TRUE(diferite);
}

TEST(Pauza, CeaCerutaDeServiciuInLimite) {
    legatura::FolosesteZarul(ZarFix);
    zarFix = 0.5;
    struct Caz {
        std::optional<double> ceruta;
        double pauza;
    };
    const Caz cazuri[] = {
        {120, 60}, {60, 60}, {7, 7}, {1, 1.5}, {0, 1.5}, {std::nullopt, 1.5}, {std::nan(""), 1.5}, {INFINITY, 1.5},
    };
    for (const Caz& c : cazuri) {
        legatura::Pauza p;
        EXPECT_DOUBLE_EQ(p.Urmatoarea(c.ceruta), c.pauza) << (c.ceruta ? *c.ceruta : -1);
        EXPECT_DOUBLE_EQ(p.Urmatoarea(), 3);  // the steps go on as without it
    }
    legatura::FolosesteZarul(nullptr);
}

TEST(Pauza, RetryAfterInSecundeSauCaDataHttp) {
    const std::time_t acum = 1700000000;
    struct Caz {
        std::string valoare;
        std::optional<double> secunde;
    };
    const Caz cazuri[] = {
        {"120", 120},
        {" 7 ", 7},
        {"0", 0},
        {"99999999999", 86400},
        {DataHttp(acum, 90), 90},
        {DataHttp(acum, -3600), 0},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"curand", std::nullopt},
        {std::string(100, '1'), std::nullopt},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(legatura::SecundeCerute(c.valoare, acum), c.secunde) << '"' << c.valoare << '"';
}

// A poll that the service reads and then drops is one request, also after posts that could have left
// idle connections behind; the transport never sends it again by itself.
TEST(Transport, OCerereEsuataEsteOSinguraCerere) {
    serviciu::Optiuni o{"cheie-de-proba", 100ms, 0};
    o.pastreazaConexiunea = true;
    serviciu::Serviciu srv(o);
    http::Client c;
    const std::string adresa = srv.Adresa();
    ASSERT_TRUE(c.Configureaza(std::wstring(adresa.begin(), adresa.end()), L"VELTO-Archicad-AddOn"));
    const std::wstring poll = L"/archicad/asteapta?sesiune=s";
    EXPECT_EQ(c.Cere(L"GET", poll, "", srv.Cheie(), 5000).status, 404);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.Cere(L"POST", L"/archicad/eroare", "{}", srv.Cheie(), 5000).status, 200);
    srv.Inchide("/archicad/asteapta", 10);
    http::Raspuns r = c.Cere(L"GET", poll, "", srv.Cheie(), 5000);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(srv.Cereri("/archicad/asteapta").size(), 2u);

    // The answer's "Retry-After" comes back as the service sent it.
    serviciu::Interventie i;
    i.status = 429;
    i.reiaDupa = "120";
    srv.Intervine("/archicad/eroare", i);
    EXPECT_EQ(c.Cere(L"POST", L"/archicad/eroare", "{}", srv.Cheie(), 5000).reiaDupa, "120");
    EXPECT_EQ(c.Cere(L"POST", L"/archicad/eroare", "{}", srv.Cheie(), 5000).reiaDupa, "");
}

// The connection's loop, its waits noted with what the add-on showed meanwhile.
class Revenire : public ::testing::Test {
protected:
    struct Asteptare {
        double secunde;
        std::string stare;
        std::string sesiune;  // the live session during the wait
    };

    serviciu::Serviciu s{serviciu::Optiuni{"cheie-de-proba", 100ms, 0}};
    MediuTest server{"VELTO_SERVER", s.Adresa().c_str()};
    MediuTest cheie{"VELTO_CHEIE_PROBA", s.Cheie().c_str()};

    static inline std::mutex m;
    static inline std::vector<Asteptare> asteptari;

    static bool Noteaza(double secunde) {
        std::lock_guard<std::mutex> g(m);
        asteptari.push_back({secunde, legatura::Stare(), legatura::SesiuneActiva()});
        return legatura::opreste;
    }
    static std::vector<Asteptare> Asteptari() {
        std::lock_guard<std::mutex> g(m);
        return asteptari;
    }

    void SetUp() override {
        gazda::control::ProiectNou();
        gazda::control::SeteazaProiect("Casa", "/proiecte/Casa.pln", false);
        {
            std::lock_guard<std::mutex> g(m);
            asteptari.clear();
        }
        zarFix = 0.5;
        legatura::FolosesteZarul(ZarFix);
        legatura::FolosesteAdormitorul(Noteaza);
        legatura::FolosesteDispecerul(comenzi::Dispecerul());
        legatura::PastreazaSesiunea("");
    }
    void TearDown() override {
        legatura::Opreste(true, "");
        legatura::FolosesteAdormitorul(nullptr);
        legatura::FolosesteZarul(nullptr);
    }

    static bool Pana(const std::function<bool()>& conditie) { return gazda::control::RuleazaPanaCand(conditie, 10s); }
    // Connected with a session that the service gave, and polling with it.
    bool Conectat() {
        return Pana([&] { return !legatura::SesiuneActiva().empty() && legatura::SesiuneActiva() == s.Sesiune(); });
    }
    void Porneste() {
        legatura::Porneste();
        ASSERT_TRUE(Conectat());
    }
    static serviciu::Interventie Status(int status, std::string reiaDupa = "", int deCateOri = 1) {
        serviciu::Interventie i;
        i.status = status;
        i.reiaDupa = std::move(reiaDupa);
        i.deCateOri = deCateOri;
        return i;
    }
    static std::string Pauza429(int secunde) {
        return "Velto-ai a cerut o pauza (HTTP 429, prea multe cereri); reincerc peste " + std::to_string(secunde) + " s";
    }
};

// A 429 on the hello or on the poll: the wait honours "Retry-After" up to the cap, the status names
// it, no session is shown meanwhile, and a new hello follows it.
TEST_F(Revenire, Raspunsul429AsteaptaCatCereServiciul) {
    const std::time_t acum = std::time(nullptr);
    struct Caz {
        const char* cale;
        std::string reiaDupa;
        double secunde;
        int inStare;
    };
    const Caz cazuri[] = {
        {"/archicad/salut", "", 1.5, 2},
        {"/archicad/salut", "120", 60, 60},
        {"/archicad/salut", "7", 7, 7},
        {"/archicad/salut", DataHttp(acum, 3600), 60, 60},
        {"/archicad/salut", DataHttp(acum, -3600), 1.5, 2},
        {"/archicad/asteapta", "30", 30, 30},
        {"/archicad/asteapta", "nu stiu", 1.5, 2},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::string(c.cale) + " Retry-After: " + c.reiaDupa);
        const bool laSalut = std::string(c.cale) == "/archicad/salut";
        const std::size_t saluturi = s.Cereri("/archicad/salut").size();
        if (laSalut) s.Intervine(c.cale, Status(429, c.reiaDupa));
        Porneste();
        if (!laSalut) {
            s.Intervine(c.cale, Status(429, c.reiaDupa));
            ASSERT_TRUE(Pana([&] { return !Asteptari().empty(); }));
            ASSERT_TRUE(Conectat());
        }
        legatura::Opreste(false, "");
        auto a = Asteptari();
        ASSERT_EQ(a.size(), 1u);
        EXPECT_DOUBLE_EQ(a[0].secunde, c.secunde);
        EXPECT_EQ(a[0].stare, Pauza429(c.inStare));
        EXPECT_EQ(a[0].sesiune, "");
        EXPECT_EQ(s.Cereri("/archicad/salut").size(), saluturi + 2);  // the one after the wait included
        std::lock_guard<std::mutex> g(m);
        asteptari.clear();
    }
}

// Consecutive failures walk the steps; a poll that succeeds starts them again from the first.
TEST_F(Revenire, EsecurileUrcaTreptele) {
    s.Intervine("/archicad/salut", Status(500, "", 3));
    Porneste();
    ASSERT_TRUE(Pana([&] {
        for (const auto& c : s.Cereri("/archicad/asteapta"))
            if (c.status == 204) return true;
        return false;
    }));
    // The service's words on a failed poll are shown only for a 409: another status is its number.
    serviciu::Interventie cuMesaj = Status(503);
    cuMesaj.corp = R"({"mesaj":"serverul se actualizeaza"})";
    s.Intervine("/archicad/asteapta", cuMesaj);
    ASSERT_TRUE(Pana([&] { return Asteptari().size() == 4; }));
    ASSERT_TRUE(Conectat());
    std::vector<double> secunde;
    for (const auto& a : Asteptari()) secunde.push_back(a.secunde);
    EXPECT_EQ(secunde, (std::vector<double>{1.5, 3, 6, 1.5}));
    EXPECT_EQ(Asteptari()[0].stare, "fara legatura cu Velto-ai (HTTP 500); reincerc");
    EXPECT_EQ(Asteptari()[3].stare, "legatura intrerupta (HTTP 503); reincerc");
}

// The live session follows the connection; the id of the last accepted hello stays after it.
TEST_F(Revenire, SesiuneaVieFataDeCeaPastrata) {
    Porneste();
    const std::string prima = s.Sesiune();
    EXPECT_EQ(legatura::Sesiune(), prima);
    s.Intervine("/archicad/asteapta", Status(401));
    ASSERT_TRUE(Pana([&] { return !Asteptari().empty(); }));
    EXPECT_EQ(Asteptari()[0].secunde, 300);
    EXPECT_EQ(Asteptari()[0].sesiune, "");
    ASSERT_TRUE(Conectat());
    EXPECT_NE(legatura::SesiuneActiva(), prima);
    const std::string aDoua = legatura::SesiuneActiva();
    legatura::Opreste(true, "");
    EXPECT_EQ(legatura::SesiuneActiva(), "");
    EXPECT_EQ(legatura::Sesiune(), aDoua);
}

// The project changes and its notice meets an outage: the service learns the new project (here
// from a new hello) before it hands out the next command, which is answered in that session.
TEST_F(Revenire, ProiectulNouAjungeLaServiciuInainteaComenziiUrmatoare) {
    for (bool inchisa : {false, true}) {
        SCOPED_TRACE(inchisa ? "conexiune inchisa" : "HTTP 500");
        Porneste();
        const std::string inainte = s.Sesiune();
        const std::string nume = inchisa ? "Alta Casa" : "A Treia Casa";
        const std::size_t avize = s.Cereri("/archicad/actualizeaza").size();
        if (inchisa)
            s.Inchide("/archicad/actualizeaza");
        else
            s.Intervine("/archicad/actualizeaza", Status(500));
        gazda::control::SeteazaProiect(nume, "/proiecte/" + nume + ".pln", false);
        legatura::ProiectSchimbat();
        ASSERT_TRUE(s.AsteaptaCereri("/archicad/actualizeaza", avize + 1, 10s));
        const std::string id = "dupa-" + std::to_string(inchisa);
        s.AdaugaComanda({id, "rezumat", "{}"});
        std::string raspuns;
        ASSERT_TRUE(Pana([&] {
            raspuns = s.Raspunsul(id).value_or("");
            return !raspuns.empty();
        }));
        const std::string sesiune = legatura::CampText(raspuns, "sesiune");
        EXPECT_NE(sesiune, inainte);
        const auto saluturi = s.Cereri("/archicad/salut");
        ASSERT_FALSE(saluturi.empty());
        EXPECT_EQ(legatura::CampText(saluturi.back().corp, "proiect"), nume);
        EXPECT_EQ(s.Sesiune(), sesiune);
        ASSERT_FALSE(Asteptari().empty());
        EXPECT_EQ(Asteptari().back().stare,
                  inchisa ? "legatura intrerupta (retea, cod 1005); reincerc" : "legatura intrerupta (HTTP 500); reincerc");
        legatura::Opreste(false, "");
    }
}

}  // namespace
