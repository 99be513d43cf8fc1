#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

#include "Control.hpp"
#include "Legatura/Predare.hpp"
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

}  // namespace
