/*
 * Tests the section that reads and changes the default settings of the drawing tools. Citit
 * returns the whole section as JSON, Pregatit only prepares a change, and Schimba prepares and
 * applies it; the results are then checked in the defaults held by the host. Names are resolved
 * against the project's attributes and also against the batch, a shared record of what earlier
 * operations in a request plan to create. That record outlives a single test, so the fixture
 * resets it before and after each one.
 */
#include <cstring>

#include "Atribute/Atribute.hpp"
#include "Lot.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "setari/Domeniu.hpp"

namespace {

using proba::Citit;
using proba::Pregatit;
using proba::Schimba;

class Implicite : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        // The attributes that tests assign have different indexes (layer 2, composite 5, category
        // 3, fill 4), so a value stored from the wrong kind would show up as a wrong number.
        proba::Proiect(R"("atribute":{"1":[{"index":1,"nume":"\u0001"},{"index":2,"nume":"Pereti"}],
            "4":[{"index":5,"nume":"Zidărie 30"}],"12":[{"index":7,"nume":"Cărămidă"}],"7":[{"index":3,"nume":"Dormitor"}],
            "3":[{"index":4,"nume":"Plină"}]})");
        lot::Incepe();
    }
    void TearDown() override {
        // Names noted by a test would otherwise still count as planned in whatever runs next, and
        // a missing layer could then pass prepare.
        lot::Incepe();
        Test::TearDown();
    }
    static API_Element Implicitele(API_ElemTypeID tip) {
        API_Element e{};
        // The host picks the tool by the type in the header, so it has to be set before the call.
        e.header.type = ElemType(tip);
        EXPECT_EQ(ACAPI_Element_GetDefaults(&e, nullptr), NoError);
        return e;
    }
    // Makes a tool's default structure the composite with index 5, "Zidărie 30". It handles walls
    // and slabs only: any type other than a wall is written through the slab fields.
    static void Compozit(API_ElemTypeID tip) {
        API_Element e = Implicitele(tip);
        auto& rec = tip == API_WallID ? e.wall.modelElemStructureType : e.slab.modelElemStructureType;
        rec = API_CompositeStructure;
        (tip == API_WallID ? e.wall.composite : e.slab.composite) = API_AttributeIndex{5};
        // Goes straight to the host's control interface, so the starting state doesn't depend on
        // the code under test.
        gazda::control::SeteazaImplicite(e);
    }
};

TEST_F(Implicite, CitesteUneltele) {
    Compozit(API_SlabID);
    // A search from position 0 that must return 0 checks the start of the text only. The middle
    // and the end are covered by the two searches after it, so tools in between may change without
    // breaking this test.
    std::string t = Citit("implicite");
    EXPECT_EQ(
        t.rfind(
            R"({"perete":{"strat":"ARCHICAD Layer","grosime_m":0.3,"inaltime_m":3.0,"structura":"simpla","material":""},)"
            R"("placa":{"strat":"ARCHICAD Layer","grosime_m":0.2,"structura":"compozit","compozit":"Zidărie 30"},)"
            R"("acoperis":{"strat":"ARCHICAD Layer","structura":"simpla","material":""},"zona":{"strat":"ARCHICAD Layer","categorie":"","inaltime_m":2.8},)"
            R"("stalp":{"strat":"ARCHICAD Layer","inaltime_m":3.0},"grinda":{"strat":"ARCHICAD Layer"},)",
            0),
        0u)
        << t;
    EXPECT_NE(t.find(R"("hasura":{"strat":"ARCHICAD Layer","hasura":""},)"), std::string::npos) << t;
    EXPECT_NE(t.find(R"("polilinie":{"strat":"ARCHICAD Layer"}})"), std::string::npos) << t;

    gazda::control::Esueaza("ACAPI_Element_GetDefaults", APIERR_GENERAL);  // the first tool only
    // A tool whose defaults can't be read is skipped and the rest are still listed, so the answer
    // now begins with the slab.
    EXPECT_EQ(Citit("implicite").rfind(R"({"placa":)", 0), 0u);
}

TEST_F(Implicite, PeretelePrimesteStratulSiGrosimea) {
    auto p = Schimba("implicite", R"("unealta":"perete","strat":"pereti","grosime":0.3)");
    ASSERT_EQ(p.refuz, "");
    // The proposal repeats the layer as typed, "pereti", though the layer found is "Pereti" with
    // index 2.
    EXPECT_EQ(p.op.propunere, "Unealta perete, implicit: stratul „pereti”, grosimea 0,30 m");
    API_Element e = Implicitele(API_WallID);
    EXPECT_EQ(e.header.layer, API_AttributeIndex{2});
    EXPECT_EQ(e.wall.thickness, 0.3);
    EXPECT_EQ(Pregatit("implicite", R"("unealta":"perete","strat":"Pereti","grosime":0.3)").op.propunere,
              "Unealta perete, implicit: stratul „Pereti”, grosimea 0,30 m");

    // A height of exactly 100 is accepted, while the refusals below show 100.01 rejected: the
    // upper limit is inclusive.
    ASSERT_EQ(Schimba("implicite", R"("unealta":"zona","categorie":"DORMITOR","inaltime":100)").refuz, "");
    EXPECT_EQ(Implicitele(API_ZoneID).zone.catInd, API_AttributeIndex{3});
    EXPECT_EQ(Implicitele(API_ZoneID).zone.roomHeight, 100);
    ASSERT_EQ(Schimba("implicite", R"("unealta":"hasura","hasura":"plină")").refuz, "");
    EXPECT_EQ(Implicitele(API_HatchID).hatch.fillInd, API_AttributeIndex{4});
    // Naming a composite must change two fields together, the structure type and the index; the
    // index alone would leave the roof basic.
    ASSERT_EQ(Schimba("implicite", R"("unealta":"acoperis","compozit":"Zidărie 30")").refuz, "");
    EXPECT_EQ(Implicitele(API_RoofID).roof.modelElemStructureType, API_CompositeStructure);
    EXPECT_EQ(Implicitele(API_RoofID).roof.composite, API_AttributeIndex{5});
}

TEST_F(Implicite, Refuzuri) {
    struct Caz {
        const char* membri;
        const char* refuz;
    };
    // Cases below keep pointers into this string, so it must be declared before them and stay
    // unchanged. The tool name is matched with its case: "Perete" gets the same answer as no tool
    // at all.
    const std::string unelte =
        "la implicite dai `unealta`: perete, placa, acoperis, zona, stalp, grinda, usa, fereastra, obiect, lampa, hasura, text, "
        "eticheta, cota, cota_nivel, scara, balustrada, perete_cortina, linie, polilinie";
    // Thickness must be a number above 0 and at most 5, so 0, 5.001 and the text "0.3" are all
    // refused. An empty `material` still conflicts with `compozit`, yet on its own it counts as
    // nothing to change. The `_m` spellings are the same setting: giving both is a conflict, and a
    // bad `inaltime_m` is reported as `inaltime`.
    const Caz cazuri[] = {
        {R"("unealta":"Perete","grosime":0.3)", unelte.c_str()},
        {R"("grosime":0.3)", unelte.c_str()},
        {R"("unealta":"zona","grosime":0.3)", "`grosime` merge la perete și placă"},
        {R"("unealta":"perete","grosime":0)", "`grosime` e în metri"},
        {R"("unealta":"perete","grosime":"0.3")", "`grosime` e în metri"},
        {R"("unealta":"perete","grosime":5.001)", "`grosime` e în metri"},
        {R"("unealta":"stalp","inaltime":100.01)", "`inaltime` e în metri"},
        {R"("unealta":"grinda","inaltime":1)", "`inaltime` merge la perete, stâlp și zonă"},
        {R"("unealta":"perete","material":"Cărămidă","compozit":"Zidărie 30")",
         "dai `material` (structură simplă) SAU `compozit`, nu amândouă"},
        {R"("unealta":"perete","material":"","compozit":"Zidărie 30")",
         "dai `material` (structură simplă) SAU `compozit`, nu amândouă"},
        {R"("unealta":"zona","material":"Cărămidă")", "`material` / `compozit` merg la perete, placă și acoperiș"},
        {R"("unealta":"perete","material":"")",
         "la implicite dai măcar unul din: strat, grosime, inaltime, material, compozit, categorie, hasura"},
        {R"("unealta":"perete","categorie":"Dormitor")", "`categorie` merge la zonă"},
        {R"("unealta":"zona","hasura":"Plină")", "`hasura` merge la unealta hasura (Fill)"},
        {R"("unealta":"perete","strat":"Nu-i")", "nu există stratul „Nu-i” (numele exact din velto_archicad_atribute)"},
        {R"("unealta":"perete","grosime":0.3,"grosime_m":0.3)", "dai `grosime` sau `grosime_m`, nu amândouă"},
        {R"("unealta":"stalp","inaltime_m":0)", "`inaltime` e în metri"},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(Pregatit("implicite", c.membri).refuz, c.refuz) << c.membri;
    // Exactly 5 m is still allowed, the other side of the 5.001 case.
    EXPECT_EQ(Pregatit("implicite", R"("unealta":"perete","grosime":5)").refuz, "");
    // The keys as the read spells them are taken too.
    EXPECT_EQ(Pregatit("implicite", R"("unealta":"perete","grosime_m":0.25,"inaltime_m":2.8)").op.propunere,
              "Unealta perete, implicit: grosimea 0,25 m, înălțimea 2,80 m");
    // The members are valid here, so the refusal can come from the action alone.
    EXPECT_EQ(Pregatit("implicite", R"("unealta":"perete","grosime":1)", "sterge").refuz, "la implicite, `actiune` e modifica");
}

// A thickness on a composite default says that the structure becomes basic, and does so.
TEST_F(Implicite, GrosimeaPeCompozit) {
    Compozit(API_WallID);
    auto p = Schimba("implicite", R"("unealta":"perete","grosime":0.25)");
    ASSERT_EQ(p.refuz, "");
    EXPECT_EQ(p.op.propunere, "Unealta perete, implicit: grosimea 0,25 m; structura devine simplă");
    EXPECT_EQ(Implicitele(API_WallID).wall.modelElemStructureType, API_BasicStructure);
    // The first change has already made the wall basic, so the note about the structure must not
    // appear again.
    EXPECT_EQ(Pregatit("implicite", R"("unealta":"perete","grosime":0.3)").op.propunere,
              "Unealta perete, implicit: grosimea 0,30 m");
}

// A layer that an earlier operation of the request creates is set by its real index; one that was
// not created after all is refused at apply, never written as index 0.
TEST_F(Implicite, StratDinLot) {
    // Notes the layer as planned without creating it, the state prepare sees when an earlier
    // operation is going to add it.
    lot::Noteaza(lot::Straturi, "Nou");
    const std::string membri = R"("unealta":"perete","strat":"nou")";
    auto p = Pregatit("implicite", membri);
    ASSERT_EQ(p.refuz, "");
    EXPECT_EQ(p.op.propunere, "Unealta perete, implicit: stratul „nou”");
    // Prepare relied on the plan, but apply needs a real layer and finds none. The check after it
    // confirms that the default layer was left alone.
    EXPECT_EQ(proba::Aplicat("implicite", membri, p), "nu există stratul „nou” (nu s-a creat)");
    EXPECT_EQ(Implicitele(API_WallID).header.layer, APIApplicationLayerAttributeIndex);

    std::string refuz;
    // The operation prepared before the layer existed is reused, so the index can't have been
    // fixed at prepare and must be looked up during apply. Creation and apply share one undoable
    // step, and the refusal is carried out of the lambda to be checked afterwards.
    ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] {
        API_Attribute a{};
        a.header.typeID = API_LayerID;
        std::strcpy(a.header.name, "Nou");
        EXPECT_EQ(ACAPI_Attribute_Create(&a, nullptr), NoError);
        refuz =
            setari::Aplica(proba::Json(R"({"tip":"setare","sectiune":"implicite","actiune":"modifica",)" + membri + "}"), &p.op);
        return NoError;
    });
    EXPECT_EQ(refuz, "");
    API_Attribute a{};
    ASSERT_TRUE(atribute::DupaNumeAfisat(API_LayerID, "Nou", a));
    // Guards the comparison below: two zero indexes would be equal and prove nothing.
    EXPECT_NE(a.header.index, API_AttributeIndex{0});
    EXPECT_EQ(Implicitele(API_WallID).header.layer, a.header.index);
}

TEST_F(Implicite, ErorileLuiArchicad) {
    gazda::control::Esueaza("ACAPI_Element_GetDefaults", APIERR_GENERAL);
    EXPECT_EQ(Schimba("implicite", R"("unealta":"stalp","inaltime":2)").refuz,
              "Archicad n-a dat implicitele uneltei (cod " + std::to_string(APIERR_GENERAL) + ")");
    // Here the defaults are read normally and the write is what fails, so the host's code is
    // reported with a different message.
    gazda::control::Esueaza("ACAPI_Element_ChangeDefaults", APIERR_REFUSED);
    EXPECT_EQ(Schimba("implicite", R"("unealta":"stalp","inaltime":2)").refuz,
              "Archicad a refuzat (cod " + std::to_string(APIERR_REFUSED) + ")");
    // The height is still 3, not the 2 requested, so neither failure left a partial change.
    EXPECT_EQ(Implicitele(API_ColumnID).column.height, 3);
}

}  // namespace
