// Outlines of slabs, roofs and meshes: refused when they cross themselves or each other; a
// multi-plane roof's edge records made on creation; roof and wall tops; trims recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

class PoligoaneSiTaieri : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        // The story lies at 1 and the wall starts 0.5 above it, so a top worked out without either
        // offset would come out wrong below.
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(R"({"format":"gazda","etaje":[{"index":0,"nume":"P","cota":1}],
            "elemente":[{"tip":"wall","guid":"00000000-0000-0000-0000-0000000000C1","begC":[0,0],"endC":[4,0],
              "thickness":0.2,"height":2.5,"bottomOffset":0.5}]})"),
                  NoError);
    }
    // The callable's error is the command's result, so a refused creation reaches the test as its
    // own code.
    static GSErrCode InPas(const std::function<GSErrCode()>& f) { return ACAPI_CallUndoableCommand(GS::UniString("proba"), f); }

    // An element of the type with the given contours (each closed here), through Create.
    static GSErrCode Cu(API_ElemTypeID tip, const std::vector<std::vector<API_Coord>>& inele, API_Guid* g = nullptr) {
        API_Element e{};
        e.header.type = ElemType(tip);
        e.header.renovationStatus = API_NewStatus;
        std::size_t n = 0;
        // One more point per contour leaves room for the closing point, which the callers do not
        // give.
        for (const auto& i : inele) n += i.size() + 1;
        API_ElementMemo m{};
        // Both tables count from 1, hence the extra slot. A square with one square hole has 10
        // points, so 11 slots here, and its contour ends are 5 and 10.
        m.coords = BMAllocateTypedHandle<API_Coord>(n + 1);
        m.pends = BMAllocateTypedHandle<Int32>(inele.size() + 1);
        m.parcs = BMAllocateTypedHandle<API_PolyArc>(0);  // a block of size zero: no arcs
        Int32 k = 0;
        for (std::size_t r = 0; r < inele.size(); ++r) {
            // The index is raised before each write, so slot 0 is skipped and k ends up as the
            // number of points, closing ones included.
            for (const API_Coord& c : inele[r]) (*m.coords)[++k] = c;
            (*m.coords)[++k] = inele[r][0];
            (*m.pends)[r + 1] = k;
        }
        API_Polygon p{k, static_cast<Int32>(inele.size()), 0};
        if (tip == API_SlabID) e.slab.poly = p;
        if (tip == API_MeshID) e.mesh.poly = p;
        // A roof needs more than its outline: one sloped level rising 0.5 per unit, placed 2 above
        // its story. The edge records are left out on purpose, so that creation has to make them.
        if (tip == API_RoofID) {
            e.roof.poly = p;
            e.roof.roofClass = API_PolyRoofID;
            e.roof.level = 2;
            e.roof.eavesOverhang = 0.4;
            e.roof.levelNum = 1;
            e.roof.levelData[0].levelAngle = std::atan(0.5);
        }
        GSErrCode err = InPas([&] { return ACAPI_Element_Create(&e, &m); });
        ACAPI_DisposeElemMemoHdls(&m);
        // The guid is handed back whether or not creation succeeded, so callers check the error
        // first.
        if (g != nullptr) *g = e.header.guid;
        return err;
    }
};

TEST_F(PoligoaneSiTaieri, ConturValidSauNu) {
    const std::vector<API_Coord> patrat = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Caz {
        const char* ce;
        std::vector<std::vector<API_Coord>> inele;
        GSErrCode cod;
    };
    // A repeated corner is accepted. The bow tie crosses itself, the first bad hole crosses the
    // edge at x = 10, the second lies wholly outside, the two holes cross like a plus sign, and
    // the line encloses no area.
    const Caz cazuri[] = {
        {"patrat", {patrat}, NoError},
        {"cu gol", {patrat, {{2, 2}, {2, 4}, {4, 4}, {4, 2}}}, NoError},
        {"colt repetat", {{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}}, NoError},
        {"fundita", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, APIERR_IRREGULARPOLYGON},
        {"gol peste margine", {patrat, {{8, 2}, {8, 4}, {12, 4}, {12, 2}}}, APIERR_IRREGULARPOLYGON},
        {"gol in afara", {patrat, {{12, 2}, {12, 4}, {14, 4}, {14, 2}}}, APIERR_IRREGULARPOLYGON},
        {"goluri care se taie",
         {patrat, {{1, 2}, {1, 3}, {5, 3}, {5, 2}}, {{2, 1}, {2, 5}, {3, 5}, {3, 1}}},
         APIERR_IRREGULARPOLYGON},
        {"linie", {{{0, 0}, {5, 0}, {10, 0}}}, APIERR_IRREGULARPOLYGON},
    };
    // The same cases run for the three types, since they share one rule. The type is added to the
    // message to tell the runs apart.
    for (API_ElemTypeID tip : {API_SlabID, API_RoofID, API_MeshID})
        for (const Caz& c : cazuri) EXPECT_EQ(Cu(tip, c.inele), c.cod) << c.ce << " " << tip;
}

TEST_F(PoligoaneSiTaieri, AcoperisInApeSiTaieri) {
    API_Guid acoperis{};
    ASSERT_EQ(Cu(API_RoofID, {{{0, 0}, {6, 0}, {6, 4}, {0, 4}}}, &acoperis), NoError);
    API_ElementMemo m{};
    ASSERT_EQ(ACAPI_Element_GetMemo(acoperis, &m, APIMemoMask_RoofEdges), NoError);
    ASSERT_NE(m.roofEdges, nullptr);
    // Four corners and the closing point make five records, plus the unused slot 0.
    ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(m.roofEdges)), static_cast<Int32>(6 * sizeof(API_RoofEdgeData)));
    // The record of the closing point is checked too. The angle and the overhang must match those
    // given on the roof itself.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ((*m.roofEdges)[i].levelNum, 1);
        EXPECT_DOUBLE_EQ((*m.roofEdges)[i].levels[0].angle, std::atan(0.5));
        EXPECT_DOUBLE_EQ((*m.roofEdges)[i].levels[0].eavesOverhang, 0.4);
        EXPECT_EQ((*m.roofEdges)[i].levels[0].planeType, API_RoofPlane_Sloped);
    }
    // Change keeps what the records say.
    (*m.roofEdges)[2].levels[0].planeType = API_RoofPlane_Gable;
    API_Element el{};
    el.header.guid = acoperis;
    ASSERT_EQ(ACAPI_Element_Get(&el), NoError);
    // The element mask stays empty, so the change touches only what the memo mask names.
    API_Element masca{};
    ASSERT_EQ(InPas([&] { return ACAPI_Element_Change(&el, &masca, &m, APIMemoMask_RoofEdges, true); }), NoError);
    ACAPI_DisposeElemMemoHdls(&m);
    // The memo is disposed of and read again, so the gable comes from the stored roof and shows
    // that the records were not made anew from its slope.
    ASSERT_EQ(ACAPI_Element_GetMemo(acoperis, &m, APIMemoMask_RoofEdges), NoError);
    EXPECT_EQ((*m.roofEdges)[2].levels[0].planeType, API_RoofPlane_Gable);
    ACAPI_DisposeElemMemoHdls(&m);

    // Tops: the roof's level over its story, plus its slope over half the narrower side; a wall's
    // height over its base.
    API_Box3D b{};
    ASSERT_EQ(ACAPI_Element_CalcBounds(&el.header, &b), NoError);
    // The outline is 6 by 4, so half the narrower side is 2 and the slope adds 1, for a top at 4.
    EXPECT_DOUBLE_EQ(b.zMax, 1 + 2 + 0.5 * 2);
    API_Elem_Head perete{};
    perete.guid = GS::Guid("00000000-0000-0000-0000-0000000000C1").ToAPIGuid();
    ASSERT_EQ(ACAPI_Element_CalcBounds(&perete, &b), NoError);
    // The wall's base is its story at 1 plus the offset of 0.5, so its top is also at 4.
    EXPECT_DOUBLE_EQ(b.zMax, 1 + 0.5 + 2.5);

    // Trims are recorded with their kind, refused when scripted, and undone with their step.
    GS::Array<API_Guid> pereti;
    pereti.Push(perete.guid);
    EXPECT_EQ(ACAPI_Element_Trim_ElementsWith(pereti, acoperis, APITrim_KeepInside), APIERR_NOUNDOSCOPE);
    // The scripted failure is used up by one call: the next line gets -9, and the same trim then
    // succeeds without anything being reset.
    gazda::control::Esueaza("ACAPI_Element_Trim_ElementsWith", -9);
    EXPECT_EQ(InPas([&] { return ACAPI_Element_Trim_ElementsWith(pereti, acoperis, APITrim_KeepInside); }), -9);
    // Neither the call outside a step nor the failed one left a record, so the single entry below
    // belongs to the trim that succeeded.
    EXPECT_TRUE(gazda::control::Taieri().empty());
    ASSERT_EQ(InPas([&] { return ACAPI_Element_Trim_ElementsWith(pereti, acoperis, APITrim_KeepInside); }), NoError);
    auto t = gazda::control::Taieri();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].cu, acoperis);
    EXPECT_EQ(t[0].fel, APITrim_KeepInside);
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_TRUE(gazda::control::Taieri().empty());
}

}  // namespace
