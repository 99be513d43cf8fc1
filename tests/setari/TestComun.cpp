/*
 * Tests the shared helpers for Archicad attributes and elements: listing and finding by name,
 * copying or changing an attribute along with its definitions, deleting, and counting elements up
 * to a limit. Each test starts from the small project built in `SetUp`. Failures are armed through
 * `gazda::control::Esueaza` and hit a later host call, after which calls work again. The number of
 * live memory blocks is compared before and after, so that a path which forgets to release
 * definitions fails the test.
 */
#include <limits>
#include <string>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "comun/Proiect.hpp"

namespace {

// Builds a project with two named layers, one composite with a single skin, three building
// materials, and three elements of which two lie on layer 3. The expected counts and indexes in
// the tests below depend on these numbers.
class Atribute : public proba::Test {
protected:
    void SetUp() override {
        proba::Test::SetUp();
        proba::Proiect(R"("atribute":{"1":[{"index":2,"nume":"Pereți"},{"index":3,"nume":"Mobilier"}],
            "4":[{"index":1,"nume":"Zid 30","straturi":[{"material":2,"grosime":0.3}]}],
            "12":[{"index":1,"nume":"A"},{"index":2,"nume":"B"},{"index":3,"nume":"C"}]},
            "elemente":[{"tip":"wall","guid":"00000000-0000-0000-0000-000000000001","strat":3},
                        {"tip":"line","guid":"00000000-0000-0000-0000-000000000002","strat":3},
                        {"tip":"line","guid":"00000000-0000-0000-0000-000000000003","strat":2}])");
    }
};

TEST_F(Atribute, ListaNumeleSiCautareaDupaNume) {
    auto straturi = atribute::Atributele(API_LayerID);
    // Three layers although the project names two: the application layer sits at index 1 as well.
    ASSERT_EQ(straturi.size(), 3u);
    EXPECT_EQ(raspuns::Utf8(straturi[0].nume), "ARCHICAD Layer");
    // The name is held in `nume`; the record must not keep a pointer to the buffer it was read
    // into.
    EXPECT_EQ(straturi[0].rec.header.uniStringNamePtr, nullptr);
    EXPECT_EQ(atribute::NumeAtributUtf8(API_LayerID, APIApplicationLayerAttributeIndex), "ARCHICAD Layer");
    EXPECT_EQ(atribute::NumeAtributUtf8(API_LayerID, API_AttributeIndex{2}), "Pereți");
    // An index that does not exist gives an empty name, not an error.
    EXPECT_EQ(atribute::NumeAtributUtf8(API_LayerID, API_AttributeIndex{9}), "");

    API_Attribute gasit{};
    // The search ignores case, also for letters such as Ț in the next search.
    EXPECT_TRUE(atribute::DupaNumeAfisat(API_LayerID, "archicad LAYER", gasit));
    EXPECT_EQ(atribute::IndexCaNumar(gasit.header.index), 1);
    EXPECT_TRUE(atribute::DupaNumeAfisat(API_LayerID, "PEREȚI", gasit));
    EXPECT_EQ(atribute::IndexCaNumar(gasit.header.index), 2);
    // A marker value: a failed search must leave the caller's record as it was, so 77 has to
    // survive.
    gasit.header.index = API_AttributeIndex{77};
    EXPECT_FALSE(atribute::DupaNumeAfisat(API_LayerID, "Pere*", gasit));  // a name, never a pattern
    EXPECT_EQ(gasit.header.index.value, 77);

    // The second argument limits how many names are shown, and the ellipsis appears only if some
    // were left out: 2 of 3 gives "A, B…", 3 of 3 gives none. With limit 0 the ellipsis stands
    // alone, unless the type has no attributes.
    EXPECT_EQ(atribute::NumeleAtributelor(API_BuildingMaterialID, 2), "A, B…");
    EXPECT_EQ(atribute::NumeleAtributelor(API_BuildingMaterialID, 3), "A, B, C");
    EXPECT_EQ(atribute::NumeleAtributelor(API_BuildingMaterialID, 0), "…");
    EXPECT_EQ(atribute::NumeleAtributelor(API_ProfileID, 0), "");

    gazda::control::Esueaza("ACAPI_Attribute_Get", APIERR_GENERAL, 1);  // the second read fails: skipped
    EXPECT_EQ(atribute::NumeleAtributelor(API_BuildingMaterialID, 5), "A, C");
    // When the listing itself fails the result is an empty list, so a caller cannot tell this from
    // a type without attributes.
    gazda::control::Esueaza("ACAPI_Attribute_GetAttributesByType", APIERR_GENERAL);
    EXPECT_TRUE(atribute::Atributele(API_BuildingMaterialID).empty());
}

TEST_F(Atribute, CuDefinitiiCopiazaModificaSauRefuzaFaraSaScrie) {
    // Baseline for the two later comparisons; refused and failed calls have to release their
    // definitions just like successful ones.
    std::size_t blocuri = gazda::control::BlocuriVii();
    gazda::control::JurnalApeluri(true);
    gazda::control::GolesteApelurile();
    // Changes the record first and refuses afterwards. A non-empty text from the callback stops
    // the write, so the changed flag must not reach the project.
    auto refuz = [](API_Attribute& a, API_AttributeDefExt&) {
        a.header.flags = 1;
        return std::string("nu se poate");
    };
    EXPECT_EQ(atribute::CuDefinitii(API_CompWallID, API_AttributeIndex{1}, true, "Zid nou", refuz), "nu se poate");
    EXPECT_EQ(
        gazda::control::NumarApeluri("ACAPI_Attribute_CreateExt") + gazda::control::NumarApeluri("ACAPI_Attribute_ModifyExt"), 0);
    EXPECT_EQ(atribute::Atributele(API_CompWallID).size(), 1u);
    EXPECT_EQ(gazda::control::BlocuriVii(), blocuri);

    // a copy under a new name, with its skins
    auto groasa = [](API_Attribute&, API_AttributeDefExt& d) {
        (*d.cwall_compItems)[0].fillThick = 0.4;
        return std::string();
    };
    EXPECT_EQ(atribute::CuDefinitii(API_CompWallID, API_AttributeIndex{1}, true, "Zid 40", groasa), "");
    API_Attribute copie{};
    ASSERT_TRUE(atribute::DupaNumeAfisat(API_CompWallID, "zid 40", copie));
    EXPECT_EQ(copie.header.index.value, 2);
    API_AttributeDefExt d{};
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, copie.header.index, &d), NoError);
    EXPECT_DOUBLE_EQ((*d.cwall_compItems)[0].fillThick, 0.4);
    // Released before `d` is filled again; otherwise the first definitions would leak and the
    // block count at the end would not match.
    ACAPI_DisposeAttrDefsHdlsExt(&d);
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, API_AttributeIndex{1}, &d), NoError);
    EXPECT_DOUBLE_EQ((*d.cwall_compItems)[0].fillThick, 0.3);  // the source is untouched
    ACAPI_DisposeAttrDefsHdlsExt(&d);

    // a rename onto a taken name; an attribute that is not there; definitions that cannot be read
    EXPECT_EQ(atribute::CuDefinitii(API_CompWallID, API_AttributeIndex{1}, false, "Zid 40", {}),
              "Archicad a refuzat (cod -2130312915)");
    EXPECT_EQ(atribute::CuDefinitii(API_CompWallID, API_AttributeIndex{9}, false, "", {}),
              "Archicad n-a dat atributul (cod " + std::to_string(APIERR_NOTFOUND) + ")");
    // without its definitions nothing is written: writing empty ones would wipe the skins
    gazda::control::Esueaza("ACAPI_Attribute_GetDefExt", APIERR_GENERAL);
    // Shows whether the callback ran. It must not, since it would be handed definitions that were
    // never read.
    bool chemata = false;
    EXPECT_EQ(atribute::CuDefinitii(API_CompWallID, API_AttributeIndex{1}, false, "Zid 31",
                                    [&](API_Attribute&, API_AttributeDefExt&) {
                                        chemata = true;
                                        return std::string();
                                    }),
              "Archicad n-a dat atributul (cod " + std::to_string(APIERR_GENERAL) + ")");
    EXPECT_FALSE(chemata);
    // The rename to „Zid 31” must not have happened either.
    EXPECT_EQ(atribute::NumeAtributUtf8(API_CompWallID, API_AttributeIndex{1}), "Zid 30");
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, API_AttributeIndex{1}, &d), NoError);
    EXPECT_NE(d.cwall_compItems, nullptr);
    ACAPI_DisposeAttrDefsHdlsExt(&d);
    EXPECT_EQ(gazda::control::BlocuriVii(), blocuri);
    gazda::control::JurnalApeluri(false);
}

TEST_F(Atribute, StergereaDaCodulArchicad) {
    // Type and index are enough to identify the attribute to delete.
    API_Attr_Head cap{};
    cap.typeID = API_BuildingMaterialID;
    cap.index = API_AttributeIndex{3};
    EXPECT_EQ(atribute::StergeAtribut(cap), NoError);
    // The second deletion passes on Archicad's own error code unchanged.
    EXPECT_EQ(atribute::StergeAtribut(cap), APIERR_NOTFOUND);
    EXPECT_EQ(atribute::NumeleAtributelor(API_BuildingMaterialID, 5), "A, B");
}

// Counts each element it is offered, through `context`, which must point to an int, and accepts
// those on layer 3. The two numbers together show how many were visited and how many passed.
bool PeStratul3(const API_Elem_Head& cap, void* context) {
    ++*static_cast<int*>(context);
    return cap.layer.value == 3;
}

TEST_F(Atribute, NumaraElementeleCuLimita) {
    int vazute = 0;
    // With a limit far above the project size all three elements are visited and two pass.
    EXPECT_EQ(setari::NumaraElemente(PeStratul3, &vazute, 100000), 2);
    EXPECT_EQ(vazute, 3);
    vazute = 0;
    EXPECT_EQ(setari::NumaraElemente(PeStratul3, &vazute, 1), 1);
    EXPECT_EQ(vazute, 1);  // stops at the first that passes
    EXPECT_EQ(setari::NumaraElemente::Tipuri.front(), API_WallID);
    EXPECT_EQ(setari::NumaraElemente::Tipuri.back(), static_cast<API_ElemTypeID>(72));
}

}  // namespace
