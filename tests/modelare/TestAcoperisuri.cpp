/*
 * Drives the multi-plane roof operations through their prepare and apply steps, then reads the
 * resulting elements back to check edges, slopes, walls and notes. The first test needs no
 * project: it checks only how edge requests are parsed and worded. The others start from a fixture
 * with one wall and one single-plane roof, and most of them make their own roof over or beside
 * these. Edge numbers in a request count from 1 along the outline, while the checks use memo
 * vertex indices, and the two drift apart once a courtyard follows the outline. Refusals come back
 * as text and an empty string means success, so the expected strings are compared whole.
 */
#include <cmath>
#include <set>

#include "Modelare/Cadru/LaturiAcoperis.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modificari/Tabel.hpp"
#include "Operatie.hpp"
#include "comun/JurnalProba.hpp"

namespace {

using proba::Json;

constexpr double kPi = 3.14159265358979323846;
// Both GUIDs are written out again in the fixture's JSON, so a change here has to be made there
// too.
constexpr const char* kEst = "00000000-0000-0000-0000-0000000000E1";   // (10,0)→(10,10), story 0
constexpr const char* kPlan = "00000000-0000-0000-0000-0000000000F1";  // a single-plane roof, story 0

// The wall runs along x = 10 from y = 0 to 10, exactly under the east edge of a 10 x 10 roof drawn
// from the origin. The single-plane roof lies apart, at x = 20 to 30, and is there to be refused
// or left out of the count. Moving either one changes what the gable and lookup tests find.
class Acoperisuri : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj","cota":3}],"etaj_activ":0,
            "elemente":[
              {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000E1","etaj":0,"begC":[10,0],"endC":[10,10],
               "thickness":0.3,"height":3,"referenceLineLocation":1},
              {"tip":"roof","guid":"00000000-0000-0000-0000-0000000000F1","etaj":0,"level":3,"slope":0.5,
               "poligon":{"puncte":[[20,0],[30,0],[30,5],[20,5],[20,0]]}}])");
    }

    // A multi-plane roof made by the operation; its GUID.
    API_Guid Acoperis(const std::string& membri, std::string* nota = nullptr) {
        // `membri` is the inside of a JSON object without its braces, because the type is put in
        // front and the closing brace added here. A failed operation is reported but does not stop
        // the test, since the helper has to return a value; the caller then gets the null GUID if
        // nothing was made.
        modelare::Op op;
        EXPECT_EQ(proba::PregatesteSiAplica(R"({"tip":"acoperis_pante",)" + membri + "}", &op), "");
        if (nota != nullptr) *nota = op.nota;
        return op.create.empty() ? APINULLGuid : op.create.front();
    }

    // The outline vertices whose edge is a gable, and the slope (degrees) of the edge at each vertex.
    static std::set<Int32> Frontoane(const API_Guid& g) {
        // Starts at 1 because memo outlines leave index 0 unused. The entry at vertex i describes
        // the edge that leaves it, and its `levels` are looked at only when `levelNum` says there
        // is at least one.
        std::set<Int32> r;
        proba::Memo m = proba::CitesteMemo(g, APIMemoMask_RoofEdges);
        for (std::size_t i = 1; i < m.laturi.size(); ++i)
            if (m.laturi[i].levelNum > 0 && m.laturi[i].levels[0].planeType == API_RoofPlane_Gable)
                r.insert(static_cast<Int32>(i));
        return r;
    }
    static double Panta(const API_Guid& g, std::size_t varf) {
        // `at` throws for a vertex outside the memo instead of reading past it. Angles are stored
        // in radians, hence the conversion to degrees.
        proba::Memo m = proba::CitesteMemo(g, APIMemoMask_RoofEdges);
        return m.laturi.at(varf).levels[0].angle * 180 / kPi;
    }
};

TEST(LaturiAcoperis, CitireSiFormulare) {
    const char* forma = "`laturi` = [{\"latura\": 2 | \"est\", \"panta_grade\": 45 | \"fronton\": true, \"streasina\": 0.6}]";
    const char* faraLatura =
        "fiecare element din `laturi` are `latura`: numărul laturii (1 = de la primul punct) sau nord / sud / est / vest";
    const char* laturaRea = "`latura` e un număr (1 = de la primul punct al conturului) sau nord / sud / est / vest";
    const char* nimic = "pe fiecare latură dai `panta_grade`, `fronton` sau `streasina`";
    const char* frontoane = "`frontoane` = [\"est\", \"vest\"] sau numerele laturilor";
    // One column holds both outcomes: a row passes either with its exact refusal or, when the
    // reading succeeds, with the exact description of the edges read.
    struct Caz {
        const char* op;
        std::string rezultat;  // the refusal, else the wording
    };
    // The rows sit on the limits: a slope of 80 is already refused, and so is an eave of 3.01 m.
    // `"fronton":1` and a null slope count as nothing given, so they get the refusal for an empty
    // edge, not one about the value. Direction names are case-sensitive ("Est" fails). A null
    // `laturi` is refused, while an absent one is simply no request.
    const Caz cazuri[] = {
        {R"({"laturi":5})", forma},
        {R"({"laturi":null})", forma},
        {R"({"laturi":[{"panta_grade":30}]})", faraLatura},
        {R"({"laturi":[3]})", faraLatura},
        {R"({"laturi":[{"latura":0,"fronton":true}]})", laturaRea},
        {R"({"laturi":[{"latura":1.5,"fronton":true}]})", laturaRea},
        {R"({"laturi":[{"latura":"Est","fronton":true}]})", laturaRea},
        {R"({"laturi":[{"latura":1,"panta_grade":80}]})", "`panta_grade` pe latură e între 0 și 80"},
        {R"({"laturi":[{"latura":1,"panta_grade":"30"}]})", "`panta_grade` pe latură e între 0 și 80"},
        {R"({"laturi":[{"latura":1,"streasina":3.01}]})", "`streasina` pe latură e în metri, între 0 și 3"},
        {R"({"laturi":[{"latura":1,"fronton":1}]})", nimic},
        {R"({"laturi":[{"latura":1,"panta_grade":null}]})", nimic},
        {R"({"frontoane":"est"})", frontoane},
        {R"({"frontoane":["est",0]})", frontoane},
        {R"({"laturi":[{"latura":2,"fronton":true,"streasina":0.6},{"latura":"sud","panta_grade":45}]})",
         "latura 2: fronton, streașină 0,60 m; latura de sud: pantă 45,00°"},
        {R"({"laturi":[{"latura":1,"fronton":true,"panta_grade":30,"streasina":0}],"frontoane":[3,"vest"]})",
         "latura 1: fronton, pantă 30,00°, streașină 0,00 m; latura 3: fronton; latura de vest: fronton"},
        {R"({})", ""},
    };
    for (const Caz& c : cazuri) {
        // A fresh list for each row, so edges read by an earlier row cannot show up in the wording
        // of the next.
        std::vector<modelare::LaturaAcoperis> l;
        std::string r = modelare::CitesteLaturile(Json(c.op), &l);
        EXPECT_EQ(r.empty() ? modelare::DescriereLaturi(l) : r, c.rezultat) << c.op;
    }
}

// Numbers run along the outline as stored, zero-length edges keep their place, courtyards come
// after the outline; names follow the outward normal, an edge at 45° facing two ways.
TEST_F(Acoperisuri, LaturileSePotrivesc) {
    struct Caz {
        const char* contur;
        const char* laturi;
        std::set<Int32> frontoane;  // vertices whose edge became a gable; empty: refused
    };
    // The second and third points coincide, so edge 2 has no length and the east side is edge 3.
    // The five outline points take vertices 1 to 5 and the closing point takes 6. The courtyard
    // therefore starts at vertex 7, although its first edge is number 6.
    const char* patrat = R"("puncte":[[0,20],[10,20],[10,20],[10,30],[0,30]],"goluri":[[[4,24],[4,26],[6,26],[6,24]]])";
    // Edge 2 goes from (10,40) to (0,50), so its outward normal points equally north and east and
    // either name selects it. Edge 1 faces south and edge 3 west.
    const char* triunghi = R"("puncte":[[0,40],[10,40],[0,50]])";
    const Caz cazuri[] = {
        {patrat, R"([1])", {1}},        {patrat, R"([3])", {3}},  // after the zero-length edge 2
        {patrat, R"([2])", {}},                                   // the zero-length edge itself
        {patrat, R"([6])", {7}},                                  // the courtyard's first edge
        {patrat, R"(["est"])", {3, 7}},                           // the courtyard's west side faces east, into the courtyard
        {patrat, R"([99])", {}},        {triunghi, R"(["nord"])", {2}},
        {triunghi, R"(["est"])", {2}},  {triunghi, R"(["vest","sud"])", {1, 3}},
    };
    for (const Caz& c : cazuri) {
        API_Guid g = Acoperis(c.contur);
        std::vector<modelare::LaturaAcoperis> l;
        ASSERT_EQ(modelare::CitesteLaturile(Json(std::string(R"({"frontoane":)") + c.laturi + "}"), &l), "");
        // Starting from -1 shows that the call really writes both counts, even when the result is
        // 0.
        Int32 schimbate = -1, taiati = -1;
        std::string nota;
        std::string r;
        // Elements can be changed only inside an undoable command, and the lambda hands the
        // refusal out through `r` because the command itself carries just an error code.
        ACAPI_CallUndoableCommand(GS::UniString("VELTO: proba"), [&] {
            r = modelare::AplicaLaturile(g, l, &schimbate, &taiati, &nota);
            return NoError;
        });
        // An empty set stands for a request that matches no edge: the call must refuse, count no
        // change and leave the roof without gables.
        if (c.frontoane.empty()) {
            EXPECT_EQ(r, "nicio latură a acoperișului nu se potrivește (laturile sunt numărate de la primul punct al conturului)")
                << c.laturi;
            EXPECT_EQ(schimbate, 0);
        } else {
            EXPECT_EQ(r, "") << c.laturi;
            EXPECT_EQ(schimbate, static_cast<Int32>(c.frontoane.size())) << c.laturi;
        }
        EXPECT_EQ(Frontoane(g), c.frontoane) << c.contur << " " << c.laturi;
        // These outlines start at y = 20 or higher, away from the fixture's wall, so a gable here
        // finds no wall to raise and trim.
        EXPECT_EQ(taiati, 0);
    }
}

// A square roof over the wall of its east edge: the edge a gable, the wall raised 0.3 m above
// the roof's top and trimmed to it in one call.
TEST_F(Acoperisuri, FrontonPestePerete) {
    // Created before the operation so that the log lines read at the end are the ones this roof
    // produced.
    proba::UrmaJurnalului jurnal;
    std::string nota;
    API_Guid g = Acoperis(R"("puncte":[[0,0],[10,0],[10,10],[0,10]],"nivel":3,"frontoane":["est"])", &nota);
    EXPECT_EQ(nota, "1 pereți de sub frontoane ridicați și tăiați după acoperiș");
    // Vertex 2 is (10,0), the start of the edge that runs up to (10,10) above the wall.
    EXPECT_EQ(Frontoane(g), (std::set<Int32>{2}));
    API_Box3D cutie{};
    API_Element acoperis = proba::Citeste(g);
    ASSERT_EQ(ACAPI_Element_CalcBounds(&acoperis.header, &cutie), NoError);
    // With the default slope of 30° the planes from the south and north edges meet halfway, 5 m
    // in: 3 + 5 * tan 30° = 5.887 m. That is the 5,89 in the log line below, and it brings the
    // raised wall to 6.187 m.
    EXPECT_NEAR(cutie.zMax, 3 + 5 * std::tan(30 * kPi / 180), 1e-9);
    EXPECT_NEAR(proba::Citeste(proba::G(kEst)).wall.height, cutie.zMax + 0.3, 1e-9);
    auto taieri = gazda::control::Taieri();
    ASSERT_EQ(taieri.size(), 1u);
    EXPECT_EQ(taieri[0].elemente, std::vector<API_Guid>{proba::G(kEst)});
    EXPECT_EQ(taieri[0].cu, g);
    EXPECT_EQ(taieri[0].fel, APITrim_KeepInside);
    std::string log = jurnal.Nou();
    EXPECT_NE(log.find("acoperis: fronton (10,00; 0,00) -> (10,00; 10,00)"), std::string::npos) << log;
    EXPECT_NE(log.find("acoperis: frontoane 1, pereti sub ele 1, de taiat 1, trim 0, coama 5,89"), std::string::npos) << log;
}

// A trim Archicad refuses: the raised wall goes back to its height, and the note says so.
TEST_F(Acoperisuri, TaiereRefuzata) {
    // Only the trim is made to fail. The gable itself has to survive, so the roof is still made
    // and the problem is reported in the note, not as a refusal.
    gazda::control::Esueaza("ACAPI_Element_Trim_ElementsWith", -5);
    std::string nota;
    API_Guid g = Acoperis(R"("puncte":[[0,0],[10,0],[10,10],[0,10]],"nivel":3,"frontoane":["est"])", &nota);
    EXPECT_EQ(Frontoane(g), (std::set<Int32>{2}));
    EXPECT_DOUBLE_EQ(proba::Citeste(proba::G(kEst)).wall.height, 3);
    EXPECT_TRUE(gazda::control::Taieri().empty());
    EXPECT_EQ(
        nota,
        "Archicad n-a tăiat pereții de sub frontoane după acoperiș (cod -5); 1 pereți ridicați au revenit la înălțimea lor");

    // A wall that cannot be raised is named.
    gazda::control::Esueaza("ACAPI_Element_Change", -7, 0, 1, proba::G(kEst));
    // This time the wall cannot even be raised. The note identifies it by the first eight digits
    // of its GUID, which here are all zeros.
    Acoperis(R"("puncte":[[0,0],[10,0],[10,10],[0,10]],"nivel":3,"frontoane":["est"])", &nota);
    EXPECT_EQ(nota, "pereții de sub frontoane 00000000 nu s-au putut ridica");
}

TEST_F(Acoperisuri, AcoperisNouPeContur) {
    // Replaces the fixture's project with one that has stories but no elements, so no wall can add
    // a note and the roof is the only element.
    gazda::control::ProiectNou();
    proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj","cota":3}],"etaj_activ":0)");
    modelare::Op op;
    ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"acoperis_pante","puncte":[[0,0],[10,0],[10,12],[0,12]],"etaj":1})", &op), "");
    EXPECT_EQ(op.propunere, "Acoperiș în 4 ape, etajul 1: pantă 30,00°, streașină 0,50 m, contur de 120,00 m²");
    EXPECT_EQ(op.etaj, 1);
    EXPECT_EQ(op.nota, "");
    ASSERT_EQ(op.create.size(), 1u);
    API_Element el = proba::Citeste(op.create[0]);
    EXPECT_EQ(el.roof.roofClass, API_PolyRoofID);
    EXPECT_EQ(el.header.floorInd, 1);
    EXPECT_EQ(el.roof.overhangType, API_OffsetOverhang_Uniform);
    EXPECT_DOUBLE_EQ(el.roof.eavesOverhang, 0.5);
    EXPECT_EQ(el.roof.levelNum, 1);
    EXPECT_DOUBLE_EQ(el.roof.levelData[0].levelAngle, 30 * kPi / 180);
    proba::Memo m = proba::CitesteMemo(op.create[0], APIMemoMask_RoofEdges);
    // Four points become six coordinates: the unused index 0, the corners at 1 to 4, and a closing
    // point at 5 that repeats the first. This is also why `pends` reads {0, 5}.
    ASSERT_EQ(m.coords.size(), 6u);
    EXPECT_EQ(m.coords[1].x, 0);
    EXPECT_EQ(m.coords[2].x, 10);
    EXPECT_EQ(m.coords[3].y, 12);
    EXPECT_EQ(m.coords[5].x, m.coords[1].x);
    EXPECT_EQ(m.coords[5].y, m.coords[1].y);
    EXPECT_EQ(m.pends, (std::vector<Int32>{0, 5}));
    EXPECT_DOUBLE_EQ(m.laturi.at(3).levels[0].eavesOverhang, 0.5);

    // Given clockwise: stored counter-clockwise, and edge 1 is still the first edge given (the west one).
    modelare::Op cw;
    // Listed clockwise, edge 1 goes from (0,0) to (0,12), which is the west side. Turning the
    // outline around for storage moves that edge to another index, so the loop below recognises it
    // by both ends having x = 0 and expects 45° there and 30° on the others.
    ASSERT_EQ(
        proba::PregatesteSiAplica(
            R"({"tip":"acoperis_pante","puncte":[[0,0],[0,12],[10,12],[10,0]],"laturi":[{"latura":1,"panta_grade":45}]})", &cw),
        "");
    EXPECT_EQ(cw.propunere,
              "Acoperiș în 4 ape, etajul 0: pantă 30,00°, streașină 0,50 m, contur de 120,00 m²; latura 1: pantă 45,00°");
    m = proba::CitesteMemo(cw.create.at(0), APIMemoMask_RoofEdges);
    ASSERT_EQ(m.coords.size(), 6u);
    EXPECT_GT(modelare::ArieSemnata({m.coords[1], m.coords[2], m.coords[3], m.coords[4]}), 0);
    for (std::size_t i = 1; i <= 4; ++i) {
        bool vest = m.coords[i].x == 0 && m.coords[i + 1].x == 0;
        EXPECT_NEAR(m.laturi[i].levels[0].angle * 180 / kPi, vest ? 45 : 30, 1e-9) << i;
    }

    // An edge beyond the last: the roof stands, the note says why the edges did not change.
    modelare::Op noua;
    // Asking for edge 9 of 4 is not a failure of the whole operation: the apply step still returns
    // an empty string and the new roof is kept.
    ASSERT_EQ(
        proba::PregatesteSiAplica(
            R"({"tip":"acoperis_pante","puncte":[[0,0],[10,0],[10,12],[0,12]],"laturi":[{"latura":9,"fronton":true}]})", &noua),
        "");
    EXPECT_EQ(noua.create.size(), 1u);
    EXPECT_EQ(noua.nota,
              "acoperișul s-a făcut, dar laturile nu: nicio latură a acoperișului nu se potrivește "
              "(laturile sunt numărate de la primul punct al conturului)");
}

TEST_F(Acoperisuri, RefuzuriLaPregatire) {
    struct Caz {
        const char* op;
        const char* refuz;
    };
    // The small triangle used in most rows has exactly 0.5 m², just enough to pass the area check,
    // whereas the one ending at 0.49 has 0.245 m². In the courtyard with four entries only two are
    // valid pairs of numbers, so it falls short of three points.
    const Caz cazuri[] = {
        {R"({"puncte":[[0,0],[1,0]]})", "`puncte` cere cel puțin 3 puncte"},
        {R"({"puncte":[[0,0],[1,0],[1,0.49]]})", "conturul are sub 0,5 m²"},
        {R"({"puncte":[[0,0],[1,0],[1,1]],"panta_grade":80})", "`panta_grade` e între 0 și 80"},
        {R"({"puncte":[[0,0],[1,0],[1,1]],"streasina":-0.1})", "`streasina` e în metri, între 0 și 3"},
        {R"({"puncte":[[0,0],[1,0],[1,1]],"nivel":100.5})", "`nivel` e în metri, față de etaj (de pildă înălțimea pereților)"},
        {R"({"puncte":[[0,0],[1,0],[1,1]],"goluri":null})",
         "`goluri` = [[[x, y], ...], ...]: curtea interioară, ca inel în contur"},
        {R"({"puncte":[[0,0],[1,0],[1,1]],"goluri":[5]})", "fiecare gol e o listă de puncte [[x, y], ...]"},
        {R"({"puncte":[[0,0],[1,0],[1,1]],"goluri":[[[0,0],[1,2,3],["a",1],[1,1]]]})", "fiecare gol are cel puțin 3 puncte"},
        {R"({"puncte":[[0,0],[1,0],[1,1]],"etaj":7})", "etajul 7 nu există în model"},
    };
    for (const Caz& c : cazuri) {
        modelare::Op op;
        // `c.op + 1` skips the row's opening brace, so its members continue the object that begins
        // with the type.
        EXPECT_EQ(modificari::PregatesteModelare(Json(std::string(R"({"tip":"acoperis_pante",)") + (c.op + 1)), &op), c.refuz)
            << c.op;
    }
    modelare::Op op;
    ASSERT_EQ(modificari::PregatesteModelare(Json(R"({"tip":"acoperis_pante","puncte":[[0,0],[10,0],[10,10],[0,10]],"nivel":-10,
        "goluri":[[[1,1],[2,1],[2,2]],[[5,5],[6,5],[6,6]]]})"),
                                             &op),
              "");
    // The area is that of the outer outline: the two courtyards are counted but not subtracted. A
    // level of -10 is accepted and named, whereas a level that is not given is left out of the
    // wording.
    EXPECT_EQ(op.propunere,
              "Acoperiș în 4 ape, etajul 0: pantă 30,00°, streașină 0,50 m, la -10,00 m peste etaj, "
              "contur de 100,00 m², cu 2 curte interioară");
}

TEST_F(Acoperisuri, ModificareaUnuiAcoperis) {
    API_Guid g = Acoperis(R"("puncte":[[0,0],[10,0],[10,10],[0,10]],"nivel":3)");
    modelare::Op op;
    // No GUID is given, so the roof is looked up on the active story. `panta_grade` is spread over
    // the four directions, and `frontoane` comes after it, so the east edge is listed twice: first
    // for its slope, then as a gable.
    ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"acoperis_modifica","panta_grade":35,"frontoane":["est"]})", &op), "");
    EXPECT_EQ(op.propunere,
              "Acoperișul de pe etajul 0: latura de vest: pantă 35,00°; latura de est: pantă 35,00°; "
              "latura de sud: pantă 35,00°; latura de nord: pantă 35,00°; latura de est: fronton");
    EXPECT_TRUE(op.create.empty());  // changed in place, not made
    EXPECT_EQ(op.schimbate, std::vector<API_Guid>{g});
    EXPECT_EQ(op.nota, "1 pereți de sub frontoane ridicați și tăiați după acoperiș");
    EXPECT_EQ(Frontoane(g), (std::set<Int32>{2}));
    EXPECT_NEAR(Panta(g, 1), 35, 1e-9);
    EXPECT_NEAR(Panta(g, 3), 35, 1e-9);
    // The roof was first made without gables, so the single trim recorded comes from the
    // modification.
    EXPECT_EQ(gazda::control::Taieri().size(), 1u);

    // A single-plane roof is refused before the user is asked; the story's one multi-plane roof
    // is found without its GUID, a second makes the story ambiguous.
    modelare::Op plan;
    EXPECT_EQ(modificari::PregatesteModelare(
                  Json(std::string(R"({"tip":"acoperis_modifica","panta_grade":20,"guid":")") + kPlan + "\"}"), &plan),
              "acoperișul nu e unul în ape (Multi-plane Roof)");
    modelare::Op rea;
    EXPECT_EQ(modificari::PregatesteModelare(
                  Json(std::string(R"({"tip":"acoperis_modifica","panta_grade":20,"guid":")") + kEst + "\"}"), &rea),
              "`guid` nu e un acoperiș");
    EXPECT_EQ(modificari::PregatesteModelare(Json(R"({"tip":"acoperis_modifica"})"), &rea),
              "spune ce se schimbă: `laturi`, `frontoane` sau `panta_grade`");
    EXPECT_EQ(modificari::PregatesteModelare(Json(R"({"tip":"acoperis_modifica","panta_grade":20,"etaj":1})"), &rea),
              "pe etajul 1 nu e niciun acoperiș în ape");
    // The story now holds three roofs, but the refusal counts 2 because the single-plane one is
    // not a candidate.
    Acoperis(R"("puncte":[[20,20],[30,20],[30,30]])");
    EXPECT_EQ(modificari::PregatesteModelare(Json(R"({"tip":"acoperis_modifica","panta_grade":20})"), &rea),
              "pe etajul 0 sunt 2 acoperișuri în ape: dă `guid`");
}

// A malformed outline memo is refused without reading past its blocks.
TEST_F(Acoperisuri, ConturStricat) {
    // The contour is said to end at index 9 although only four points are given, and there are
    // just two roof edge entries. The operation has to notice the mismatch and refuse before it
    // uses those indices.
    proba::Proiect(R"("elemente":[{"tip":"roof","guid":"00000000-0000-0000-0000-0000000000F2","roofClass":1,
        "poligon":{"puncte":[[0,0],[4,0],[4,4],[0,0]],"capete":[9]},
        "memo_colturi":{"laturi_acoperis":[[1,0.5,0,0],[1,0.5,0,0]]}}])");
    modelare::Op op;
    EXPECT_EQ(proba::PregatesteSiAplica(
                  R"({"tip":"acoperis_modifica","guid":"00000000-0000-0000-0000-0000000000F2","frontoane":[1]})", &op),
              "conturul acoperișului nu se poate citi");
}

}  // namespace
