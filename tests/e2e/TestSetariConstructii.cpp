/*
 * Reads and changes the building attributes of a project end to end: materials, composites,
 * surfaces, profiles and zone categories. The project is written as JSON, the host is started on
 * it, and a first "setari" read gives the starting values. One "modifica" request then touches all
 * five sections, and a second read shows what was stored. The operations depend on each other,
 * since the material takes a surface made in the same request.
 */
#include "Mediu.hpp"

namespace e2e {
namespace {

// Building materials, composites, surfaces, profiles and zone categories, with a wall of the
// composite and a zone of the first category.
constexpr const char* kProiect = R"({"format":"gazda","versiune":29,"nume":"Constructii",
  "atribute":{
    "3":[{"index":1,"nume":"Beton","flags":7}],
    "5":[{"index":1,"nume":"Tencuiala","luciu":500,"culoare":[1,1,1],"textura":"t.jpg"}],
    "12":[{"index":1,"nume":"Beton armat","prioritate":800,"hasura":1,"creion_hasura":3,"suprafata":1,"densitate":2500}],
    "4":[{"index":1,"nume":"Perete","flags":1,"straturi":[{"material":1,"grosime":0.3,"flags":2}]}],
    "7":[{"index":1,"nume":"Birouri","cod":"B","culoare":[1,0,0]}],
    "8":[{"index":1,"nume":"Cornisa","folosiri":[true,false,false,false,false]}]},
  "elemente":[{"tip":"wall","guid":"00000000-0000-0000-0000-000000000001","thickness":0.3,"modelElemStructureType":1,"composite":1},
              {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000A1","catInd":1}]})";

class SetariConstructii : public Mediu {
protected:
    // Reads the five sections under a fresh id. The check does not stop the test, because the
    // function returns a value; the caller must confirm "rezultat" before using it.
    rapidjson::Document Citeste(const std::string& id) {
        serviciu->AdaugaComanda(
            {id, "setari", R"({"sectiuni":["materiale","compozite","suprafete","profile","categorii_zone"]})"});
        std::string r = Raspunsul(id);
        auto d = Json(r);
        EXPECT_TRUE(d.IsObject() && d.HasMember("rezultat")) << r;
        return d;
    }
};

TEST_F(SetariConstructii, CitesteSiSchimbaCeleCinciDomenii) {
    std::filesystem::path cale = profil / "constructii.pln";
    std::ofstream(cale) << kProiect;
    Porneste(cale.string());
    auto d = Citeste("s1");
    ASSERT_TRUE(d.HasMember("rezultat"));
    const auto& r = d["rezultat"];
    EXPECT_EQ(r["materiale"]["lista"][0]["prioritate"].GetInt(), 800);
    EXPECT_EQ(r["compozite"]["lista"][0]["straturi"].Size(), 1u);
    EXPECT_STREQ(r["suprafete"]["lista"][0]["textura"].GetString(), "t.jpg");
    // The first entry of `folosiri` is the only true one in the project, and it reads back as
    // `perete`.
    EXPECT_TRUE(r["profile"]["lista"][0]["perete"].GetBool());
    EXPECT_STREQ(r["categorii_zone"]["lista"][0]["cod"].GetString(), "B");

    // Set before the request is sent, so the dialog finds its answer ready.
    gazda::control::Apasa(2);  // "Modifică"
    // "Rosie" must come first, because the material operation after it refers to that surface by
    // name. The composite's `straturi` is the complete new list, not an addition to the old one.
    const std::string ops = R"([
      {"tip":"setare","sectiune":"suprafete","actiune":"creeaza","nume":"Rosie","culoare":"#FF0000"},
      {"tip":"setare","sectiune":"materiale","actiune":"modifica","nume":"Beton armat","suprafata":"Rosie","prioritate":900},
      {"tip":"setare","sectiune":"compozite","actiune":"modifica","nume":"Perete","straturi":[{"material":"Beton armat","grosime":0.2,"miez":true},{"material":"Beton armat","grosime":0.05}]},
      {"tip":"setare","sectiune":"profile","actiune":"modifica","nume":"Cornisa","grinda":true},
      {"tip":"setare","sectiune":"categorii_zone","actiune":"modifica","nume":"Birouri","cod":"B2"}])";
    serviciu->AdaugaComanda({"m1", "modifica", R"({"operatii":)" + ops + "}"});
    std::string raspuns = Raspunsul("m1");
    auto m = Json(raspuns);
    ASSERT_TRUE(m.IsObject() && m.HasMember("rezultat")) << raspuns;
    EXPECT_TRUE(m["rezultat"]["modificat"].GetBool()) << raspuns;
    EXPECT_EQ(m["rezultat"]["facute"].GetInt(), 5) << raspuns;

    auto dupa = Citeste("s2");
    const auto& a = dupa["rezultat"];
    // The material reads back the name of the surface created one operation earlier.
    EXPECT_STREQ(a["materiale"]["lista"][0]["suprafata"].GetString(), "Rosie");
    EXPECT_EQ(a["materiale"]["lista"][0]["prioritate"].GetInt(), 900);
    // The total follows from the new layers: 0.2 + 0.05 = 0.25, in place of the former 0.3.
    EXPECT_EQ(a["compozite"]["lista"][0]["grosime_m"].GetDouble(), 0.25);
    // Two layers rather than three: the original one was replaced.
    EXPECT_EQ(a["compozite"]["lista"][0]["straturi"].Size(), 2u);
    // "Rosie" was created with just a name and a colour, yet it has the same texture as the
    // surface already in the project.
    EXPECT_STREQ(a["suprafete"]["lista"][1]["textura"].GetString(), "t.jpg");
    EXPECT_TRUE(a["profile"]["lista"][0]["grinda"].GetBool());
    // Changing the category works while a zone in the project uses it.
    EXPECT_STREQ(a["categorii_zone"]["lista"][0]["cod"].GetString(), "B2");
}

}  // namespace
}  // namespace e2e
