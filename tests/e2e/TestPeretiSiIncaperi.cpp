// Wall runs, a curtain wall and the rebuilt rooms asked through the service on the sample
// project: proposed in the chat, approved with "da", then in the model as one undo step.
#include "Gazda.hpp"
#include "Mediu.hpp"
#include "comun/DateElement.hpp"

namespace e2e {
namespace {

constexpr const char* kLiving = "C39ED4DA-7F89-5D1B-A372-D4EC14465919";     // an automatic room of story 0
constexpr const char* kBucatarie = "056EC21C-28C1-5048-9E72-CE1C28DEE25D";  // its neighbour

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

// The room of story 0 of that name; none when there is not exactly one.
API_Guid Incaperea(const std::string& nume) {
    API_Guid r{};
    int gasite = 0;
    for (const API_Guid& g : gazda::control::Elemente(API_ZoneID)) {
        API_Element e{};
        e.header.guid = g;
        if (ACAPI_Element_Get(&e) == NoError && e.header.floorInd == 0 && GS::UniString(e.zone.roomName).ToUtf8() == nume) {
            r = g;
            ++gasite;
        }
    }
    return gasite == 1 ? r : APINULLGuid;
}

// Every operation that traces rooms again, merges or splits them, agreed in the chat: the rooms in
// Living's and Bucătărie's places keep the classes and property values the user gave them, and one
// Undo brings the old rooms back with theirs.
TEST_F(PeretiSiIncaperi, IncaperileInLoculCelorVechiIauDateleLor) {
    Porneste();
    auto d = Aproba("date", std::string(R"([{"tip":"proprietate","guid":")") + kLiving +
                                R"(","proprietate":"Rezistență la foc","valoare":"EI 60"},
        {"tip":"clasificare","guid":")" +
                                kLiving + R"(","clasa":"Wall"},
        {"tip":"proprietate","guid":")" +
                                kBucatarie + R"(","proprietate":"Rezistență la foc","valoare":"EI 30"}])");
    ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << Text(d);
    ASSERT_EQ(d["rezultat"]["facute"].GetInt(), 3) << Text(d);
    const API_Guid living = GS::Guid(kLiving).ToAPIGuid();
    const std::string lui = "Wall | Rezistență la foc: EI 60", ei = " | Rezistență la foc: EI 30";
    const struct {
        std::string operatie;
        std::vector<std::pair<std::string, std::string>> incaperi;  // name, what it holds
    } cazuri[] = {
        {R"({"tip":"reface_incaperi","etaj":0})", {{"Living", lui}, {"Bucătărie", ei}}},
        {R"({"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"]})", {{"Living", lui}}},
        {R"({"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"],"nume":"Living mare"})", {{"Living mare", lui}}},
        {R"({"tip":"muta_perete","incaperi":["Living","Bucătărie"],"distanta":0.5})", {{"Living", lui}, {"Bucătărie", ei}}},
        {R"({"tip":"desparte_incapere","incapere":"Living","perete":"orizontal"})",
         {{"Living 1", lui}, {"Living 2", lui}, {"Bucătărie", ei}}},
    };
    int n = 0;
    for (const auto& c : cazuri) {
        const std::string model = FaraVedere(gazda::control::ProiectCaText());
        const auto pasi = gazda::control::PasiDeUndo().size();
        auto r = Aproba("o" + std::to_string(++n), "[" + c.operatie + "]");
        ASSERT_TRUE(r.IsObject() && r.HasMember("rezultat")) << Text(r);
        EXPECT_EQ(r["rezultat"]["facute"].GetInt(), 1) << Text(r);
        EXPECT_TRUE(r["rezultat"]["erori"].Empty()) << Text(r);
        EXPECT_FALSE(gazda::control::ExistaElementul(living)) << c.operatie;
        for (const auto& [nume, date] : c.incaperi) {
            const API_Guid g = Incaperea(nume);
            ASSERT_NE(g, APINULLGuid) << c.operatie << ": " << nume;
            EXPECT_EQ(proba::DateElement(g), date) << c.operatie << ": " << nume;
        }
        EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1) << c.operatie;
        EXPECT_TRUE(gazda::control::Undo());
        EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model) << c.operatie;
        EXPECT_EQ(proba::DateElement(living), lui);
    }

    // What a merge loses with Bucătărie is in the chat's proposal; once Bucătărie holds more by the
    // "da", the merge is refused and both rooms stay.
    const std::string uneste = R"([{"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"]}])";
    serviciu->AdaugaComanda({"u", "modifica", R"({"acord":"chat","operatii":)" + uneste + "}"});
    auto p = Json(Raspunsul("u"));
    ASSERT_TRUE(p.IsObject() && p.HasMember("rezultat") && p["rezultat"].HasMember("propunere")) << Text(p);
    const std::string descriere = p["rezultat"]["schimbari"][0]["descriere"].GetString();
    EXPECT_EQ(descriere.rfind("Unesc „Living” (36,77 m²) cu „Bucătărie” (36,77 m²): scot 1 pereți (cu ușile din ei), rămâne "
                              "„Living”; proprietățile și clasificările din „Bucătărie” se pierd (1 valoare de proprietate), "
                              "rămân cele din „Living”",
                              0),
              0u)
        << descriere;
    auto mai = Aproba("mai", std::string(R"([{"tip":"clasificare","guid":")") + kBucatarie + R"(","clasa":"Door"}])");
    ASSERT_TRUE(mai.IsObject() && mai.HasMember("rezultat")) << Text(mai);
    const std::string model = FaraVedere(gazda::control::ProiectCaText());
    serviciu->AdaugaComanda(
        {"da", "modifica", R"({"propunere":")" + std::string(p["rezultat"]["propunere"].GetString()) + R"("})"});
    const std::string refuz = Raspunsul("da");
    EXPECT_NE(refuz.find("de la propunere, ce se pierde cu încăperea „Bucătărie” e 1 valoare de proprietate și 1 clasificare, "
                         "nu 1 valoare de proprietate; propune din nou"),
              std::string::npos)
        << refuz;
    EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model);
}

}  // namespace
}  // namespace e2e
