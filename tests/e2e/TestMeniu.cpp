#include "Keychain.hpp"
#include "Mediu.hpp"

namespace e2e {
namespace {

class Meniu : public Mediu {
protected:
    // The key a test saved must not reach the next test run in the same process.
    void TearDown() override {
        Mediu::TearDown();
        gazda::control::GolesteSeiful();
    }

    std::string UltimaAlerta() {
        auto a = gazda::control::Afisari();
        return a.empty() ? std::string() : a.back().mare + " / " + a.back().mic;
    }
};

TEST_F(Meniu, ConectareaSalveazaCheiaSiReporneste) {
    Porneste("");
    ASSERT_TRUE(Cereri("/archicad/asteapta", 1));
    gazda::control::Tasteaza("  vlt-1234567_abcdefghij\t", 4);
    gazda::control::Apasa(1);  // OK in the dialog
    gazda::control::Apasa(1);  // the alert
    ASSERT_EQ(gazda::control::AlegeMeniu(32500, 1), NoError);
    EXPECT_EQ(UltimaAlerta(), "Conectarea a pornit / Starea se vede in VELTO > Starea legaturii.");
    ASSERT_EQ(gazda::control::Seif().size(), 1u);
    EXPECT_EQ(gazda::control::Seif().front().date, "vlt-1234567_abcdefghij");
    EXPECT_EQ(serviciu->Cereri("/archicad/la-revedere").size(), 1u);
    EXPECT_TRUE(Cereri("/archicad/salut", 2));  // a new start
    EXPECT_EQ(Jurnalul().find("vlt-1234567_abcdefghij"), std::string::npos);
}

TEST_F(Meniu, DeconectareaSpuneDacaCheiaARamas) {
    gazda::control::PuneInSeif({"Velto-ai Archicad", "velto", "Velto-ai Archicad", "vlt-1234567_abcdefghij"});
    Porneste("");
    ASSERT_TRUE(Cereri("/archicad/asteapta", 1));
    gazda::control::EsueazaSeiful("SecItemDelete", errSecAuthFailed);
    gazda::control::Apasa(1);
    gazda::control::AlegeMeniu(32500, 2);
    EXPECT_NE(UltimaAlerta().find("cheia nu s-a putut șterge din Keychain"), std::string::npos) << UltimaAlerta();
    EXPECT_EQ(gazda::control::Seif().size(), 1u);
    EXPECT_NE(Jurnalul().find("cheia NU s-a putut sterge"), std::string::npos);

    gazda::control::Apasa(1);
    gazda::control::AlegeMeniu(32500, 2);
    EXPECT_EQ(UltimaAlerta(), "Deconectat / Cheia a fost stearsa de pe acest calculator. AI-ul nu mai vede acest Archicad.");
    EXPECT_TRUE(gazda::control::Seif().empty());
    gazda::control::GolesteSeiful();
}

// A marker that cannot be deleted or written: the switch lasts for this run only, and says so.
TEST_F(Meniu, SemnulDeOprireCareNuUrmeazaAlegerea) {
    std::filesystem::create_directories(profil / "share/VELTO/dezactivat");  // a folder where the marker file goes
    Porneste("");
    EXPECT_EQ(gazda::control::TextMeniu(32500, 3), "Activează Velto (acum e dezactivat)");
    EXPECT_TRUE(serviciu->Cereri().empty());

    gazda::control::Apasa(1);
    gazda::control::AlegeMeniu(32500, 3);  // on, but the marker stays
    EXPECT_NE(UltimaAlerta().find("la următoarea pornire Velto va fi iar oprit"), std::string::npos) << UltimaAlerta();
    EXPECT_EQ(gazda::control::TextMeniu(32500, 3), "Dezactivează Velto (pauză)");
    EXPECT_TRUE(Cereri("/archicad/asteapta", 1));

    gazda::control::Apasa(1);
    gazda::control::AlegeMeniu(32500, 3);  // off, but the marker cannot be written
    EXPECT_NE(UltimaAlerta().find("doar până închizi Archicad"), std::string::npos) << UltimaAlerta();
    EXPECT_EQ(gazda::control::TextMeniu(32500, 3), "Activează Velto (acum e dezactivat)");
    EXPECT_EQ(serviciu->Cereri("/archicad/la-revedere").size(), 1u);
}

// A handler that cannot be installed leaves the add-on loaded but without a connection.
TEST_F(Meniu, InitializareEsuata) {
    gazda::control::Esueaza("ACAPI_ProjectOperation_CatchProjectEvent", -7);
    EXPECT_EQ(gazda::control::IncarcaAddOn(VELTO_MODUL), "Initialize: cod -7");
    incarcat = true;
    EXPECT_NE(Jurnalul().find("Initialize EROARE: GSErrCode -7: add-on-ul nu s-a putut initializa"), std::string::npos);
    EXPECT_TRUE(serviciu->Cereri().empty());
}

}  // namespace
}  // namespace e2e
