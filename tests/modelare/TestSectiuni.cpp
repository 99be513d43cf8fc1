// Sections and elevations, level marks on them, worksheet drawings and grid axes.
#include <cmath>
#include <functional>

#include "Modelare/Cadru/Modelare.hpp"
#include "Modificari/Tabel.hpp"
#include "Navigator/Vederi.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Ruleaza.hpp"

namespace {

using gazda::control::Elemente;
using proba::Json;

// Two walls of 10 × 0.3 m stand one above the other on two floors, with the reference line in the
// middle of the body, so the building's box spans x from 0 to 10 and y from -0.15 to 0.15. The
// sizes and distances expected below follow from these numbers.
constexpr const char* kCladire = R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj 1","cota":2.8}],
    "elemente":[
      {"tip":"wall","begC":[0,0],"endC":[10,0],"thickness":0.3,"height":2.8,"referenceLineLocation":1},
      {"tip":"wall","etaj":1,"begC":[0,0],"endC":[10,0],"thickness":0.3,"height":2.8,"referenceLineLocation":1}])";

// Loads the two-wall building before each test, with no section or elevation in it, so the element
// counts and the database lists below start from nothing.
class Sectiuni : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(kCladire);
    }

    static std::string Ruleaza(const std::string& json, modelare::Op* op) { return proba::RuleazaOperatia(json, op); }

    // Copies the two depth points out before the memo is disposed, since they sit in memory the
    // memo owns. A memo without depth points gives an empty vector, so callers assert a size of 2
    // before they index it.
    static std::vector<API_Coord> Adancime(const API_Guid& g) {
        API_ElementMemo m{};
        EXPECT_EQ(ACAPI_Element_GetMemo(g, &m, APIMemoMask_SectionSegment), NoError);
        std::vector<API_Coord> r;
        if (m.sectionSegmentDepthCoords != nullptr) r.assign(m.sectionSegmentDepthCoords, m.sectionSegmentDepthCoords + 2);
        ACAPI_DisposeElemMemoHdls(&m);
        return r;
    }
};

// The requested line runs west to east and looks right, which is south. The expected line is the
// same one with its ends swapped: going from (10, 0) to (0, 0), south is on the left, and the
// default depth of 20 m puts both depth points at y = -20.
TEST_F(Sectiuni, SectiuneaPriveșteLaDreaptaCuCapeteleInversate) {
    modelare::Op op;
    // Counted before the operation and compared after the memo reads, so a block left behind by
    // the creation or by Adancime shows up as a higher count.
    const std::size_t blocuri = gazda::control::BlocuriVii();
    ASSERT_EQ(Ruleaza(R"({"tip":"sectiune","puncte":[[0,0],[10,0]],"priveste":"dreapta","nume":"A-A","id":"1"})", &op), "");
    EXPECT_EQ(op.propunere,
              "Secțiune „A-A” (1): linia (10,00; 0,00) → (0,00; 0,00), vede 20,00 m la stânga ei; apare în Navigator");
    ASSERT_EQ(op.create.size(), 1u);
    auto d = Adancime(op.create[0]);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_DOUBLE_EQ(d[0].x, 10);
    EXPECT_DOUBLE_EQ(d[0].y, -20);
    EXPECT_DOUBLE_EQ(d[1].y, -20);
    EXPECT_EQ(gazda::control::BlocuriVii(), blocuri);

    // Its view in the Project Map, with a database of the same name and ID that sees the walls.
    API_NavigatorItem v{};
    // The view is asked for by the ID and the name joined with a space, "1 A-A".
    ASSERT_EQ(navigator::Vederea(Json(R"({"vedere":{"tip":"sectiune","nume":"1 A-A"}})"), &v), "");
    GS::Array<API_DatabaseUnId> ids;
    ASSERT_EQ(ACAPI_Database_GetSectionDatabases(&ids), NoError);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(v.db.databaseUnId.elemSetId, ids[0].elemSetId);

    // One Undo takes the marker, its view and its database.
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_TRUE(Elemente(API_CutPlaneID).empty());
    // The array still holds the section's entry from the earlier call, so the check for empty also
    // depends on this call replacing the content.
    ASSERT_EQ(ACAPI_Database_GetSectionDatabases(&ids), NoError);
    EXPECT_TRUE(ids.empty());
    EXPECT_NE(navigator::Vederea(Json(R"({"vedere":{"tip":"sectiune","nume":"A-A"}})"), &v), "");
}

TEST_F(Sectiuni, LiniaSiNumeleSeVerificaInainte) {
    struct Caz {
        const char* json;
        const char* eroare;
    };
    // The second line is exactly 0.5 m long and passes the length check, which leaves the depth of
    // 2000.5 as the reason for the refusal. A number in quotes and a capital letter in "Stanga"
    // are refused rather than converted.
    const Caz cazuri[] = {
        {R"({"tip":"sectiune","puncte":[[0,0],[0.49,0]]})", "linia are sub 0,5 m"},
        {R"({"tip":"sectiune","puncte":[[0,0],[0.5,0]],"adancime":2000.5})",
         "`adancime` (cât de departe vede, în metri) e între 0,5 și 2000"},
        {R"({"tip":"fatada","puncte":[[0,0],[5,0]],"adancime":"20"})",
         "`adancime` (cât de departe vede, în metri) e între 0,5 și 2000"},
        {R"({"tip":"fatada","puncte":[[0,0],[5,0]],"priveste":"Stanga"})",
         "`priveste` e stanga (implicit) sau dreapta, față de sensul liniei (de la primul punct la al doilea)"},
        {R"({"tip":"sectiune","puncte":[[0,0],[5,0]],"id":"0123456789012345678901234567890"})", "`nume` / `id` prea lungi"},
        {R"({"tip":"sectiune","puncte":[[0,0]]})", "`puncte` cere cel puțin 2 puncte (cele două capete ale liniei)"},
        {R"({"tip":"fatade","departare":0.4})", "`departare` (de la clădire la linia fațadei, în metri) e între 0,5 și 100"},
    };
    for (const Caz& c : cazuri) {
        modelare::Op op;
        EXPECT_EQ(modificari::PregatesteModelare(Json(c.json), &op), c.eroare) << c.json;
    }
    // A null depth and an empty side count as not given: the depth falls back to 20 m and the side
    // to the left, so the ends keep their order.
    modelare::Op op;
    ASSERT_EQ(
        modificari::PregatesteModelare(Json(R"({"tip":"fatada","puncte":[[0,0],[5,0]],"adancime":null,"priveste":""})"), &op),
        "");
    EXPECT_EQ(op.propunere, "Fațadă: linia (0,00; 0,00) → (5,00; 0,00), vede 20,00 m la stânga ei; apare în Navigator");
}

TEST_F(Sectiuni, FatadeleInjurulCladiriiCuCeleDinainte) {
    modelare::Op inainte;
    // Two elevations stand before the set is made; the note checked below must count these 2 and
    // leave out the four new ones.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(Ruleaza(R"({"tip":"fatada","puncte":[[0,-5],[10,-5]]})", &inainte), "");
    modelare::Op op;
    ASSERT_EQ(Ruleaza(R"({"tip":"fatade"})", &op), "");
    EXPECT_EQ(
        op.propunere,
        "Cele patru fațade (Nord, Sud, Est, Vest) ale clădirii de 10,00 × 0,30 m, cu liniile la 3,00 m de ea; apar în Navigator");
    ASSERT_EQ(op.create.size(), 4u);
    EXPECT_EQ(op.nota,
              "în proiect erau deja 2 fațade (de pildă cele din șablon); dacă nu-i mai trebuie, omul le șterge din Navigator");
    // Counter-clockwise around the box, each looking in: the south one runs west to east.
    API_Element e{};
    e.header.guid = op.create[0];
    ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
    EXPECT_EQ(GS::UniString(e.cutPlane.cutPlName).ToUtf8(), "Fațada Sud");
    auto d = Adancime(op.create[0]);
    ASSERT_EQ(d.size(), 2u);
    // The south line lies at y = -3.15 and the north one at 3.15, so this elevation sees 6.30 m
    // deep instead of the default 20.
    EXPECT_NEAR(d[0].y, 0.15 + 3, 1e-9);  // the depth reaches the north line
}

TEST_F(Sectiuni, FatadeCuUnaRefuzata) {
    // The elevations are made in the order S, E, N, V. Letting one creation through first makes E
    // the refused one; the other three stay, the operation still succeeds and the note names the
    // loss.
    gazda::control::Esueaza("ACAPI_Element_CreateExt", APIERR_GENERAL, 1);
    modelare::Op op;
    ASSERT_EQ(Ruleaza(R"({"tip":"fatade"})", &op), "");
    ASSERT_EQ(op.create.size(), 3u);
    EXPECT_EQ(op.nota, "fațade nefăcute: E: Archicad a refuzat (cod -2130313215)");
    // Now every creation fails. With nothing made, the operation returns an error, the four
    // reasons joined by "; ".
    gazda::control::Esueaza("ACAPI_Element_CreateExt", APIERR_GENERAL, 0, -1);
    modelare::Op toate;
    EXPECT_EQ(Ruleaza(R"({"tip":"fatade"})", &toate),
              "S: Archicad a refuzat (cod -2130313215); E: Archicad a refuzat (cod -2130313215); N: Archicad a refuzat (cod "
              "-2130313215); V: Archicad a refuzat (cod -2130313215)");
    // An empty project has no box to put lines around, so the request is refused already at
    // prepare.
    proba::Proiect("");
    modelare::Op gol;
    EXPECT_EQ(modificari::PregatesteModelare(Json(R"({"tip":"fatade"})"), &gol),
              "în model nu e nicio clădire (pereți, plăci, acoperișuri) din care să iasă fațadele");
}

}  // namespace
