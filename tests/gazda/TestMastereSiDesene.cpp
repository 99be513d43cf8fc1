// The host's master layouts, new layouts on them, and what a drawing on a layout measures.
#include "Layout.hpp"
#include "comun/Proiect.hpp"

namespace {

// The project text and the master handle below both use this guid, so the lookups in the tests
// find the loaded master.
constexpr const char* kMaster = "00000000-0000-0000-0000-0000000000C1";

class MastereSiDesene : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        // Loads a project whose only database is a master of 210 by 297, with a left margin of 20
        // and the other margins at 10. The odd margin lets a test tell the left one from the rest.
        proba::Proiect(
            std::string(R"("baze":[{"tip":9,"guid":")") + kMaster +
            R"(","nume":"VELTO A4 vertical","hartie":{"latime":210,"inaltime":297,"stanga":20,"sus":10,"dreapta":10,"jos":10}}])");
        // The handle is filled by hand from type and guid, so it is valid only while the loaded
        // project holds that master.
        master.typeID = APIWind_MasterLayoutID;
        master.databaseUnId.elemSetId = proba::G(kMaster);
    }

    // Reads the list afresh on every call, so a test sees layouts it has just created. The check
    // inside is an EXPECT because an ASSERT needs a function that returns void.
    static std::vector<API_DatabaseUnId> Planse() {
        GS::Array<API_DatabaseUnId> ids;
        EXPECT_EQ(ACAPI_Database_GetLayoutDatabases(nullptr, &ids), NoError);
        return {ids.begin(), ids.end()};
    }

    API_DatabaseInfo master{};
};

TEST_F(MastereSiDesene, PlansaNouaIaSetarileMasteruluiUndeRecordulLeLasaGoale) {
    // The count of undo steps is taken before anything is created, to be compared once both
    // layouts exist.
    const auto pasi = gazda::control::PasiDeUndo().size();
    API_LayoutInfo s{};
    GS::ucsncpy(s.layoutName, GS::UniString("Fațade").ToUStr(), 255);
    // Only the name and the number are filled in. Sizes and margins stay zero, which is what lets
    // the master's values through.
    s.customLayoutNumbering = true;
    std::snprintf(s.customLayoutNumber, sizeof s.customLayoutNumber, "A.02");
    ASSERT_EQ(ACAPI_Navigator_CreateLayout(&s, &master.databaseUnId, nullptr), NoError);
    API_LayoutInfo goala{};
    ASSERT_EQ(ACAPI_Navigator_CreateLayout(&goala, &master.databaseUnId, nullptr), NoError);
    // The test takes the first id as the first layout created, so it relies on the list keeping
    // creation order.
    auto ids = Planse();
    ASSERT_EQ(ids.size(), 2u);
    API_DatabaseInfo p{};
    p.typeID = APIWind_LayoutID;
    p.databaseUnId = ids[0];
    ASSERT_EQ(ACAPI_Window_GetDatabaseInfo(&p), NoError);
    EXPECT_EQ(GS::UniString(p.name).ToUtf8(), "Fațade");
    EXPECT_EQ(GS::UniString(p.ref).ToUtf8(), "A.02");
    EXPECT_EQ(p.masterLayoutUnId.elemSetId, master.databaseUnId.elemSetId);
    API_LayoutInfo citit{};
    // The reading may hand over a custom data table that the caller owns, hence the delete right
    // after it. Deleting a null pointer does nothing.
    ASSERT_EQ(ACAPI_Navigator_GetLayoutSets(&citit, &ids[0]), NoError);
    delete citit.customData;
    // The record passed to creation had zeros here, so 210, 297 and 20 can come only from the
    // master's paper.
    EXPECT_EQ(std::vector<double>({citit.sizeX, citit.sizeY, citit.leftMargin}), std::vector<double>({210, 297, 20}));
    EXPECT_STREQ(citit.customLayoutNumber, "A.02");
    // Outside undo, and an unknown master makes nothing.
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi);
    // No database in the project has this guid. The count of two afterwards shows that the refused
    // call left no half-made layout behind.
    API_DatabaseUnId alt{proba::G("00000000-0000-0000-0000-0000000000C9")};
    EXPECT_EQ(ACAPI_Navigator_CreateLayout(&s, &alt, nullptr), APIERR_BADDATABASE);
    EXPECT_EQ(Planse().size(), 2u);
}

TEST_F(MastereSiDesene, UnMasterSeScoateDoarCatTimpNuIlFolosesteNicioPlansa) {
    // A master of its own is made here, one that no layout uses, so that its deletion can succeed
    // before the refused case is tried.
    API_DatabaseInfo nou{};
    nou.typeID = APIWind_MasterLayoutID;
    GS::ucsncpy(nou.name, GS::UniString("Nou").ToUStr(), 255);
    ASSERT_EQ(ACAPI_Database_NewDatabase(&nou), NoError);
    // Opening the new master makes it the current database and the front window, so the deletion
    // has to move both away from it.
    ASSERT_EQ(ACAPI_Window_ChangeWindow(&nou), NoError);
    ASSERT_EQ(ACAPI_Database_DeleteDatabase(&nou), NoError);
    // The window that showed it falls back on the floor plan.
    EXPECT_EQ(gazda::control::BazaCurenta().typeID, APIWind_FloorPlanID);
    EXPECT_EQ(gazda::control::Fereastra().typeID, APIWind_FloorPlanID);
    // The handle still carries the old guid, and a second deletion finds nothing under it.
    EXPECT_EQ(ACAPI_Database_DeleteDatabase(&nou), APIERR_BADDATABASE);

    API_LayoutInfo s{};
    // One layout on the fixture's master is enough to turn its deletion from allowed into refused.
    ASSERT_EQ(ACAPI_Navigator_CreateLayout(&s, &master.databaseUnId, nullptr), NoError);
    EXPECT_EQ(ACAPI_Database_DeleteDatabase(&master), APIERR_REFUSED);
}

TEST_F(MastereSiDesene, DesenulMasoaraIntindereaVederiiOriMarireaSauRama) {
    API_Guid vedere = gazda::control::AdaugaInNavigator(1, APINULLGuid, API_SectionNavItem, "A-A", "1");
    // The view's extent is 0.2 wide and 0.1 high, with its lower left corner off the origin. A
    // drawing that ignored that offset would give the wrong bounds below.
    gazda::control::IntindereVedere(vedere, API_Box{-0.05, -0.02, 0.15, 0.08});
    API_LayoutInfo s{};
    ASSERT_EQ(ACAPI_Navigator_CreateLayout(&s, &master.databaseUnId, nullptr), NoError);
    API_DatabaseInfo plansa{};
    plansa.typeID = APIWind_LayoutID;
    plansa.databaseUnId = Planse()[0];
    // Elements are created in the current database, so the layout has to be made current before
    // the drawing is placed.
    ASSERT_EQ(ACAPI_Database_ChangeCurrentDatabase(&plansa), NoError);
    API_Element e{};
    e.header.type = ElemType(API_DrawingID);
    // The defaults are read first and then partly overwritten. Reading them later would wipe the
    // view, position and ratio set below.
    ASSERT_EQ(ACAPI_Element_GetDefaults(&e, nullptr), NoError);
    e.drawing.drawingGuid = vedere;
    e.drawing.pos = API_Coord{0.1, 0.2};
    e.drawing.ratio = 2;
    ASSERT_EQ(ACAPI_CallUndoableCommand("proba", [&] { return ACAPI_Element_Create(&e, nullptr); }), NoError);
    // A fresh record holding only the guid is read, so the bounds come from the stored drawing and
    // not from what the test filled in.
    API_Element citit{};
    citit.header.guid = e.header.guid;
    ASSERT_EQ(ACAPI_Element_Get(&citit), NoError);
    const API_Box& b = citit.drawing.bounds;
    // Bounds are the position plus the ratio times the extent: xMin is 0.1 + 2 * -0.05 = 0 and
    // yMax is 0.2 + 2 * 0.08 = 0.36.
    EXPECT_DOUBLE_EQ(b.xMin, 0.0);
    EXPECT_DOUBLE_EQ(b.yMax, 0.36);

    // Cut by its frame, it measures the frame.
    API_ElementMemo memo{};
    // Coordinates in a memo count from 1 and the outline repeats its first point: four corners and
    // the closing point make five, plus the unused slot 0.
    memo.coords = BMAllocateTypedHandle<API_Coord>(6);
    const API_Coord rama[] = {{0.05, 0.18}, {0.12, 0.18}, {0.12, 0.25}, {0.05, 0.25}, {0.05, 0.18}};
    for (int i = 0; i < 5; ++i) (*memo.coords)[i + 1] = rama[i];
    citit.drawing.isCutWithFrame = true;
    API_Element masca{};
    // The mask lets only the cut flag through. The frame's outline travels in the memo, under its
    // own polygon mask.
    ACAPI_SetMaskField(masca.drawing.isCutWithFrame);
    ASSERT_EQ(ACAPI_CallUndoableCommand("proba",
                                        [&] { return ACAPI_Element_Change(&citit, &masca, &memo, APIMemoMask_Polygon, true); }),
              NoError);
    ACAPI_DisposeElemMemoHdls(&memo);
    ASSERT_EQ(ACAPI_Element_Get(&citit), NoError);
    // Uncut, the drawing spans 0 to 0.4 in x and 0.16 to 0.36 in y. The frame lies inside that, so
    // 0.12 and 0.18 can only be its own edges.
    EXPECT_DOUBLE_EQ(citit.drawing.bounds.xMax, 0.12);
    EXPECT_DOUBLE_EQ(citit.drawing.bounds.yMin, 0.18);
    // Creation and change were separate steps, so one Undo takes back the frame and leaves the
    // drawing, which measures its view again.
    ASSERT_TRUE(gazda::control::Undo());
    ASSERT_EQ(ACAPI_Element_Get(&citit), NoError);
    EXPECT_FALSE(citit.drawing.isCutWithFrame);
    EXPECT_DOUBLE_EQ(citit.drawing.bounds.xMin, 0.0);
}

// Without an extent set by a test, a drawing measures what its view shows of the model at the
// view's own 1:100: a story's plan its elements, a section what it cuts, nothing an empty story.
TEST_F(MastereSiDesene, FaraIntindereDesenulMasoaraModelulVederii) {
    // This replaces the project the fixture loaded but keeps the master's guid, so the handle
    // still works. The upper wall starts at x = 20, away from the ground floor's, so mixing up
    // stories would show in the bounds.
    proba::Proiect(std::string(R"("baze":[{"tip":9,"guid":")") + kMaster + R"(","nume":"VELTO A4 vertical"}],
        "etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj 1","cota":3},{"index":2,"nume":"Pod","cota":6}],
        "elemente":[
        {"tip":"wall","guid":"33333333-0000-0000-0000-000000000001","etaj":0,"begC":[0,0],"endC":[10,0],"thickness":0.3,"height":2.8},
        {"tip":"wall","guid":"33333333-0000-0000-0000-000000000002","etaj":0,"begC":[10,0],"endC":[10,8],"thickness":0.3,"height":2.8},
        {"tip":"wall","guid":"33333333-0000-0000-0000-000000000003","etaj":1,"begC":[20,2],"endC":[26,2],"thickness":0.2,"height":2.5}])");
    // Expected values start from the host's own element boxes, so the test does not repeat how a
    // wall's thickness widens its box.
    auto cutie = [](const char* guid) {
        API_Elem_Head h{};
        h.guid = proba::G(guid);
        API_Box3D c{};
        EXPECT_EQ(ACAPI_Element_CalcBounds(&h, &c), NoError);
        return c;
    };
    const API_Box3D p1 = cutie("33333333-0000-0000-0000-000000000001"), p2 = cutie("33333333-0000-0000-0000-000000000002"),
                    p3 = cutie("33333333-0000-0000-0000-000000000003");

    // A section along x from the origin, looking 10 m up y: it cuts the ground floor's walls.
    API_Element s{};
    s.header.type = ElemType(API_CutPlaneID);
    API_ElementMemo sm{};
    API_SubElement marcaj{};
    // The section is created together with its main marker, a subelement that has a memo of its
    // own. That is why two memos are disposed of afterwards.
    marcaj.subType = APISubElement_MainMarker;
    ASSERT_EQ(ACAPI_Element_GetDefaultsExt(&s, &sm, 1, &marcaj), NoError);
    ASSERT_EQ(ACAPI_CallUndoableCommand("proba", [&] { return ACAPI_Element_CreateExt(&s, &sm, 1, &marcaj); }), NoError);
    ACAPI_DisposeElemMemoHdls(&sm);
    ACAPI_DisposeElemMemoHdls(&marcaj.memo);

    gazda::control::RadacinaNavigator(1);
    API_Guid etaj[3]{}, sectiune{};
    for (const auto& v : gazda::control::Navigator(1)) {
        // The range check keeps the index inside the three-element array. A story that is not
        // found leaves a null guid in its slot.
        if (v.itemType == API_StoryNavItem && v.floorNum >= 0 && v.floorNum < 3) etaj[v.floorNum] = v.guid;
        if (v.itemType == API_SectionNavItem) sectiune = v.guid;
    }
    ASSERT_NE(sectiune, APINULLGuid);

    API_LayoutInfo foaie{};
    ASSERT_EQ(ACAPI_Navigator_CreateLayout(&foaie, &master.databaseUnId, nullptr), NoError);
    API_DatabaseInfo plansa{};
    plansa.typeID = APIWind_LayoutID;
    plansa.databaseUnId = Planse()[0];
    ASSERT_EQ(ACAPI_Database_ChangeCurrentDatabase(&plansa), NoError);
    // Places a new drawing of the view on the current layout, in its own undo step, and returns
    // the bounds read back through the guid that creation wrote into the record.
    auto desen = [&](const API_Guid& vedere) {
        API_Element e{};
        e.header.type = ElemType(API_DrawingID);
        EXPECT_EQ(ACAPI_Element_GetDefaults(&e, nullptr), NoError);
        e.drawing.drawingGuid = vedere;
        e.drawing.pos = API_Coord{0.1, 0.2};
        e.drawing.ratio = 2;
        EXPECT_EQ(ACAPI_CallUndoableCommand("proba", [&] { return ACAPI_Element_Create(&e, nullptr); }), NoError);
        EXPECT_EQ(ACAPI_Element_Get(&e), NoError);
        return e.drawing.bounds;
    };
    // On paper: the position plus twice the model box at 1:100.
    auto pePlansa = [](double xMin, double yMin, double xMax, double yMax) {
        // The factor 0.02 is the ratio 2 times 1/100. A model x of 10 lands at 0.1 + 0.2 = 0.3 on
        // the layout.
        return std::vector<double>{0.1 + 0.02 * xMin, 0.2 + 0.02 * yMin, 0.1 + 0.02 * xMax, 0.2 + 0.02 * yMax};
    };
    auto ca = [](const API_Box& b) { return std::vector<double>{b.xMin, b.yMin, b.xMax, b.yMax}; };
    // The plans take model x and y, while the section takes x and z, since height runs up its
    // paper. The empty story expects a zero box, which shrinks to the position itself: (0.1, 0.2)
    // for both corners.
    const struct {
        const char* vedere;
        API_Guid guid;
        std::vector<double> asteptat;
    } cazuri[] = {
        {"parter", etaj[0],
         pePlansa(std::min(p1.xMin, p2.xMin), std::min(p1.yMin, p2.yMin), std::max(p1.xMax, p2.xMax),
                  std::max(p1.yMax, p2.yMax))},
        {"etaj 1", etaj[1], pePlansa(p3.xMin, p3.yMin, p3.xMax, p3.yMax)},
        {"pod", etaj[2], pePlansa(0, 0, 0, 0)},
        {"sectiune", sectiune,
         pePlansa(std::min(p1.xMin, p2.xMin), std::min(p1.zMin, p2.zMin), std::max(p1.xMax, p2.xMax),
                  std::max(p1.zMax, p2.zMax))},
    };
    for (const auto& c : cazuri) {
        const auto b = ca(desen(c.guid));
        ASSERT_EQ(b.size(), c.asteptat.size());
        for (std::size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(b[i], c.asteptat[i], 1e-12) << c.vedere << " " << i;
    }
    // An extent a test sets is what the drawing measures.
    gazda::control::IntindereVedere(etaj[0], API_Box{-0.05, -0.02, 0.15, 0.08});
    // A new drawing is made after the extent is set, and it no longer follows the walls: x runs
    // from 0.1 - 0.1 to 0.1 + 0.3 and y from 0.2 - 0.04 to 0.2 + 0.16.
    const auto b = ca(desen(etaj[0]));
    const std::vector<double> setat{0.0, 0.16, 0.4, 0.36};
    for (std::size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(b[i], setat[i], 1e-12) << i;
}

}  // namespace
