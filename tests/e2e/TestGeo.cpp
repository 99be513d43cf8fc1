/*
 * Asks the add-on's service for a project's georeference, its dimensions and its element outlines,
 * and checks the JSON that comes back. Santier writes the small project into profil, and Porneste
 * starts on it before a command is queued. Rezultat then sends a command and parses the answer
 * found under the same id. The simulated host's failure is set last, so the first geo answer comes
 * from the location put there by the test.
 */
#include <cmath>

#include "Mediu.hpp"

namespace e2e {
namespace {

class Geo : public Mediu {
protected:
    // A small site: a zone, a slab with a hole, a wall and a dimension, saved as a project file.
    std::string Santier() {
        std::string cale = (profil / "santier.pln").string();
        std::ofstream f(cale);
        // The slab's nine points form two rings, both closed by repeating their first point;
        // capete gives where they end: 5 for the outline, 9 after the hole's four.
        f << R"({"format":"gazda","versiune":29,"etaje":[{"index":0,"nume":"Parter"}],"elemente":[
 {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000A1","roomName":"Curte","roomNoStr":"1",
  "poligon":{"puncte":[[0,0],[20,0],[20,30],[0,30],[0,0]]}},
 {"tip":"slab","guid":"00000000-0000-0000-0000-0000000000A2","thickness":0.15,
  "poligon":{"puncte":[[0,0],[8,0],[8,8],[0,8],[0,0],[2,2],[3,2],[3,3],[2,2]],"capete":[5,9]}},
 {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A3","begC":[0,0],"endC":[8,0],"thickness":0.3},
 {"tip":"dimension","guid":"00000000-0000-0000-0000-0000000000A4",
  "puncte_cota":[{"pos":[0,-1]},{"pos":[8,-1],"valoare":8,"text":"latura"}]}]})";
        return cale;
    }

    // The document holds either rezultat or eroare, so callers assert the member exists before
    // indexing into it.
    rapidjson::Document Rezultat(const std::string& id, const std::string& fel, const std::string& parametri) {
        serviciu->AdaugaComanda({id, fel, parametri});
        return Json(Raspunsul(id));
    }
};

TEST_F(Geo, GeoCoteSiContururiPrinServiciu) {
    Porneste(Santier());
    API_GeoLocation g{};
    g.place.north = M_PI / 2;
    g.geoReferencingData.projectedCRS.name = "EPSG:3844";
    g.geoReferencingData.mapConversion.scale = 0.99961234567;
    gazda::control::SeteazaGeolocatia(g, API_Tranmat{});

    auto geo = Rezultat("g1", "geo", "{}");
    ASSERT_TRUE(geo.HasMember("rezultat")) << Raspunsul("g1");
    EXPECT_STREQ(geo["rezultat"]["sistem"]["nume"].GetString(), "EPSG:3844");
    EXPECT_EQ(geo["rezultat"]["loc"]["nord_grade"].GetDouble(), 90.0);
    // The scale is expected with six decimals: 0.99961234567 becomes 0.999612.
    EXPECT_EQ(geo["rezultat"]["scara"].GetDouble(), 0.999612);

    auto cote = Rezultat("c1", "cote", "{}");
    ASSERT_TRUE(cote.HasMember("rezultat")) << Raspunsul("c1");
    ASSERT_EQ(cote["rezultat"]["cote"].Size(), 1u);
    EXPECT_STREQ(cote["rezultat"]["cote"][0]["texte"][1].GetString(), "latura");

    // The project has four elements; with max 2 the list stops at two, and both trunchiat and the
    // log line say so.
    auto cont = Rezultat("k1", "contururi", R"({"max":2})");
    ASSERT_TRUE(cont.HasMember("rezultat")) << Raspunsul("k1");
    const auto& el = cont["rezultat"]["elemente"];
    ASSERT_EQ(el.Size(), 2u);
    EXPECT_EQ(el[0]["inel"].Size(), 4u);
    EXPECT_EQ(el[1]["goluri"].GetInt(), 1);
    EXPECT_TRUE(cont["rezultat"]["trunchiat"].GetBool());
    EXPECT_NE(Jurnalul().find("contururi: 2 (taiat)"), std::string::npos);

    gazda::control::Esueaza("ACAPI_GeoLocation_GetGeoLocation", APIERR_GENERAL);
    auto esec = Rezultat("g2", "geo", "{}");
    ASSERT_TRUE(esec.HasMember("eroare")) << Raspunsul("g2");
    EXPECT_STREQ(esec["eroare"].GetString(), "Archicad n-a dat georeferentierea proiectului (cod -2130313215)");
}

}  // namespace
}  // namespace e2e
