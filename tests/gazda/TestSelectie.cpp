/*
 * Drives the host's selection, highlight, zoom and current window in one sequence over a project
 * with one wall and one line. The selection handler only counts its calls in schimbari, which is
 * reset after registration so that the total covers just the calls made here.
 */
#include <gtest/gtest.h>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

int schimbari = 0;
GSErrCode LaSchimbare(const API_Neig*) {
    ++schimbari;
    return NoError;
}

TEST(Selectie, SelectareEvidentiereSiZoom) {
    gazda::control::FaraEsecuri();
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(R"({"format":"gazda","elemente":[
        {"tip":"wall","guid":"00000000-0000-0000-0000-000000000001"},{"tip":"line","guid":"00000000-0000-0000-0000-000000000002"}]})"),
              NoError);
    ACAPI_Notification_CatchSelectionChange(LaSchimbare);
    schimbari = 0;
    API_Guid a = GS::Guid("00000000-0000-0000-0000-000000000001").ToAPIGuid();
    API_Guid b = GS::Guid("00000000-0000-0000-0000-000000000002").ToAPIGuid();
    API_Guid x = GS::Guid("00000000-0000-0000-0000-0000000000FF").ToAPIGuid();
    EXPECT_EQ(ACAPI_Selection_Select({API_Neig{APINeig_Elem, a, 0}}, true), NoError);
    // The element a is already selected, so only b is added: the result is a, b, with no duplicate
    // and the earlier order kept.
    EXPECT_EQ(ACAPI_Selection_Select({API_Neig{APINeig_Elem, b, 0}, API_Neig{APINeig_Elem, a, 0}}, true), NoError);
    EXPECT_EQ(gazda::control::Selectia(), (std::vector<API_Guid>{a, b}));
    // An unknown element is refused and the two already selected stay.
    EXPECT_EQ(ACAPI_Selection_Select({API_Neig{APINeig_Elem, x, 0}}, true), APIERR_BADID);
    EXPECT_EQ(gazda::control::Selectia().size(), 2u);
    EXPECT_EQ(ACAPI_Selection_DeselectAll(), NoError);
    EXPECT_TRUE(gazda::control::Selectia().empty());
    // Two successful selections and one deselection make three; the refused selection sent no
    // notification.
    EXPECT_EQ(schimbari, 3);
    ACAPI_Notification_CatchSelectionChange(nullptr);

    GS::HashTable<API_Guid, API_RGBAColor> culori;
    culori.Put(a, API_RGBAColor{1, 0, 0, 1});
    ACAPI_UserInput_SetElementHighlight(culori);
    EXPECT_EQ(gazda::control::Evidentiere().size(), 1u);
    ACAPI_UserInput_ClearElementHighlight();
    EXPECT_TRUE(gazda::control::Evidentiere().empty());

    ACAPI_View_ZoomToElements({a, b});
    EXPECT_EQ(gazda::control::Zoomuri().back().size(), 2u);

    // Starting from the layout makes the change to the floor plan a real one.
    gazda::control::SeteazaFereastra(APIWind_LayoutID);
    API_WindowInfo w{};
    w.typeID = APIWind_FloorPlanID;
    EXPECT_EQ(ACAPI_Window_ChangeWindow(&w), NoError);
    EXPECT_EQ(gazda::control::FereastraCurenta(), APIWind_FloorPlanID);
    // A window kind the host cannot switch to here gives an error instead of a silent success.
    w.typeID = APIWind_SectionID;
    EXPECT_EQ(ACAPI_Window_ChangeWindow(&w), APIERR_BADDATABASE);
}

}  // namespace
