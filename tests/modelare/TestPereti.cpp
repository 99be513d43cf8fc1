/*
 * Takes wall runs from JSON to placed elements: preparation checks the item and fills the `Op`
 * with a proposal and the number of walls, and application creates a wall for each side in drawing
 * order. Application gets the same JSON again together with the prepared `Op`. Reference line,
 * structure and composite are then read back from the host. The list of names kept by `lot` is
 * shared state: it lets an item be prepared against something an earlier item will make.
 */
#include <chrono>
#include <functional>

#include "Lot.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modelare/Cadru/Paza.hpp"
#include "Modificari/Tabel.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "comun/JurnalProba.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Ruleaza.hpp"

namespace {

using namespace std::chrono_literals;
using proba::AplicaPregatit;
using proba::Json;

// Both hold the corners of the same 5 × 4 m rectangle, 18 m around: the first runs
// counter-clockwise, the second clockwise.
constexpr const char* kDreptunghi = "[[0,0],[5,0],[5,4],[0,4]]";
constexpr const char* kInvers = "[[0,0],[0,4],[5,4],[5,0]]";

class Pereti : public proba::Test {
protected:
    // `lot::Incepe` starts a new request, so names noted by an earlier test don't affect this one.
    // The project gives the reader something to find: the composite „Zid 30” and two materials.
    // The alert wait of 300 ms is put back to 3000 ms in `TearDown`.
    void SetUp() override {
        Test::SetUp();
        lot::Incepe();
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj"}],"etaj_activ":0,
            "atribute":{"4":[{"index":1,"nume":"Zid 30","straturi":[{"material":1,"grosime":0.3}]}],
                        "12":[{"index":1,"nume":"Beton"},{"index":2,"nume":"Cărămidă"}]})");
        gazda::control::AsteptareAlerta(300ms);
    }
    void TearDown() override {
        modelare::OpresteEtajeAscunse();
        gazda::control::RuleazaPanaCand([] { return !modelare::pazeste.load(); }, 2s);
        gazda::control::GrilaCortineiRefuzata(false);
        gazda::control::AsteptareAlerta(3000ms);
        lot::Incepe();
        Test::TearDown();
    }
    static std::string Pregatit(const std::string& op, modelare::Op* rec) {
        return modificari::PregatesteModelare(Json(op), rec);
    }
    static API_Element Perete(const API_Guid& g) {
        API_Element e{};
        e.header.guid = g;
        EXPECT_EQ(ACAPI_Element_Get(&e), NoError);
        return e;
    }
};

std::string Op(const std::string& membri) { return R"({"tip":"pereti",)" + membri + "}"; }

// Every refusal of the reader, and the proposals of the runs it accepts.
TEST_F(Pereti, Pregatirea) {
    struct Caz {
        std::string membri;
        const char* raspuns;  // the refusal, or the proposal
        // 0 marks a refusal; otherwise it is the number of walls the `Op` must announce.
        int numar;
    };
    const std::string d = kDreptunghi;
    // Three or more points close by themselves unless `inchis` is false: (0,0), (4,0), (4,3) makes
    // 4 + 3 + 5 = 12,00 m in 3 walls, but 7,00 m in 2 when open. A contour that ends on its first
    // point has a closing side of length 0, reported as side 4. Thickness 3 and height 50 are
    // still accepted. Composite and material names match in any letter case, `aliniere` does not;
    // a null `grosime` and a non-string `compozit` count as absent.
    const Caz cazuri[] = {
        {R"("puncte":[[0,0],[4,0]])", "1 pereți pe polilinie, etajul 0, 4,00 m, pe ax", 1},
        {R"("puncte":[[0,0],[4,0],[4,3]])", "3 pereți pe contur închis, etajul 0, 12,00 m, linia = fața interioară", 3},
        {R"("puncte":[[0,0],[4,0],[4,3]],"inchis":false,"aliniere":"dreapta")",
         "2 pereți pe polilinie, etajul 0, 7,00 m, corpul la dreapta liniei", 2},
        {R"("puncte":)" + d + R"(,"grosime":0.3)",
         "4 pereți pe contur închis, etajul 0, 18,00 m, linia = fața interioară, grosime 0,30 m", 4},
        {R"("puncte":)" + d + R"(,"grosime":3,"inaltime":50,"compozit":"zid 30","etaj":1,"aliniere":"exterior")",
         "4 pereți pe contur închis, etajul 1, 18,00 m, linia = fața exterioară, grosime 3,00 m, înălțime 50,00 m, compozit „zid "
         "30”",
         4},
        {R"("puncte":[[0,0],[4,0]],"material":"BETON","aliniere":"stanga","grosime":null,"compozit":7)",
         "1 pereți pe polilinie, etajul 0, 4,00 m, corpul la stânga liniei, material „BETON”", 1},
        {R"("puncte":[[0,0]])", "`puncte` cere cel puțin 2 puncte", 0},
        {R"("puncte":[[0,0],[4,0]],"inchis":true)", "un contur închis cere cel puțin 3 puncte", 0},
        {R"("puncte":[[0,0],[4,0],[4,3],[0,0]])", "două puncte consecutive sunt prea aproape (latura 4)", 0},
        {R"("puncte":[[0,0],[0.005,0],[4,3]],"inchis":false)", "două puncte consecutive sunt prea aproape (latura 1)", 0},
        {R"("puncte":)" + d + R"(,"aliniere":"stanga")",
         "la contur închis, `aliniere` e interior (linia e fața interioară), exterior sau ax", 0},
        {R"("puncte":[[0,0],[4,0]],"aliniere":"interior")",
         "la polilinie, `aliniere` e ax, stanga sau dreapta (față de sensul desenului)", 0},
        {R"("puncte":[[0,0],[4,0]],"aliniere":"Ax")",
         "la polilinie, `aliniere` e ax, stanga sau dreapta (față de sensul desenului)", 0},
        {R"("puncte":[[0,0],[4,0]],"grosime":0)", "`grosime` e în metri", 0},
        {R"("puncte":[[0,0],[4,0]],"grosime":-1)", "`grosime` e în metri", 0},
        {R"("puncte":[[0,0],[4,0]],"grosime":3.0001)", "`grosime` e în metri", 0},
        {R"("puncte":[[0,0],[4,0]],"grosime":"0.3")", "`grosime` e în metri", 0},
        {R"("puncte":[[0,0],[4,0]],"inaltime":50.5)", "`inaltime` e în metri", 0},
        {R"("puncte":[[0,0],[4,0]],"compozit":"Zid 30","material":"Beton")", "dai `compozit` SAU `material`, nu amândouă", 0},
        {R"("puncte":[[0,0],[4,0]],"compozit":"Zid 40")", "nu există compozitul „Zid 40”", 0},
        {R"("puncte":[[0,0],[4,0]],"material":"Lemn")", "nu există materialul „Lemn”", 0},
        {R"("puncte":[[0,0],[4,0]],"etaj":7)", "etajul 7 nu există în model", 0},
    };
    for (const Caz& c : cazuri) {
        modelare::Op op;
        std::string r = Pregatit(Op(c.membri), &op);
        if (c.numar == 0) {
            EXPECT_EQ(r, c.raspuns) << c.membri;
            // A refused item must not leave a proposal behind that could be shown as if it were
            // accepted.
            EXPECT_TRUE(op.propunere.empty()) << c.membri;
        } else {
            EXPECT_EQ(r, "") << c.membri;
            EXPECT_EQ(op.propunere, c.raspuns) << c.membri;
            EXPECT_EQ(op.numar, c.numar) << c.membri;
        }
    }
}

// "interior" keeps the contour as the walls' inner face whichever way it runs; "exterior" as their outer face.
TEST_F(Pereti, LoculLinieiDupaSensulConturului) {
    struct Caz {
        const char* puncte;
        const char* aliniere;
        API_WallReferenceLineLocationID loc;
    };
    // The side of the reference line is relative to the direction in which a wall is drawn, so the
    // same face needs the opposite constant when the contour is reversed: "interior" is Inside for
    // `kDreptunghi` and Outside for `kInvers`.
    const Caz cazuri[] = {
        {kDreptunghi, "interior", APIWallRefLine_Inside},  {kInvers, "interior", APIWallRefLine_Outside},
        {kDreptunghi, "exterior", APIWallRefLine_Outside}, {kInvers, "exterior", APIWallRefLine_Inside},
        {kDreptunghi, "ax", APIWallRefLine_Center},
    };
    for (const Caz& c : cazuri) {
        modelare::Op op;
        std::string json = Op(std::string(R"("puncte":)") + c.puncte + R"(,"aliniere":")" + c.aliniere + "\"");
        ASSERT_EQ(Pregatit(json, &op), "");
        ASSERT_EQ(AplicaPregatit(json, &op), "") << json;
        ASSERT_EQ(op.create.size(), 4u);
        for (const API_Guid& g : op.create) {
            API_Element e = Perete(g);
            EXPECT_EQ(e.wall.referenceLineLocation, c.loc) << c.puncte << " " << c.aliniere;
            EXPECT_EQ(e.wall.offset, 0);
        }
        // The walls drawn in side order: the last one closes the contour back to the first point.
        API_Element ultimul = Perete(op.create.back());
        // Both contours start at (0, 0), so the same end point holds for either direction.
        EXPECT_EQ(ultimul.wall.endC.x, 0);
        EXPECT_EQ(ultimul.wall.endC.y, 0);
    }
}

// A thickness over the tool's composite makes the walls basic, with a note; one wall refused by
// Archicad leaves the others and is counted after that note; a composite that an earlier item of
// the request creates is used once it exists.
TEST_F(Pereti, StructuraSiPeretiRefuzati) {
    // The tool's defaults are read, changed and written back, so that only the structure differs.
    // Composite 1 is 0.3 m thick and the request asks for 0.25 m; this conflict is what forces the
    // basic structure.
    API_Element unealta{};
    unealta.header.type = ElemType(API_WallID);
    ASSERT_EQ(ACAPI_Element_GetDefaults(&unealta, nullptr), NoError);
    unealta.wall.modelElemStructureType = API_CompositeStructure;
    unealta.wall.composite = API_AttributeIndex{1};
    gazda::control::SeteazaImplicite(unealta);

    const std::string json = Op(std::string(R"("puncte":)") + kDreptunghi + R"(,"grosime":0.25,"inaltime":2.5)");
    modelare::Op op;
    ASSERT_EQ(Pregatit(json, &op), "");
    // Lets two calls through and fails one: sides 1, 2 and 4 become walls.
    gazda::control::Esueaza("ACAPI_Element_Create", APIERR_REFUSED, 2, 1);
    ASSERT_EQ(AplicaPregatit(json, &op), "");
    ASSERT_EQ(op.create.size(), 3u);
    EXPECT_EQ(
        op.nota,
        "pereții au structură simplă (materialul uneltei), ca să aibă grosimea cerută; 1 pereți refuzați (cod -2130338041)");
    API_Element e = Perete(op.create[0]);
    EXPECT_EQ(e.wall.modelElemStructureType, API_BasicStructure);
    EXPECT_DOUBLE_EQ(e.wall.thickness, 0.25);
    EXPECT_DOUBLE_EQ(e.wall.height, 2.5);
    EXPECT_EQ(e.wall.relativeTopStory, 0);
    EXPECT_EQ(Perete(op.create[2]).wall.begC.x, 0);  // the third side was refused: the fourth runs from (0, 4)

    // Every wall refused: Archicad's refusal, nothing made.
    modelare::Op nimic;
    ASSERT_EQ(Pregatit(json, &nimic), "");
    // Fails from the first call with no end, so it must be cleared below before the composite part
    // places its wall.
    gazda::control::Esueaza("ACAPI_Element_Create", APIERR_REFUSED, 0, -1);
    EXPECT_EQ(AplicaPregatit(json, &nimic), "Archicad a refuzat (cod -2130338041)");
    EXPECT_TRUE(nimic.create.empty());
    gazda::control::FaraEsecuri();

    // A composite an earlier item of the same request makes.
    lot::Noteaza(lot::Compozite, "Zid nou");
    const std::string cuCompozit = Op(R"("puncte":[[0,0],[4,0]],"grosime":0.4,"compozit":"zid NOU")");
    modelare::Op compozit;
    ASSERT_EQ(Pregatit(cuCompozit, &compozit), "");
    // Replacing the project stands in for the earlier item's work: the composite now exists, at
    // index 5. Preparation could not have known that index, so application has to look the name
    // up.
    proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"}],
        "atribute":{"4":[{"index":1,"nume":"Zid 30","straturi":[{"material":1,"grosime":0.3}]},
                         {"index":5,"nume":"Zid nou","straturi":[{"material":1,"grosime":0.4}]}]})");
    ASSERT_EQ(AplicaPregatit(cuCompozit, &compozit), "");
    API_Element z = Perete(compozit.create.at(0));
    EXPECT_EQ(z.wall.modelElemStructureType, API_CompositeStructure);
    EXPECT_EQ(z.wall.composite, API_AttributeIndex{5});
    // No note: the composite's only layer is 0.4 m, the thickness asked for.
    EXPECT_EQ(compozit.nota, "");
}

}  // namespace
