/*
 * Checks the digest and signature code of `platforma` against published values and against keys
 * and signatures made through OpenSSL. Small helpers turn its pointer-based calls into calls on
 * `Octeti` vectors. The signature tests digest a text, sign it with a temporary key and verify it,
 * then change one input at a time and expect a refusal.
 */
#include <gtest/gtest.h>

#include "Actualizare.hpp"
#include "Platforma/Platforma.hpp"
#include "comun/Semnare.hpp"
#include "platforma/Ajutor.hpp"

namespace {

using semnare::Octeti;

TEST(Sha256, ValorileDeTestPublicate) {
    // The third text has 56 octets: with the padding's first octet and the 8 of the length it
    // makes 65, one more than a 64-octet block, so the padding runs into a second block.
    const std::vector<std::pair<std::string, std::string>> cazuri = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [text, hex] : cazuri) EXPECT_EQ(platforma::Sha256Hex(text), hex) << text.size() << " octeti";

    unsigned char rezumat[32];
    ASSERT_TRUE(platforma::Sha256("abc", 3, rezumat));
    EXPECT_EQ(rezumat[0], 0xBA);
    EXPECT_EQ(rezumat[31], 0xAD);
}

Octeti Der(Octeti valoare) {
    Octeti iesire;
    platforma::IntregDer(valoare.data(), &iesire);
    return iesire;
}

TEST(Semnatura, IntregDer) {
    Octeti mare(32, 0x11);
    // The top bit of 0x80 would make the DER integer negative, so a zero octet goes in front and
    // the length becomes 33, 0x21.
    mare[0] = 0x80;
    Octeti asteptat{0x02, 0x21, 0x00};
    for (unsigned char b : mare) asteptat.push_back(b);
    EXPECT_EQ(Der(mare), asteptat);

    Octeti mic(32, 0x22);
    mic[0] = mic[1] = mic[2] = 0x00;
    mic[3] = 0x7F;
    // Three leading zeros are dropped and 0x7F needs none put back: 32 - 3 = 29, which is 0x1D.
    asteptat = {0x02, 0x1D};
    for (std::size_t i = 3; i < mic.size(); ++i) asteptat.push_back(mic[i]);
    EXPECT_EQ(Der(mic), asteptat);

    EXPECT_EQ(Der(Octeti(32, 0)), (Octeti{0x02, 0x01, 0x00}));
    Octeti ultimul(32, 0);
    ultimul[31] = 0x80;
    EXPECT_EQ(Der(ultimul), (Octeti{0x02, 0x02, 0x00, 0x80}));
}

using semnare::CheieOpenSsl;

Octeti Rezumat(const std::string& text) {
    Octeti r(32);
    platforma::Sha256(text.data(), text.size(), r.data());
    return r;
}

// Only bare pointers are passed on, so no length can be checked further down: the point and the
// signature must have 64 octets and the digest 32. That is why the tests assert the signature's
// size first.
bool Verifica(const Octeti& cheie, const Octeti& rezumat, const Octeti& semnatura) {
    return platforma::VerificaEcdsaP256(cheie.data(), rezumat.data(), semnatura.data());
}

TEST(Semnatura, VerificaEcdsaP256CuCheiFacuteDeOpenSsl) {
    DosarTest d;
    const CheieOpenSsl cheie(d.Cale(), "cheie");
    const CheieOpenSsl alta(d.Cale(), "alta");
    ASSERT_TRUE(cheie.Valida() && alta.Valida());

    // Several signatures, so that values of r and s with and without the top bit set all occur.
    for (int i = 0; i < 6; ++i) {
        const std::string text = "VELTO-actualizare|mac|29|0.9." + std::to_string(60 + i) + "|" + std::string(64, 'a');
        const Octeti semnatura = cheie.Semneaza(text);
        ASSERT_EQ(semnatura.size(), 64u);
        const Octeti rezumat = Rezumat(text);
        EXPECT_TRUE(Verifica(cheie.Punct(), rezumat, semnatura)) << text;

        Octeti bitSchimbat = semnatura;
        // Octets 0, 11 and 22 lie in r, and 33, 44 and 55 in s, so both halves get their turn.
        bitSchimbat[static_cast<std::size_t>(i * 11)] ^= 0x01;
        EXPECT_FALSE(Verifica(cheie.Punct(), rezumat, bitSchimbat));
        EXPECT_FALSE(Verifica(cheie.Punct(), Rezumat(text + "."), semnatura));
        Octeti inversata(semnatura.begin() + 32, semnatura.end());
        inversata.insert(inversata.end(), semnatura.begin(), semnatura.begin() + 32);
        EXPECT_FALSE(Verifica(cheie.Punct(), rezumat, inversata));
        EXPECT_FALSE(Verifica(alta.Punct(), rezumat, semnatura));
    }
}

TEST(Semnatura, CheiaStricataDaFals) {
    DosarTest d;
    const CheieOpenSsl cheie(d.Cale(), "cheie");
    ASSERT_TRUE(cheie.Valida());
    const std::string text = "text semnat";
    const Octeti semnatura = cheie.Semneaza(text);
    ASSERT_EQ(semnatura.size(), 64u);

    Octeti inAfaraCurbei = cheie.Punct();
    inAfaraCurbei[63] ^= 0x01;
    Octeti peste = Octeti(64, 0xFF);  // coordinates beyond the field's prime
    for (const Octeti& k : {inAfaraCurbei, Octeti(64, 0x00), peste}) EXPECT_FALSE(Verifica(k, Rezumat(text), semnatura));
    EXPECT_FALSE(Verifica(cheie.Punct(), Rezumat(text), Octeti(64, 0x00)));
}

}  // namespace
