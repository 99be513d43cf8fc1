/*
 * Checks the making of stairs and railings against a simulated Archicad host, from the JSON
 * request to the elements left in the model. Requests go through `modificari::PregatesteModelare`,
 * which yields a proposal or a refusal, and then through `modelare::Aplica`, which fills
 * `op.create` and `op.nota`. A few tests call the stair and railing functions directly to reach
 * the arithmetic. The `control` functions set the host's state (armed failures, solver answer,
 * memo offset, walking line), so they must run before the call they are meant to affect. Attempts
 * that leave no mark on the finished element are checked through the journal text.
 */
#include <cmath>

#include "Modelare/Cadru/Modelare.hpp"
#include "Modelare/Scari.hpp"
#include "Modificari/Tabel.hpp"
#include "comun/JurnalProba.hpp"
#include "comun/Proiect.hpp"

namespace {

using proba::Json;
namespace control = gazda::control;

// Guid of the wall that `SetUp` puts in the model, so it must match the literal there. The railing
// tests use it as a guid that exists but is not a stair.
constexpr const char* kPerete = "00000000-0000-0000-0000-0000000000B1";

// Fixture for the stair tests and base of the railing one. It gives each test the same small
// project and keeps the solver answer and the memo offset from passing between tests.
class Scari : public proba::Test {
protected:
    // Storeys 0 and 1 exist and 0 is active. The tables below depend on this: a request with no
    // `etaj` reports storey 0, and `etaj` 7 is refused.
    void SetUp() override {
        Test::SetUp();
        // The solver goes back to computed answers and the memo offset to zero, since individual
        // tests replace both.
        control::RezolvareScaraCalculata();
        control::DecalajMemoScara(API_Coord{0, 0});
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj"}],"etaj_activ":0,
            "elemente":[{"tip":"wall","guid":"00000000-0000-0000-0000-0000000000B1","etaj":0,"begC":[0,5],"endC":[4,5],"thickness":0.3}])");
    }
    // Undoes the same two overrides before the base class tears down, so a test that stops at a
    // failed ASSERT still leaves nothing behind.
    void TearDown() override {
        control::RezolvareScaraCalculata();
        control::DecalajMemoScara(API_Coord{0, 0});
        Test::TearDown();
    }

    // Prepare, then apply inside one undoable step, as the pipeline does.
    static std::string Fa(const std::string& item, modelare::Op& op) {
        // The parsed item is one object shared by both steps: `Aplica` receives the same `d` and
        // `op` that the preparation has worked on.
        auto d = Json(item);
        // The prefix keeps a refusal at preparation apart from one given by `Aplica`, so a test
        // that expects the second cannot pass on the first.
        if (std::string e = modificari::PregatesteModelare(d, &op); !e.empty()) return "pregatire: " + e;
        std::string r;
        // Archicad accepts changes to elements only inside an undoable command. The lambda has to
        // return an error code, so the text comes out through `r`, and a refusal still returns
        // NoError here.
        ACAPI_CallUndoableCommand(GS::UniString("VELTO: proba"), [&] {
            r = modelare::Aplica(d, &op);
            return NoError;
        });
        return r;
    }
    // Runs the preparation alone, with no `Aplica`, and folds both outcomes into one string. The
    // "refuz: " prefix lets a table hold proposals and refusals in the same column.
    static std::string Propunere(const std::string& item) {
        modelare::Op op;
        std::string e = modificari::PregatesteModelare(Json(item), &op);
        return e.empty() ? op.propunere : "refuz: " + e;
    }
    // Reads an element back by its guid. A failed read is reported but does not stop the test,
    // which goes on with an otherwise zeroed element.
    static API_Element Element(const API_Guid& g) {
        API_Element e{};
        e.header.guid = g;
        EXPECT_EQ(ACAPI_Element_Get(&e), NoError);
        return e;
    }
};

// ---- the requests ----

TEST_F(Scari, PropuneriSiRefuzuri) {
    // One request and the exact text expected for it. The wording is compared whole, so any change
    // to a message must be made here too.
    struct Caz {
        const char* item;
        const char* asteptat;  // the proposal, or "refuz: " + the refusal
    };
    // Kept apart from the table because wrong values, wrong types and a missing `unghi` all give
    // this one text.
    const std::string unghi =
        "refuz: `unghi` (cât se rotește scara) e în grade, între 45 și 355: o scară nu se poate suprapune peste ea în plan; "
        "pentru mai mult de o tură se fac două scări (a doua pe etajul următor)";
    // An unfinished object that ends in a comma, so the loops below can append `unghi` and the
    // closing brace.
    const std::string spirala = R"("tip":"scara_spirala","centru":[[0,0]],"raza":1,)";
    // Lengths are sums of the sides: 4 + 2.2 = 6.20 m for the L, 3 + 3 + 3 = 9.00 m for the U.
    // Limits are tried from both sides: a side of 0.3 m passes and 0.29 m does not, a `latime` of
    // 6 passes and 6.01 does not. A `linia` that is empty or not a string falls back to the axis,
    // while an unknown word such as "Ax" is refused. `contratrepte` must be a JSON integer, so
    // 12.0 is refused.
    const Caz cazuri[] = {
        {R"({"tip":"scara_forma","puncte":[[0,0],[5,0]]})",
         "Scară dreaptă, etajul 0, linia de 5,00 m (pe ax); treptele le socotește Archicad din regulile uneltei"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[4,0],[4,2.2]],"latime":1.1,"inaltime":3,"cotitura":"podest","etaj":0})",
         "Scară în L, etajul 0, linia de 6,20 m (pe ax), lățime 1,10 m, înălțime 3,00 m, cu podest; treptele le socotește "
         "Archicad din "
         "regulile uneltei"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[3,0],[3,3],[0,3]],"linia":"dreapta","cotitura":"balansat","etaj":1})",
         "Scară în U, etajul 1, linia de 9,00 m (marginea dreaptă), cu trepte balansate; treptele le socotește Archicad din "
         "regulile uneltei"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[1,0],[1,1],[2,1],[2,2]],"linia":"","latime":null,"treapta":0.3,"contratrepte":12})",
         "Scară pe polilinie, etajul 0, linia de 4,00 m (pe ax); treptele le socotește Archicad din regulile uneltei"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[0.3,0]],"linia":5,"latime":0.5})",
         "Scară dreaptă, etajul 0, linia de 0,30 m (pe ax), lățime 0,50 m; treptele le socotește Archicad din regulile uneltei"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[0.29,0]]})", "refuz: latura 1 a liniei scării are sub 0,3 m"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[2,0]],"cotitura":"podest"})",
         "refuz: `cotitura` are sens doar cu cel puțin 3 puncte (scară în L sau U)"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[2,0],[2,2]],"cotitura":"Podest"})",
         "refuz: `cotitura` e podest sau balansat (trepte balansate)"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[2,0]],"linia":"Ax"})",
         "refuz: `linia` e ax (implicit), stanga sau dreapta: unde stă linia dată față de rampă, în sensul urcării"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[2,0]],"latime":6})",
         "Scară dreaptă, etajul 0, linia de 2,00 m (pe ax), lățime 6,00 m; treptele le socotește Archicad din regulile uneltei"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[2,0]],"latime":0.49})",
         "refuz: `latime` (a rampei) e în metri, între 0,5 și 6"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[2,0]],"latime":6.01})",
         "refuz: `latime` (a rampei) e în metri, între 0,5 și 6"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[2,0]],"inaltime":25})", "refuz: `inaltime` (totală a scării) e în metri"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[2,0]],"treapta":0.51})",
         "refuz: `treapta` (lățimea treptei, pe linia de pas) e în metri, între 0,15 și 0,50"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[2,0]],"contratrepte":200,"inaltime":20})",
         "Scară dreaptă, etajul 0, linia de 2,00 m (pe ax), înălțime 20,00 m; treptele le socotește Archicad din regulile "
         "uneltei"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[2,0]],"contratrepte":1})",
         "refuz: `contratrepte` e numărul de contratrepte (înălțimea / contratreapta)"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[2,0]],"contratrepte":201})",
         "refuz: `contratrepte` e numărul de contratrepte (înălțimea / contratreapta)"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[2,0]],"contratrepte":12.0})",
         "refuz: `contratrepte` e numărul de contratrepte (înălțimea / contratreapta)"},
        {R"({"tip":"scara_forma","puncte":[[0,0],[2,0]],"etaj":7})", "refuz: etajul 7 nu există în model"},
        {R"({"tip":"scara_forma"})", "refuz: dai `puncte`: [[x, y], ...] în metri"},
        {R"({"tip":"scara_spirala","centru":[[0,0]],"raza":2,"de_la":90,"unghi":90,"sens":"orar"})",
         "Scară elicoidală, etajul 0: centru (0,00; 0,00), rază 2,00 m pe ax, 90,00° în sens orar"},
        {R"({"tip":"scara_spirala","centru":[[2,3.5]],"raza":1.2,"unghi":270,"latime":0.9,"inaltime":2.8,"etaj":1})",
         "Scară elicoidală, etajul 1: centru (2,00; 3,50), rază 1,20 m pe ax, 270,00° în sens trigonometric, lățime 0,90 m, "
         "înălțime 2,80 m"},
        {R"({"tip":"scara_spirala","raza":2,"unghi":90})", "refuz: dai `centru`: [[x, y]] în metri"},
        {R"({"tip":"scara_spirala","centru":[[0,0]],"unghi":90})",
         "refuz: `raza` (a liniei de bază, pe axul rampei) e în metri, între 0,4 și 10"},
        {R"({"tip":"scara_spirala","centru":[[0,0]],"raza":0.39,"unghi":90})",
         "refuz: `raza` (a liniei de bază, pe axul rampei) e în metri, între 0,4 și 10"},
        {R"({"tip":"scara_spirala","centru":[[0,0]],"raza":1,"unghi":90,"latime":1.81})",
         "refuz: rampa e prea lată pentru rază: marginea interioară ar trece de centru"},
        {R"({"tip":"scara_spirala","centru":[[0,0]],"raza":1,"unghi":90,"sens":"Orar"})",
         "refuz: `sens` e trigonometric (implicit, invers acelor de ceas) sau orar"},
        {R"({"tip":"scara_spirala","centru":[[0,0]],"raza":1,"unghi":90,"de_la":"sus"})",
         "refuz: `de_la` e unghiul (grade, de la axa x, între -360 și 360) unde începe scara"},
        {R"({"tip":"scara_spirala","centru":[[0,0]],"raza":1,"unghi":90,"de_la":1e300})",
         "refuz: `de_la` e unghiul (grade, de la axa x, între -360 și 360) unde începe scara"},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(Propunere(c.item), c.asteptat) << c.item;
    // Just outside the range on each side, then null and a quoted number: the wrong type gets the
    // same refusal as the wrong value.
    for (const char* u : {"44.9", "356", "null", "\"90\""})
        EXPECT_EQ(Propunere("{" + spirala + "\"unghi\":" + u + "}"), unghi) << u;
    EXPECT_EQ(Propunere("{" + spirala.substr(0, spirala.size() - 1) + "}"), unghi);  // no sweep: one whole turn is refused
    // Both ends of the range are accepted. `rfind(text, 0)` looks only at position 0, so it tests
    // for a prefix.
    for (const char* u : {"45", "355"})
        EXPECT_EQ(Propunere("{" + spirala + "\"unghi\":" + u + "}").rfind("Scară elicoidală", 0), 0u) << u;
    // The widest flight tried that passes on a 1 m radius: the inner edge is at 1 - 0.9 = 0.1 m
    // from the centre. The 1.81 m in the table would leave 0.095 m and is refused.
    EXPECT_EQ(Propunere("{" + spirala + R"("unghi":90,"latime":1.8})").rfind("Scară elicoidală", 0), 0u);
}

// Calls the reader directly to check how centre, radius, start and sweep become two end points and
// one signed arc angle.
TEST_F(Scari, LiniaDeBazaASpiralei) {
    modelare::scari::Cerere c;
    modelare::scara_spirala::Spirala s;
    // On radius 2, the start at 90° is the point (0, 2). Going 90° clockwise ends at 0°, the point
    // (2, 0).
    ASSERT_EQ(modelare::scara_spirala::Citeste(Json(R"({"centru":[[0,0]],"raza":2,"de_la":90,"unghi":90,"sens":"orar"})"), c, s),
              "");
    // Has to be fatal, because the lines below index the vector.
    ASSERT_EQ(c.puncte.size(), 2u);
    EXPECT_NEAR(c.puncte[0].x, 0, 1e-12);
    EXPECT_NEAR(c.puncte[0].y, 2, 1e-12);
    EXPECT_NEAR(c.puncte[1].x, 2, 1e-12);
    EXPECT_NEAR(c.puncte[1].y, 0, 1e-12);
    ASSERT_EQ(c.unghiuriArc.size(), 1u);
    // The sign carries the direction: a clockwise sweep is negative, though `unghi` itself was
    // given as a positive 90.
    EXPECT_NEAR(c.unghiuriArc[0], -M_PI / 2, 1e-12);
    EXPECT_NEAR(modelare::scari::LungimeLinie(c), M_PI, 1e-9);  // a quarter circle of radius 2
    // The end points stay the same while the arc becomes almost flat, so the length must be the
    // chord from (0, 2) to (2, 0), the root of 2² + 2² = 8.
    c.unghiuriArc = {1e-10};
    EXPECT_NEAR(modelare::scari::LungimeLinie(c), std::sqrt(8.0), 1e-9);  // counts as straight
}

// ---- fitting the risers to the line ----

TEST_F(Scari, Potriveste) {
    // `scris` is the number of risers written in the element, while `jurnal` holds the number
    // chosen. The last case needs both, since they differ there.
    struct Caz {
        const char* nume;
        int contratrepte;
        double treapta;
        double lungime;
        bool hMaxPornit;
        Int32 scris;
        const char* jurnal;
    };
    // All cases climb 3 m. Over 4 m, 16 risers give h = 0.1875 and b = 0.25, so 2h + b = 0.625.
    // With the 0.18 maximum on, 16 no longer fits and 17 gives h = 0.176. A given count of 12 is
    // taken as it is, despite h = 0.25 and a given tread. A tread of 0.3 gives 4 / 0.3 = 13.3,
    // hence 13. On 0.4 m it gives 1, but 2 is written.
    const Caz cazuri[] = {
        {"toate oprite", 0, 0, 4, false, 16,
         "modelare: reguli scara h 0,10-0,18 (00), b 0,22-0,40 (00), 2h+b 0,60-0,66 (00), h+b 0,44-0,48 (00); aleg 16 pe 4,00 m"},
        {"h maxim pornit", 0, 0, 4, true, 17,
         "modelare: reguli scara h 0,10-0,18 (01), b 0,22-0,40 (00), 2h+b 0,60-0,66 (00), h+b 0,44-0,48 (00); aleg 17 pe 4,00 m"},
        {"contratrepte", 12, 0.3, 4, true, 12, "; aleg 12 pe 4,00 m"},
        {"treapta", 0, 0.3, 4, false, 13, "; aleg 13 pe 4,00 m"},
        {"linie prea scurta", 0, 0.3, 0.4, false, 2, "; aleg 1 pe 0,40 m"},
    };
    for (const Caz& c : cazuri) {
        modelare::scari::Cerere cerere;
        cerere.puncte = {{0, 0}, {c.lungime, 0}};
        cerere.contratrepte = c.contratrepte;
        cerere.treapta = c.treapta;
        API_Element e{};
        e.stair.totalHeight = 3;
        // The limits come in minimum and maximum pairs for h, b, 2h + b and h + b, followed by one
        // switch for each in the same order. The journal prints each pair of switches in brackets,
        // so `hMaxPornit` shows as (01) after h.
        e.stair.rules = API_StairRulesType{0.10,  0.18,         0.22,  0.40,  0.60,  0.66,  0.44,  0.48,
                                           false, c.hMaxPornit, false, false, false, false, false, false};
        // Opened just before the call, so that the text searched comes from this case.
        proba::UrmaJurnalului urma;
        modelare::scari::Potriveste(cerere, &e);
        EXPECT_EQ(e.stair.riserNum, c.scris) << c.nume;
        EXPECT_DOUBLE_EQ(e.stair.riserHeight, 3.0 / c.scris) << c.nume;
        // The tread written here is the line divided by the number of risers, 4 / 16 = 0.25. The
        // report tested below divides by the number of treads, which is one less.
        EXPECT_DOUBLE_EQ(e.stair.treadDepth, c.lungime / c.scris) << c.nume;
        EXPECT_TRUE(e.stair.treadDepthLocked) << c.nume;
        EXPECT_NE(urma.Nou().find(c.jurnal), std::string::npos) << c.nume << "\n" << urma.Nou();
    }
}

// ---- the report on the stair made ----

TEST_F(Scari, Trepte) {
    // Replaces the fixture's project with one that holds a finished stair, so the report can be
    // checked on known values without creating anything.
    proba::Proiect(
        R"("etaje":[{"index":0,"nume":"Parter"}],"elemente":[{"tip":"stair","guid":"00000000-0000-0000-0000-0000000000C1",
        "etaj":0,"totalHeight":3,"flightWidth":1.2,"riserNum":16,"riserHeight":0.1875,"treadNum":15}])");
    const API_Guid g = proba::G("00000000-0000-0000-0000-0000000000C1");
    modelare::scari::Cerere dreapta;
    dreapta.puncte = {{0, 0}, {4, 0}};
    // From 15 treads on a 4 m walking line: 400 / 15 = 26.67 cm, and 2 × 18.75 + 26.67 = 64.17 cm.
    const std::string inceput =
        "16 contratrepte de 18,75 cm, trepte de 26,67 cm pe linia de pas (2h + b = 64,17 cm), înălțime 3,00 m, lățime 1,20 m";
    control::SeteazaLiniaDePas(g, {{0, 0}, {4, 0}}, {0, 0, 0});
    EXPECT_EQ(modelare::scari::Trepte(g, dreapta), inceput);
    control::SeteazaLiniaDePas(g, {{0, 0}, {4.05, 0}}, {0, 0, 0});
    EXPECT_EQ(modelare::scari::Trepte(g, dreapta).find("ATENȚIE"), std::string::npos);
    control::SeteazaLiniaDePas(g, {{0, 0}, {4.06, 0}}, {0, 0, 0});
    EXPECT_EQ(
        modelare::scari::Trepte(g, dreapta),
        "16 contratrepte de 18,75 cm, trepte de 27,07 cm pe linia de pas (2h + b = 64,57 cm), înălțime 3,00 m, lățime 1,20 m"
        "; ATENȚIE: rampa are 4,06 m pe linia de pas, nu 4,00 m cât s-a dat (Archicad a ajustat treapta după regulile uneltei "
        "Scară); spune-i omului și propune alt număr de `contratrepte` sau altă linie");

    // a landing in the middle: three records for four points, then two
    modelare::scari::Cerere l;
    // The request now has a corner, and for that the report names the tool's rules instead of a
    // tread depth and compares no lengths.
    l.puncte = {{0, 0}, {2, 0}, {2, 2}};
    {
        proba::UrmaJurnalului urma;
        // The sides are 2, 1 and 2 m, and the middle one is marked 1, a landing. Flights therefore
        // add up to 4 m and the landing to 1 m.
        control::SeteazaLiniaDePas(g, {{0, 0}, {2, 0}, {3, 0}, {3, 2}}, {0, 1, 0});
        EXPECT_EQ(modelare::scari::Trepte(g, l),
                  "16 contratrepte de 18,75 cm, treapta din regulile uneltei Scară, înălțime 3,00 m, lățime 1,20 m");
        EXPECT_NE(urma.Nou().find(
                      "modelare: scara 16 contratrepte, 15 trepte, linia de pas 4 colturi / edgeData 3 (010), trepte 4,00 m, "
                      "podest 1,00 m"),
                  std::string::npos)
            << urma.Nou();
    }
    {
        proba::UrmaJurnalului urma;
        // One record is missing, so the third side is shown as "?" and still counted among the
        // flights: 2 + 2 = 4 m.
        control::SeteazaLiniaDePas(g, {{0, 0}, {2, 0}, {3, 0}, {3, 2}}, {0, 1});
        modelare::scari::Trepte(g, l);
        EXPECT_NE(urma.Nou().find("edgeData 2 (01?), trepte 4,00 m, podest 1,00 m"), std::string::npos) << urma.Nou();
    }
    EXPECT_EQ(modelare::scari::Trepte(proba::G("00000000-0000-0000-0000-0000000000F9"), l), "");  // not in the model
}

// The tread count may be missing from the element. It is then taken as one less than the risers,
// and with no risers either the report must leave the tread out and not divide by zero.
TEST_F(Scari, TrepteFaraNumarDeTrepte) {
    proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"}],"elemente":[
        {"tip":"stair","guid":"00000000-0000-0000-0000-0000000000C1","etaj":0,"totalHeight":3,"flightWidth":1,"riserNum":16,"riserHeight":0.1875},
        {"tip":"stair","guid":"00000000-0000-0000-0000-0000000000C2","etaj":0,"totalHeight":3,"flightWidth":1}])");
    modelare::scari::Cerere c;
    c.puncte = {{0, 0}, {3, 0}};
    // 16 risers give 15 treads, and 3 m / 15 = 20 cm.
    control::SeteazaLiniaDePas(proba::G("00000000-0000-0000-0000-0000000000C1"), {{0, 0}, {3, 0}}, {});
    EXPECT_EQ(modelare::scari::Trepte(proba::G("00000000-0000-0000-0000-0000000000C1"), c)
                  .rfind("16 contratrepte de 18,75 cm, trepte de 20,00 cm ", 0),
              0u);  // 3 m over 15 treads
    control::SeteazaLiniaDePas(proba::G("00000000-0000-0000-0000-0000000000C2"), {{0, 0}, {3, 0}}, {});
    EXPECT_EQ(modelare::scari::Trepte(proba::G("00000000-0000-0000-0000-0000000000C2"), c),
              "0 contratrepte de 0,00 cm, treapta din regulile uneltei Scară, înălțime 3,00 m, lățime 1,00 m");
}

// ---- the creation ladder ----

TEST_F(Scari, AcceptataDinPrima) {
    // The fitted attempt is accepted at once. With the tool's rules on, 16 risers over 5 m would
    // give 2h + b = 0.6875, above 0.67, while 17 give 0.647.
    modelare::Op op;
    proba::UrmaJurnalului urma;
    ASSERT_EQ(Fa(R"({"tip":"scara_forma","puncte":[[0,0],[5,0]],"inaltime":3,"latime":1})", op), "");
    ASSERT_EQ(op.create.size(), 1u);
    const API_Element e = Element(op.create[0]);
    EXPECT_EQ(e.stair.riserNum, 17);
    EXPECT_EQ(e.stair.relativeTopStory, 0);
    EXPECT_DOUBLE_EQ(e.stair.flightWidth, 1);
    // Here the depth is 5 m over 16 treads, 31.25 cm, so 2h + b is 35.29 + 31.25 = 66.54 cm and
    // not the 64.7 cm used when choosing the count.
    EXPECT_EQ(
        op.nota,
        "17 contratrepte de 17,65 cm, trepte de 31,25 cm pe linia de pas (2h + b = 66,54 cm), înălțime 3,00 m, lățime 1,00 m");
    const std::string j = urma.Nou();
    EXPECT_NE(j.find("modelare: reguli scara h 0,10-0,20 (11), b 0,20-0,40 (11), 2h+b 0,59-0,67 (11), h+b 0,44-0,48 (00); aleg "
                     "17 pe 5,00 m"),
              std::string::npos)
        << j;
    EXPECT_NE(j.find("modelare: scara, potrivita pe linie: 0"), std::string::npos);
    // No second attempt may follow one that succeeded.
    EXPECT_EQ(j.find("modelare: scara, regulile uneltei"), std::string::npos);
    // Two corners make one side, so a single digit is shown although the element carries three
    // records.
    EXPECT_NE(
        j.find(
            "modelare: scara 17 contratrepte, 16 trepte, linia de pas 2 colturi / edgeData 3 (0), trepte 5,00 m, podest 0,00 m"),
        std::string::npos)
        << j;
}

TEST_F(Scari, PotrivireaRefuzataReguliAcceptate) {
    // The last two arguments are how many calls to let through and how many to fail after that.
    // Here the first creation is refused and the next one works.
    control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL, 0, 1);
    modelare::Op op;
    proba::UrmaJurnalului urma;
    ASSERT_EQ(Fa(R"({"tip":"scara_forma","puncte":[[0,0],[5,0]],"inaltime":3})", op), "");
    EXPECT_EQ(op.create.size(), 1u);
    // The note must open with the reason for the fallback and then go on with the usual report on
    // the stair.
    EXPECT_EQ(op.nota.rfind(
                  "rampa nu s-a putut potrivi pe linia dată cu regulile uneltei Scară (contratreapta / treapta ies din limitele "
                  "lor); 17 contratrepte de ",
                  0),
              0u)
        << op.nota;
    const std::string j = urma.Nou();
    EXPECT_NE(j.find("modelare: scara, potrivita pe linie: -2130313215"), std::string::npos) << j;
    EXPECT_NE(j.find("modelare: scara, regulile uneltei: 0"), std::string::npos) << j;
}

// The requested turn is checked both on the element's corner and on the walking line that results
// from it.
TEST_F(Scari, InLCuPodest) {
    modelare::Op op;
    proba::UrmaJurnalului urma;
    ASSERT_EQ(Fa(R"({"tip":"scara_forma","puncte":[[0,0],[4,0],[4,2.2]],"latime":1.1,"inaltime":3,"cotitura":"podest"})", op),
              "");
    const auto colturi = control::ColturileScarii(op.create.at(0));
    // Corner data is counted from 1, as in other Archicad memos, so three points take four entries
    // and the bend at (4, 0) is entry 2.
    ASSERT_EQ(colturi.size(), 4u);
    EXPECT_EQ(colturi[2].turnType, APIStairTurn_Landing);
    EXPECT_EQ(colturi[1].turnType, APIStairTurn_None);
    EXPECT_EQ(op.nota, "18 contratrepte de 16,67 cm, treapta din regulile uneltei Scară, înălțime 3,00 m, lățime 1,10 m");
    const std::string j = urma.Nou();
    EXPECT_NE(j.find("modelare: scara, cu cotitura: 0"), std::string::npos) << j;
    // The landing reaches half a width, 0.55 m, to each side of the bend. That leaves flights of
    // 3.45 and 1.65 m, 5.10 m together, and a landing of 1.10 m split in two sides, hence 0110.
    EXPECT_NE(j.find("linia de pas 5 colturi / edgeData 6 (0110), trepte 5,10 m, podest 1,10 m"), std::string::npos) << j;
}

// Winders have more fallbacks than a landing. With two creations refused, the third attempt makes
// a divided landing, and the note tells the user that the shape differs from the request.
TEST_F(Scari, BalansateAbiaLaATreia) {
    control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL, 0, 2);
    modelare::Op op;
    proba::UrmaJurnalului urma;
    ASSERT_EQ(Fa(R"({"tip":"scara_forma","puncte":[[0,0],[4,0],[4,2.2]],"inaltime":3,"cotitura":"balansat"})", op), "");
    const auto colturi = control::ColturileScarii(op.create.at(0));
    ASSERT_EQ(colturi.size(), 4u);
    EXPECT_EQ(colturi[2].turnType, APIStairTurn_DividedLanding);
    EXPECT_EQ(colturi[2].dividedLanding, 1);
    EXPECT_EQ(op.nota.rfind("pe forma asta (rampele lipite) Archicad a făcut podestul împărțit în trepte balansate; ", 0), 0u)
        << op.nota;
    const std::string j = urma.Nou();
    const auto a = j.find("modelare: scara, cu cotitura: -2130313215");
    const auto b = j.find("modelare: scara, balansate, cat mai putine: -2130313215");
    const auto c = j.find("modelare: scara, podest impartit in trepte: 0");
    // Each position is checked against npos first. Since npos is the largest value, a missing last
    // message would otherwise satisfy `b < c`.
    EXPECT_TRUE(a != std::string::npos && b != std::string::npos && c != std::string::npos && a < b && b < c) << j;
}

// Covers the two remaining ways out of the winder attempts: success on the second one and success
// only on the fourth.
TEST_F(Scari, BalansateCatMaiPutineSiReguliUneltei) {
    control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL, 0, 1);
    modelare::Op op;
    ASSERT_EQ(Fa(R"({"tip":"scara_forma","puncte":[[0,0],[4,0],[4,2.2]],"inaltime":3,"cotitura":"balansat"})", op), "");
    const auto colturi = control::ColturileScarii(op.create.at(0));
    EXPECT_EQ(colturi.at(2).turnType, APIStairTurn_Winders);
    // Mode 1 is what marks the second attempt, the one with as few winders as possible.
    EXPECT_EQ(colturi.at(2).windersMode, 1);
    EXPECT_EQ(op.nota.rfind("treptele balansate sunt cât mai puține (cu numărul implicit Archicad le refuza pe forma asta); ", 0),
              0u);

    // Armed again because the single failure above is used up. Three refusals exhaust the attempts
    // that ask for a turn of their own.
    control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL, 0, 3);
    modelare::Op op2;
    ASSERT_EQ(Fa(R"({"tip":"scara_forma","puncte":[[0,0],[4,0],[4,2.2]],"inaltime":3,"cotitura":"balansat"})", op2), "");
    EXPECT_TRUE(control::ColturileScarii(op2.create.at(0)).empty());  // the tool's own turn
    EXPECT_EQ(
        op2.nota.rfind("cotitura e cea din setările uneltei Scară (Archicad n-a primit treptele balansate pe forma asta); omul o "
                       "schimbă din Stair Settings; ",
                       0),
        0u)
        << op2.nota;
}

// When both ordinary attempts on a straight line are refused, the solver is asked for a corrected
// line. It may answer without an error and still have no solution, and that must end in a refusal.
TEST_F(Scari, SolverulFaraSolutie) {
    control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL, 0, 2);
    control::RezolvareScara(NoError, APIStairSolution_None);
    modelare::Op op;
    proba::UrmaJurnalului urma;
    // The code reported is the one from the refused creation, since the solver itself returned
    // NoError.
    EXPECT_EQ(Fa(R"({"tip":"scara_forma","puncte":[[0,0],[5,0]]})", op),
              "Archicad a refuzat (cod -2130313215); linia e prea scurtă pentru înălțime sau colțurile prea strânse");
    EXPECT_TRUE(op.create.empty());
    EXPECT_TRUE(op.nota.empty());
    EXPECT_NE(urma.Nou().find("modelare: SolveStair 0 / 0"), std::string::npos);
    EXPECT_EQ(urma.Nou().find("linia corectata (SolveStair):"), std::string::npos);  // not created
    // Nothing may be left in the model after a refusal.
    EXPECT_TRUE(control::Elemente(API_StairID).empty());

    // solved: the last attempt is created and says so
    control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL, 0, 2);
    // The solver computes its answer again, so after the same two refusals a third attempt
    // follows, this time on the corrected line.
    control::RezolvareScaraCalculata();
    modelare::Op op2;
    ASSERT_EQ(Fa(R"({"tip":"scara_forma","puncte":[[0,0],[5,0]]})", op2), "");
    EXPECT_NE(op2.nota.find("; Archicad a corectat linia scării ca să încapă treptele; verifică forma; "), std::string::npos)
        << op2.nota;
}

TEST_F(Scari, RefuzFaraReguli) {
    // Memory and outline refusals are no matter of the line's length or corners.
    control::Esueaza("ACAPI_Element_Create", APIERR_IRREGULARPOLYGON, 0, -1);
    control::RezolvareScara(APIERR_IRREGULARPOLYGON, APIStairSolution_None);
    modelare::Op op;
    EXPECT_EQ(
        Fa(R"({"tip":"scara_forma","puncte":[[0,0],[5,0]]})", op),
        "Archicad a refuzat conturul: laturi care se intersectează sau se suprapun cu un contur existent (cod -2130313102)");
    // An unlimited failure does not use itself up, so it is cleared before another one is armed.
    control::FaraEsecuri();
    control::Esueaza("ACAPI_Element_GetDefaults", APIERR_GENERAL);
    EXPECT_EQ(Fa(R"({"tip":"scara_forma","puncte":[[0,0],[5,0]]})", op),
              "setările implicite ale scării nu se pot citi (-2130313215)");
}

TEST_F(Scari, SpiralaSeFace) {
    modelare::Op op;
    ASSERT_EQ(Fa(R"({"tip":"scara_spirala","centru":[[0,0]],"raza":2,"de_la":90,"unghi":90,"sens":"orar","inaltime":3})", op),
              "");
    ASSERT_EQ(op.create.size(), 1u);
    EXPECT_EQ(op.nota.find("ATENȚIE"), std::string::npos) << op.nota;
    EXPECT_NE(op.nota.find("pe linia de pas (2h + b = "), std::string::npos) << op.nota;
}

// ---- railings ----

class Balustrade : public Scari {
protected:
    // A straight stair from (0, 0) to (4, 0), 1 m wide and 3 m high: its edges run at y = ±0.5.
    API_Guid ScaraDreapta() {
        // Uses EXPECT because ASSERT returns without a value and would not compile in a function
        // that returns a guid. When the creation fails, the null guid spares the callers from
        // indexing an empty list.
        modelare::Op op;
        EXPECT_EQ(Fa(R"({"tip":"scara_forma","puncte":[[0,0],[4,0]],"inaltime":3,"latime":1})", op), "");
        return op.create.empty() ? APINULLGuid : op.create[0];
    }
    // The UTF-8 buffer belongs to a temporary, so the text has to be copied into the returned
    // string within this same expression.
    static std::string Text(const API_Guid& g) { return GS::Guid(g).ToUniString().ToCStr(CC_UTF8).Get(); }
    // Unequal sizes stop the comparison before any indexing. The fatal check leaves only this
    // helper, and the calling test goes on.
    static void Aproape(const std::vector<double>& a, const std::vector<double>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-9) << i;
    }
};

TEST_F(Balustrade, Propuneri) {
    // The proposal looks the stair up in the model, so a real one must exist before the table is
    // built.
    const std::string scara = Text(ScaraDreapta());
    modelare::Op spirala;
    ASSERT_EQ(Fa(R"({"tip":"scara_spirala","centru":[[20,0]],"raza":2,"unghi":90,"inaltime":3})", spirala), "");
    // Begins with the bracket that closes the list of sides opened in each expected text.
    const std::string sufix =
        "), pe marginile ei, urcând cu treptele până la 3,00 m; tipul din setările uneltei Railing; nu e legată de scară "
        "(dacă scara se schimbă, se pune din nou)";
    // Strings and not literals, because the guids are known only when the test runs.
    struct Caz {
        std::string item;
        std::string asteptat;
    };
    // With `scara` given, `puncte` is ignored; with `scara` null, the free line is used. A
    // `laturi` that is not a list means both sides, non-string entries are skipped, and an empty
    // list or an unknown name is refused. `inchis` counts only as the JSON value true, so 1 leaves
    // the railing open. For a closed line a repeated first point is dropped, so five points still
    // measure 8.00 m, and the closing side is checked too, which is why the refusal can name side
    // 4 of four points.
    const Caz cazuri[] = {
        {R"({"scara":")" + scara + R"("})", "Balustradă pe scară (ambele laturi" + sufix},
        {R"({"scara":")" + scara + R"(","laturi":["stanga",3]})", "Balustradă pe scară (latura stângă" + sufix},
        {R"({"scara":")" + scara + R"(","laturi":["dreapta"],"puncte":5})", "Balustradă pe scară (latura dreaptă" + sufix},
        {R"({"scara":")" + scara + R"(","laturi":"stanga"})", "Balustradă pe scară (ambele laturi" + sufix},
        {R"({"scara":")" + scara + R"(","laturi":[]})", "refuz: `laturi` e [\"stanga\", \"dreapta\"] (sau una din ele)"},
        {R"({"scara":")" + scara + R"(","laturi":["sus"]})", "refuz: `laturi` e [\"stanga\", \"dreapta\"] (sau una din ele)"},
        {R"({"scara":"abc"})", "refuz: `scara` e guid-ul scării (din `noi` la crearea ei sau din velto_archicad_elemente)"},
        {R"({"scara":7})", "refuz: `scara` e guid-ul scării (din `noi` la crearea ei sau din velto_archicad_elemente)"},
        {R"({"scara":")" + std::string(kPerete) + R"("})", "refuz: `scara` nu e guid-ul unei scări din model"},
        {R"({"scara":")" + Text(spirala.create.at(0)) + R"("})",
         "refuz: scara are laturi în arc (elicoidală): balustrada pe ea se pune din Archicad (Railing > Place on Stair)"},
        {R"({"scara":null,"puncte":[[0,0],[4.5,0]],"la_cota":0.2})",
         "Balustradă deschisă, etajul 0, 4,50 m, la 0,20 m peste etaj; tipul din setările uneltei Railing"},
        {R"({"puncte":[[0,0],[2,0],[2,2],[0,2]],"inchis":true})",
         "Balustradă închisă, etajul 0, 8,00 m; tipul din setările uneltei Railing"},
        {R"({"puncte":[[0,0],[2,0],[2,2],[0,2],[0,0]],"inchis":true,"etaj":1})",
         "Balustradă închisă, etajul 1, 8,00 m; tipul din setările uneltei Railing"},
        {R"({"puncte":[[0,0],[2,0]],"inchis":1})", "Balustradă deschisă, etajul 0, 2,00 m; tipul din setările uneltei Railing"},
        {R"({"puncte":[[0,0],[2,0]],"la_cota":-20})",
         "Balustradă deschisă, etajul 0, 2,00 m, la -20,00 m peste etaj; tipul din setările uneltei Railing"},
        {R"({"puncte":[[0,0],[2,0]],"la_cota":100})",
         "Balustradă deschisă, etajul 0, 2,00 m, la 100,00 m peste etaj; tipul din setările uneltei Railing"},
        {R"({"puncte":[[0,0],[2,0]],"la_cota":100.5})", "refuz: `la_cota` e în metri, față de etaj (de pildă cota feței plăcii)"},
        {R"({"puncte":[[0,0],[0,0.04],[2,0]]})", "refuz: două puncte consecutive sunt prea aproape (latura 1)"},
        {R"({"puncte":[[0,0],[0,0.05],[2,0]]})", "Balustradă deschisă, etajul 0, 2,05 m; tipul din setările uneltei Railing"},
        {R"({"puncte":[[0,0],[2,0],[2,2],[0,0.03]],"inchis":true})",
         "refuz: două puncte consecutive sunt prea aproape (latura 4)"},
        {R"({"puncte":[[0,0],[2,0]],"inchis":true})", "refuz: o balustradă închisă cere cel puțin 3 puncte"},
        {R"({"puncte":[[0,0],[2,0],[0,0]],"inchis":true})", "refuz: o balustradă închisă cere cel puțin 3 puncte"},
        {R"({"puncte":[[0,0]]})", "refuz: `puncte` cere cel puțin 2 puncte"},
    };
    for (const Caz& c : cazuri) {
        std::string item = c.item;
        // Inserted right after the opening brace. The trailing comma is valid because each item in
        // the table has at least one key.
        item.insert(1, R"("tip":"balustrada",)");
        EXPECT_EQ(Propunere(item), c.asteptat) << item;
    }
}

// Both sides are made from one request, and each side has its own two attempts.
TEST_F(Balustrade, PeScaraUrcaCuTreptele) {
    const API_Guid scara = ScaraDreapta();
    // Armed only after the stair exists, otherwise the stair's own creation would use up the
    // failure.
    control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL, 0, 1);
    modelare::Op op;
    proba::UrmaJurnalului urma;
    ASSERT_EQ(Fa(R"({"tip":"balustrada","scara":")" + Text(scara) + R"("})", op), "");
    ASSERT_EQ(op.create.size(), 2u);
    EXPECT_TRUE(op.nota.empty());
    // The left side comes first. Going up along x, left is y = 0.5 and right is y = -0.5.
    const auto stanga = control::CitesteBalustrada(op.create[0]);
    const auto dreapta = control::CitesteBalustrada(op.create[1]);
    ASSERT_EQ(stanga.puncte.size(), 2u);
    EXPECT_NEAR(stanga.puncte[0].y, 0.5, 1e-9);
    EXPECT_NEAR(dreapta.puncte[1].x, 4, 1e-9);
    EXPECT_NEAR(dreapta.puncte[1].y, -0.5, 1e-9);
    Aproape(stanga.inaltimi, {0, 3});
    Aproape(dreapta.inaltimi, {0, 3});
    // the first railing needed the second attempt: nodes and segments from the tool, identifiers cleared
    EXPECT_EQ(stanga.noduri, 2);
    EXPECT_EQ(stanga.segmente, 1);
    EXPECT_TRUE(stanga.faraId);
    // The right side was accepted on the first attempt, which leaves the nodes out.
    EXPECT_EQ(dreapta.noduri, 0);
    EXPECT_EQ(Element(op.create[0]).header.floorInd, 0);
    const std::string j = urma.Nou();
    const auto a = j.find("modelare: balustrada, incercarea 1: -2130313215");
    const auto b = j.find("modelare: balustrada, incercarea 2: 0");
    EXPECT_TRUE(a != std::string::npos && b != std::string::npos && a < b) << j;
}

// An edge has no heights of its own: each of its points is projected on the walking line and takes
// the height reached there, counting only the flights.
TEST_F(Balustrade, InaltimiDupaLiniaDePas) {
    const API_Guid scara = ScaraDreapta();
    // a walking line longer than the flight: the edges' ends project inside it
    control::SeteazaLiniaDePas(scara, {{-1, 0}, {5, 0}}, {0, 0, 0});
    std::vector<modelare::balustrada::Latura> laturi;
    // Starts at a value that no storey here has, so the check for 0 proves that the call has set
    // it.
    Int16 etaj = -1;
    double inaltime = 0;
    ASSERT_EQ(modelare::balustrada::LaturileScarii(scara, laturi, etaj, inaltime), "");
    EXPECT_EQ(etaj, 0);
    EXPECT_DOUBLE_EQ(inaltime, 3);
    ASSERT_EQ(laturi.size(), 2u);
    // The line runs from x = -1 to 5, 6 m for a climb of 3 m. The edge's ends at x = 0 and 4 lie 1
    // m and 5 m along it, so they get 3 × 1/6 = 0.5 and 3 × 5/6 = 2.5.
    Aproape(laturi[0].inaltimi, {0.5, 2.5});
    // a landing in the middle stays level
    control::SeteazaLiniaDePas(scara, {{0, 0}, {1, 0}, {3, 0}, {4, 0}}, {0, 0, 1, 0, 0});
    // Emptied before each new call, so the entries checked come from that call alone.
    laturi.clear();
    ASSERT_EQ(modelare::balustrada::LaturileScarii(scara, laturi, etaj, inaltime), "");
    // The 2 m landing adds no height, and the two 1 m flights share the climb, so the ends are
    // still at 0 and 3.
    Aproape(laturi[1].inaltimi, {0, 3});

    // an L with a landing: the right edge's corner is level with the landing
    modelare::Op op;
    ASSERT_EQ(Fa(R"({"tip":"scara_forma","puncte":[[0,0],[4,0],[4,2.2]],"latime":1.1,"inaltime":3,"cotitura":"podest"})", op),
              "");
    laturi.clear();
    ASSERT_EQ(modelare::balustrada::LaturileScarii(op.create.at(0), laturi, etaj, inaltime), "");
    // The first flight covers 3.45 of the 5.10 m of flights, so the landing lies at 3 × 3.45 / 5.1
    // = 2.03 m, and the outer corner must have that height.
    Aproape(laturi[1].inaltimi, {0, 3 * 3.45 / 5.1, 3});
    // The L turns left, so its right edge is the outer one and passes half a width, 0.55 m, beyond
    // the bend at (4, 0) in both directions.
    EXPECT_NEAR(laturi[1].puncte[1].x, 4.55, 1e-9);
    EXPECT_NEAR(laturi[1].puncte[1].y, -0.55, 1e-9);
}

// The stair's memo may hold its coordinates shifted from the model. The shift has to be found and
// taken out, or the railing would stand away from the stair.
TEST_F(Balustrade, MemoDecalat) {
    const API_Guid scara = ScaraDreapta();
    control::DecalajMemoScara(API_Coord{10, 5});
    modelare::Op op;
    proba::UrmaJurnalului urma;
    ASSERT_EQ(Fa(R"({"tip":"balustrada","scara":")" + Text(scara) + R"(","laturi":["dreapta"]})", op), "");
    ASSERT_EQ(op.create.size(), 1u);
    const auto b = control::CitesteBalustrada(op.create[0]);
    ASSERT_EQ(b.puncte.size(), 2u);
    // With the memo 10 and 5 m off, the right edge must still start at (0, -0.5). The journal
    // shows the opposite shift as the correction applied.
    EXPECT_NEAR(b.puncte[0].x, 0, 1e-9);
    EXPECT_NEAR(b.puncte[0].y, -0.5, 1e-9);
    EXPECT_NE(urma.Nou().find("balustrada pe scara: decalajul memo-ului (-10.000, -5.000)"), std::string::npos) << urma.Nou();
}

TEST_F(Balustrade, OLaturaRefuzataNuAscundeCealalta) {
    const API_Guid scara = ScaraDreapta();
    control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL, 1, 2);  // the left one made, the right one refused twice
    modelare::Op op;
    ASSERT_EQ(Fa(R"({"tip":"balustrada","scara":")" + Text(scara) + R"("})", op), "");
    // One side made is enough for the request to succeed, with the refused side named in the note.
    EXPECT_EQ(op.create.size(), 1u);
    EXPECT_EQ(op.nota, "pe latura dreaptă balustrada nu s-a făcut: Archicad a refuzat (cod -2130313215)");

    // Four refusals are two attempts for each of two sides. With neither made, the text comes back
    // as an error and the note stays empty.
    control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL, 0, 4);
    modelare::Op niciuna;
    EXPECT_EQ(Fa(R"({"tip":"balustrada","scara":")" + Text(scara) + R"("})", niciuna), "Archicad a refuzat (cod -2130313215)");
    EXPECT_TRUE(niciuna.create.empty());
    EXPECT_TRUE(niciuna.nota.empty());
}

// A free line takes its height from one offset on the element and not from its points.
TEST_F(Balustrade, LiniaLiberaInchisa) {
    modelare::Op op;
    ASSERT_EQ(Fa(R"({"tip":"balustrada","puncte":[[0,0],[2,0],[2,2],[0,2],[0,0]],"inchis":true,"la_cota":0.2})", op), "");
    ASSERT_EQ(op.create.size(), 1u);
    const auto b = control::CitesteBalustrada(op.create[0]);
    ASSERT_EQ(b.puncte.size(), 5u);  // the first repeated at the end, once
    EXPECT_NEAR(b.puncte[4].x, 0, 1e-12);
    EXPECT_NEAR(b.puncte[4].y, 0, 1e-12);
    // `la_cota` must not be added to the points as well, or the railing would be raised twice.
    Aproape(b.inaltimi, {0, 0, 0, 0, 0});
    EXPECT_DOUBLE_EQ(Element(op.create[0]).railing.bottomOffset, 0.2);

    modelare::Op faraCota;
    ASSERT_EQ(Fa(R"({"tip":"balustrada","puncte":[[0,0],[3,0]]})", faraCota), "");
    // Without `la_cota` the offset is 0.
    EXPECT_DOUBLE_EQ(Element(faraCota.create.at(0)).railing.bottomOffset, 0);

    control::Esueaza("ACAPI_Element_GetDefaults", APIERR_GENERAL);
    modelare::Op implicite;
    EXPECT_EQ(Fa(R"({"tip":"balustrada","puncte":[[0,0],[3,0]]})", implicite),
              "setările implicite ale balustradei nu se pot citi (-2130313215)");
}

TEST_F(Balustrade, MemoriePlinaLaADouaIncercare) {
    // Each attempt takes eight blocks (the tool's line, then ours); the ninth of the second is its nodes.
    const std::size_t blocuri = control::BlocuriVii();
    // Refuses the first attempt so that the second one, which also copies the tool's nodes, is
    // reached.
    control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL, 0, 1);
    // Eight blocks of the first attempt plus nine of the second make 17, the allocation that
    // fails. If an attempt comes to take more or fewer blocks, this number must follow.
    control::EsueazaAlocarea(17);
    modelare::Op op;
    std::string r;
    ACAPI_CallUndoableCommand(GS::UniString("VELTO: proba"), [&] {
        // Called directly with no heights, which stands for a level line.
        r = modelare::balustrada::Creeaza({{0, 0}, {3, 0}}, {}, 0, false, 0, &op);
        return NoError;
    });
    // Allocation failures are turned off before the checks, which may themselves need memory.
    control::EsueazaAlocarea(0);
    EXPECT_EQ(r, "memorie plină");
    EXPECT_TRUE(op.create.empty());
    // The blocks of both attempts must be released, including those already taken when the last
    // one failed.
    EXPECT_EQ(control::BlocuriVii(), blocuri);
}

}  // namespace
