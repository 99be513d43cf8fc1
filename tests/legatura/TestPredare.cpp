#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <future>

#include "Control.hpp"
#include "Legatura/Predare.hpp"
#include "Legatura/Proiect.hpp"
#include "Legatura/Stare.hpp"
#include "comun/Predare.hpp"

namespace {

using proba::Asteapta;
using proba::Rezultat;
using proba::Trimite;

class Predare : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(proba::kScaraTimpului);
        gazda::control::ProiectNou();
        proba::InstaleazaPredarea();
    }
    void TearDown() override {
        legatura::ServiciulStie({});
        legatura::opreste = false;
        gazda::control::FaraEsecuri();
    }
};

TEST_F(Predare, ComandaRuleazaPeFirulPrincipal) {
    auto f = Trimite("rezumat");
    Rezultat r = Asteapta(f);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.rezultat.rfind("{\"etaje\":", 0), 0u);

    auto g = Trimite("nu_exista");
    r = Asteapta(g);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.eroare, "comanda necunoscuta: nu_exista");
}

TEST_F(Predare, ArchicadRefuzaApelul) {
    gazda::control::RefuzaApelurile(-5);
    auto f = Trimite("rezumat");
    Rezultat r = Asteapta(f);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.eroare, "Archicad nu a primit cererea (cod -5)");
}

// A modal dialog holds the call-back past the deadline: the sender gives up, and the call-back
// that comes after the dialog runs nothing.
TEST_F(Predare, ArchicadOcupatSiApelulTarziuNuFaceNimic) {
    gazda::control::DeschideModal();
    int livrate = gazda::control::ApeluriLivrate();
    auto f = Trimite("rezumat");
    Rezultat r = Asteapta(f);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.eroare, "Archicad e ocupat (poate un dialog deschis sau o operatie lunga)");
    EXPECT_FALSE(legatura::CerereaInCurs());

    gazda::control::JurnalApeluri(true);
    gazda::control::GolesteApelurile();
    gazda::control::InchideModal();
    gazda::control::Pompeaza();
    gazda::control::JurnalApeluri(false);
    EXPECT_EQ(gazda::control::ApeluriLivrate(), livrate + 1);
    EXPECT_EQ(gazda::control::NumarApeluri("ACAPI_ProjectSetting_GetStorySettings"), 0);
}

TEST_F(Predare, OprireaInTimpulAsteptarii) {
    gazda::control::DeschideModal();
    int primite = gazda::control::ApeluriPrimite();
    auto f = Trimite("rezumat");
    ASSERT_TRUE(
        gazda::control::RuleazaPanaCand([&] { return gazda::control::ApeluriPrimite() > primite; }, std::chrono::seconds(5)));
    legatura::opreste = true;
    legatura::semnal.notify_all();
    Rezultat r = Asteapta(f);
    gazda::control::InchideModal();
    gazda::control::Pompeaza();
    EXPECT_EQ(r.eroare, "add-on-ul se opreste");
}

// A request the main thread took runs on after the sender gave up. Its outcome is kept, given once,
// for the same command sent again; a refusal it ended with on seeing it was given up (a "yes" that
// came too late) changed nothing, and the command may run again.
TEST_F(Predare, CerereaLuataSiParasitaIsiPastreazaSoarta) {
    struct Caz {
        int buton;  // the question's answer, pressed after the sender gave up
        legatura::Soarta soarta;
        bool ok;
        const char* text;
    };
    const Caz cazuri[] = {
        {1, legatura::Soarta::Gata, true, R"({"permis":false})"},
        {2, legatura::Soarta::Reia, false, nullptr},
    };
    for (const Caz& c : cazuri) {
        struct Trimis {
            Rezultat r;
            bool faraRezultat = false;
            std::int64_t luata = 0;
        };
        std::atomic<std::int64_t> luata{0};
        auto f = std::async(std::launch::async, [&luata] {
            Trimis t;
            t.r.ok =
                legatura::PeFirulPrincipal("_confirma_cautarea", "{}", 1, &t.r.rezultat, &t.r.eroare, &t.faraRezultat, &t.luata);
            luata = t.luata;
            return t;
        });
        bool parasita = false;
        gazda::control::Apasa(c.buton, [&] {
            // The question is open on the main thread: the sender's deadline passes meanwhile.
            parasita = f.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
            bool ok = false;
            std::string rezultat, eroare;
            EXPECT_EQ(legatura::SoartaCererii(luata, &ok, &rezultat, &eroare), legatura::Soarta::Ruleaza);
        });
        ASSERT_TRUE(gazda::control::RuleazaPanaCand([&] { return parasita; }, std::chrono::seconds(10)));
        Trimis t = f.get();
        EXPECT_FALSE(t.r.ok);
        EXPECT_EQ(t.r.eroare, legatura::kOcupat);
        EXPECT_TRUE(t.faraRezultat);
        ASSERT_NE(t.luata, 0);
        bool ok = !c.ok;
        std::string rezultat, eroare;
        EXPECT_EQ(legatura::SoartaCererii(t.luata, &ok, &rezultat, &eroare), c.soarta) << c.buton;
        EXPECT_EQ(ok, c.ok);
        if (c.text != nullptr) {
            EXPECT_EQ(rezultat, c.text);
        }
        EXPECT_EQ(legatura::SoartaCererii(t.luata, &ok, &rezultat, &eroare), legatura::Soarta::Necunoscuta);  // given once
    }
    EXPECT_EQ(gazda::control::RaspunsuriLipsa(), 0);
}

// A command of the service runs only on the project the service knows; the add-on's own steps run
// whatever is open, and so does everything when no project was told (no connection) or the service
// knew that none was open.
TEST_F(Predare, ComandaRuleazaDoarPeProiectulStiutDeServiciu) {
    gazda::control::SeteazaProiect("Casa", "/proiecte/Casa.pln", false);
    legatura::ProiectSchimbat();
    const std::string casa = legatura::CheiaProiectului();
    gazda::control::SeteazaProiect("Alta", "/proiecte/Alta.pln", false);
    legatura::ProiectSchimbat();
    const std::string alta = legatura::CheiaProiectului();
    const std::string refuz =
        "proiectul deschis in Archicad s-a schimbat (acum e \"Alta\"); comanda nu a rulat: trimite-o din nou pentru "
        "proiectul acesta";
    struct Caz {
        std::string stiut, comanda;
        bool ruleaza;
    };
    for (const Caz& c : {Caz{casa, "rezumat", false}, Caz{casa, "_info", true}, Caz{alta, "rezumat", true},
                         Caz{"", "rezumat", true}, Caz{legatura::FaraProiect, "rezumat", true}}) {
        legatura::ServiciulStie(c.stiut);
        gazda::control::JurnalApeluri(true);
        gazda::control::GolesteApelurile();
        auto f = Trimite(c.comanda);
        Rezultat r = Asteapta(f);
        gazda::control::JurnalApeluri(false);
        EXPECT_EQ(r.ok, c.ruleaza) << c.stiut << " " << c.comanda;
        EXPECT_EQ(r.eroare, c.ruleaza ? "" : refuz);
        if (!c.ruleaza) {
            EXPECT_EQ(gazda::control::NumarApeluri("ACAPI_ProjectSetting_GetStorySettings"), 0);
        }
    }
}

}  // namespace
