#include <optional>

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

// What earlier operations rename and delete: the project's name maps to the name it has after
// them (none when deleted), a name made by the request follows its own renames, and the preparation's
// end forgets the renames and deletions (the project holds them when applying), not the names made.
TEST_F(Lot, RedenumirileSiStergerileSeUrmaresc) {
    using lot::Acum;
    using lot::DinProiect;
    lot::Redenumeste(lot::Straturi, "Zone", "Pod");
    lot::Redenumeste(lot::Straturi, "pod", "Mansardă");  // by its new name, in any case
    lot::Sterge(lot::Straturi, "Planșee");
    lot::Noteaza(lot::Straturi, "Nou");
    lot::Redenumeste(lot::Straturi, "NOU", "Nou 2");
    lot::Noteaza(lot::Straturi, "Efemer");
    lot::Sterge(lot::Straturi, "efemer");
    lot::Redenumeste(lot::Straturi, "Zone", "Altul");  // "Zone" names nothing any more
    struct Caz {
        const char* inProiect;
        std::optional<const char*> acum;
    } cazuri[] = {{"Zone", "Mansardă"}, {"zone", "Mansardă"}, {"Planșee", std::nullopt}, {"Pereți", "Pereți"}, {"Pod", "Pod"}};
    for (const Caz& c : cazuri) {
        std::optional<GS::UniString> a = Acum(lot::Straturi, c.inProiect);
        EXPECT_EQ(a.has_value(), c.acum.has_value()) << c.inProiect;
        if (a && c.acum) {
            EXPECT_EQ(*a, GS::UniString(*c.acum)) << c.inProiect;
        }
    }
    EXPECT_EQ(DinProiect(lot::Straturi, "mansardă"), std::optional<GS::UniString>("Zone"));
    EXPECT_EQ(DinProiect(lot::Straturi, "Pod"), std::nullopt);
    EXPECT_EQ(DinProiect(lot::Straturi, "Altul"), std::nullopt);
    EXPECT_EQ(Acum(lot::Linii, "Zone"), std::optional<GS::UniString>("Zone"));  // another key
    EXPECT_EQ(lot::nume[lot::Straturi], std::vector<GS::UniString>{"Nou 2"});
    EXPECT_TRUE(lot::Are(lot::Straturi, "nou 2"));
    EXPECT_FALSE(lot::Are(lot::Straturi, "Nou"));

    lot::Incheie();
    EXPECT_EQ(Acum(lot::Straturi, "Zone"), std::optional<GS::UniString>("Zone"));
    EXPECT_EQ(Acum(lot::Straturi, "Planșee"), std::optional<GS::UniString>("Planșee"));
    EXPECT_EQ(DinProiect(lot::Straturi, "Mansardă"), std::nullopt);
    EXPECT_TRUE(lot::Are(lot::Straturi, "Nou 2"));
}

}  // namespace
