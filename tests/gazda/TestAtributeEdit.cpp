/*
 * Checks how the host creates, renames, copies and deletes attributes, and what each change does
 * to whatever names them. Every fixture loads its own project text, changes it through the ACAPI
 * calls and reads the result back through small helpers that return plain indexes or names.
 * Changes run through InPas form one undoable step, which Undo then takes back; changes made
 * directly stay. The later fixtures keep index 1 of a kind in use by elements, defaults,
 * parameters or favourites, delete it, and compare those users before the deletion, after it and
 * after Undo.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Control.hpp"
#include "ControlAtribute.hpp"
#include "Gazda.hpp"

namespace {

// Layers 2 and 3 join the built-in layer 1, so the next free index is 4. Both walls and the
// composite's only skin use building material 2, but the walls stand on different layers, so
// deleting layer 3 takes one wall and leaves the other to show what happens to the material.
const char* kProiect = R"({"format":"gazda",
    "atribute":{"1":[{"index":2,"nume":"Pereti"},{"index":3,"nume":"Mobilier"}],
                "4":[{"index":1,"nume":"Zid","straturi":[{"material":2,"grosime":0.3}]}],
                "12":[{"index":1,"nume":"Generic"},{"index":2,"nume":"Caramida"}]},
    "elemente":[{"tip":"wall","guid":"00000000-0000-0000-0000-000000000001","strat":3,"buildingMaterial":2},
                {"tip":"wall","guid":"00000000-0000-0000-0000-000000000002","strat":2,"buildingMaterial":2}]})";

const API_Guid kPerete = GS::Guid("00000000-0000-0000-0000-000000000001").ToAPIGuid();
const API_Guid kAltPerete = GS::Guid("00000000-0000-0000-0000-000000000002").ToAPIGuid();

class AtributeEdit : public ::testing::Test {
protected:
    // The project is loaded anew for each test, so the indexes the tests expect, such as 4 for the
    // first new layer, don't depend on the order in which they run.
    void SetUp() override {
        gazda::control::FaraEsecuri();
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(kProiect), NoError);
    }
};

// Reads the name through the header's string pointer, so it isn't limited to the fixed name field.
// If the read fails it gives "(lipsa)", which lets a test check that an attribute is gone with the
// same comparison as a name.
std::string Nume(API_AttrTypeID tip, Int32 index) {
    API_Attribute a{};
    GS::UniString nume;
    a.header.typeID = tip;
    a.header.index = API_AttributeIndex{index};
    a.header.uniStringNamePtr = &nume;
    return ACAPI_Attribute_Get(&a) == NoError ? nume.ToUtf8() : "(lipsa)";
}

// Puts the name in the fixed field and leaves the string pointer null. A test with a name too long
// for that field passes an empty one here and sets the pointer itself.
API_Attribute Strat(const char* nume) {
    API_Attribute a{};
    a.header.typeID = API_LayerID;
    std::snprintf(a.header.name, sizeof a.header.name, "%s", nume);
    return a;
}

// Whatever f changes becomes one step, taken back by a single Undo, and f's error code comes out
// as the result. A change made without this wrapper is not part of any step, and the tests use
// that difference.
GSErrCode InPas(const std::function<GSErrCode()>& f) { return ACAPI_CallUndoableCommand("VELTO: proba", f); }

TEST_F(AtributeEdit, CreareaDaIndexSiGuidNoiSiRefuzaNumeleLuat) {
    API_Attribute a = Strat("Cote");
    ASSERT_EQ(InPas([&] { return ACAPI_Attribute_Create(&a, nullptr); }), NoError);
    // Layers 1, 2 and 3 exist, so the new one gets 4.
    EXPECT_EQ(a.header.index.value, 4);
    EXPECT_NE(a.header.guid, APINULLGuid);
    EXPECT_EQ(Nume(API_LayerID, 4), "Cote");

    API_Attribute acelasi = Strat("Pereti");
    EXPECT_EQ(ACAPI_Attribute_Create(&acelasi, nullptr), APIERR_NAMEINUSE);
    API_Attribute acelasiExt = Strat("Pereti");
    EXPECT_EQ(ACAPI_Attribute_CreateExt(&acelasiExt, nullptr), APIERR_NAMEINUSE);
    // Made outside a step, it takes index 5 after "Cote" and must outlive the Undo below.
    API_Attribute afara = Strat("Scari");
    EXPECT_EQ(ACAPI_Attribute_Create(&afara, nullptr), NoError);
    // An empty name is refused as a bad parameter, not as a name in use.
    API_Attribute gol = Strat("");
    EXPECT_EQ(ACAPI_Attribute_Create(&gol, nullptr), APIERR_BADPARAMETERS);

    // Takes back only the step that made "Cote": index 4 is empty again while 5 keeps its layer.
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(Nume(API_LayerID, 4), "(lipsa)");
    EXPECT_EQ(Nume(API_LayerID, 5), "Scari");  // made outside the step, it stays
}

// A name taken by another attribute of the kind, in any letter case, is refused on creation as on
// renaming, with the same code; a kind's names never clash with another kind's.
TEST_F(AtributeEdit, NumeleDiferitDoarPrinLitereEsteLuat) {
    for (const char* nume : {"PERETI", "pereti", "PeReTi", "mobilier"}) {
        API_Attribute a = Strat(nume);
        EXPECT_EQ(ACAPI_Attribute_Create(&a, nullptr), APIERR_NAMEINUSE) << nume;
        API_Attribute ext = Strat(nume);
        EXPECT_EQ(ACAPI_Attribute_CreateExt(&ext, nullptr), APIERR_NAMEINUSE) << nume;

        API_Attribute redenumit{};
        GS::UniString vechi;
        redenumit.header.typeID = API_LayerID;
        // The layer renamed must not be the one that already owns the name, since a layer may take
        // its own name in other letters. "mobilier" belongs to layer 3, so layer 2 is renamed; the
        // other spellings belong to layer 2, so layer 3 is.
        redenumit.header.index = API_AttributeIndex{std::string(nume) == "mobilier" ? 2 : 3};
        redenumit.header.uniStringNamePtr = &vechi;
        // Fills the record with the layer's present values, so that the change asked for below
        // differs only in its name.
        ASSERT_EQ(ACAPI_Attribute_Get(&redenumit), NoError);
        GS::UniString nou(nume);
        redenumit.header.uniStringNamePtr = &nou;
        EXPECT_EQ(ACAPI_Attribute_Modify(&redenumit, nullptr), APIERR_NAMEINUSE) << nume;
    }
    // None of the refused creations left a layer behind.
    EXPECT_EQ(Nume(API_LayerID, 4), "(lipsa)");

    // The same letters are free here, because "Pereti" is a layer's name and this is a building
    // material.
    API_Attribute altFel{};
    altFel.header.typeID = API_BuildingMaterialID;
    std::snprintf(altFel.header.name, sizeof altFel.header.name, "%s", "PERETI");
    EXPECT_EQ(ACAPI_Attribute_Create(&altFel, nullptr), NoError);
    // Letter case is ignored beyond ASCII too: ă and Ă count as the same letter.
    API_Attribute diacritice = Strat("Mobilă");
    ASSERT_EQ(ACAPI_Attribute_Create(&diacritice, nullptr), NoError);
    API_Attribute mari = Strat("MOBILĂ");
    EXPECT_EQ(ACAPI_Attribute_Create(&mari, nullptr), APIERR_NAMEINUSE);
}

// A layer made outside any step: its index, or the code of the refusal.
Int32 Creat(const char* nume) {
    API_Attribute a = Strat(nume);
    GSErrCode err = ACAPI_Attribute_Create(&a, nullptr);
    return err == NoError ? a.header.index.value : err;
}

// Reads the layer first so that Modify gets its other values unchanged, then points the header at
// the new name. A missing index returns the read's error and nothing is modified.
GSErrCode Redenumit(Int32 index, const char* nume) {
    API_Attribute a{};
    GS::UniString vechi;
    a.header.typeID = API_LayerID;
    a.header.index = API_AttributeIndex{index};
    a.header.uniStringNamePtr = &vechi;
    if (GSErrCode err = ACAPI_Attribute_Get(&a); err != NoError) return err;
    GS::UniString nou(nume);
    a.header.uniStringNamePtr = &nou;
    return ACAPI_Attribute_Modify(&a, nullptr);
}

// Type and index are enough to name the layer; the rest of the head stays zero. Outside InPas the
// deletion belongs to no step.
GSErrCode Sters(Int32 index) {
    API_Attr_Head h{};
    h.typeID = API_LayerID;
    h.index = API_AttributeIndex{index};
    return ACAPI_Attribute_Delete(h);
}

// Which names are taken follows every road that changes a kind's names: creation, renaming, the
// undo of each, deletion and its undo, a project loaded anew; the next index is one past the
// highest left, and a GUID already taken is never given twice.
TEST_F(AtributeEdit, NumeleLuateSiIndexulUrmatorUrmeazaFiecareSchimbare) {
    EXPECT_EQ(Creat("Scari"), 4);
    EXPECT_EQ(Creat("sCARI"), APIERR_NAMEINUSE);

    // Layer 3 gives up "Mobilier" for "Birou", so "Birou" is refused in any letter case, both to a
    // new layer and to layer 4.
    ASSERT_EQ(InPas([] { return Redenumit(3, "Birou"); }), NoError);
    EXPECT_EQ(Creat("BIROU"), APIERR_NAMEINUSE);
    EXPECT_EQ(Redenumit(4, "birou"), APIERR_NAMEINUSE);
    EXPECT_EQ(Redenumit(3, "BIROU"), NoError);  // its own name, in other letters
    // Undo puts back the name from before the step, so the later change to "BIROU", made outside
    // it, goes as well.
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(Nume(API_LayerID, 3), "Mobilier");
    EXPECT_EQ(Creat("MOBILIER"), APIERR_NAMEINUSE);
    // The undo freed "Birou", so layer 4, until now "Scari", can take it.
    EXPECT_EQ(Redenumit(4, "Birou"), NoError);  // free again

    // Deleting the layer frees its name and the undo must claim it again; otherwise "mobilier"
    // below would be accepted.
    ASSERT_EQ(InPas([] { return Sters(3); }), NoError);
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(Creat("mobilier"), APIERR_NAMEINUSE);

    // Creat returns either an index or an error code, so the step turns anything but the expected
    // 5 into a failure.
    ASSERT_EQ(InPas([] { return Creat("Rampa") == 5 ? NoError : APIERR_GENERAL; }), NoError);
    ASSERT_TRUE(gazda::control::Undo());
    // The undone creation released both the name and the index, so the same letters in another
    // case get 5 again.
    EXPECT_EQ(Creat("RAMPA"), 5);
    // Leaves layers 1, 2 and 4. The gap at 3 is not filled: the next index is 4 + 1 = 5.
    ASSERT_EQ(InPas([] {
                  GSErrCode err = Sters(5);
                  return err != NoError ? err : Sters(3);
              }),
              NoError);
    EXPECT_EQ(Creat("Rampa"), 5);  // one past the highest left, not past the deleted
    // With 5 and 4 gone the highest layer left is 2, so the next index is 3. "Birou" was layer 4's
    // name and is free once more.
    ASSERT_EQ(Sters(5), NoError);
    ASSERT_EQ(Sters(4), NoError);
    EXPECT_EQ(Creat("Birou"), 3);

    // A GUID given by the caller is kept while it is free. The second layer asks for the same one
    // and is still created, but under a different GUID, which must not be null either.
    const API_Guid liber = GS::Guid("00000000-0000-0000-0000-0000000000aa").ToAPIGuid();
    API_Attribute cuGuid = Strat("Fatada");
    cuGuid.header.guid = liber;
    ASSERT_EQ(ACAPI_Attribute_Create(&cuGuid, nullptr), NoError);
    EXPECT_EQ(cuGuid.header.guid, liber);
    API_Attribute acelasiGuid = Strat("Acoperis");
    acelasiGuid.header.guid = liber;
    ASSERT_EQ(ACAPI_Attribute_Create(&acelasiGuid, nullptr), NoError);
    EXPECT_NE(acelasiGuid.header.guid, liber);
    EXPECT_NE(acelasiGuid.header.guid, APINULLGuid);

    // Loading replaces everything made so far: the project's two names are taken again, "birou" is
    // free, and the next index is back to 4.
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(kProiect), NoError);
    EXPECT_EQ(Creat("PERETI"), APIERR_NAMEINUSE);
    EXPECT_EQ(Creat("mobilier"), APIERR_NAMEINUSE);
    EXPECT_EQ(Creat("birou"), 4);
}

TEST_F(AtributeEdit, CopiaCuDefinitiiPastreazaStraturileSiUndoOIa) {
    // Counted before the first definition is read, so the check further down covers the handles of
    // both the source and the copy.
    std::size_t blocuri = gazda::control::BlocuriVii();
    API_Attribute c{};
    GS::UniString nume;
    c.header.typeID = API_CompWallID;
    c.header.index = API_AttributeIndex{1};
    c.header.uniStringNamePtr = &nume;
    ASSERT_EQ(ACAPI_Attribute_Get(&c), NoError);
    API_AttributeDefExt defs{};
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, c.header.index, &defs), NoError);
    // The header still points at nume, so changing the string renames the record that is about to
    // be created.
    nume = GS::UniString("Zid copie");
    // The record still carries the source's index and GUID. Clearing both leaves it to the host to
    // give the copy its own: index 2, after the only composite.
    c.header.index = API_AttributeIndex{0};
    c.header.guid = APINULLGuid;
    ASSERT_EQ(InPas([&] { return ACAPI_Attribute_CreateExt(&c, &defs); }), NoError);
    // Creation does not take over the handles; the caller still has to release them.
    ACAPI_DisposeAttrDefsHdlsExt(&defs);
    EXPECT_EQ(c.header.index.value, 2);

    // Read back from the host after defs was released, so the skin compared here is the copy's
    // own: material 2, thickness 0.3.
    API_AttributeDefExt copie{};
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, c.header.index, &copie), NoError);
    ASSERT_NE(copie.cwall_compItems, nullptr);
    EXPECT_EQ((*copie.cwall_compItems)[0].buildingMaterial.value, 2);
    EXPECT_DOUBLE_EQ((*copie.cwall_compItems)[0].fillThick, 0.3);
    ACAPI_DisposeAttrDefsHdlsExt(&copie);
    EXPECT_EQ(gazda::control::BlocuriVii(), blocuri);

    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(Nume(API_CompWallID, 2), "(lipsa)");
}

TEST_F(AtributeEdit, ModificareaRefuzaUnNumeLuatSiUndoRefaceVechiul) {
    API_Attribute a{};
    GS::UniString nume("Mobilier");
    a.header.typeID = API_LayerID;
    a.header.index = API_AttributeIndex{3};
    a.header.uniStringNamePtr = &nume;
    ASSERT_EQ(ACAPI_Attribute_Get(&a), NoError);

    // Only the string changes; the header keeps pointing at it, so each Modify below sends the
    // record as read, under the current text.
    nume = GS::UniString("Pereti");
    EXPECT_EQ(ACAPI_Attribute_Modify(&a, nullptr), APIERR_NAMEINUSE);
    nume = GS::UniString("Mobilă");
    a.header.flags = APILay_Hidden;
    ASSERT_EQ(InPas([&] { return ACAPI_Attribute_Modify(&a, nullptr); }), NoError);
    EXPECT_EQ(Nume(API_LayerID, 3), "Mobilă");

    // The index is what fails here: the copy carries "Mobilă", which layer 3 now owns, yet the
    // answer is that the attribute was not found, not that the name is in use.
    API_Attribute inexistent = a;
    inexistent.header.index = API_AttributeIndex{40};
    EXPECT_EQ(ACAPI_Attribute_Modify(&inexistent, nullptr), APIERR_NOTFOUND);

    ASSERT_TRUE(gazda::control::Undo());
    // No string pointer is set, so the old name is checked in the fixed field. The flags are
    // checked as well because the same step had changed both.
    API_Attribute dupa{};
    dupa.header.typeID = API_LayerID;
    dupa.header.index = API_AttributeIndex{3};
    ASSERT_EQ(ACAPI_Attribute_Get(&dupa), NoError);
    EXPECT_STREQ(dupa.header.name, "Mobilier");
    EXPECT_EQ(dupa.header.flags, 0);
}

TEST_F(AtributeEdit, StergereaMutaCeLFoloseaPeIndexul1StergeCeEPeStratSiUndoReface) {
    API_Attr_Head strat{};
    strat.typeID = API_LayerID;
    // The built-in layer can't be deleted.
    strat.index = APIApplicationLayerAttributeIndex;
    EXPECT_EQ(ACAPI_Attribute_Delete(strat), APIERR_REFUSED);

    strat.index = API_AttributeIndex{3};
    API_Attr_Head material{};
    material.typeID = API_BuildingMaterialID;
    material.index = API_AttributeIndex{2};
    // Both deletions share one step, so one Undo must restore them together. The first error ends
    // the step with its code.
    ASSERT_EQ(InPas([&] {
                  GSErrCode err = ACAPI_Attribute_Delete(strat);
                  return err != NoError ? err : ACAPI_Attribute_Delete(material);
              }),
              NoError);
    API_Element el{};
    // Only the GUID is set for now; the element is read into this record after the undo, when the
    // wall exists again.
    el.header.guid = kPerete;
    EXPECT_FALSE(gazda::control::ExistaElementul(kPerete));  // went with its layer
    API_Element alt{};
    alt.header.guid = kAltPerete;
    ASSERT_EQ(ACAPI_Element_Get(&alt), NoError);
    // This wall stands on layer 2 and so survives, but its material 2 is gone and it now names
    // material 1. The composite's skin moves in the same way.
    EXPECT_EQ(alt.wall.buildingMaterial.value, 1);
    API_AttributeDefExt defs{};
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, API_AttributeIndex{1}, &defs), NoError);
    EXPECT_EQ((*defs.cwall_compItems)[0].buildingMaterial.value, 1);
    ACAPI_DisposeAttrDefsHdlsExt(&defs);
    // The layer is already gone, so a second deletion finds nothing and leaves no change for Undo
    // to deal with.
    EXPECT_EQ(ACAPI_Attribute_Delete(strat), APIERR_NOTFOUND);

    ASSERT_TRUE(gazda::control::Undo());
    ASSERT_EQ(ACAPI_Element_Get(&el), NoError);
    EXPECT_EQ(el.header.layer.value, 3);
    EXPECT_EQ(el.wall.buildingMaterial.value, 2);
    ASSERT_EQ(ACAPI_Element_Get(&alt), NoError);
    EXPECT_EQ(alt.wall.buildingMaterial.value, 2);
    // The restored wall must come first again, not at the end of the list. The layers below are
    // held to the same rule: 1, 2, 3, so the one at position 2 has index 3.
    EXPECT_EQ(gazda::control::Elemente(API_WallID).front(), kPerete);  // back in its place
    EXPECT_EQ(Nume(API_LayerID, 3), "Mobilier");
    GS::Array<API_Attribute> straturi;
    ASSERT_EQ(ACAPI_Attribute_GetAttributesByType(API_LayerID, straturi), NoError);
    ASSERT_EQ(straturi.size(), 3u);
    EXPECT_EQ(straturi[2].header.index.value, 3);  // back in its place
    // The composite was changed only because the material went, yet the same undo restores its
    // skin to material 2.
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, API_AttributeIndex{1}, &defs), NoError);
    EXPECT_EQ((*defs.cwall_compItems)[0].buildingMaterial.value, 2);
    ACAPI_DisposeAttrDefsHdlsExt(&defs);
}

TEST_F(AtributeEdit, NumeleLungSeTaieIntreCaractere) {
    // 200 two-byte letters: the 255-byte field holds 127 of them, not half of the 128th.
    std::string lung;
    for (int i = 0; i < 200; ++i) lung += "ă";
    GS::UniString nume(lung);
    API_Attribute a = Strat("");
    // The whole name goes in through the string; the fixed field is only what is read back below,
    // where no string pointer is set.
    a.header.uniStringNamePtr = &nume;
    ASSERT_EQ(ACAPI_Attribute_Create(&a, nullptr), NoError);
    API_Attribute citit{};
    citit.header.typeID = API_LayerID;
    citit.header.index = a.header.index;
    ASSERT_EQ(ACAPI_Attribute_Get(&citit), NoError);
    EXPECT_EQ(std::string(citit.header.name), lung.substr(0, 254));
}

}  // namespace

namespace {

// Every kind of attribute some other thing names, each used by an element, a tool's defaults or
// another attribute through its first entry: what takes a deleted one's place is one that remains.
const char* kFolosite = R"({"format":"gazda",
    "atribute":{"1":[{"index":2,"nume":"Pereti"}],
                "2":[{"index":1,"nume":"Intrerupt","tip":1},{"index":2,"nume":"Plina","tip":0}],
                "3":[{"index":1,"nume":"Beton"},{"index":2,"nume":"Gresie"}],
                "4":[{"index":1,"nume":"Zid","straturi":[{"material":1,"grosime":0.3}],"linii":[[1,1,0],[1,1,0]]},
                     {"index":2,"nume":"Placa","straturi":[{"material":2,"grosime":0.2}]}],
                "5":[{"index":1,"nume":"Lemn"},{"index":2,"nume":"Vopsea"}],
                "6":[{"index":1,"nume":"Tot","stari":{"2":[0,0]}}],
                "7":[{"index":1,"nume":"Zi"},{"index":2,"nume":"Noapte"}],
                "12":[{"index":1,"nume":"Beton armat","hasura":1,"suprafata":1},
                      {"index":2,"nume":"Caramida","hasura":2,"suprafata":2}]},
    "elemente":[{"tip":"wall","guid":"00000000-0000-0000-0000-000000000001","strat":2,"begC":[0,0],"endC":[5,0],
                 "thickness":0.3,"height":3,"modelElemStructureType":1,"composite":1,"buildingMaterial":1},
                {"tip":"line","guid":"00000000-0000-0000-0000-000000000002","begC":[0,0],"endC":[1,0],"ltypeInd":1}]})";

const API_Guid kZid = GS::Guid("00000000-0000-0000-0000-000000000001").ToAPIGuid();
const API_Guid kLinie = GS::Guid("00000000-0000-0000-0000-000000000002").ToAPIGuid();

// Reads a tool's current defaults from its type alone. A failure is recorded in the test but the
// record is still returned, so the caller's own comparison runs too.
API_Element Implicite(API_ElemTypeID tip) {
    API_Element e{};
    e.header.type = ElemType(tip);
    EXPECT_EQ(ACAPI_Element_GetDefaults(&e, nullptr), NoError);
    return e;
}

API_Element Citit(const API_Guid& g) {
    API_Element e{};
    e.header.guid = g;
    EXPECT_EQ(ACAPI_Element_Get(&e), NoError);
    return e;
}

// Gives the record itself, for the attributes that name others, such as a building material with
// its cut fill and cut surface.
API_Attribute Atribut(API_AttrTypeID tip, Int32 index) {
    API_Attribute a{};
    a.header.typeID = tip;
    a.header.index = API_AttributeIndex{index};
    EXPECT_EQ(ACAPI_Attribute_Get(&a), NoError);
    return a;
}

// What names an attribute of the kind, each read back as an index.
std::vector<Int32> Folosirile(API_AttrTypeID tip) {
    // Only some kinds read a definition into it. It starts zeroed, so the single release at the
    // end fits every case.
    API_AttributeDefExt d{};
    std::vector<Int32> r;
    switch (tip) {
        case API_LayerID:
            r = {Implicite(API_WallID).header.layer.value};
            EXPECT_EQ(ACAPI_Attribute_GetDefExt(API_LayerCombID, API_AttributeIndex{1}, &d), NoError);
            // A combination holds no single layer index, so its entry for layer 2 is turned into
            // one: 2 while it is there, 0 once it has been dropped.
            r.push_back(d.layer_statItems->ContainsKey(API_AttributeIndex{2}) ? 2 : 0);
            break;
        case API_LinetypeID:
            EXPECT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, API_AttributeIndex{1}, &d), NoError);
            // A drawn line and the first line of the composite wall: one user is an element, the
            // other an attribute.
            r = {Citit(kLinie).line.ltypeInd.value, (*d.cwall_compLItems)[0].ltypeInd.value};
            break;
        case API_FilltypeID:
            r = {Implicite(API_HatchID).hatch.fillInd.value, Atribut(API_BuildingMaterialID, 1).buildingMaterial.cutFill.value};
            break;
        case API_MaterialID:
            r = {Atribut(API_BuildingMaterialID, 1).buildingMaterial.cutMaterial.value};
            break;
        case API_CompWallID:
            r = {Citit(kZid).wall.composite.value, Implicite(API_WallID).wall.composite.value};
            break;
        case API_ZoneCatID:
            r = {Implicite(API_ZoneID).zone.catInd.value};
            break;
        // A building material is named in three places: by the wall, by the wall tool's defaults
        // and by the composite's first skin.
        default:  // building materials
            EXPECT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, API_AttributeIndex{1}, &d), NoError);
            r = {Citit(kZid).wall.buildingMaterial.value, Implicite(API_WallID).wall.buildingMaterial.value,
                 (*d.cwall_compItems)[0].buildingMaterial.value};
            break;
    }
    ACAPI_DisposeAttrDefsHdlsExt(&d);
    return r;
}

class Folosite : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(kFolosite), NoError);
        // The tools' defaults name the first of each kind.
        for (API_ElemTypeID tip : {API_WallID, API_HatchID, API_ZoneID}) {
            // Starts from the tool's current defaults, because the full mask below writes back
            // every field and those not set here have to keep their values.
            API_Element e = Implicite(tip), masca{};
            // Only the wall tool is put on layer 2, the layer one of the cases deletes; the others
            // stay on the built-in layer.
            e.header.layer = API_AttributeIndex{tip == API_WallID ? 2 : 1};
            e.wall.composite = e.wall.buildingMaterial = API_AttributeIndex{1};
            // Set after the wall fields: the members of API_Element share storage, so a later
            // write through wall could overwrite these.
            if (tip == API_HatchID) e.hatch.fillInd = API_AttributeIndex{1};
            if (tip == API_ZoneID) e.zone.catInd = API_AttributeIndex{1};
            // All bits set means that every field of e is taken.
            std::memset(&masca, 0xFF, sizeof masca);
            ASSERT_EQ(ACAPI_Element_ChangeDefaults(&e, nullptr, &masca), NoError);
        }
    }
};

TEST_F(Folosite, CeFoloseaAtributulStersTrecePeUnulCareRamaneSiUndoIlPuneInapoi) {
    struct Caz {
        API_AttrTypeID tip;
        Int32 sters;
        std::vector<Int32> inainte, dupa;  // what names the kind, before and after
    };
    const std::vector<Caz> cazuri = {
        {API_BuildingMaterialID, 1, {1, 1, 1}, {2, 2, 2}},
        {API_FilltypeID, 1, {1, 1}, {2, 2}},
        {API_MaterialID, 1, {1}, {2}},
        {API_CompWallID, 1, {1, 1}, {2, 2}},
        {API_ZoneCatID, 1, {1}, {2}},
        {API_LinetypeID, 1, {1, 1}, {2, 2}},  // to the solid line, not the first that remains
        {API_LayerID, 2, {2, 2}, {1, 0}},     // to the built-in layer; the combination forgets it
    };
    // All cases share one loaded project, so each has to be fully undone before the next begins.
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.tip);
        // Shows that the users really name the deleted index beforehand; without it the check
        // after the deletion could pass on values that never moved.
        ASSERT_EQ(Folosirile(c.tip), c.inainte);
        API_Attr_Head cap{};
        cap.typeID = c.tip;
        cap.index = API_AttributeIndex{c.sters};
        ASSERT_EQ(InPas([&] { return ACAPI_Attribute_Delete(cap); }), NoError);
        EXPECT_EQ(Folosirile(c.tip), c.dupa);
        ASSERT_TRUE(gazda::control::Undo());
        // Covers the tools' defaults as well as elements and attributes, so the undo must bring
        // back all three.
        EXPECT_EQ(Folosirile(c.tip), c.inainte);
    }
}

TEST_F(Folosite, UnProfilStersLasaStructuraSimplaIarUltimulFolositNuSeSterge) {
    // The project has no profile, so this is the only one, and after its deletion there is none to
    // take its place.
    API_Attribute p{};
    p.header.typeID = API_ProfileID;
    std::snprintf(p.header.name, sizeof p.header.name, "%s", "Cornisa");
    ASSERT_EQ(ACAPI_Attribute_Create(&p, nullptr), NoError);
    API_Element zid = Citit(kZid), masca{};
    zid.wall.modelElemStructureType = API_ProfileStructure;
    zid.wall.profileAttr = p.header.index;
    // The mask is zero apart from these two fields, so the change turns the wall into a profiled
    // one and leaves the rest alone.
    ACAPI_SetMaskField(masca.wall.modelElemStructureType);
    ACAPI_SetMaskField(masca.wall.profileAttr);
    ASSERT_EQ(InPas([&] { return ACAPI_Element_Change(&zid, &masca, nullptr, 0, true); }), NoError);

    ASSERT_EQ(InPas([&] { return ACAPI_Attribute_Delete(p.header); }), NoError);
    // With no profile left to move to, the wall becomes a basic structure and its profile index 0.
    EXPECT_EQ(Citit(kZid).wall.modelElemStructureType, API_BasicStructure);
    EXPECT_EQ(Citit(kZid).wall.profileAttr.value, 0);

    // The zone tool names one of two categories; once the other is gone, nothing could take its place.
    API_Attr_Head noapte{API_ZoneCatID, API_AttributeIndex{2}, {}, 0, {}, nullptr};
    // No one names category 2, so it can go; that leaves category 1 as both the last one and the
    // one in use.
    ASSERT_EQ(InPas([&] { return ACAPI_Attribute_Delete(noapte); }), NoError);
    API_Attr_Head zi{API_ZoneCatID, API_AttributeIndex{1}, {}, 0, {}, nullptr};
    EXPECT_EQ(ACAPI_Attribute_Delete(zi), APIERR_REFUSED);
    // The refusal changed nothing: the zone tool still names category 1 and the category still has
    // its name.
    EXPECT_EQ(Implicite(API_ZoneID).zone.catInd.value, 1);
    EXPECT_EQ(Nume(API_ZoneCatID, 1), "Zi");
}

}  // namespace

namespace {

// A name past what the host keeps is cut there, a letter of two units never halved.
TEST_F(AtributeEdit, NumeleSeTaieLaCatPastreazaGazda) {
    // Lengths are in UTF-16 units, so a letter outside the basic plane counts as two.
    struct Caz {
        std::u16string nume;
        std::size_t pastrat;
    };
    // In the last case the pair begins at the final unit allowed and would end one past it. It is
    // dropped whole, which leaves one unit fewer than the limit. Each case uses another letter, so
    // the names kept from earlier rounds don't clash.
    const std::vector<Caz> cazuri = {
        {std::u16string(API_AttrNameLen, u'a'), API_AttrNameLen},
        {std::u16string(300, u'b'), API_AttrNameLen},
        {std::u16string(API_AttrNameLen - 1, u'c') + u"\U0001F600", API_AttrNameLen - 1},  // the pair would end past it
    };
    for (const Caz& c : cazuri) {
        GS::UniString nume(c.nume);
        API_Attribute s = Strat("");
        s.header.uniStringNamePtr = &nume;
        ASSERT_EQ(ACAPI_Attribute_Create(&s, nullptr), NoError);
        GS::UniString citit;
        API_Attribute r{};
        r.header.typeID = API_LayerID;
        r.header.index = s.header.index;
        // The name is read through the string so that it can be compared unit by unit with the
        // start of the original.
        r.header.uniStringNamePtr = &citit;
        ASSERT_EQ(ACAPI_Attribute_Get(&r), NoError);
        EXPECT_EQ(citit.Units(), c.nume.substr(0, c.pastrat));
    }
    ASSERT_EQ(ACAPI_AutoText_CreateAnAutoText(GS::Guid::Generate().ToAPIGuid(), GS::UniString(std::u16string(400, u'e'))),
              NoError);
    // Each entry holds three strings: the label first, then the key that the setter takes, then
    // the value.
    GS::Array<GS::ArrayFB<GS::UniString, 3>> campuri;
    ASSERT_EQ(ACAPI_AutoText_GetAutoTexts(&campuri, APIAutoText_Custom), NoError);
    ASSERT_FALSE(campuri.empty());
    // The text just created is the last in the list. Its label of 400 units is cut to the limit,
    // and below its value of 2000 is cut to a limit of its own.
    EXPECT_EQ(campuri.back()[0].GetLength(), API_AutoTextLabelLen);
    ASSERT_EQ(ACAPI_AutoText_SetAnAutoText(campuri.back()[1], GS::UniString(std::u16string(2000, u'v'))), NoError);
    ASSERT_EQ(ACAPI_AutoText_GetAutoTexts(&campuri, APIAutoText_Custom), NoError);
    EXPECT_EQ(campuri.back()[2].GetLength(), API_AutoTextValueLen);
}

}  // namespace

namespace {

// The number fills the last group in decimal, padded to twelve digits: 15 gives a GUID ending in
// 000000000015. The text is 36 characters long, so the buffer has room for it and its terminator.
std::string G(int n) {
    char t[40];
    std::snprintf(t, sizeof t, "00000000-0000-0000-0000-%012d", n);
    return t;
}
API_Guid Guid(int n) { return GS::Guid(G(n).c_str()).ToAPIGuid(); }

// Every field of every element kind that names an attribute, each naming index 1 of its kind: the
// records, a column's and a beam's segments, a slab's edge surfaces, a door's and an object's
// parameters (surface, fill, line type), a line in a worksheet, a favourite; a door on layer 3 set
// in the wall on layer 2.
std::string ProiectCuTotiFolositorii() {
    // Three of these name an attribute. The fourth, a length, also has the value 1, to show that a
    // deletion goes by a parameter's type and not by its number.
    const std::string parametri =
        R"("parametri":[{"nume":"gs_leaf_mat","tip":9,"valoare":1},{"nume":"gs_fill","tip":10,"valoare":1},)"
        R"({"nume":"gs_lt","tip":8,"valoare":1},{"nume":"latime","tip":2,"valoare":1}])";
    // The first segment names both a material and a profile, so it can be checked for each kind;
    // Segment reads only this one.
    const std::string segmente = R"("segmente":[{"structura":2,"material":1,"profil":1},{"structura":0,"material":1}])";
    // Fields under test name index 1, while the composites' skins and the building materials'
    // fills and surfaces name 2, out of the way of the deletions. Each kind deleted has a second
    // entry to move to except the profiles, which have just one. A field added to the check needs
    // the value 1 here and a place in Campurile.
    return R"({"format":"gazda",
    "atribute":{"1":[{"index":2,"nume":"Pereti"},{"index":3,"nume":"Usi"}],
                "2":[{"index":1,"nume":"Intrerupt","tip":1},{"index":2,"nume":"Plina","tip":0}],
                "3":[{"index":1,"nume":"Beton"},{"index":2,"nume":"Gresie"}],
                "4":[{"index":1,"nume":"Zid","straturi":[{"material":2,"grosime":0.3}]},
                     {"index":2,"nume":"Placa","straturi":[{"material":2,"grosime":0.2}]}],
                "5":[{"index":1,"nume":"Lemn"},{"index":2,"nume":"Vopsea"}],
                "7":[{"index":1,"nume":"Zi"},{"index":2,"nume":"Noapte"}],
                "8":[{"index":1,"nume":"Cornisa"}],
                "12":[{"index":1,"nume":"Beton armat","hasura":2,"suprafata":2},
                      {"index":2,"nume":"Caramida","hasura":2,"suprafata":2}]},
    "elemente":[
      {"tip":"wall","guid":")" +
           G(1) + R"(","strat":2,"begC":[0,0],"endC":[5,0],"thickness":0.3,"height":3,
       "modelElemStructureType":2,"composite":1,"buildingMaterial":1,"profileAttr":1},
      {"tip":"door","guid":")" +
           G(2) + R"(","strat":3,"owner":")" + G(1) + R"(","objLoc":1,)" + parametri + R"(},
      {"tip":"slab","guid":")" +
           G(3) + R"(","composite":1,"buildingMaterial":1,"floorFillInd":1,
       "sideMat.attributeIndex":1,"memo_colturi":{"materiale_laterale":[[1,1],[2,1]]}},
      {"tip":"roof","guid":")" +
           G(4) + R"(","composite":1,"buildingMaterial":1,"sideMat.attributeIndex":1},
      {"tip":"shell","guid":")" +
           G(5) + R"(","composite":1,"buildingMaterial":1},
      {"tip":"zone","guid":")" +
           G(6) + R"(","catInd":1},
      {"tip":"hatch","guid":")" +
           G(7) + R"(","fillInd":1,"contLType":1,"buildingMaterial":1},
      {"tip":"line","guid":")" +
           G(8) + R"(","ltypeInd":1},
      {"tip":"polyline","guid":")" +
           G(9) + R"(","ltypeInd":1},
      {"tip":"arc","guid":")" +
           G(10) + R"(","ltypeInd":1},
      {"tip":"circle","guid":")" +
           G(11) + R"(","ltypeInd":1},
      {"tip":"column","guid":")" +
           G(12) + R"(",)" + segmente + R"(},
      {"tip":"beam","guid":")" +
           G(13) + R"(",)" + segmente + R"(},
      {"tip":"object","guid":")" +
           G(14) + R"(",)" + parametri + R"(}],
    "baze":[{"tip":12,"guid":")" +
           G(20) + R"(","nume":"Detalii",
             "elemente":[{"tip":"line","guid":")" +
           G(15) + R"(","strat":2,"ltypeInd":1}]}],
    "favorite":[{"nume":"Placa groasa","element":{"tip":"slab","strat":2,"composite":1,"buildingMaterial":1,"floorFillInd":1}}]})";
}

API_Element El(int n) {
    API_Element e{};
    e.header.guid = Guid(n);
    EXPECT_EQ(ACAPI_Element_Get(&e), NoError) << n;
    return e;
}

// Looks the favourite up by name and returns the element stored in it, which is a template and not
// an element of the project.
API_Element Favorita() {
    API_Favorite f;
    f.name = GS::UniString("Placa groasa");
    f.element = API_Element{};
    EXPECT_EQ(ACAPI_Favorite_Get(&f), NoError);
    return f.element;
}

// The value of the element's first parameter of the kind, as an index.
Int32 Parametru(int n, API_AddParID fel) {
    API_ElementMemo m{};
    EXPECT_EQ(ACAPI_Element_GetMemo(Guid(n), &m, APIMemoMask_AddPars), NoError);
    // Stays -1 if the element has no such parameter, a value no test expects, so a missing
    // parameter can't pass for a moved one.
    Int32 r = -1;
    // The handle carries no count of its own, so it comes from the size in bytes. A null handle
    // gives no rounds at all.
    for (std::size_t i = 0;
         m.params != nullptr && i < BMGetHandleSize(reinterpret_cast<GSHandle>(m.params)) / sizeof(API_AddParType); ++i)
        if ((*m.params)[i].typeID == fel) {
            r = static_cast<Int32>((*m.params)[i].value.real);
            break;
        }
    ACAPI_DisposeElemMemoHdls(&m);
    return r;
}

// The first segment's building material or profile, and its structure, of a column or beam.
API_AssemblySegmentData Segment(int n) {
    API_ElementMemo m{};
    // Element 12 is the column; any other number is read as a beam, through a different mask and a
    // different memo field.
    const bool stalp = n == 12;
    EXPECT_EQ(ACAPI_Element_GetMemo(Guid(n), &m, stalp ? APIMemoMask_ColumnSegment : APIMemoMask_BeamSegment), NoError);
    API_AssemblySegmentData s{};
    // Copied by value, because the segments are released with the memo before the function
    // returns.
    if (stalp && m.columnSegments != nullptr) s = m.columnSegments[0].assemblySegmentData;
    if (!stalp && m.beamSegments != nullptr) s = m.beamSegments[0].assemblySegmentData;
    ACAPI_DisposeElemMemoHdls(&m);
    return s;
}

// Reads the surface of the first edge, kept in the memo apart from the slab's own side surface. -1
// means there are no edge surfaces, and it fails the comparison with 1.
Int32 PrimaLatura(int n) {
    API_ElementMemo m{};
    EXPECT_EQ(ACAPI_Element_GetMemo(Guid(n), &m, APIMemoMask_SideMaterials), NoError);
    const Int32 r = m.sideMaterials != nullptr ? m.sideMaterials[0].attributeIndex.value : -1;
    ACAPI_DisposeElemMemoHdls(&m);
    return r;
}

// Every field that names an attribute of the kind, read back through the API.
std::vector<Int32> Campurile(API_AttrTypeID tip) {
    switch (tip) {
        // Element 15 is the line in the worksheet, so the check also reaches a database other than
        // the plan.
        case API_LinetypeID:
            return {El(8).line.ltypeInd.value,     El(9).polyLine.ltypeInd.value, El(10).arc.ltypeInd.value,
                    El(11).circle.ltypeInd.value,  El(7).hatch.contLType.value,   El(15).line.ltypeInd.value,
                    Parametru(2, APIParT_LineTyp), Parametru(14, APIParT_LineTyp)};
        case API_FilltypeID:
            return {El(7).hatch.fillInd.value, El(3).slab.floorFillInd.value, Parametru(2, APIParT_FillPat),
                    Parametru(14, APIParT_FillPat), Favorita().slab.floorFillInd.value};
        case API_CompWallID:
            return {El(1).wall.composite.value, El(3).slab.composite.value, El(4).roof.composite.value,
                    El(5).shell.composite.value, Favorita().slab.composite.value};
        // A slab names surfaces in two places, its record and its edges, and both have to move.
        case API_MaterialID:
            return {El(3).slab.sideMat.attributeIndex.value, El(4).roof.sideMat.attributeIndex.value, PrimaLatura(3),
                    Parametru(2, APIParT_Mater), Parametru(14, APIParT_Mater)};
        case API_ZoneCatID:
            return {El(6).zone.catInd.value};
        case API_ProfileID:
            return {El(1).wall.profileAttr.value, Segment(12).profileAttr.value, Segment(13).profileAttr.value};
        // The segments are read for this kind as well as for profiles, since their first entry
        // names one of each.
        default:  // building materials
            return {El(1).wall.buildingMaterial.value,  El(3).slab.buildingMaterial.value,     El(4).roof.buildingMaterial.value,
                    El(5).shell.buildingMaterial.value, El(7).hatch.buildingMaterial.value,    Segment(12).buildingMaterial.value,
                    Segment(13).buildingMaterial.value, Favorita().slab.buildingMaterial.value};
    }
}

class TotiFolositorii : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(ProiectCuTotiFolositorii()), NoError);
    }
};

TEST_F(TotiFolositorii, FiecareCampCareNumesteAtributulStersTreceLaInlocuitorSiUndoRefaceProiectul) {
    struct Caz {
        API_AttrTypeID tip;
        // For the profile it is 0, as the project has no second one. The line type moves to 2, the
        // solid one.
        Int32 nou;  // what takes index 1's place
    };
    const std::vector<Caz> cazuri = {
        {API_LinetypeID, 2}, {API_FilltypeID, 2}, {API_CompWallID, 2},         {API_MaterialID, 2},
        {API_ZoneCatID, 2},  {API_ProfileID, 0},  {API_BuildingMaterialID, 2},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.tip);
        const std::vector<Int32> inainte = Campurile(c.tip);
        // Compares with a list of ones of the same length, so a field that never named the
        // attribute fails here and isn't counted as moved.
        ASSERT_EQ(inainte, std::vector<Int32>(inainte.size(), 1));
        const std::string proiect = gazda::control::ProiectCaText();
        API_Attr_Head cap{};
        cap.typeID = c.tip;
        cap.index = API_AttributeIndex{1};
        ASSERT_EQ(InPas([&] { return ACAPI_Attribute_Delete(cap); }), NoError);
        EXPECT_EQ(Campurile(c.tip), std::vector<Int32>(inainte.size(), c.nou));
        if (c.tip == API_ProfileID) {  // what a profile shaped falls back to a basic structure
            EXPECT_EQ(El(1).wall.modelElemStructureType, API_BasicStructure);
            EXPECT_EQ(Segment(12).modelElemStructureType, API_BasicStructure);
        }
        EXPECT_EQ(Parametru(2, APIParT_Length), 1);                              // a length is no attribute
        // Serves as a control: the slab names composite 1 throughout, and only the deletion of
        // that composite may change it to 2.
        EXPECT_EQ(El(3).slab.composite.value, c.tip == API_CompWallID ? 2 : 1);  // other kinds stay
        ASSERT_TRUE(gazda::control::Undo());
        // The comparison covers the whole project text, so it also catches changes in fields that
        // Campurile doesn't read.
        EXPECT_EQ(gazda::control::ProiectCaText(), proiect);
    }
}

// The layer goes with what stands on it in every database, and with the door set in its wall
// though the door stands on another layer; the favourite that places on it moves to the built-in one.
TEST_F(TotiFolositorii, StratulStersIaElementeleDinToateBazeleSiUsilePeretilorLui) {
    const std::string proiect = gazda::control::ProiectCaText();
    API_Attr_Head cap{};
    cap.typeID = API_LayerID;
    cap.index = API_AttributeIndex{2};
    ASSERT_EQ(InPas([&] { return ACAPI_Attribute_Delete(cap); }), NoError);
    // The wall and the worksheet's line stand on layer 2. The door stands on layer 3 and goes only
    // because its wall does.
    for (int n : {1, 2, 15}) EXPECT_FALSE(gazda::control::ExistaElementul(Guid(n))) << n;
    // The slab names no layer in the project text and is not on layer 2, so it stays.
    EXPECT_TRUE(gazda::control::ExistaElementul(Guid(3)));
    EXPECT_EQ(Favorita().header.layer, APIApplicationLayerAttributeIndex);
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), proiect);
}

// A test can make the host forget one field when it moves a deleted attribute's users: that field
// still names the deleted index, every other one moved.
TEST_F(TotiFolositorii, UnCampUitatLaMutareRamanePeAtributulSters) {
    // Has to be set before the deletion, which is when the users are moved. The hatch outline then
    // keeps 1 while the plain line moves to 2, so the checks above would notice a field left
    // behind.
    gazda::control::StergereaUitaCampul("hatch.contLType");
    API_Attr_Head cap{};
    cap.typeID = API_LinetypeID;
    cap.index = API_AttributeIndex{1};
    ASSERT_EQ(InPas([&] { return ACAPI_Attribute_Delete(cap); }), NoError);
    EXPECT_EQ(El(7).hatch.contLType.value, 1);
    EXPECT_EQ(El(8).line.ltypeInd.value, 2);
    gazda::control::StergereaUitaCampul("");
}

}  // namespace
