// The host's 2D elements: what Create refuses, moving elements between layers one by one or all
// at once, group suspension and the regularisation of irregular polygons.
#include <gtest/gtest.h>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

// Layer 2 is refused as locked and layer 4 as hidden, which their flags 2 and 1 bring about; layer
// 3 accepts elements. The tests also move lines to layer 1, which the host has without its being
// listed, and use 9 as an index that does not exist.
const char* kProiect = R"({"format":"gazda","etaje":[{"index":0}],
    "atribute":{"1":[{"index":2,"nume":"Blocat","flags":2},{"index":3,"nume":"Liber"},{"index":4,"nume":"Ascuns","flags":1}]}})";

class Elemente2D : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(kProiect), NoError);
    }
    void TearDown() override { gazda::control::FaraEsecuri(); }

    static GSErrCode InPas(const std::function<GSErrCode()>& f) { return ACAPI_CallUndoableCommand("proba", f); }

    // A line on layer 3, grouped or of a module when asked.
    static API_Guid Linie(const API_Guid& grup = APINULLGuid, const API_Guid& modul = APINULLGuid) {
        // The element is built from zeros rather than from defaults, so what is not set here stays
        // 0: the line starts at (0, 0) on story 0.
        API_Element e{};
        e.header.type = ElemType(API_LineID);
        e.header.layer = API_AttributeIndex{3};
        e.header.groupGuid = grup;
        e.header.hotlinkGuid = modul;
        e.header.renovationStatus = API_NewStatus;
        e.line.endC = API_Coord{1, 0};
        EXPECT_EQ(InPas([&] { return ACAPI_Element_Create(&e, nullptr); }), NoError);
        return e.header.guid;
    }

    // A fill of one ring, closed by repeating its first point.
    static GSErrCode Hasura(const std::vector<API_Coord>& inel, Int32 nCoords = -1) {
        API_Element e{};
        e.header.type = ElemType(API_HatchID);
        API_ElementMemo m{};
        // Entry 0 is unused and the closing point needs one more, hence the 2. A triangle takes
        // five entries: corners in 1 to 3, the first corner again in 4, and 4 as the ring's end in
        // pends[1].
        m.coords = BMAllocateTypedHandle<API_Coord>(inel.size() + 2);
        m.pends = BMAllocateTypedHandle<Int32>(2);
        m.parcs = BMAllocateTypedHandle<API_PolyArc>(0);
        for (std::size_t i = 0; i < inel.size(); ++i) (*m.coords)[i + 1] = inel[i];
        (*m.coords)[inel.size() + 1] = inel[0];
        (*m.pends)[1] = static_cast<Int32>(inel.size() + 1);
        // A negative nCoords stands for the true count. Another value makes the header disagree
        // with the blocks while the ring itself stays valid.
        e.hatch.poly = API_Polygon{nCoords >= 0 ? nCoords : static_cast<Int32>(inel.size() + 1), 1, 0};
        GSErrCode err = InPas([&] { return ACAPI_Element_Create(&e, &m); });
        // The blocks stay the caller's whether Create succeeds or fails, so they are released
        // before either result is returned.
        ACAPI_DisposeElemMemoHdls(&m);
        return err;
    }

    // The element is not read first: the mask marks the layer alone, so the zeros in the other
    // fields of e never reach the stored element.
    static GSErrCode PeStrat(const API_Guid& g, Int32 strat) {
        API_Element e{}, masca{};
        e.header.guid = g;
        e.header.layer = API_AttributeIndex{strat};
        masca.header.layer = API_AttributeIndex{-1};
        return InPas([&] { return ACAPI_Element_Change(&e, &masca, nullptr, 0, true); });
    }
};

TEST_F(Elemente2D, CreateRefuza) {
    API_Element e{};
    e.header.type = ElemType(API_LineID);
    e.header.floorInd = 3;
    EXPECT_EQ(InPas([&] { return ACAPI_Element_Create(&e, nullptr); }), APIERR_BADINDEX);
    // Back to the only story, so that the next two refusals can come only from the layer.
    e.header.floorInd = 0;
    e.header.layer = API_AttributeIndex{2};
    EXPECT_EQ(InPas([&] { return ACAPI_Element_Create(&e, nullptr); }), APIERR_LAYERLOCKED);
    e.header.layer = API_AttributeIndex{9};
    EXPECT_EQ(InPas([&] { return ACAPI_Element_Create(&e, nullptr); }), APIERR_BADINDEX);

    std::size_t vii = gazda::control::BlocuriVii();
    // The same triangle passes with its true count of 4 and fails below with 9.
    EXPECT_EQ(Hasura({{0, 0}, {1, 0}, {1, 1}}), NoError);
    EXPECT_EQ(Hasura({{0, 0}, {1, 0}, {1, 1}}, 9), APIERR_IRREGULARPOLYGON);       // counts beyond the blocks
    EXPECT_EQ(Hasura({{0, 0}, {2, 2}, {2, 0}, {0, 2}}), APIERR_IRREGULARPOLYGON);  // the outline crosses itself
    // The block count must be unchanged after one success and two refusals, so no path may keep
    // memory.
    EXPECT_EQ(gazda::control::BlocuriVii(), vii);
}

TEST_F(Elemente2D, BlocuriDeZeroOctetiSiAlocareEsuata) {
    GSHandle h = BMAllocateHandle(0, 0, 0);
    // A block of no bytes still has a handle, distinct from a failed allocation. Hasura relies on
    // this for its empty list of arcs.
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(BMGetHandleSize(h), 0);
    BMKillHandle(&h);
    gazda::control::EsueazaAlocarea(2);
    // The initialisers run from left to right, so b is the second allocation after the call above.
    // That c succeeds shows that the failure strikes once.
    GSHandle a = BMAllocateHandle(8, 0, 0), b = BMAllocateHandle(8, 0, 0), c = BMAllocateHandle(8, 0, 0);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_NE(c, nullptr);
    BMKillHandle(&a);
    BMKillHandle(&c);
}

TEST_F(Elemente2D, MutareaPeAltStratSiGrupurile) {
    API_Guid simplu = Linie(), grupat = Linie(GS::Guid::Generate().ToAPIGuid()),
             modul = Linie({}, GS::Guid::Generate().ToAPIGuid());
    EXPECT_EQ(PeStrat(simplu, 2), APIERR_LAYERLOCKED);
    EXPECT_EQ(PeStrat(simplu, 4), APIERR_LAYERHIDDEN);
    // Layer 1 is neither locked nor hidden, so this refusal and the next come from the module and
    // the group.
    EXPECT_EQ(PeStrat(modul, 1), APIERR_REFUSED);
    EXPECT_EQ(PeStrat(grupat, 1), APIERR_REFUSED);

    // All or none: the grouped line stops the whole change until groups are suspended.
    API_Element implicit{}, masca{};
    implicit.header.type = ElemType(API_LineID);
    implicit.header.layer = API_AttributeIndex{1};
    masca.header.layer = API_AttributeIndex{-1};
    // The free line stands first: a change applied one by one would have moved it before reaching
    // the grouped one. The layer check below would then read 1 instead of 3.
    auto ambele = [&] { return ACAPI_Element_ChangeMore({simplu, grupat}, &implicit, nullptr, &masca, 0, true); };
    EXPECT_EQ(InPas(ambele), APIERR_REFUSED);
    API_Elem_Head h{};
    h.guid = simplu;
    ACAPI_Element_GetHeader(&h);
    EXPECT_EQ(h.layer.value, 3);

    bool pornit = true;
    ASSERT_EQ(InPas([] { return ACAPI_Grouping_Tool({}, APITool_SuspendGroups, nullptr); }), NoError);
    ASSERT_EQ(ACAPI_View_IsSuspendGroupOn(&pornit), NoError);
    EXPECT_TRUE(pornit);
    EXPECT_EQ(InPas(ambele), NoError);
    ACAPI_Element_GetHeader(&h);
    EXPECT_EQ(h.layer.value, 1);
    // The layer change is the latest step, so one Undo brings the line back to layer 3.
    EXPECT_TRUE(gazda::control::Undo());
    ACAPI_Element_GetHeader(&h);
    EXPECT_EQ(h.layer.value, 3);
    ACAPI_Grouping_Tool({}, APITool_SuspendGroups, nullptr);
}

TEST_F(Elemente2D, RegularizareaImparteConturulIncrucisat) {
    std::size_t vii = gazda::control::BlocuriVii();
    API_RegularizedPoly p{};
    p.coords = BMAllocateTypedHandle<API_Coord>(6);
    p.pends = BMAllocateTypedHandle<Int32>(2);
    // The diagonals cross at (1, 1), which belongs to both results: the triangles (0, 0), (1, 1),
    // (0, 2) and (1, 1), (2, 2), (2, 0).
    const API_Coord fundita[] = {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}};
    for (int i = 0; i < 5; ++i) (*p.coords)[i + 1] = fundita[i];
    (*p.pends)[1] = 5;
    Int32 n = 0;
    API_RegularizedPoly** lista = nullptr;
    ASSERT_EQ(ACAPI_Polygon_RegularizePolygon(&p, &n, &lista), NoError);
    ASSERT_EQ(n, 2);
    for (Int32 i = 0; i < n; ++i) {
        // A reference, so that the disposal below works on the entry in the list and not on a
        // copy.
        API_RegularizedPoly& r = (*lista)[i];
        // A coordinate is two doubles, 16 bytes, which turns the block's size into a count of
        // entries.
        EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(r.coords)) / 16, 5);  // three corners, closed, from entry 1
        EXPECT_EQ((*r.pends)[1], 4);
        EXPECT_EQ((*r.vertexIDs)[0], 3u);
        ACAPI_Polygon_DisposeRegularizedPoly(&r);
    }
    // The list is a block of its own. It goes after its entries, whose handles could not be
    // reached without it.
    GSHandle h = reinterpret_cast<GSHandle>(lista);
    BMKillHandle(&h);
    ACAPI_Polygon_DisposeRegularizedPoly(&p);
    EXPECT_EQ(gazda::control::BlocuriVii(), vii);
}

}  // namespace
