// Project files whose members have another shape than the reader expects (a number where an object
// or a list belongs, a list too short, a number no integer holds): the host refuses the file or reads
// the defaults, and a file it loads saves as one that reads back the same.
#include <gtest/gtest.h>

#include <string>

#include "Control.hpp"

namespace {

struct Caz {
    const char* nume;
    std::string membri;  // the members after "format" and "versiune"
    GSErrCode asteptat;
};

std::string Proiect(const std::string& membri) { return R"({"format":"gazda","versiune":29,)" + membri + "}"; }

// One element of the type `tip` with the members `membri`, as the only element of the floor plan.
std::string Element(const std::string& tip, const std::string& membri) {
    return R"("elemente":[{"tip":")" + tip + R"(","guid":"00000000-0000-0000-0000-0000000000E1",)" + membri + "}]";
}

std::string Atribute(API_AttrTypeID tip, const std::string& lista) {
    return R"("atribute":{")" + std::to_string(static_cast<int>(tip)) + R"(":)" + lista + "}";
}

const Caz kCazuri[] = {
    {"segment_numar", Element("column", R"("segmente":[7,{"latime":"x"}])"), NoError},
    {"segmente_numar", Element("beam", R"("segmente":7)"), NoError},
    {"compozit_numar", Element("wall", R"("compozite":[1,[2]])"), NoError},
    {"punct_cota_logic", Element("dimension", R"("puncte_cota":[true,{"pos":3,"text":4}])"), NoError},
    {"poligon_deformat", Element("slab", R"("poligon":{"puncte":[1,[2]],"capete":"x","arce":[["a","b",1],[1e300,-1e300,0]]})"),
     NoError},
    {"poligon_numar", Element("slab", R"("poligon":3,"poly":[1])"), NoError},
    {"memo_peste_limite",
     Element("mesh", R"("memo_colturi":{"varfuri":[-1,1e300,"x"],"taieturi":[5,[1e20]],"materiale_laterale":[[-1e12,1]],)"
                     R"("laturi_acoperis":[[1e40,0,0,1e40]],"puncte_nivel":[7,[0,0,0,-5]],"capete_nivel":[1e15]})"),
     NoError},
    {"memo_numar", Element("roof", R"("memo_colturi":4)"), NoError},
    {"cutie_cu_text", Element("object", R"("cutie":[1,2,3,"a",5,6])"), NoError},
    {"relatie_lista", Element("door", R"("relatie":[1],"proprietati":[2],"cantitati":[3],"clasificari":[4,[5]])"), NoError},
    {"campuri_de_alt_fel", Element("hotlink", R"("type":"x","transformation":{"a":1},"hotlinkNodeGuid":[1])"), NoError},
    {"element_numar", R"("elemente":[5])", APIERR_BADPARAMETERS},
    {"etaje_numere", R"("etaje":[1,"x",{"cota":"sus"}],"unitati":[1])", NoError},
    {"clasificari_numere", R"("clasificari":[3,{"articole":[3,{"copii":5},{"copii":[6]}]}])", NoError},
    {"liste_de_numere",
     R"("proprietati":[4,{"clase":5}],"autotexte":[5],"grupuri_proprietati":[6],"biblioteca":[1,{"parametri":[2]}],)"
     R"("biblioteci":[2],"hotlinkuri":[3],"selectie":[{}])",
     NoError},
    {"favorita_numar", R"("favorite":[3])", APIERR_BADPARAMETERS},
    {"favorita_element_numar", R"("favorite":[{"element":4}])", APIERR_BADPARAMETERS},
    {"suprascrieri_numere", R"("suprascrieri":{"grupuri":[3],"reguli":[2],"combinatii":[1,{"reguli":7}]})", NoError},
    {"baza_numar", R"("baze":[7])", APIERR_BADPARAMETERS},
    {"navigator_numere",
     R"("navigator":[1,{"guid":"00000000-0000-0000-0000-0000000000A1","harta":1,"tip":0,"baza":3,"salvat":[]}])", NoError},
    {"strat_numar", Atribute(API_LayerID, "[5]"), NoError},
    {"compozit_straturi_numere", Atribute(API_CompWallID, R"([5,{"straturi":[1],"linii":[2,[1e20,1e9,-1e9]]}])"), NoError},
    {"linie_liniute_numere", Atribute(API_LinetypeID, R"([{"liniute":[3,[1]]}])"), NoError},
    {"hasura_model_numere", Atribute(API_FilltypeID, R"([{"model":[3]}])"), NoError},
    {"combinatie_stari_mari", Atribute(API_LayerCombID, R"([{"stari":{"1":[1e10,1e20],"2":3}}])"), NoError},
    {"creioane_mari", Atribute(API_PenTableID, R"([{"creioane":[4,[1e10,[1],1,"d"]]}])"), NoError},
    {"suprafata_culoare_numar", Atribute(API_MaterialID, R"([{"culoare":3},7])"), NoError},
    {"categorie_stampila_numere", Atribute(API_ZoneCatID, R"([{"stampila":[1],"culoare":[1]}])"), NoError},
    {"profil_numere", Atribute(API_ProfileID, R"([{"folosiri":3,"forma":[1]}])"), NoError},
    {"atribute_lista", R"("atribute":[1])", NoError},
};

class FisierProiectForme : public ::testing::TestWithParam<Caz> {
protected:
    void SetUp() override { gazda::control::ProiectNou(); }
    void TearDown() override { gazda::control::ProiectNou(); }
};

TEST_P(FisierProiectForme, SeRefuzaSauSeCitesteFaraCeLipseste) {
    const Caz& c = GetParam();
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(Proiect(c.membri)), c.asteptat) << c.membri;
    if (c.asteptat != NoError) return;
    const std::string salvat = gazda::control::ProiectCaText();
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(salvat), NoError) << salvat;
    EXPECT_EQ(gazda::control::ProiectCaText(), salvat);
}

INSTANTIATE_TEST_SUITE_P(Membri, FisierProiectForme, ::testing::ValuesIn(kCazuri),
                         [](const ::testing::TestParamInfo<Caz>& i) { return std::string(i.param.nume); });

// The shape the fuzzer found first: a segment that is a number reads as a segment of defaults, and a
// "segmente" that is no list gives the element none.
TEST(FisierProiectSegmente, UnSegmentNumarIaValorileImplicite) {
    gazda::control::ProiectNou();
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(Proiect(Element("column", R"("segmente":[7])"))), NoError);
    const std::string salvat = gazda::control::ProiectCaText();
    EXPECT_NE(salvat.find(R"("segmente")"), std::string::npos) << salvat;
    EXPECT_EQ(salvat.find(R"("latime")"), std::string::npos) << salvat;
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(Proiect(Element("column", R"("segmente":7)"))), NoError);
    EXPECT_EQ(gazda::control::ProiectCaText().find(R"("segmente")"), std::string::npos);
    gazda::control::ProiectNou();
}

}  // namespace
