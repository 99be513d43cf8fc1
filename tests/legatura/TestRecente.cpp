// The connection's memory of answered commands: ids kept as digests, one place per id.
#include <gtest/gtest.h>

#include <string>

#include "Legatura/Recente.hpp"

namespace {

// Ids of megabytes cost the memory a digest each; an id differing in its last byte is another id.
TEST(Recente, IdurileLungiSuntTinuteCaAmprente) {
    legatura::Recente r;
    const std::string baza(4u << 20, 'i');
    for (char c = 'a'; c < 'k'; ++c) r.Tine(baza + c, true, R"({"x":1})");
    EXPECT_LT(r.Octeti(), 10u * 100u);
    for (char c = 'a'; c < 'k'; ++c) {
        const legatura::Recente::Raspuns* x = r.Gaseste(baza + c);
        ASSERT_NE(x, nullptr) << c;
        EXPECT_EQ(x->text, R"({"x":1})");
    }
    EXPECT_EQ(r.Gaseste(baza + 'k'), nullptr);
    EXPECT_EQ(r.Gaseste(baza), nullptr);
}

// A command the main thread runs on: running, then its answer in the same place; forgotten when it
// changed nothing.
TEST(Recente, ComandaInCursApoiRaspunsulEiSauUitata) {
    legatura::Recente r;
    r.InCurs("c1", 7, "ia_planse");
    r.InCurs("c2", 8, "");
    ASSERT_NE(r.Gaseste("c1"), nullptr);
    EXPECT_EQ(r.Gaseste("c1")->luata, 7);
    EXPECT_EQ(r.Gaseste("c1")->fel, "ia_planse");
    r.Tine("c1", false, "omul a refuzat");
    const legatura::Recente::Raspuns* x = r.Gaseste("c1");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->luata, 0);
    EXPECT_EQ(x->text, "omul a refuzat");
    EXPECT_TRUE(x->pastrat);
    r.Uita("c2");
    EXPECT_EQ(r.Gaseste("c2"), nullptr);
    // One place per id: answered again, the id still counts once.
    const std::size_t inainte = r.Octeti();
    r.Tine("c1", false, "omul a refuzat");
    EXPECT_EQ(r.Octeti(), inainte);
}

}  // namespace
