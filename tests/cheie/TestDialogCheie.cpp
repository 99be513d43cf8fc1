// The connect dialog, run by scripted people: the key is trimmed and checked, a key of the wrong
// form keeps the dialog open with the message, and the key never reaches what is shown.
#include <gtest/gtest.h>

#include "Control.hpp"
#include "DialogCheie.hpp"
#include "Resurse.hpp"

namespace {

namespace gc = gazda::control;

const std::string kBuna = "vltAbCd1234_xyz-+.~9";
const std::string kMesaj = "Cheia arata altfel: incepe cu vlt si o gasesti in velto.ai.";

class DialogCheie : public ::testing::Test {
protected:
    void SetUp() override {
        gc::InregistreazaResurse(GazdaResurse);
        gc::GolesteRaspunsurile();
        gc::GolesteAfisarile();
        gc::IntreabaOamenii({});
    }

    // Types each text and presses OK after it, then the final button; returns the accepted key.
    static std::string Ruleaza(const std::vector<std::string>& texte, int ultimul, bool* acceptat) {
        for (const auto& t : texte) {
            gc::Tasteaza(t, 4);
            gc::Apasa(1);
        }
        if (ultimul != 0) gc::Apasa(ultimul);
        dialog_cheie::Dialog d;
        *acceptat = d.Invoke();
        EXPECT_EQ(gc::RaspunsuriRamase(), 0u);
        return d.Cheia();
    }
};

TEST_F(DialogCheie, CheiaSeAcceptaDupaTaiereaSpatiilor) {
    struct Caz {
        std::string tastat;
    } cazuri[] = {{kBuna}, {"  " + kBuna + "\t "}, {"\t" + kBuna}};
    for (const auto& c : cazuri) {
        gc::GolesteAfisarile();
        bool acceptat = false;
        EXPECT_EQ(Ruleaza({c.tastat}, 0, &acceptat), kBuna);
        EXPECT_TRUE(acceptat);
        auto a = gc::Afisari();
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0].resursa, 32600);
        EXPECT_EQ(a[0].titlu, "VELTO 0.9.58 - conectare la Velto-ai");
        EXPECT_EQ(a[0].raspuns, DG::ModalDialog::Accept);
        EXPECT_TRUE(a[0].mesaje.empty());
    }
}

TEST_F(DialogCheie, CheiaGresitaLasaDialogulDeschisCuMesajul) {
    bool acceptat = false;
    std::string cheia = Ruleaza({"vltAbCd1234_xyz-+.~", kBuna + "\n", "vltAbCd\n1234_xyz-+.~9", " " + kBuna}, 0, &acceptat);
    EXPECT_TRUE(acceptat);
    EXPECT_EQ(cheia, kBuna);
    auto a = gc::Afisari();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].mesaje, (std::vector<std::string>(3, kMesaj)));
    EXPECT_EQ(a[0].apasate, (std::vector<int>(4, 1)));
}

TEST_F(DialogCheie, RenuntaInchideFaraCheie) {
    bool acceptat = true;
    EXPECT_EQ(Ruleaza({"gresita"}, 2, &acceptat), "");
    EXPECT_FALSE(acceptat);
    auto a = gc::Afisari();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].raspuns, DG::ModalDialog::Cancel);
    EXPECT_FALSE(a[0].faraRaspuns);
    for (const auto& m : a[0].mesaje) EXPECT_EQ(m.find("gresita"), std::string::npos);
}

}  // namespace
