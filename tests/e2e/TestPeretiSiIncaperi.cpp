// Wall runs, a curtain wall and the rebuilt rooms asked through the service on the sample
// project: proposed in the chat, approved with "da", then in the model as one undo step.
#include "Gazda.hpp"
#include "Mediu.hpp"

namespace e2e {
namespace {

constexpr const char* kLiving = "C39ED4DA-7F89-5D1B-A372-D4EC14465919";  // an automatic room of story 0

class PeretiSiIncaperi : public Mediu {};

TEST_F(PeretiSiIncaperi, PropunereDaSiUnUndo) {
    Porneste();
    const std::string model = gazda::control::ProiectCaText();
    const std::string ops = R"([
        {"tip":"pereti","puncte":[[0,12],[6,12],[6,16],[0,16]],"grosime":0.25,"etaj":0},
        {"tip":"perete_cortina","puncte":[[12,0],[12,6]],"modul":1.2,"etaj":0},
        {"tip":"reface_incaperi","etaj":0}])";
    auto pereti = gazda::control::Elemente(API_WallID).size();
    serviciu->AdaugaComanda({"m1", "modifica", R"({"acord":"chat","operatii":)" + ops + "}"});
    std::string raspuns = Raspunsul("m1");
    auto p = Json(raspuns);
    ASSERT_TRUE(p.IsObject() && p.HasMember("rezultat")) << raspuns;
    const auto& s = p["rezultat"]["schimbari"];
    ASSERT_EQ(s.Size(), 3u) << raspuns;
    EXPECT_STREQ(s[0]["descriere"].GetString(),
                 "4 pereți pe contur închis, etajul 0, 20,00 m, linia = fața interioară, grosime 0,25 m");
    EXPECT_STREQ(
        s[1]["descriere"].GetString(),
        "Perete-cortină, etajul 0: 6,00 m, 1 segmente, montanți la 1,20 m; ramele și panourile din unealta Curtain Wall");
    EXPECT_STREQ(s[2]["descriere"].GetString(),
                 "Refac încăperile automate de pe etajul 0 după pereții de acum (numele, numerele și categoriile rămân)");
    EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), FaraVedere(model));
    std::string id = p["rezultat"]["propunere"].GetString();

    auto pasi = gazda::control::PasiDeUndo().size();
    serviciu->AdaugaComanda({"m2", "modifica", R"({"propunere":")" + id + R"("})"});
    raspuns = Raspunsul("m2");
    auto d = Json(raspuns);
    ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << raspuns;
    const auto& r = d["rezultat"];
    EXPECT_EQ(r["facute"].GetInt(), 3) << raspuns;
    EXPECT_TRUE(r["erori"].Empty()) << raspuns;
    EXPECT_NE(raspuns.find("ariile n-au schimbat"), std::string::npos) << raspuns;
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1);
    EXPECT_EQ(gazda::control::Elemente(API_WallID).size(), pereti + 4);
    EXPECT_EQ(gazda::control::Elemente(API_CurtainWallID).size(), 1u);
    EXPECT_FALSE(gazda::control::ExistaElementul(GS::Guid(kLiving).ToAPIGuid()));  // rebuilt under a new GUID

    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), FaraVedere(model));
    // The add-on goes while the alert watchers of the rooms' tracing still tick: the host drops them
    // with the add-on's code, as Archicad does when it quits.
    EXPECT_GT(gazda::control::Ceasuri(), 0);
}

// The name of the layer an element sits on.
std::string StratulElementului(const API_Guid& g) {
    API_Element e{};
    e.header.guid = g;
    if (ACAPI_Element_Get(&e) != NoError) return "(lipsa)";
    API_Attribute a{};
    GS::UniString nume;
    a.header.typeID = API_LayerID;
    a.header.index = e.header.layer;
    a.header.uniStringNamePtr = &nume;
    return ACAPI_Attribute_Get(&a) == NoError ? nume.ToUtf8() : "(fara strat)";
}

// A wall run with "strat" and "renovare", agreed in the chat: every new wall goes onto the layer,
// made for it, with that status, and one Undo takes back the walls and the layer.
TEST_F(PeretiSiIncaperi, StratSiRenovarePePeretiiNoi) {
    Porneste();
    const std::string model = gazda::control::ProiectCaText();
    auto pereti = gazda::control::Elemente(API_WallID).size();
    auto pasi = gazda::control::PasiDeUndo().size();
    auto d = Aproba("sr", R"([{"tip":"pereti","puncte":[[0,12],[6,12],[6,16],[0,16]],"etaj":0,
        "strat":"Pereți existenți","renovare":"existent"}])");
    ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << Text(d);
    const auto& r = d["rezultat"];
    EXPECT_EQ(r["facute"].GetInt(), 1) << Text(r);
    EXPECT_TRUE(r["erori"].Empty()) << Text(r);
    const auto& s = r["schimbari"][0];
    EXPECT_EQ(std::string(s["descriere"].GetString()),
              "4 pereți pe contur închis, etajul 0, 20,00 m, linia = fața interioară (strat nou „Pereți existenți”, existent)");
    EXPECT_FALSE(s.HasMember("atentie")) << Text(s);
    ASSERT_EQ(s["noi"].Size(), 4u) << Text(s);
    EXPECT_EQ(gazda::control::Elemente(API_WallID).size(), pereti + 4);
    for (const auto& g : s["noi"].GetArray()) {
        const API_Guid guid = GS::Guid(g.GetString()).ToAPIGuid();
        EXPECT_EQ(StratulElementului(guid), "Pereți existenți") << g.GetString();
        API_Element e{};
        e.header.guid = guid;
        ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
        EXPECT_EQ(e.header.renovationStatus, API_ExistingStatus) << g.GetString();
    }
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1);
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), FaraVedere(model));
}

}  // namespace
}  // namespace e2e
