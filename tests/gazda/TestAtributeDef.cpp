// Definitions of line types and fills in the older form: what is made with them reads back, and
// every block handed out is released.
#include <gtest/gtest.h>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

// Builds a handle sized exactly to the list and copies the items in. The caller owns it; here it
// goes into an API_AttributeDef, and Creeaza releases it with the rest of that definition.
template <class T>
T** Bloc(std::initializer_list<T> v) {
    T** h = BMAllocateTypedHandle<T>(v.size());
    std::copy(v.begin(), v.end(), *h);
    return h;
}

// Counts items from the handle's byte size, so three API_Coord read as 3. A null handle counts as
// 0, which is how a part the definition never had is checked.
template <class T>
std::size_t Cate(T** h) {
    return h == nullptr ? 0 : static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(h))) / sizeof(T);
}

class AtributeDef : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        gazda::control::ProiectNou();
    }
    // Makes the attribute in an undoable step, then releases d's handles whatever the outcome, so
    // the caller must not touch them afterwards. The index returned is the one creation wrote into
    // a's header.
    static API_AttributeIndex Creeaza(API_Attribute& a, const char* nume, API_AttributeDef* d) {
        GS::UniString u(nume);
        a.header.uniStringNamePtr = &u;
        EXPECT_EQ(ACAPI_CallUndoableCommand("proba", [&] { return ACAPI_Attribute_Create(&a, d); }), NoError) << nume;
        ACAPI_DisposeAttrDefsHdls(d);
        return a.header.index;
    }
};

TEST_F(AtributeDef, DefinitiileSeCitescInapoiSiBlocurileSeElibereaza) {
    // Taken before the first handle is allocated, so both later comparisons catch a block left by
    // creation or by reading.
    const std::size_t vii = gazda::control::BlocuriVii();
    API_Attribute linie{};
    linie.header.typeID = API_LinetypeID;
    linie.linetype.type = APILine_DashedLine;
    API_AttributeDef dl{};
    dl.ltype_dashItems = Bloc<API_DashItems>({{0.5, 0.25}, {1, 0.5}});
    API_AttributeIndex il = Creeaza(linie, "Intrerupta", &dl);

    API_Attribute simbol{};
    simbol.header.typeID = API_FilltypeID;
    simbol.filltype.subType = APIFill_Symbol;
    API_AttributeDef ds{};
    ds.sfill_Lines = Bloc<API_SFill_Line>({{{0, 0}, {1, 1}}});
    ds.sfill_SolidFills = Bloc<API_SFill_SolidFill>({{3, 1, 0, {}}});
    // One triangle: three vertices, with the single sub-polygon ending at 3.
    ds.sfill_SolidFill_Vertices = Bloc<API_Coord>({{0, 0}, {1, 0}, {0, 1}});
    ds.sfill_SolidFill_SubPolyEnds = Bloc<Int32>({3});
    API_AttributeIndex is = Creeaza(simbol, "Motiv", &ds);

    API_Attribute plina{};
    plina.header.typeID = API_FilltypeID;
    plina.filltype.subType = APIFill_Solid;
    API_AttributeIndex ip = Creeaza(plina, "Plina", nullptr);
    EXPECT_EQ(gazda::control::BlocuriVii(), vii);

    API_AttributeDef d{};
    ASSERT_EQ(ACAPI_Attribute_GetDef(API_LinetypeID, il, &d), NoError);
    ASSERT_EQ(Cate(d.ltype_dashItems), 2u);
    EXPECT_DOUBLE_EQ((*d.ltype_dashItems)[1].dash, 1);
    // d is used again for the next definition, so its handles must go first or they would be lost.
    ACAPI_DisposeAttrDefsHdls(&d);
    ASSERT_EQ(ACAPI_Attribute_GetDef(API_FilltypeID, is, &d), NoError);
    EXPECT_EQ(Cate(d.sfill_Lines), 1u);
    EXPECT_EQ(Cate(d.sfill_SolidFill_Vertices), 3u);
    EXPECT_EQ(Cate(d.sfill_HotSpots), 0u);
    ACAPI_DisposeAttrDefsHdls(&d);
    ASSERT_EQ(ACAPI_Attribute_GetDef(API_FilltypeID, ip, &d), NoError);
    EXPECT_EQ(d.fill_lineItems, nullptr);
    // Neither the solid fill nor the failed read leaves a block behind, so the count below matches
    // without another release.
    EXPECT_EQ(ACAPI_Attribute_GetDef(API_FilltypeID, API_AttributeIndex{99}, &d), APIERR_NOTFOUND);
    EXPECT_EQ(gazda::control::BlocuriVii(), vii);
}

}  // namespace
