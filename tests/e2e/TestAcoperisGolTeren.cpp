// A multi-plane roof with a gable over a wall, a change of its slopes, a hole in a slab and a
// terrain from survey points, asked through the service on the sample project.
#include "Element.hpp"
#include "Mediu.hpp"

namespace e2e {
namespace {

constexpr const char* kPlaca = "ADD8ABB7-11AB-5B33-802D-11AB8E65C63E";      // story 0, (-0.15,-0.15)-(10.15,8.15)
constexpr const char* kPereteEst = "70CAF00C-357E-5F00-8026-5C9578552002";  // story 0, (10,0)→(10,8), 3 m

class AcoperisGolTeren : public Mediu {};

TEST_F(AcoperisGolTeren, PrinModifica) {
    Porneste();
    gazda::control::Apasa(2);  // "Modifică"
    const std::string ops = R"([
        {"tip":"acoperis_pante","puncte":[[-0.15,-0.15],[10.15,-0.15],[10.15,8.15],[-0.15,8.15]],"nivel":3,"etaj":0,
         "frontoane":["est"]},
        {"tip":"gol_placa","punct_in_placa":[[2,2]],"etaj":0,"puncte":[[1,1],[2,1],[2,2],[1,2]]},
        {"tip":"teren","puncte":[[-5,-5,0],[15,-5,0.5],[15,13,1],[-5,13,0.8],[5,4,0.2]],"etaj":0}])";
    serviciu->AdaugaComanda({"m1", "modifica", R"({"operatii":)" + ops + "}"});
    std::string raspuns = Raspunsul("m1");
    auto d = Json(raspuns);
    ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << raspuns;
    const auto& r = d["rezultat"];
    EXPECT_EQ(r["facute"].GetInt(), 3) << raspuns;
    EXPECT_TRUE(r["erori"].Empty()) << raspuns;
    const auto& s = r["schimbari"];
    ASSERT_EQ(s.Size(), 3u) << raspuns;
    std::string acoperis = s[0]["guid"].GetString();
    EXPECT_STREQ(s[1]["guid"].GetString(), kPlaca);
    EXPECT_EQ(gazda::control::Elemente(API_MeshID).size(), 1u);

    API_Element w{};
    w.header.guid = GS::Guid(kPereteEst).ToAPIGuid();
    ASSERT_EQ(ACAPI_Element_Get(&w), NoError);
    EXPECT_GT(w.wall.height, 3.3);
    ASSERT_EQ(gazda::control::Taieri().size(), 1u);
    EXPECT_EQ(gazda::control::Taieri()[0].elemente, std::vector<API_Guid>{w.header.guid});
    API_Element placa{};
    placa.header.guid = GS::Guid(kPlaca).ToAPIGuid();
    ASSERT_EQ(ACAPI_Element_Get(&placa), NoError);
    EXPECT_EQ(placa.slab.poly.nSubPolys, 2);

    // The slopes changed: the roof found as the story's one multi-plane roof.
    gazda::control::Apasa(2);
    serviciu->AdaugaComanda({"m2", "modifica", R"({"operatii":[{"tip":"acoperis_modifica","etaj":0,"panta_grade":40}]})"});
    raspuns = Raspunsul("m2");
    auto e = Json(raspuns);
    ASSERT_TRUE(e.IsObject() && e.HasMember("rezultat")) << raspuns;
    EXPECT_EQ(e["rezultat"]["facute"].GetInt(), 1) << raspuns;
    EXPECT_STREQ(e["rezultat"]["schimbari"][0]["guid"].GetString(), acoperis.c_str());
    API_ElementMemo m{};
    ASSERT_EQ(ACAPI_Element_GetMemo(GS::Guid(acoperis.c_str()).ToAPIGuid(), &m, APIMemoMask_RoofEdges), NoError);
    ASSERT_NE(m.roofEdges, nullptr);
    EXPECT_NEAR((*m.roofEdges)[1].levels[0].angle, 40 * 3.14159265358979323846 / 180, 1e-9);
    EXPECT_EQ((*m.roofEdges)[2].levels[0].planeType, API_RoofPlane_Sloped);  // the global slope undid the gable
    ACAPI_DisposeElemMemoHdls(&m);
}

}  // namespace
}  // namespace e2e
