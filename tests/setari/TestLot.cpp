#include "comun/Proiect.hpp"
#include "Setari/Comun.hpp"

namespace {

class Lot : public proba::Test {
protected:
    void SetUp() override {
        proba::Test::SetUp();
        setari::IncepeLot();
    }
};

TEST_F(Lot, UnNumeNotatSeGasesteFaraLiterMariSubCheiaLui) {
    setari::NoteazaInLot(API_CompWallID, "Perete 30");
    setari::NoteazaInLot(1003, "Uniclass|Ss_25");
    EXPECT_TRUE(setari::InLot(API_CompWallID, "perete 30"));
    EXPECT_TRUE(setari::InLot(1003, "UNICLASS|ss_25"));
    EXPECT_FALSE(setari::InLot(API_CompWallID, "perete 3"));
    EXPECT_FALSE(setari::InLot(API_CompWallID, "perete*"));  // a name, never a pattern
    EXPECT_FALSE(setari::InLot(API_LinetypeID, "perete 30"));  // another key
    EXPECT_FALSE(setari::InLot(API_FilltypeID, "perete 30"));

    setari::NoteazaInLot(API_LinetypeID, "Întreruptă");
    EXPECT_FALSE(setari::InLot(API_FilltypeID, "întreruptă"));
    EXPECT_TRUE(setari::InLot(API_LinetypeID, "ÎNTRERUPTĂ"));
}

TEST_F(Lot, TiparulNumaraFiecareNumeNotat) {
    setari::NoteazaInLot(API_LayerID, "VELTO-PDF 1");
    setari::NoteazaInLot(API_LayerID, "VELTO-PDF 1");  // noted twice, counted twice
    setari::NoteazaInLot(API_LayerID, "Velto-pdf 2");
    setari::NoteazaInLot(API_LayerID, "Cote");
    EXPECT_EQ(setari::lot[API_LayerID].size(), 4u);
    EXPECT_EQ(setari::PotrivesteInLot(API_LayerID, "velto-pdf *"), 3);
    EXPECT_EQ(setari::PotrivesteInLot(API_LayerID, "cot?"), 1);
    EXPECT_EQ(setari::PotrivesteInLot(API_LayerID, "nimic*"), 0);
    EXPECT_EQ(setari::PotrivesteInLot(API_LayerCombID, "*"), 0);
}

TEST_F(Lot, CerereaUrmatoareIncepeCuLotulGol) {
    // the composite a request creates is known to a later operation of that request only
    setari::NoteazaInLot(API_CompWallID, "Perete 30");
    API_Attribute a{};
    EXPECT_FALSE(setari::AtributDupaNume(API_CompWallID, "perete 30", a));
    EXPECT_TRUE(setari::InLot(API_CompWallID, "perete 30"));
    setari::IncepeLot();
    EXPECT_FALSE(setari::InLot(API_CompWallID, "perete 30"));
    EXPECT_EQ(setari::PotrivesteInLot(API_CompWallID, "*"), 0);
}

}  // namespace
