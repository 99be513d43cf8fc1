// Sections, elevations, level marks, a worksheet drawing and grid axes asked through the service
// on the sample project, and what Undo takes back of them.
#include "Element.hpp"
#include "Mediu.hpp"

namespace e2e {
namespace {

class VederiSiDesene : public Mediu {
protected:
    // Counts the elements of one type over all elevations or all worksheets. Any `tip` other than
    // APIWind_ElevationID takes the worksheet list, yet `tip` itself goes into `typeID` below, so
    // pass only the elevation or the worksheet type.
    static std::size_t In(API_DatabaseTypeID tip, API_ElemTypeID element) {
        GS::Array<API_DatabaseUnId> ids;
        if (tip == APIWind_ElevationID)
            ACAPI_Database_GetElevationDatabases(&ids);
        else
            ACAPI_Database_GetWorksheetDatabases(&ids);
        std::size_t n = 0;
        API_DatabaseInfo inainte{};
        // The element list is read from the current database, so each one is made current in turn.
        // The starting one is kept here and put back before returning, or the caller would go on
        // in the last view visited.
        ACAPI_Database_GetCurrentDatabase(&inainte);
        for (const auto& id : ids) {
            API_DatabaseInfo info{};
            info.typeID = tip;
            info.databaseUnId = id;
            ACAPI_Database_ChangeCurrentDatabase(&info);
            GS::Array<API_Guid> lista;
            ACAPI_Element_GetElemList(ElemType(element), &lista);
            n += lista.size();
        }
        ACAPI_Database_ChangeCurrentDatabase(&inainte);
        return n;
    }
};

TEST_F(VederiSiDesene, DeLaSectiuneLaCoteSiAxe) {
    Porneste();
    // Undo steps are compared with this count, so the ones already there after the start do not
    // matter.
    const auto pasi = gazda::control::PasiDeUndo().size();
    auto r = Aproba("v1", R"([
        {"tip":"sectiune","puncte":[[-2,4],[12,4]],"nume":"A-A","id":"1"},
        {"tip":"fatade"},
        {"tip":"axe","axe":[{"x1":0,"y1":-2,"x2":0,"y2":10,"eticheta":"1","capete":"ambele"}]},
        {"tip":"foaie_lucru","nume":"Detalii","linii":[{"puncte":[[0,0],[1,0]]}],"texte":[{"punct":[[0,0]],"text":"Nod"}]}])");
    ASSERT_TRUE(r.HasMember("rezultat")) << Text(r);
    // Counts proposals, not elements: the single "fatade" makes four markers below and still
    // counts as one.
    EXPECT_EQ(r["rezultat"]["facute"].GetInt(), 4) << Text(r);
    EXPECT_TRUE(r["rezultat"]["erori"].Empty()) << Text(r);
    EXPECT_EQ(gazda::control::Elemente(API_CutPlaneID).size(), 1u);
    EXPECT_EQ(gazda::control::Elemente(API_ElevationID).size(), 4u);
    // One axis with "capete":"ambele" gives two circles, one for each end.
    EXPECT_EQ(gazda::control::Elemente(API_CircleID).size(), 2u);
    EXPECT_EQ(In(APIWind_WorksheetID, API_LineID), 1u);
    // The shared step, then the worksheet drawing's own.
    ASSERT_EQ(gazda::control::PasiDeUndo().size(), pasi + 2);
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: desen în foaia de lucru");

    auto c = Aproba("v2", R"([{"tip":"cotare_vedere","vedere":{"tip":"fatada","nume":"Fațada Sud"}}])");
    ASSERT_TRUE(c.HasMember("rezultat")) << Text(c);
    EXPECT_EQ(c["rezultat"]["facute"].GetInt(), 1) << Text(c);
    // A lower bound over all elevations together, though only "Fațada Sud" was asked for.
    EXPECT_GE(In(APIWind_ElevationID, API_LevelDimensionID), 3u);
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: cote de nivel");

    // Undo: the marks, then the drawing, then the markers and axes; the worksheet stays.
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(In(APIWind_ElevationID, API_LevelDimensionID), 0u);
    ASSERT_TRUE(gazda::control::Undo());  // the second request's shared step, empty
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(In(APIWind_WorksheetID, API_LineID), 0u);
    // The fourth Undo reaches the first request's shared step, so section, elevations and axis
    // must go together.
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_TRUE(gazda::control::Elemente(API_CutPlaneID).empty());
    EXPECT_TRUE(gazda::control::Elemente(API_ElevationID).empty());
    EXPECT_TRUE(gazda::control::Elemente(API_CircleID).empty());
    // The worksheet's line is already gone, so only the list of databases can show that the
    // worksheet itself outlived the Undo.
    GS::Array<API_DatabaseUnId> foi;
    ASSERT_EQ(ACAPI_Database_GetWorksheetDatabases(&foi), NoError);
    EXPECT_EQ(foi.size(), 1u);
}

}  // namespace
}  // namespace e2e
