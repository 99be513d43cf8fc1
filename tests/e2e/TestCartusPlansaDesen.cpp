// From the model to a sheet through the service: the title-block master, a layout on it and the
// ground-floor plan placed on the layout, cropped to the building and centred; what Undo leaves.
#include "Element.hpp"
#include "Layout.hpp"
#include "Mediu.hpp"

namespace e2e {
namespace {

class CartusPlansaDesen : public Mediu {
protected:
    static std::vector<API_DatabaseUnId> Baze(API_DatabaseTypeID tip) {
        GS::Array<API_DatabaseUnId> ids;
        if (tip == APIWind_LayoutID)
            ACAPI_Database_GetLayoutDatabases(nullptr, &ids);
        else
            ACAPI_Database_GetMasterLayoutDatabases(&ids);
        return {ids.begin(), ids.end()};
    }

    static std::vector<API_Element> In(API_DatabaseTypeID tip, const API_DatabaseUnId& id, API_ElemTypeID element) {
        API_DatabaseInfo inainte{}, info{};
        ACAPI_Database_GetCurrentDatabase(&inainte);
        info.typeID = tip;
        info.databaseUnId = id;
        ACAPI_Database_ChangeCurrentDatabase(&info);
        GS::Array<API_Guid> lista;
        ACAPI_Element_GetElemList(ElemType(element), &lista);
        ACAPI_Database_ChangeCurrentDatabase(&inainte);
        std::vector<API_Element> r;
        for (const auto& g : lista) {
            API_Element e{};
            e.header.guid = g;
            ACAPI_Element_Get(&e);
            r.push_back(e);
        }
        return r;
    }
};

TEST_F(CartusPlansaDesen, DeLaModelLaPlansa) {
    Porneste();
    // The ground floor as the Project Map shows it: 280 × 180 mm of paper at its own 1:100.
    gazda::control::RadacinaNavigator(1);
    for (const auto& v : gazda::control::Navigator(1))
        if (v.itemType == API_StoryNavItem && v.floorNum == 0)
            gazda::control::IntindereVedere(v.guid, API_Box{-0.14, -0.09, 0.14, 0.09});
    const auto pasi = gazda::control::PasiDeUndo().size();
    auto r = Aproba("p1", R"([
        {"tip":"cartus","valori":{"faza":"DTAC","proiectat":"arh. Ana Pop"}},
        {"tip":"plansa","nume":"Plan parter","numar":"A.01","master":"VELTO A3*"},
        {"tip":"desen","vedere":{"tip":"etaj","etaj":0},"plansa":"Plan parter","decupaj":"cladire"}])");
    ASSERT_TRUE(r.HasMember("rezultat")) << Text(r);
    EXPECT_EQ(r["rezultat"]["facute"].GetInt(), 3) << Text(r);
    EXPECT_TRUE(r["rezultat"]["erori"].Empty()) << Text(r);

    auto mastere = Baze(APIWind_MasterLayoutID);
    auto planse = Baze(APIWind_LayoutID);
    ASSERT_EQ(mastere.size(), 1u);
    ASSERT_EQ(planse.size(), 1u);
    EXPECT_EQ(In(APIWind_MasterLayoutID, mastere[0], API_LineID).size(), 92u);
    auto desene = In(APIWind_LayoutID, planse[0], API_DrawingID);
    ASSERT_EQ(desene.size(), 1u);
    const API_DrawingType& d = desene[0].drawing;
    EXPECT_TRUE(d.isCutWithFrame);
    EXPECT_NEAR((d.bounds.xMin + d.bounds.xMax) / 2, 0.215, 1e-6);
    EXPECT_NEAR((d.bounds.yMin + d.bounds.yMax) / 2, 0.187, 1e-6);
    // The drawing's GUID in the answer is the one on the layout.
    const auto& schimbari = r["rezultat"]["schimbari"];
    ASSERT_TRUE(schimbari[2].HasMember("noi")) << Text(r);
    EXPECT_EQ(std::string(schimbari[2]["noi"][0].GetString()), GS::Guid(desene[0].header.guid).ToUniString().ToUtf8());

    // The shared step, the title block, the placing and the crop.
    auto toti = gazda::control::PasiDeUndo();
    ASSERT_EQ(toti.size(), pasi + 4);
    EXPECT_EQ(toti[pasi + 1], "VELTO: cartușul RO");
    EXPECT_EQ(toti[pasi + 3], "VELTO: desen pe planșă");
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(gazda::control::Undo());
    EXPECT_TRUE(In(APIWind_LayoutID, planse[0], API_DrawingID).empty());
    EXPECT_TRUE(In(APIWind_MasterLayoutID, mastere[0], API_LineID).empty());
    EXPECT_EQ(Baze(APIWind_MasterLayoutID).size(), 1u);
    EXPECT_EQ(Baze(APIWind_LayoutID).size(), 1u);
}

TEST_F(CartusPlansaDesen, VedereNouaPusaPePlansa) {
    Porneste();
    auto r = Aproba("v1", R"([
        {"tip":"cartus"},
        {"tip":"plansa","nume":"Plan parter","numar":"A.01"},
        {"tip":"vedere_noua","vedere":{"tip":"etaj","etaj":0},"nume":"Plan DTAC","scara":200,"dosar":"01 Planuri/DTAC"},
        {"tip":"desen","vedere":{"tip":"vedere","nume":"Plan DTAC"},"plansa":"Plan parter","scara":200}])");
    ASSERT_TRUE(r.HasMember("rezultat")) << Text(r);
    EXPECT_EQ(r["rezultat"]["facute"].GetInt(), 4) << Text(r);
    EXPECT_TRUE(r["rezultat"]["erori"].Empty()) << Text(r);

    // The view in its folder of the View Map, at its own scale, is the one drawn on the layout.
    API_NavigatorItem nou{};
    std::vector<std::string> dosare;
    for (const auto& v : gazda::control::Navigator(2)) {
        const std::string nume = GS::UniString(v.uName).ToUtf8();
        if (v.itemType == API_FolderNavItem) dosare.push_back(nume);
        if (nume == "Plan DTAC") nou = v;
    }
    EXPECT_EQ(dosare, (std::vector<std::string>{"01 Planuri", "DTAC"}));
    ASSERT_NE(nou.guid, APINULLGuid);
    EXPECT_TRUE(nou.customName);
    EXPECT_DOUBLE_EQ(gazda::control::SetariSalvate(nou.guid).drawingScale, 200);
    auto planse = Baze(APIWind_LayoutID);
    ASSERT_EQ(planse.size(), 1u);
    auto desene = In(APIWind_LayoutID, planse[0], API_DrawingID);
    ASSERT_EQ(desene.size(), 1u);
    EXPECT_EQ(desene[0].drawing.drawingGuid, nou.guid);
    EXPECT_DOUBLE_EQ(desene[0].drawing.ratio, 1);
}

// With no size given by the test, the host measures the plan from the model: at 1:100 it is moved
// so that its middle lies in the middle of the free area, at 1:50 it is told not to fit.
TEST_F(CartusPlansaDesen, DesenulMasuratDinModel) {
    Porneste();
    auto r = Aproba("m1", R"([
        {"tip":"cartus"},
        {"tip":"plansa","nume":"Plan parter","numar":"A.01"},
        {"tip":"desen","vedere":{"tip":"etaj","etaj":0},"plansa":"Plan parter"},
        {"tip":"desen","vedere":{"tip":"etaj","etaj":0},"plansa":"Plan parter","scara":50}])");
    ASSERT_TRUE(r.HasMember("rezultat")) << Text(r);
    EXPECT_EQ(r["rezultat"]["facute"].GetInt(), 4) << Text(r);
    EXPECT_TRUE(r["rezultat"]["erori"].Empty()) << Text(r);
    auto planse = Baze(APIWind_LayoutID);
    ASSERT_EQ(planse.size(), 1u);
    auto desene = In(APIWind_LayoutID, planse[0], API_DrawingID);
    ASSERT_EQ(desene.size(), 2u);
    for (const auto& d : desene) {
        const API_Box& b = d.drawing.bounds;
        EXPECT_GT(b.xMax - b.xMin, 0.1);  // the plan measures what it shows
        EXPECT_NEAR((b.xMin + b.xMax) / 2, 0.215, 1e-6);
        EXPECT_NEAR((b.yMin + b.yMax) / 2, 0.187, 1e-6);
    }
    const auto& schimbari = r["rezultat"]["schimbari"];
    EXPECT_FALSE(schimbari[2].HasMember("atentie")) << Text(r);
    ASSERT_TRUE(schimbari[3].HasMember("atentie")) << Text(r);
    const std::string nota = schimbari[3]["atentie"].GetString();
    EXPECT_EQ(nota.rfind("desenul are ", 0), 0u) << nota;
    EXPECT_NE(nota.find(" mm la 1:50 și nu încape în 390 × 200 mm deasupra cartușului"), std::string::npos) << nota;
}

}  // namespace
}  // namespace e2e
