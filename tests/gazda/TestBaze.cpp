#include <cstdio>
#include <string>
#include <vector>

#include "comun/Proiect.hpp"

namespace {

constexpr const char* kPlansa = "00000000-0000-0000-0000-0000000000B3";
constexpr const char* kFoaie = "00000000-0000-0000-0000-0000000000B4";

class BazeGazda : public proba::Test {};

TEST_F(BazeGazda, BazaCurentaSiFereastraSeSchimbaFiecareDupaFelulEi) {
    proba::Proiect(
        std::string(R"("elemente":[{"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A1","begC":[0,0],"endC":[1,0]}],
        "baze":[{"tip":5,"guid":")") +
        kPlansa + R"(","nume":"Plan","ref":"A.01","titlu":"A.01 Plan","elemente":[
          {"tip":"line","guid":"00000000-0000-0000-0000-0000000000D1"}]}])");
    API_DatabaseInfo plansa{};
    plansa.typeID = APIWind_LayoutID;
    plansa.databaseUnId.elemSetId = proba::G(kPlansa);

    // The database alone: elements are listed there, the window in front stays.
    ASSERT_EQ(ACAPI_Database_ChangeCurrentDatabase(&plansa), NoError);
    EXPECT_EQ(gazda::control::Fereastra().typeID, APIWind_FloorPlanID);
    GS::Array<API_Guid> lista;
    ASSERT_EQ(ACAPI_Element_GetElemList(ElemType(API_WallID), &lista), NoError);
    EXPECT_EQ(lista.GetSize(), 0u);
    ASSERT_EQ(ACAPI_Element_GetElemList(ElemType(API_LineID), &lista), NoError);
    EXPECT_EQ(lista.GetSize(), 1u);

    // The floor plan window brings its database back.
    API_WindowInfo plan{};
    plan.typeID = APIWind_FloorPlanID;
    ASSERT_EQ(ACAPI_Window_ChangeWindow(&plan), NoError);
    EXPECT_EQ(gazda::control::BazaCurenta().typeID, APIWind_FloorPlanID);

    // Unknown ids are refused by both; a database's description is read by type and id.
    API_DatabaseInfo alta = plansa;
    alta.typeID = APIWind_WorksheetID;
    EXPECT_EQ(ACAPI_Database_ChangeCurrentDatabase(&alta), APIERR_BADDATABASE);
    EXPECT_EQ(ACAPI_Window_ChangeWindow(&alta), APIERR_BADDATABASE);
    EXPECT_EQ(ACAPI_Window_GetDatabaseInfo(&alta), APIERR_BADDATABASE);
    API_DatabaseInfo citit{};
    citit.typeID = APIWind_LayoutID;
    citit.databaseUnId = plansa.databaseUnId;
    ASSERT_EQ(ACAPI_Window_GetDatabaseInfo(&citit), NoError);
    EXPECT_EQ(GS::UniString(citit.ref).ToUtf8(), "A.01");
    EXPECT_EQ(GS::UniString(citit.title).ToUtf8(), "A.01 Plan");

    // The databases travel with the project file.
    std::string text = gazda::control::ProiectCaText();
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(text), NoError);
    EXPECT_EQ(gazda::control::ProiectCaText(), text);
    GS::Array<API_DatabaseUnId> ids;
    ASSERT_EQ(ACAPI_Database_GetLayoutDatabases(nullptr, &ids), NoError);
    ASSERT_EQ(ids.GetSize(), 1u);
    EXPECT_EQ(ids[0].elemSetId, proba::G(kPlansa));
    EXPECT_EQ(gazda::control::IncarcaProiectDinText(R"({"format":"gazda","versiune":29,"baze":[{"tip":1}]})"),
              APIERR_BADPARAMETERS);
}

// The Project Map and the View Map are saved with the project: folders, views in their order, their
// databases, names and saved settings.
TEST_F(BazeGazda, NavigatorulCalatoresteCuFisierul) {
    proba::Proiect(std::string(R"("nume":"Casa","baze":[{"tip":12,"guid":")") + kFoaie + R"(","nume":"Detaliu"}])");
    API_DatabaseInfo foaie{};
    foaie.typeID = APIWind_WorksheetID;
    foaie.databaseUnId.elemSetId = proba::G(kFoaie);
    GS::ucsncpy(foaie.name, GS::UniString("Detaliu").ToUStr(), 255);
    const API_Guid foaieInHarta =
        gazda::control::AdaugaInNavigator(1, APINULLGuid, API_WorksheetDrawingNavItem, "Detaliu", "W1", 0, &foaie);
    const API_Guid parter = gazda::control::Navigator(1).front().guid;

    API_NavigatorItem dosar{};
    dosar.mapId = 2;
    dosar.itemType = API_FolderNavItem;
    GS::ucsncpy(dosar.uName, GS::UniString("01 Planuri").ToUStr(), 255);
    const API_Guid radacina2 = gazda::control::RadacinaNavigator(2);
    ASSERT_EQ(ACAPI_Navigator_NewNavigatorView(&dosar, nullptr, &radacina2, nullptr), NoError);
    API_Guid copie{};
    ASSERT_EQ(ACAPI_Navigator_CloneProjectMapItemToViewMap(&parter, &dosar.guid, &copie), NoError);
    API_NavigatorView setari{};
    setari.drawingScale = 50;
    setari.saveDScale = true;
    std::snprintf(setari.layerCombination, sizeof setari.layerCombination, "%s", "Plan DTAC");
    setari.saveLaySet = true;
    setari.savePenSet = true;  // its own pens, without a name
    gazda::control::SetariVedereSalvate(copie, setari);
    API_NavigatorItem redenumit{};
    redenumit.guid = copie;
    GS::ucsncpy(redenumit.uName, GS::UniString("Parter DTAC").ToUStr(), 255);
    redenumit.customName = true;
    ASSERT_EQ(ACAPI_Navigator_ChangeNavigatorView(&redenumit, nullptr), NoError);

    const std::string text = gazda::control::ProiectCaText();
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(text), NoError);
    EXPECT_EQ(gazda::control::ProiectCaText(), text);
    const std::string cale = ::testing::TempDir() + "Birou.pln";
    ASSERT_EQ(gazda::control::SalveazaProiect(cale), NoError);
    gazda::control::ProiectNou();
    ASSERT_EQ(gazda::control::IncarcaProiect(cale), NoError);

    // The roots take the name of the project as it is opened.
    API_NavigatorItem radacina{};
    const API_Guid r2 = gazda::control::RadacinaNavigator(2);
    EXPECT_EQ(r2, radacina2);
    ASSERT_EQ(ACAPI_Navigator_GetNavigatorItem(&r2, &radacina), NoError);
    EXPECT_EQ(GS::UniString(radacina.uName).ToUtf8(), "Birou");

    const std::vector<API_NavigatorItem> vederi = gazda::control::Navigator(2);
    ASSERT_EQ(vederi.size(), 2u);
    EXPECT_EQ(vederi[0].guid, dosar.guid);
    EXPECT_EQ(vederi[1].guid, copie);
    EXPECT_EQ(GS::UniString(vederi[1].uName).ToUtf8(), "Parter DTAC");
    EXPECT_TRUE(vederi[1].customName);
    EXPECT_EQ(vederi[1].db.typeID, APIWind_FloorPlanID);
    GS::Array<API_NavigatorItem> copii;
    ASSERT_EQ(ACAPI_Navigator_GetNavigatorChildrenItems(&dosar, &copii), NoError);
    ASSERT_EQ(copii.GetSize(), 1u);
    API_NavigatorItem vedere = vederi[1];
    API_NavigatorView citit{};
    ASSERT_EQ(ACAPI_Navigator_GetNavigatorView(&vedere, &citit), NoError);
    EXPECT_EQ(citit.drawingScale, 50);
    EXPECT_STREQ(citit.layerCombination, "Plan DTAC");
    EXPECT_TRUE(citit.saveLaySet);
    EXPECT_NE(citit.penTable, nullptr);  // its own pens come as a block again
    BMKillPtr(&citit.penTable);

    bool areFoaia = false;
    for (const API_NavigatorItem& i : gazda::control::Navigator(1))
        if (i.guid == foaieInHarta) {
            areFoaia = true;
            EXPECT_EQ(i.itemType, API_WorksheetDrawingNavItem);
            EXPECT_STREQ(i.uiId, "W1");
            EXPECT_EQ(i.db.databaseUnId.elemSetId, proba::G(kFoaie));
            EXPECT_EQ(GS::UniString(i.db.name).ToUtf8(), "Detaliu");
        }
    EXPECT_TRUE(areFoaia);
}

// Items that do not hang from their map's root are left out, with everything below them.
TEST_F(BazeGazda, NavigatorulDinFisierPastreazaDoarCeSeLeagaDeRadacina) {
    auto nod = [](const char* guid, int harta, int tip, const char* parinte) {
        std::string r = std::string(R"({"guid":"00000000-0000-0000-0000-0000000000)") + guid + R"(","harta":)" +
                        std::to_string(harta) + R"(,"tip":)" + std::to_string(tip);
        if (parinte != nullptr) r += std::string(R"(,"parinte":"00000000-0000-0000-0000-0000000000)") + parinte + "\"";
        return r + R"(,"nume":")" + guid + "\"}";
    };
    const std::string navigator = std::string(R"("navigator":[)") + nod("C1", 1, 22, "A1") +
                                  "," +                             // before its parent in the file: kept
                                  nod("A1", 1, 24, "A0") + "," +    // a folder of the Project Map: kept
                                  nod("A0", 1, 0, nullptr) + "," +  // the Project Map's root
                                  nod("A1", 1, 3, "A0") + "," +     // the same GUID again
                                  nod("B1", 1, 3, "FF") + "," +     // its parent is nowhere
                                  nod("D1", 1, 24, "D2") + "," + nod("D2", 1, 24, "D1") + "," +   // parents of each other
                                  nod("B0", 1, 0, nullptr) + "," + nod("E1", 1, 3, "B0") + "," +  // a second root of the same map
                                  nod("F1", 2, 3, "A1") + "," +    // of the View Map, under a Project Map folder
                                  nod("C0", 1, 99, "A0") + "," +   // an item type the host does not know
                                  nod("D0", 1, 3, "C0") + "," +    // under that one
                                  nod("E0", 3, 0, nullptr) + "]";  // a third map
    proba::Proiect(navigator);
    std::vector<std::string> ramase;
    for (const API_NavigatorItem& i : gazda::control::Navigator(1))
        if (i.itemType != API_StoryNavItem) ramase.push_back(GS::UniString(i.uName).ToUtf8());
    EXPECT_EQ(ramase, (std::vector<std::string>{"C1", "A1"}));
    EXPECT_TRUE(gazda::control::Navigator(2).empty());
    EXPECT_EQ(gazda::control::RadacinaNavigator(1), proba::G("00000000-0000-0000-0000-0000000000A0"));
}

}  // namespace
