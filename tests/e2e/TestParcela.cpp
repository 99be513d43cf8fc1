// The parcel search asked through the service on the sample survey project: a parcel found in its
// administrative unit, marked and zoomed to; the index taken from the cache the second time; a
// number that two units hold marks nothing until the unit is named.
#include "Mediu.hpp"

namespace e2e {
namespace {

class Parcela : public Mediu {};

TEST_F(Parcela, GasitaMarcataSiDinCache) {
    Porneste(std::string(VELTO_SOURCE_DIR) + "/exemple/parcele.pln");
    serviciu->AdaugaComanda({"p1", "parcela", R"({"numar":"nr. cad. 12345","uat":"Municipiul Cluj-Napoca"})"});
    auto d = Json(Raspunsul("p1"));
    ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << Raspunsul("p1");
    const auto& r = d["rezultat"];
    ASSERT_EQ(r["gasite"].Size(), 1u);
    EXPECT_STREQ(r["gasite"][0]["id"].GetString(), "5A0D0000-0000-4000-8000-000000000011");
    EXPECT_STREQ(r["gasite"][0]["uat"].GetString(), "CLUJ NAPOCA");
    EXPECT_TRUE(r["evidentiat"].GetBool());
    EXPECT_FALSE(r["index"]["din_cache"].GetBool());
    ASSERT_EQ(gazda::control::ZoomuriCutie().size(), 1u);
    EXPECT_DOUBLE_EQ(gazda::control::ZoomuriCutie()[0].xMin, 97);
    EXPECT_DOUBLE_EQ(gazda::control::ZoomuriCutie()[0].yMax, 111.5);

    serviciu->AdaugaComanda({"p2", "parcela", R"({"numar":777})"});
    d = Json(Raspunsul("p2"));
    ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << Raspunsul("p2");
    EXPECT_TRUE(d["rezultat"]["index"]["din_cache"].GetBool());
    EXPECT_FALSE(d["rezultat"]["evidentiat"].GetBool());
    EXPECT_STREQ(d["rezultat"]["motiv"].GetString(), "mai multe parcele cu acest numar in UAT-uri diferite; spune UAT-ul");

    serviciu->AdaugaComanda({"p3", "parcela", R"({"numar":"777","uat":"Apahida"})"});
    d = Json(Raspunsul("p3"));
    ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << Raspunsul("p3");
    ASSERT_EQ(d["rezultat"]["gasite"].Size(), 1u);
    EXPECT_STREQ(d["rezultat"]["gasite"][0]["id"].GetString(), "5A0D0000-0000-4000-8000-000000000013");
    EXPECT_EQ(gazda::control::ZoomuriCutie().size(), 2u);

    serviciu->AdaugaComanda({"p4", "parcela", R"({"numar":"cad."})"});
    EXPECT_NE(Raspunsul("p4").find("lipseste numarul cadastral"), std::string::npos) << Raspunsul("p4");
}

}  // namespace
}  // namespace e2e
