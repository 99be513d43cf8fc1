#include "Atribute/Atribute.hpp"
#include "Lot.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "comun/Proiect.hpp"

namespace {

class Lot : public proba::Test {
protected:
    void SetUp() override {
        proba::Test::SetUp();
        lot::Incepe();
    }
};

TEST_F(Lot, UnNumeNotatSeGasesteFaraLiterMariSubCheiaLui) {
    lot::Noteaza(lot::Compozite, "Perete 30");
    lot::Noteaza(lot::Clase, "Uniclass|Ss_25");
    EXPECT_TRUE(lot::Are(lot::Compozite, "perete 30"));
    EXPECT_TRUE(lot::Are(lot::Clase, "UNICLASS|ss_25"));
    EXPECT_FALSE(lot::Are(lot::Compozite, "perete 3"));
    EXPECT_FALSE(lot::Are(lot::Compozite, "perete*"));  // a name, never a pattern
    EXPECT_FALSE(lot::Are(lot::Linii, "perete 30"));    // another key
    EXPECT_FALSE(lot::Are(lot::Hasuri, "perete 30"));

    lot::Noteaza(lot::Linii, "Întreruptă");
    EXPECT_FALSE(lot::Are(lot::Hasuri, "întreruptă"));
    EXPECT_TRUE(lot::Are(lot::Linii, "ÎNTRERUPTĂ"));
}

TEST_F(Lot, TiparulNumaraFiecareNumeNotat) {
    lot::Noteaza(lot::Straturi, "VELTO-PDF 1");
    lot::Noteaza(lot::Straturi, "VELTO-PDF 1");  // noted twice, counted twice
    lot::Noteaza(lot::Straturi, "Velto-pdf 2");
    lot::Noteaza(lot::Straturi, "Cote");
    EXPECT_EQ(lot::nume[lot::Straturi].size(), 4u);
    EXPECT_EQ(lot::Potriveste(lot::Straturi, "velto-pdf *"), 3);
    EXPECT_EQ(lot::Potriveste(lot::Straturi, "cot?"), 1);
    EXPECT_EQ(lot::Potriveste(lot::Straturi, "nimic*"), 0);
    EXPECT_EQ(lot::Potriveste(lot::CombinatiiStraturi, "*"), 0);
}

TEST_F(Lot, CerereaUrmatoareIncepeCuLotulGol) {
    // the composite a request creates is known to a later operation of that request only
    lot::Noteaza(lot::Compozite, "Perete 30");
    API_Attribute a{};
    EXPECT_FALSE(atribute::DupaNumeAfisat(API_CompWallID, "perete 30", a));
    EXPECT_TRUE(lot::Are(lot::Compozite, "perete 30"));
    lot::Incepe();
    EXPECT_FALSE(lot::Are(lot::Compozite, "perete 30"));
    EXPECT_EQ(lot::Potriveste(lot::Compozite, "*"), 0);
}

}  // namespace
