// Editing the plan: rooms merged and split, a wall moved, elements copied, multiplied, mirrored
// and rotated, each run as the "modifica" pipeline runs it.
#include <chrono>
#include <cmath>

#include "Modelare/Cadru/Modelare.hpp"
#include "Modelare/Cadru/Zone.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Operatie.hpp"
#include "modelare/Paza.hpp"

namespace {

using namespace std::chrono_literals;
using proba::Citeste;
using proba::G;
using proba::PregatesteSiAplica;

// These are bare JSON members without outer braces, because each test appends an `elemente` member
// to them before handing the text to proba::Proiect. The copy tests need stories 1 and 2 to exist
// as targets.
constexpr const char* kEtaje =
    R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj","cota":3},{"index":2,"nume":"Pod","cota":6}],"etaj_activ":0)";

// The sample house: Living and Bucătărie on story 0, parted by a wall at x = 5 with a door in it.
const API_Guid kLiving = G("C39ED4DA-7F89-5D1B-A372-D4EC14465919");
// The ids have to match the elements stored in exemple/casa.pln. With a stale id, a check that the
// element is gone after the merge would pass without proving anything.
const API_Guid kBucatarie = G("056EC21C-28C1-5048-9E72-CE1C28DEE25D");
const API_Guid kPeretele = G("141D0A37-F063-5017-81F8-804DA73E660C");
const API_Guid kUsa = G("B39784B6-1694-5C42-BC3F-D8164E4DDC2D");

// Builds one JSON wall on story 0. The areas and wall ends expected below put half the thickness
// on each side of the given line: a 0.2 m wall on y = 0 has its inner face at y = 0.1. `%g` keeps
// six significant digits, and snprintf cuts the text at 299 characters, so the format has to stay
// well below that.
std::string Perete(const char* guid, double x1, double y1, double x2, double y2, double grosime = 0.2) {
    char b[300];
    std::snprintf(b, sizeof b,
                  R"({"tip":"wall","guid":"%s","etaj":0,"begC":[%g,%g],"endC":[%g,%g],"thickness":%g,"referenceLineLocation":1})",
                  guid, x1, y1, x2, y2, grosime);
    return b;
}

// Base for all the tests here. A test loads the sample house with Casa or builds its own project
// with Plan, runs one JSON operation through PregatesteSiAplica, then reads the project back. An
// empty string from that call means success; anything else is the refusal text.
class EditarePlan : public proba::TestCuPaza {
protected:
    // An ASSERT inside a helper leaves only the helper, so after a failed load the calling test
    // still runs on.
    static void Casa() {
        ASSERT_EQ(gazda::control::IncarcaProiect(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln"), NoError);
    }
    // Walls (and other elements) of story 0, then automatic rooms traced at the given points.
    static void Plan(const std::string& elemente, std::initializer_list<std::tuple<const char*, const char*, API_Coord>> camere) {
        // The project must be in place before any room is traced, since each room takes its
        // outline from the walls around its point.
        proba::Proiect(std::string(kEtaje) + R"(,"elemente":[)" + elemente + "]");
        for (const auto& [nume, numar, punct] : camere) {
            API_Guid g{};
            // Starts at a value other than NoError, so a command that never runs its body also
            // fails the check below.
            int cod = -1;
            // The init-captures copy the structured bindings into ordinary variables, since C++17
            // does not let a lambda capture the bindings themselves. Each room gets its own undo
            // step, apart from that of the operation tested later.
            ACAPI_CallUndoableCommand(GS::UniString("camere"), [&, p = punct, n = nume, nr = numar] {
                cod = modelare::ZonaAutomata(0, p, n, nr, nullptr, &g);
                return NoError;
            });
            ASSERT_EQ(cod, NoError) << nume;
        }
    }
    // Looks a room up by name and records a non-fatal failure when the lookup answers with an
    // error text. The caller then gets a default Zona and goes on, so calling this is also a way
    // to check that a room exists.
    static modelare::Zona Camera(const char* nume, Int16 etaj = 0) {
        modelare::Zona z;
        EXPECT_EQ(modelare::ZonaDupaNume(etaj, nume, &z), "") << nume;
        return z;
    }
};

// ---- merging two rooms ----

TEST_F(EditarePlan, UnireaScoatePereteleSiUsa) {
    struct Caz {
        const char* nume;    // the merged room's name, or none
        const char* ramane;  // the room found afterwards
        const char* nota;
    };
    // Without a new name the first listed room's name survives and the note gives the areas. 74,69
    // is about 1,15 more than 36,77 + 36,77 = 73,54, because the merged room also gains the strip
    // the wall stood on. With a new name the note only counts the walls.
    const Caz cazuri[] = {
        {nullptr, "Living", "1 pereți scoși; Living 36,77 → 74,69 m²"},
        {"Living mare", "Living mare", "1 pereți scoși"},
    };
    for (const Caz& c : cazuri) {
        Casa();
        // The whole project as text, taken before the operation, so that the comparison after Undo
        // covers every element and not just the ones named here.
        const std::string model = gazda::control::ProiectCaText();
        modelare::Op op;
        // The names are deliberately written in another case and without diacritics: "BUCATARIE"
        // has to find „Bucătărie”, while the proposal still shows the stored spelling.
        std::string json = R"({"tip":"uneste_incaperi","incaperi":["living","BUCATARIE"])";
        if (c.nume != nullptr) json += R"(,"nume":")" + std::string(c.nume) + "\"";
        ASSERT_EQ(PregatesteSiAplica(json + "}", &op), "") << json;
        EXPECT_EQ(op.propunere, "Unesc „Living” (36,77 m²) cu „Bucătărie” (36,77 m²): scot 1 pereți (cu ușile din ei), rămâne „" +
                                    std::string(c.ramane) + "”");
        EXPECT_EQ(op.nota, c.nota);
        // Even kLiving must be gone when its name is kept: the surviving room is a new element
        // traced over the joined area, with a new guid. The door goes with the wall that held it.
        for (const API_Guid& g : {kPeretele, kUsa, kBucatarie, kLiving}) EXPECT_FALSE(gazda::control::ExistaElementul(g));
        modelare::Zona z = Camera(c.ramane);
        // The number comes from the first listed room, whether or not the merged room is renamed.
        EXPECT_EQ(z.numar, "1.01");
        EXPECT_NEAR(z.arie, 9.7 * 7.7, 1e-6);
        EXPECT_EQ(op.create, std::vector<API_Guid>{z.guid});
        // One Undo must bring back the wall, the door and both rooms, so the whole operation has
        // to sit in a single undo step.
        EXPECT_TRUE(gazda::control::Undo());
        EXPECT_EQ(gazda::control::ProiectCaText(), model);
    }
}

// The merged room of a new name is made before room A goes: when it does not trace, A stays.
TEST_F(EditarePlan, UnireaCuNumeNouRefuzataLasaCameraA) {
    Casa();
    gazda::control::Esueaza("ACAPI_Element_Create", APIERR_REFUSED);
    modelare::Op op;
    EXPECT_EQ(PregatesteSiAplica(R"({"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"],"nume":"Mare"})", &op),
              "Archicad a refuzat (cod " + std::to_string(APIERR_REFUSED) + ")");
    // The two rooms go at different times: B is deleted before the new room is tried, A only once
    // the new room exists. A refused creation therefore finds B gone and A still standing.
    EXPECT_TRUE(gazda::control::ExistaElementul(kLiving));
    EXPECT_FALSE(gazda::control::ExistaElementul(kBucatarie));
    EXPECT_TRUE(op.create.empty());
}

TEST_F(EditarePlan, UnireaFaraPereteDrept) {
    Casa();
    modelare::Op op;
    // "1.01" is the number of Living, so both entries resolve to the same room. This shows that
    // rooms can be given by number as well as by name, and that a room paired with itself has no
    // wall to remove.
    EXPECT_EQ(PregatesteSiAplica(R"({"tip":"uneste_incaperi","incaperi":["Living","1.01"]})", &op),
              "între „Living” și „Living” nu e niciun perete drept de scos");
    // Two rooms parted only by a curved wall.
    proba::Proiect(std::string(kEtaje) + R"(,"elemente":[
        {"tip":"wall","etaj":0,"begC":[4,0],"endC":[4,4],"thickness":0.2,"referenceLineLocation":1,"angle":0.5},
        {"tip":"zone","etaj":0,"manual":true,"roomName":"A","poligon":{"puncte":[[0,0],[4,0],[4,4],[0,4],[0,0]]}},
        {"tip":"zone","etaj":0,"manual":true,"roomName":"B","poligon":{"puncte":[[4,0],[8,0],[8,4],[4,4],[4,0]]}}])");
    // The wall does lie on the shared edge x = 4, but its non-zero `angle` makes it curved, and
    // only straight walls count as removable between two rooms.
    EXPECT_EQ(PregatesteSiAplica(R"({"tip":"uneste_incaperi","incaperi":["A","B"]})", &op),
              "între „A” și „B” nu e niciun perete drept de scos");
}

// ---- moving a wall ----

// An 8 × 4 box parted at x = 4 by the wall M; S1 and S2 run across M from its sides, O leaves it at 45°.
class MutareaPeretelui : public EditarePlan {
protected:
    // The base SetUp runs first, then Plan builds the project. S1 touches M with its begin point
    // and S2 with its end point, so the tests cover both ends of a joined wall.
    void SetUp() override {
        EditarePlan::SetUp();
        Plan(Perete("B0000000-0000-0000-0000-000000000001", 0, 0, 8, 0) + "," +
                 Perete("B0000000-0000-0000-0000-000000000002", 8, 0, 8, 4) + "," +
                 Perete("B0000000-0000-0000-0000-000000000003", 8, 4, 0, 4) + "," +
                 Perete("B0000000-0000-0000-0000-000000000004", 0, 4, 0, 0) + "," + Perete(kM, 4, 0, 4, 4) + "," +
                 Perete(kS1, 4, 0.8, 6, 0.8, 0.1) + "," + Perete(kS2, 2, 3.2, 4, 3.2, 0.1) + "," + Perete(kO, 4, 2, 5, 3, 0.1),
             {{"Living", "1", {1, 2}}, {"Bucătărie", "2", {6.5, 2}}});
    }
    // The operation's messages show only the first eight characters of a guid, as in "peretele
    // A0000000", so these ids differ within that prefix.
    static constexpr const char* kM = "A0000000-0000-0000-0000-00000000000A";
    static constexpr const char* kS1 = "51000000-0000-0000-0000-000000000001";
    static constexpr const char* kS2 = "52000000-0000-0000-0000-000000000002";
    static constexpr const char* kO = "0B000000-0000-0000-0000-000000000003";
};

TEST_F(MutareaPeretelui, DupaGuidCuPeretiiLegati) {
    const std::string model = gazda::control::ProiectCaText();
    modelare::Op op;
    // M runs upward from (4, 0) to (4, 4), so its right-hand side is +x and 0.5 m takes it from x
    // = 4 to x = 4.5.
    ASSERT_EQ(
        PregatesteSiAplica(R"({"tip":"muta_perete","guid":")" + std::string(kM) + R"(","distanta":0.5,"spre":"dreapta"})", &op),
        "");
    EXPECT_EQ(op.propunere,
              "Mut peretele A0000000 cu 0,50 m (etajul 0); pereții legați de el îl urmează, încăperile din jur se refac");
    API_Element m = Citeste(G(kM)), s1 = Citeste(G(kS1)), s2 = Citeste(G(kS2)), o = Citeste(G(kO));
    EXPECT_DOUBLE_EQ(m.wall.begC.x, 4.5);
    EXPECT_DOUBLE_EQ(m.wall.endC.x, 4.5);
    EXPECT_DOUBLE_EQ(s1.wall.begC.x, 4.5);  // shorter
    EXPECT_DOUBLE_EQ(s1.wall.endC.x, 6);
    EXPECT_DOUBLE_EQ(s2.wall.endC.x, 4.5);  // longer
    EXPECT_DOUBLE_EQ(o.wall.begC.x, 4);     // oblique: left alone
    // `rfind` with position 0 matches only at the start of the text, so this is a prefix check.
    // The area figures after it are left unchecked.
    EXPECT_EQ(op.nota.rfind("2 pereți legați au urmat; arii: Living ", 0), 0u) << op.nota;
    EXPECT_NE(op.nota.find("; 1 pereți oblici legați n-au fost întinși"), std::string::npos) << op.nota;
    // M keeps its guid, so it is listed as changed rather than created. S1 and S2 were stretched
    // too, but they are reported in the note and not in this list.
    EXPECT_EQ(op.schimbate, std::vector<API_Guid>{G(kM)});  // the wall moved in place
    EXPECT_EQ(op.create.size(), 2u);                        // both rooms traced again
    // With M at x = 4 both rooms had a clear width of 3.8 m. At 4.5 Living has 4.3 m and Bucătărie
    // 3.3 m, so the comparison fails if the rooms were not traced again.
    EXPECT_GT(Camera("Living").arie, Camera("Bucătărie").arie);
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
}

// Here the wall is found from the two rooms it parts, and `spre` names a room instead of a side.
// Living lies to the left of M, so the move is toward -x: 4 - 0.5 = 3.5.
TEST_F(MutareaPeretelui, IntreIncaperiSpreCameraData) {
    modelare::Op op;
    ASSERT_EQ(
        PregatesteSiAplica(R"({"tip":"muta_perete","incaperi":["Living","Bucătărie"],"spre":"living","distanta":0.5})", &op), "");
    EXPECT_EQ(op.propunere,
              "Mut peretele dintre „Living” și „Bucătărie”, spre „Living” cu 0,50 m (etajul 0); pereții legați de el îl "
              "urmează, încăperile din jur se refac");
    EXPECT_DOUBLE_EQ(Citeste(G(kM)).wall.begC.x, 3.5);
    EXPECT_DOUBLE_EQ(Citeste(G(kS2)).wall.endC.x, 3.5);
}

// The second joined wall refused: the one moved before it goes back, and M stays.
TEST_F(MutareaPeretelui, RefuzulPuneInapoi) {
    const std::string model = gazda::control::ProiectCaText();
    // The guid narrows the refusal to S2. The change to S1 goes through first, which gives the
    // operation something to put back.
    gazda::control::Esueaza("ACAPI_Element_Change", APIERR_REFUSED, 0, 1, G(kS2));
    modelare::Op op;
    EXPECT_EQ(PregatesteSiAplica(R"({"tip":"muta_perete","guid":")" + std::string(kM) + R"(","distanta":0.5})", &op),
              "peretele legat 52000000: Archicad a refuzat (cod " + std::to_string(APIERR_REFUSED) + ")");
    EXPECT_DOUBLE_EQ(Citeste(G(kS1)).wall.begC.x, 4);
    EXPECT_DOUBLE_EQ(Citeste(G(kM)).wall.begC.x, 4);
    EXPECT_TRUE(op.create.empty());
    // The refused operation still leaves an undo step of its own. Without one, Undo would take
    // back the last room traced by Plan, and the text would no longer match.
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
}

// ---- splitting a room ----

TEST_F(EditarePlan, DespartireaUneiCamere) {
    struct Caz {
        // Extra JSON members with a leading comma, pasted after `incapere`; empty means the
        // defaults.
        const char* membri;
        const char* raspuns;  // the proposal when it begins with "Despart", else the refusal
        double x;             // where the wall stands
    };
    // The room is 5.8 × 3.8 = 22,04 m² between inner faces x = 0.1 and x = 5.9. `la` must lie
    // strictly between points 0.5 m inside those faces, so 0.6 and 5.4 are refused and 0.61
    // passes. When `la` is given, `proportie` is not looked at, hence the harmless 7. A
    // `proportie` of 0.25 gives 0.1 + 0.25 × 5.8 = 1.55. The default is the middle, x = 3.
    const Caz cazuri[] = {
        {"",
         "Despart „X” (22,04 m²) cu un perete vertical la x = 3,00 m (0,12 m): „X 1” și „X 2”; ușa celei de-a doua o pui separat "
         "dacă n-are ieșire",
         3},
        {R"(,"la":0.6)", "`la` e coordonata peretelui nou (x), între 0,60 și 5,40", 0},
        {R"(,"la":5.4)", "`la` e coordonata peretelui nou (x), între 0,60 și 5,40", 0},
        {R"(,"la":0.61,"proportie":7)",
         "Despart „X” (22,04 m²) cu un perete vertical la x = 0,61 m (0,12 m): „X 1” și „X 2”; ușa "
         "celei de-a doua o pui separat dacă n-are ieșire",
         0.61},
        {R"(,"proportie":0.25,"nume":["Birou","Dormitor"])",
         "Despart „X” (22,04 m²) cu un perete vertical la x = 1,55 m (0,12 m): "
         "„Birou” și „Dormitor”; ușa celei de-a doua o pui separat dacă n-are ieșire",
         1.55},
        {R"(,"proportie":0.05)", "`proportie` e între 0,1 și 0,9", 0},
        {R"(,"perete":"oblic")", "`perete` e vertical (paralel cu axa y) sau orizontal", 0},
    };
    for (const Caz& c : cazuri) {
        // The project is rebuilt for every case, because a successful split replaces room X and
        // would leave the next case without number 12.
        Plan(Perete("C0000000-0000-0000-0000-000000000001", 0, 0, 6, 0) + "," +
                 Perete("C0000000-0000-0000-0000-000000000002", 6, 0, 6, 4) + "," +
                 Perete("C0000000-0000-0000-0000-000000000003", 6, 4, 0, 4) + "," +
                 Perete("C0000000-0000-0000-0000-000000000004", 0, 4, 0, 0),
             {{"X", "12", {3, 2}}});
        modelare::Op op;
        std::string r = PregatesteSiAplica(R"({"tip":"desparte_incapere","incapere":"12")" + std::string(c.membri) + "}", &op);
        if (std::string(c.raspuns).rfind("Despart", 0) != 0) {
            EXPECT_EQ(r, c.raspuns) << c.membri;
            // Refused cases stop here, so their `x` of 0 is never compared.
            continue;
        }
        ASSERT_EQ(r, "") << c.membri;
        EXPECT_EQ(op.propunere, c.raspuns);
        ASSERT_EQ(op.create.size(), 3u) << op.nota;
        // The order in `create` is fixed: the new wall, then the first room, then the second. The
        // indexes below rely on it.
        API_Element w = Citeste(op.create[0]);
        EXPECT_DOUBLE_EQ(w.wall.begC.x, c.x);
        // The wall runs between the inner faces of the outer walls, 0.1 to 3.9, and not between
        // their axes at 0 and 4.
        EXPECT_DOUBLE_EQ(w.wall.begC.y, 0.1);
        EXPECT_DOUBLE_EQ(w.wall.endC.y, 3.9);
        // The real thickness is 0.125 m; the proposal shows it as 0,12 because it prints two
        // decimals.
        EXPECT_DOUBLE_EQ(w.wall.thickness, 0.125);
        // Two rooms and not three: the old room has to go once its halves are traced.
        EXPECT_EQ(modelare::ZoneleEtajului(0).size(), 2u);
        auto a = Citeste(op.create[1]), b = Citeste(op.create[2]);
        EXPECT_EQ(GS::UniString(a.zone.roomNoStr), GS::UniString("12a"));
        EXPECT_EQ(GS::UniString(b.zone.roomNoStr), GS::UniString("12b"));
        EXPECT_TRUE(op.nota.empty()) << op.nota;
    }
}

// An L-shaped room: the wall stops at the room's own outline and leaves the room in the notch alone.
TEST_F(EditarePlan, DespartireaUneiCamereInL) {
    // A 6 × 6 box whose upper right corner is cut off by two inner walls. That leaves an L around
    // the separate room Vecin, which spans x and y from 3 to 6.
    Plan(Perete("D0000000-0000-0000-0000-000000000001", 0, 0, 6, 0) + "," +
             Perete("D0000000-0000-0000-0000-000000000002", 6, 0, 6, 6) + "," +
             Perete("D0000000-0000-0000-0000-000000000003", 6, 6, 0, 6) + "," +
             Perete("D0000000-0000-0000-0000-000000000004", 0, 6, 0, 0) + "," +
             Perete("D0000000-0000-0000-0000-000000000005", 6, 3, 3, 3) + "," +
             Perete("D0000000-0000-0000-0000-000000000006", 3, 3, 3, 6),
         {{"L", "", {1, 1}}, {"Vecin", "", {4.5, 4.5}}});
    modelare::Op op;
    ASSERT_EQ(PregatesteSiAplica(R"({"tip":"desparte_incapere","incapere":"L"})", &op), "");
    ASSERT_EQ(op.create.size(), 3u) << op.nota;
    API_Element w = Citeste(op.create[0]);
    EXPECT_DOUBLE_EQ(w.wall.begC.y, 0.1);
    // At x = 3 the wall meets the lower face of the wall on y = 3, at 3 - 0.1 = 2.9. Going by the
    // room's overall extent would have carried it up to 5.9.
    EXPECT_DOUBLE_EQ(w.wall.endC.y, 2.9);
    EXPECT_NO_FATAL_FAILURE(Camera("Vecin"));
    // The right half starts at the new wall's face, 3 + 0.125 / 2 = 3.0625, and ends at 5.9. Its
    // height is 2.9 - 0.1 = 2.8, which gives 7.945 m².
    EXPECT_NEAR(Camera("L 2").arie, (5.9 - 3.0625) * 2.8, 1e-6);
    // When neither room traces, the wall goes again and the old room stays.
    Plan(Perete("C0000000-0000-0000-0000-000000000001", 0, 0, 6, 0) + "," +
             Perete("C0000000-0000-0000-0000-000000000002", 6, 0, 6, 4) + "," +
             Perete("C0000000-0000-0000-0000-000000000003", 6, 4, 0, 4) + "," +
             Perete("C0000000-0000-0000-0000-000000000004", 0, 4, 0, 0),
         {{"X", "12", {3, 2}}});
    auto pereti = gazda::control::Elemente(API_WallID).size();
    // The first creation, the new wall, is let through and the next two, the rooms, are refused.
    // The operation then has a wall in the plan that it must take out again.
    gazda::control::Esueaza("ACAPI_Element_Create", APIERR_REFUSED, 1, 2);
    modelare::Op nimic;
    EXPECT_EQ(PregatesteSiAplica(R"({"tip":"desparte_incapere","incapere":"X"})", &nimic),
              "nicio încăpere nouă nu s-a putut urmări: peretele nou a fost scos, „X” a rămas");
    EXPECT_EQ(gazda::control::Elemente(API_WallID).size(), pereti);
    EXPECT_NO_FATAL_FAILURE(Camera("X"));
}

// ---- copying ----

class Copiere : public EditarePlan {
protected:
    // Also called directly by the mirroring test to get a fresh project, so it has to give the
    // same state every time it runs. The door belongs to kZid through `owner` and sits 2 m along
    // it.
    void SetUp() override {
        EditarePlan::SetUp();
        proba::Proiect(std::string(kEtaje) + R"(,"elemente":[)" + Perete(kZid, 0, 0, 5, 0) + R"(,
            {"tip":"door","guid":")" +
                       kUsaZid + R"(","etaj":0,"owner":")" + kZid + R"(","objLoc":2},
            {"tip":"column","guid":")" +
                       kStalp + R"(","etaj":0,"origoPos":[1,1]},
            {"tip":"curtainwall","guid":")" +
                       kCortina + R"(","etaj":0}])");
    }
    static constexpr const char* kZid = "E0000000-0000-0000-0000-000000000001";
    static constexpr const char* kUsaZid = "E0000000-0000-0000-0000-000000000002";
    static constexpr const char* kStalp = "E0000000-0000-0000-0000-000000000003";
    static constexpr const char* kCortina = "E0000000-0000-0000-0000-000000000004";
    // Makes a JSON array of quoted guids, with a comma before every entry but the first; an empty
    // list gives "[]".
    static std::string Guiduri(std::initializer_list<const char*> g) {
        std::string r;
        for (const char* x : g) r += (r.empty() ? "\"" : ",\"") + std::string(x) + "\"";
        return "[" + r + "]";
    }
};

TEST_F(Copiere, PeAlteEtajeUsaInZidulEi) {
    const std::string model = gazda::control::ProiectCaText();
    modelare::Op op;
    // The door is listed before its wall on purpose: the operation has to reorder them, since the
    // copied door needs the copied wall to exist first.
    ASSERT_EQ(PregatesteSiAplica(
                  R"({"tip":"copiaza","guiduri":)" + Guiduri({kUsaZid, kZid, kStalp}) + R"(,"etaje":[1,2],"dx":1})", &op),
              "");
    EXPECT_EQ(op.propunere, "Copie: 1 pereți, 1 stâlpi, 1 uși pe etajele 1, 2 deplasate cu (1,00; 0,00) m");
    EXPECT_EQ(op.numar, 6);
    EXPECT_TRUE(op.nota.empty()) << op.nota;
    ASSERT_EQ(op.create.size(), 6u);
    for (int i = 0; i < 2; ++i) {
        // Each story contributes three elements in the order wall, column, door, so story i + 1
        // starts at index 3 * i.
        API_Element zid = Citeste(op.create[3 * i]), stalp = Citeste(op.create[3 * i + 1]), usa = Citeste(op.create[3 * i + 2]);
        EXPECT_EQ(zid.header.floorInd, i + 1);
        EXPECT_DOUBLE_EQ(zid.wall.begC.x, 1);
        EXPECT_DOUBLE_EQ(stalp.column.origoPos.x, 2);  // every copy shifted, not only the walls
        EXPECT_EQ(usa.header.type.typeID, API_DoorID);
        // The owner must be the wall copied to the same story. A door still pointing at kZid would
        // belong to a wall on story 0.
        EXPECT_EQ(usa.window.owner, zid.header.guid);
        EXPECT_EQ(usa.header.floorInd, i + 1);
    }
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
}

TEST_F(Copiere, SariteSiRefuzate) {
    struct Caz {
        std::vector<const char*> guiduri;
        const char* raspuns;
        const char* nota;
    };
    // When everything is skipped, the operation is refused and the reason is the answer. When
    // something is copied, it succeeds and the skipped elements go into the note. The door is
    // skipped in both cases because kZid is not in the list, although it stands in the project.
    const Caz cazuri[] = {
        {{kCortina, kUsaZid},
         "nimic copiat: 2 sărite (pereți-cortină, scări, balustrade, sau uși/ferestre fără peretele lor în copie)",
         ""},
        {{kUsaZid, kStalp},
         "",
         "1 copiate, 1 sărite (pereți-cortină, scări, balustrade, sau uși/ferestre fără peretele lor în copie)"},
    };
    for (const Caz& c : cazuri) {
        std::string g;
        // Joined by hand because Guiduri takes an initializer_list, which cannot be made from a
        // vector.
        for (const char* x : c.guiduri) g += (g.empty() ? "\"" : ",\"") + std::string(x) + "\"";
        modelare::Op op;
        EXPECT_EQ(PregatesteSiAplica(R"({"tip":"copiaza","guiduri":[)" + g + R"(],"etaje":[1]})", &op), c.raspuns);
        EXPECT_EQ(op.nota, c.nota);
    }
    // A memo that cannot be read counts as refused: nothing is made from an empty one.
    gazda::control::Esueaza("ACAPI_Element_GetMemo", APIERR_REFUSED);
    modelare::Op op;
    EXPECT_EQ(PregatesteSiAplica(R"({"tip":"copiaza","guiduri":[")" + std::string(kStalp) + R"("],"etaje":[1]})", &op),
              "Archicad a refuzat (cod " + std::to_string(APIERR_REFUSED) + ")");
}

TEST_F(Copiere, InPlanOEditare) {
    auto editari = gazda::control::Editari().size();
    modelare::Op op;
    ASSERT_EQ(PregatesteSiAplica(R"({"tip":"copiaza","guiduri":)" + Guiduri({kZid, kStalp}) + R"(,"dx":1.5})", &op), "");
    EXPECT_EQ(op.propunere, "Copie: 1 pereți, 1 stâlpi deplasate cu (1,50; 0,00) m");
    // Without `etaje` the copy stays on its story and goes through Archicad's edit call. Two
    // elements add just one entry, so they are dragged together.
    ASSERT_EQ(gazda::control::Editari().size(), editari + 1);
    const auto e = gazda::control::Editari().back();
    EXPECT_EQ(e.fel, APIEdit_Drag);
    EXPECT_FALSE(e.cuStergere);
    EXPECT_DOUBLE_EQ(e.end.x - e.beg.x, 1.5);
    ASSERT_EQ(op.create.size(), 2u);
    EXPECT_DOUBLE_EQ(Citeste(op.create[0]).wall.begC.x, 1.5);
    EXPECT_DOUBLE_EQ(Citeste(op.create[1]).column.origoPos.x, 2.5);
}

// ---- multiplying, mirroring, rotating ----

TEST_F(Copiere, MultiplicareOpritaDeUnRefuz) {
    // Two edits pass and the third is refused. The rows already made are kept, so the operation
    // counts as a success and the note tells how far it got.
    gazda::control::Esueaza("ACAPI_Element_Edit", APIERR_REFUSED, 2);
    modelare::Op op;
    ASSERT_EQ(PregatesteSiAplica(R"({"tip":"multiplica","guiduri":[")" + std::string(kStalp) + R"("],"dx":4,"numar":3})", &op),
              "");
    EXPECT_EQ(op.propunere, "3 copii ale lui 1 stâlpi, din (4,00; 0,00) m în (4,00; 0,00) m");
    ASSERT_EQ(op.create.size(), 2u);
    // The column starts at x = 1, so the second row stands at 1 + 2 × 4 = 9.
    EXPECT_DOUBLE_EQ(Citeste(op.create[1]).column.origoPos.x, 9);
    EXPECT_EQ(op.nota, "2 din 3 rânduri de copii făcute, apoi Archicad a refuzat (cod " + std::to_string(APIERR_REFUSED) + ")");
}

TEST_F(Copiere, OglindireMutataSauCopiata) {
    for (bool copie : {false, true}) {
        SetUp();
        modelare::Op op;
        // Two loose inputs are tried as well. The third axis point is ignored, as the proposal
        // shows, and `copie` given as the string "da" does not count as true, so the column itself
        // is moved.
        ASSERT_EQ(PregatesteSiAplica(R"({"tip":"oglindeste","guiduri":)" + Guiduri({kStalp}) +
                                         R"(,"axa":[[0,2],[5,2],[9,9]],"copie":)" + (copie ? "true" : "\"da\"") + "}",
                                     &op),
                  "");
        EXPECT_EQ(op.propunere,
                  std::string(copie ? "Copie în oglindă" : "Oglindire") + ": 1 stâlpi, față de axa (0,00; 2,00) → (5,00; 2,00)");
        // A copy is reported under `create` and a move under `schimbate`, and the other list has
        // to stay empty.
        const std::vector<API_Guid>& atins = copie ? op.create : op.schimbate;
        EXPECT_TRUE((copie ? op.schimbate : op.create).empty());
        ASSERT_EQ(atins.size(), 1u);
        EXPECT_EQ(atins[0] == G(kStalp), !copie);
        // Mirrored over the line y = 2, the column at y = 1 lands at 2 × 2 - 1 = 3.
        EXPECT_DOUBLE_EQ(Citeste(atins[0]).column.origoPos.y, 3);
        EXPECT_DOUBLE_EQ(Citeste(G(kStalp)).column.origoPos.y, copie ? 1 : 3);
    }
    // An element Archicad cannot name for an edit is left out, and the note counts it.
    SetUp();
    // The first element, kStalp, is let through and the second, kZid, fails. The order of the
    // guids below therefore decides which one is left out.
    gazda::control::Esueaza("ACAPI_Element_ElemTypeToNeigID", APIERR_BADELEMTYPE, 1);
    modelare::Op op;
    ASSERT_EQ(PregatesteSiAplica(R"({"tip":"oglindeste","guiduri":)" + Guiduri({kStalp, kZid}) + R"(,"axa":[[0,2],[5,2]]})", &op),
              "");
    EXPECT_EQ(op.schimbate, std::vector<API_Guid>{G(kStalp)});
    EXPECT_EQ(op.nota, "1 elemente lăsate deoparte (Archicad nu le poate edita)");
    // Had the wall been mirrored too, it would now stand at y = 4.
    EXPECT_DOUBLE_EQ(Citeste(G(kZid)).wall.begC.y, 0);
}

TEST_F(Copiere, RotireInJurulUnuiPunct) {
    modelare::Op op;
    ASSERT_EQ(PregatesteSiAplica(
                  R"({"tip":"roteste","guiduri":)" + Guiduri({kStalp}) + R"(,"unghi":-90,"centru":[[2,3]],"copie":true})", &op),
              "");
    EXPECT_EQ(op.propunere, "Copie rotită: 1 stâlpi, -90,00° în jurul (2,00; 3,00)");
    const auto e = gazda::control::Editari().back();
    EXPECT_EQ(e.fel, APIEdit_Rotate);
    EXPECT_FALSE(e.cuStergere);
    EXPECT_DOUBLE_EQ(e.orig.x, 2);
    EXPECT_DOUBLE_EQ(e.orig.y, 3);
    // The angle is handed over as two points around the centre: the start lies 1 m to its right,
    // at (3, 3), and the end is that point turned by -90°, at (2, 2). The end is compared with a
    // tolerance because the cosine of 90° is not exactly zero in floating point.
    EXPECT_DOUBLE_EQ(e.beg.x, 3);
    EXPECT_DOUBLE_EQ(e.beg.y, 3);
    EXPECT_NEAR(e.end.x, 2, 1e-12);
    EXPECT_NEAR(e.end.y, 2, 1e-12);
    ASSERT_EQ(op.create.size(), 1u);
    API_Element c = Citeste(op.create[0]);  // (1, 1) a quarter turn clockwise about (2, 3)
    // The offset from the centre is (-1, -2). A clockwise quarter turn maps (x, y) to (y, -x),
    // giving (-2, 1), so the copy stands at (0, 4).
    EXPECT_NEAR(c.column.origoPos.x, 0, 1e-9);
    EXPECT_NEAR(c.column.origoPos.y, 4, 1e-9);
}

}  // namespace
