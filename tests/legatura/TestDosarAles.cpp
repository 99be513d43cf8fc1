#include <gtest/gtest.h>

#include <cstdlib>

#include "Cheie.hpp"
#include "Comenzi/Comenzi.hpp"
#include "Control.hpp"
#include "Dosar.hpp"
#include "Legatura/Corpuri.hpp"
#include "Legatura/Dispecer.hpp"
#include "Legatura/DosarAles.hpp"
#include "Legatura/Legatura.hpp"
#include "Legatura/Stare.hpp"
#include "Serviciu.hpp"
#include "platforma/Ajutor.hpp"

namespace {

using namespace std::chrono_literals;

// The choice of a folder in the palette, told to the service while the connection runs.
class DosarAles : public ::testing::Test {
protected:
    serviciu::Serviciu s{serviciu::Optiuni{"cheie-de-proba", 100ms, 0}};

    MediuTest server{"VELTO_SERVER", s.Adresa().c_str()};
    MediuTest cheie{"VELTO_CHEIE_PROBA", s.Cheie().c_str()};

    void SetUp() override {
        gazda::control::ProiectNou();
        // The id of an earlier connection outlives its stop: only this service's hello counts.
        legatura::PastreazaSesiunea("");
        legatura::FolosesteDispecerul(comenzi::Dispecerul());
        legatura::Porneste();
        ASSERT_TRUE(gazda::control::RuleazaPanaCand([] { return !legatura::Sesiune().empty(); }, 10s));
    }
    void TearDown() override { legatura::Opreste(true, ""); }

    static std::string DosarDinSalut() { return legatura::CampText(legatura::CorpSalut(nullptr), "dosar_proiect"); }
};

TEST_F(DosarAles, ServiciulAcceptaSauRefuzaAlegerea) {
    EXPECT_EQ(legatura::DosarAles("D-12"), "");  // the service takes the choice as the account's folder
    EXPECT_EQ(legatura::Dosar(), "D-12");
    EXPECT_EQ(DosarDinSalut(), "D-12");
    auto cerere = s.Cereri("/archicad/actualizeaza").back();
    EXPECT_EQ(cerere.corp, "{\"sesiune\":\"" + legatura::Sesiune() + "\",\"dosar_ales\":\"D-12\"}");
    EXPECT_EQ(cerere.Antet("User-Agent"), "VELTO-Archicad-Paleta");

    s.Raspunde("/archicad/actualizeaza", 200, "{}");
    EXPECT_EQ(legatura::DosarAles("D-5"), "dosarul D-5 nu e in contul tau");
    s.Raspunde("/archicad/actualizeaza", 200, "{}");
    EXPECT_EQ(legatura::DosarAles(""), "");  // unlinking needs no folder from the service
    s.Raspunde("/archicad/actualizeaza", 500);
    EXPECT_EQ(legatura::DosarAles("D-7"), "serverul Velto-ai n-a primit alegerea (HTTP 500)");
    s.Inchide("/archicad/actualizeaza");
    EXPECT_EQ(legatura::DosarAles("D-7"), "nu am legatura cu Velto-ai; incearca din nou");
}

TEST(DosarAlesFaraLegatura, CereOConectare) {
    MediuTest server("VELTO_SERVER", nullptr);
    EXPECT_EQ(legatura::DosarAles("D-1"), "add-on-ul nu e conectat la Velto-ai (meniul VELTO > Conectare)");
}

// A stored key stays home when the address is plain http: that is the reason given, not a missing
// connection.
TEST(DosarAlesFaraLegatura, CheiaNuPleacaPeHttp) {
    MediuTest server("VELTO_SERVER", "http://127.0.0.1:9");
    MediuTest proba("VELTO_CHEIE_PROBA", nullptr);
    gazda::control::GolesteSeiful();
    ASSERT_TRUE(cheie::Salveaza("vk-stocata"));
    EXPECT_EQ(legatura::DosarAles("D-1"), "cheia Velto-ai nu se trimite pe o adresa http necriptata; foloseste adresa https");
    gazda::control::GolesteSeiful();
    EXPECT_EQ(legatura::DosarAles("D-1"), "add-on-ul nu e conectat la Velto-ai (meniul VELTO > Conectare)");
}

}  // namespace
