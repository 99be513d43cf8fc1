// The service key: its form, where it is read from, and its keychain item.
#include <gtest/gtest.h>

#include "Cheie.hpp"
#include "Control.hpp"
#include "platforma/Ajutor.hpp"

namespace {

namespace gc = gazda::control;

// Twenty bytes is the shortest key accepted, so the row below that drops the last byte must fail.
// The tail also carries the marks - + . ~ to show that they are allowed there.
const std::string kBuna = "vltAbCd1234_xyz-+.~9";  // 20 bytes

class Cheie : public ::testing::Test {
protected:
    void SetUp() override { gc::GolesteSeiful(); }
    void TearDown() override { gc::GolesteSeiful(); }

    // Writes the item straight into the keychain without going through cheie::Salveaza, so the
    // tests of reading and deleting do not depend on saving. The service name serves as the label
    // too.
    static void Pune(const std::string& date) { gc::PuneInSeif({cheie::Serviciu, cheie::Cont, cheie::Serviciu, date}); }
};

TEST_F(Cheie, FormaBuna) {
    // The byte after "vlt" and eight characters must be '_' or '.': a '-' is refused there, though
    // kBuna has one further on. 520 bytes still pass. The literal with a NUL is split because
    // "\012345" would be read as the octal escape \012, and its length of 21 is given so that the
    // string does not end at the NUL.
    struct Caz {
        std::string text;
        bool buna;
    } cazuri[] = {
        {kBuna, true},
        {kBuna.substr(0, 19), false},
        {"vltAbCd1234.xyz12345", true},
        {"vltAbCd1234-xyz12345", false},
        {"VLTAbCd1234_xyz12345", false},
        {"xltAbCd1234_xyz12345", false},
        {kBuna + std::string(500, 'a'), true},
        {"vltAbCd1234_xyz 12345", false},
        {"vltAbCd1234_xyz\n12345", false},
        {std::string("vltAbCd1234_xyz\0"
                     "12345",
                     21),
         false},
        {"vltAbCd1234_xyz/12345", false},
        {"vltAbCd1234_xyzț12345", false},
        {"", false},
    };
    for (const auto& c : cazuri) EXPECT_EQ(cheie::FormaBuna(c.text), c.buna) << c.text;
}

TEST_F(Cheie, InterogareaNumesteElementul) {
    SecItemQuery q = cheie::Interogare();
    EXPECT_EQ(q.itemClass, kSecClassGenericPassword);
    EXPECT_EQ(q.service, cheie::Serviciu);
    EXPECT_EQ(q.account, "velto");
    EXPECT_FALSE(q.valueData);
}

TEST_F(Cheie, CitesteDinSeifTaieCoada) {
    EXPECT_EQ(cheie::CitesteDinSeif(), "");
    // The explicit length 5 keeps the two NUL bytes, which a plain C string would lose.
    Pune(kBuna + std::string("\r\n \0\0", 5));
    EXPECT_EQ(cheie::CitesteDinSeif(), kBuna);
    // A refused read gives the same empty string as a missing item.
    gc::EsueazaSeiful("SecItemCopyMatching", errSecAuthFailed);
    EXPECT_EQ(cheie::CitesteDinSeif(), "");
    gc::GolesteSeiful();
    Pune(" \n");
    EXPECT_EQ(cheie::CitesteDinSeif(), "");
}

TEST_F(Cheie, CheiaDeProbaDoarCuServerulDeProba) {
    Pune(kBuna);
    const std::string lunga(255, 'p');
    const std::string maxima(254, 'p');
    struct Caz {
        const char* server;
        const char* proba;
        std::string asteptata;
    } cazuri[] = {
        {nullptr, "proba", kBuna},
        {"", "proba", kBuna},
        {"http://127.0.0.1:1", "proba", "proba"},
        {"http://127.0.0.1:1", nullptr, kBuna},
        {"http://127.0.0.1:1", "", kBuna},
        {"http://127.0.0.1:1", maxima.c_str(), maxima},
        {"http://127.0.0.1:1", lunga.c_str(), kBuna},
    };
    for (const auto& c : cazuri) {
        MediuTest server("VELTO_SERVER", c.server);
        MediuTest proba("VELTO_CHEIE_PROBA", c.proba);
        EXPECT_EQ(cheie::Citeste(), c.asteptata) << (c.server ? c.server : "(nul)") << " / " << (c.proba ? c.proba : "(nul)");
    }
}

TEST_F(Cheie, SalveazaInlocuiesteSauCreeaza) {
    ASSERT_TRUE(cheie::Salveaza(kBuna));
    auto seif = gc::Seif();
    ASSERT_EQ(seif.size(), 1u);
    EXPECT_EQ(seif[0].serviciu, cheie::Serviciu);
    EXPECT_EQ(seif[0].cont, "velto");
    EXPECT_EQ(seif[0].eticheta, cheie::Serviciu);
    EXPECT_EQ(seif[0].date, kBuna);

    ASSERT_TRUE(cheie::Salveaza("vltZZZZ0000_altacheie"));
    seif = gc::Seif();
    ASSERT_EQ(seif.size(), 1u);
    EXPECT_EQ(seif[0].date, "vltZZZZ0000_altacheie");
    // Still one add after two saves, so the second save went through the update.
    EXPECT_EQ(gc::ApeluriSeif("SecItemAdd"), 1);
}

TEST_F(Cheie, SalvareEsuata) {
    struct Caz {
        const char* operatie;
        bool existaElementul;
        int adaugari;
    } cazuri[] = {
        {"SecItemUpdate", true, 0},  // a refusal other than "not found" is not answered by adding
        {"SecItemAdd", false, 1},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.operatie);
        // SetUp runs once for the whole test, so each row must clear the items and call counts
        // left by the row before.
        gc::GolesteSeiful();
        // With no item present the update finds nothing and Salveaza goes on to add; the second
        // row needs that path, and its refused add still counts as one call.
        if (c.existaElementul) Pune("veche");
        gc::EsueazaSeiful(c.operatie, errSecAuthFailed);
        EXPECT_FALSE(cheie::Salveaza(kBuna));
        EXPECT_EQ(gc::ApeluriSeif("SecItemAdd"), c.adaugari);
        for (const auto& e : gc::Seif()) EXPECT_NE(e.date, kBuna);
    }
}

TEST_F(Cheie, StergeSpuneDacaCheiaNuMaiEste) {
    Pune(kBuna);
    EXPECT_TRUE(cheie::Sterge());
    EXPECT_TRUE(gc::Seif().empty());
    EXPECT_TRUE(cheie::Sterge());  // nothing was there: no key is left either way

    Pune(kBuna);
    // False means that a key may still be there, so a refused delete must not look like the empty
    // keychain above.
    gc::EsueazaSeiful("SecItemDelete", errSecAuthFailed);
    EXPECT_FALSE(cheie::Sterge());
    EXPECT_EQ(gc::Seif().size(), 1u);
}

}  // namespace
