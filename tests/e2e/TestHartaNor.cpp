// The satellite map and the point clouds through the service: the sample project with a
// virtual cloud of a hundred thousand points (the connection's waits run a hundred times faster).
#include <cstring>

#include "Mediu.hpp"
#include "comun/Jpeg.hpp"

namespace e2e {
namespace {

// The map and cloud commands share this fixture; the cloud is put into the simulated host, not
// kept in a member.
class HartaNor : public Mediu {
protected:
    const char* kNor = "CC000000-1111-2222-3333-444444444444";

    void PuneNorul() {
        auto nor = std::make_shared<gazda::Nor3D>();
        nor->puncte = 100'000;
        nor->samanta = 38;
        nor->matrice[3] = 100;  // the cloud sits 100 m east of its data origin
        // The same GUID goes to the 3D model and to the placed element, and it is the one the list
        // must return.
        gazda::control::SeteazaModel3D({gazda::Element3D{GS::Guid(kNor).ToAPIGuid(), {nor}}});
        gazda::control::PuneElementNor(GS::Guid(kNor).ToAPIGuid(), 0);
    }

    // Empties the 3D model so the cloud does not outlast the test, then runs the base teardown,
    // which this override would otherwise replace.
    void TearDown() override {
        gazda::control::SeteazaModel3D({});
        Mediu::TearDown();
    }

    rapidjson::Document Comanda(const std::string& id, const std::string& fel, const std::string& parametri) {
        serviciu->AdaugaComanda({id, fel, parametri});
        return Json(Raspunsul(id));
    }
};

TEST_F(HartaNor, HartaSiNoriiPrinServiciu) {
    Porneste();
    PuneNorul();
    const std::string b64 = proba::Base64(proba::JpegMic(64, 48), 76);
    std::string escapat;
    // The Base64 text is wrapped into lines, and JSON forbids raw control characters inside
    // strings, so CR and LF become two-character escapes.
    for (char c : b64) escapat += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);

    auto d = Comanda("h1", "harta_sub",
                     R"({"actiune":"pune","jpeg_b64":")" + escapat + R"(","x":-50,"y":-40,"latime":120,"inaltime":90})");
    ASSERT_TRUE(d.HasMember("rezultat")) << Raspunsul("h1");
    EXPECT_TRUE(d["rezultat"]["pe_model"].GetBool());
    EXPECT_EQ(d["rezultat"]["etaj"].GetInt(), 0);
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: harta satelit sub proiect");
    // Without an action the command reports the state and leaves the map in place.
    d = Comanda("h2", "harta_sub", "{}");
    EXPECT_TRUE(d["rezultat"]["pe_model"].GetBool());

    d = Comanda("n1", "nor_puncte", "{}");
    ASSERT_TRUE(d.HasMember("rezultat")) << Raspunsul("n1");
    // This reference points into d, so it must not be used after the next answer is assigned to d.
    const auto& nor = d["rezultat"]["nori"][0];
    EXPECT_STREQ(nor["guid"].GetString(), kNor);
    EXPECT_EQ(nor["puncte"].GetUint64(), 100'000u);
    EXPECT_EQ(nor["etaj"].GetInt(), 0);
    // The shift of 100 shows here: the box must lie between x 100 and 130, not start from the
    // data's own origin.
    EXPECT_GE(nor["cutie"]["min"][0].GetDouble(), 100.0);
    EXPECT_LE(nor["cutie"]["max"][0].GetDouble(), 130.0);

    d = Comanda("n2", "nor_puncte", R"({"actiune":"histograma","pas":0.1})");
    UInt64 total = 0;
    for (const auto& n : d["rezultat"]["numar"].GetArray()) total += n.GetUint64();
    // The bins must add up to the whole cloud, so no point is dropped or counted twice; 30 bins of
    // 0.1 cover 3 m.
    EXPECT_EQ(total, 100'000u);
    EXPECT_EQ(d["rezultat"]["numar"].Size(), 30u);

    // The box is given in project coordinates, x 100 to 110 and y 0 to 10, with the cloud's shift
    // already included.
    d = Comanda("n3", "nor_puncte", R"({"actiune":"felii","cote":[1.5],"grosime":1,"pas":1,"cutie":[100,0,110,10]})");
    EXPECT_STREQ(d["rezultat"]["unitate"].GetString(), "mm");
    EXPECT_EQ(d["rezultat"]["felii"][0]["n"].GetUint(), 100u);  // 10 × 10 cells of 1 m

    // The line runs 30 m along x at y 15, which is 120 steps of 0.25; the count is checked against
    // a lower bound.
    d = Comanda("n4", "nor_puncte", R"({"actiune":"verticale","linii":[[100,15,130,15]],"pas":0.25})");
    EXPECT_STREQ(d["rezultat"]["unitate"].GetString(), "mm");
    EXPECT_GT(d["rezultat"]["verticale"][0]["n"].GetUint(), 50u);

    // Action names are case-sensitive: "Lista" is refused with the list of accepted ones.
    d = Comanda("n5", "nor_puncte", R"({"actiune":"Lista"})");
    EXPECT_STREQ(d["eroare"].GetString(), "`actiune` = lista | histograma | felii | verticale");

    d = Comanda("h3", "harta_sub", R"({"actiune":"scoate"})");
    // One map removed means the h2 query did not place a second.
    EXPECT_EQ(d["rezultat"]["scoase"].GetInt(), 1);
    EXPECT_FALSE(d["rezultat"]["pe_model"].GetBool());
    EXPECT_NE(Jurnalul().find("nor_puncte histograma: "), std::string::npos);
}

}  // namespace
}  // namespace e2e
