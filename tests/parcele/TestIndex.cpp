// The parcel index built from a made-up survey plan.
#include "Parcele/Index.hpp"
#include "Parcele/Nume.hpp"
#include "comun/JurnalProba.hpp"
#include "parcele/Plan.hpp"

namespace {

// The tests call Construieste directly and then read the global `parcele::idx` and the log.
// Nothing in the fixture loads a plan, so a test that skips proba::Proiect builds from an empty
// one.
class ParceleIndex : public proba::ParceleTest {
protected:
    proba::UrmaJurnalului urma;
};

// Layers: 2 "Limite UAT", 3 "Parcele IE", 4 "Construcții", 5 "Diverse".
const char* kPlan = R"J("atribute":{"1":[{"index":2,"nume":"Limite UAT"},{"index":3,"nume":"Parcele IE"},
  {"index":4,"nume":"Construcții"},{"index":5,"nume":"Diverse"}]},
 "elemente":[
 {"tip":"polyline","strat":2,"guid":"00000000-0000-0000-0000-0000000000C1",
  "poligon":{"puncte":[[0,0],[100,0],[100,100],[0,100],[0,0]]}},
 {"tip":"text","strat":2,"loc":[50,90],"text":"Comuna Florești"},
 {"tip":"text","strat":2,"loc":[60,90],"text":"123"},
 {"tip":"text","strat":3,"loc":[5,5],"text":"12/3 (S=500)"},
 {"tip":"text","strat":5,"loc":[7,7],"text":""},
 {"tip":"polyline","strat":3,"poligon":{"puncte":[[0,0],[10,0],[10,10],[0,10],[0,0]]}},
 {"tip":"polyline","strat":3,"poligon":{"puncte":[[10,0],[20,0],[20,10],[10,10],[10,0]]}},
 {"tip":"polyline","strat":5,"poligon":{"puncte":[[20,0],[30,0],[30,10],[20,0]]}},
 {"tip":"polyline","strat":4,"poligon":{"puncte":[[1,1],[2,1],[2,2],[1,1]]}},
 {"tip":"polyline","strat":5,"poligon":{"puncte":[[0,50],[10,50],[10,60]]}}
])J";

// Each of the six polylines ends up in one count: one UAT, three outlines (two parcels and the
// triangle on "Diverse"), one skipped building and one that is not closed.
TEST_F(ParceleIndex, PlanulDeSantierDaUatulContururileSiNumaratorile) {
    proba::Proiect(kPlan);
    Construieste();
    const parcele::Index& i = parcele::idx;
    ASSERT_TRUE(i.construit);
    ASSERT_EQ(i.uaturi.size(), 1u);
    // "123" also lies inside the UAT and on its layer, but a number is not taken as its name. The
    // normalised form drops the rank "Comuna" and the diacritics.
    EXPECT_EQ(i.uaturi[0].nume, "Comuna Florești");
    EXPECT_EQ(i.uaturi[0].numeNorm, "FLORESTI");
    ASSERT_EQ(i.contururi.size(), 3u);
    EXPECT_TRUE(i.contururi[0].peParcela);
    EXPECT_FALSE(i.contururi[2].peParcela);
    // The triangle (20,0), (30,0), (30,10) has an area of 10 × 10 / 2 = 50.
    EXPECT_FLOAT_EQ(i.contururi[2].arie, 50.f);
    EXPECT_EQ(i.cladiriSarite, 1u);
    EXPECT_EQ(i.neinchise, 1u);
    EXPECT_EQ(i.etichete.size(), 3u);  // the empty text is no label
    EXPECT_EQ(i.TextulEtichetei(i.etichete[2]), "12/3 (S=500)");
    // Two tokens from "Comuna Florești", one from "123" and two from "12/3 (S=500)".
    EXPECT_EQ(i.tokeni.size(), 2u + 1u + 2u);
    EXPECT_TRUE(std::is_sorted(i.tokeni.begin(), i.tokeni.end()));
    EXPECT_NE(urma.Nou().find("contururi 3 + 1 UAT/ADM (1 cu nume)"), std::string::npos) << urma.Nou();
    // Looks for a second piece of text from the same build, so reading the log must not use it up.
    EXPECT_NE(urma.Nou().find("cladiri sarite 1, neinchise 1)"), std::string::npos);
}

TEST_F(ParceleIndex, PlanGolSiUitare) {
    Construieste();
    // `construit` says that a build has run, not that it found something, so it is true for an
    // empty plan.
    EXPECT_TRUE(parcele::idx.construit);
    EXPECT_TRUE(parcele::idx.etichete.empty());
    EXPECT_NE(urma.Nou().find("(texte 0 in "), std::string::npos);
    EXPECT_NE(urma.Nou().find("contururi 0 + 0 UAT/ADM (0 cu nume)"), std::string::npos);
    // A made-up mark, to tell the two calls apart: a rebuild has to keep the list, because the
    // next search uses it to take the old mark away, while Uita clears it with the rest.
    parcele::idx.ultimulMarcaj = {"X"};
    Construieste();
    EXPECT_EQ(parcele::idx.ultimulMarcaj.size(), 1u);  // kept by a rebuild
    parcele::Uita();
    EXPECT_FALSE(parcele::idx.construit);
    EXPECT_TRUE(parcele::idx.ultimulMarcaj.empty());
}

TEST_F(ParceleIndex, DouaUatImbricateNumescPeCelMaiMic) {
    proba::Proiect(R"("atribute":{"1":[{"index":2,"nume":"UAT"}]},"elemente":[
     {"tip":"polyline","strat":2,"poligon":{"puncte":[[0,0],[100,0],[100,100],[0,100],[0,0]]}},
     {"tip":"polyline","strat":2,"poligon":{"puncte":[[0,0],[10,0],[10,10],[0,10],[0,0]]}},
     {"tip":"text","strat":2,"loc":[5,5],"text":"Oras Mic"}])");
    Construieste();
    // The text at (5,5) lies in both outlines and names only the smaller. The outer one stays in
    // the list with an empty name.
    ASSERT_EQ(parcele::idx.uaturi.size(), 2u);
    EXPECT_EQ(parcele::idx.uaturi[0].nume, "");
    EXPECT_EQ(parcele::idx.uaturi[1].numeNorm, "MIC");
}

TEST_F(ParceleIndex, ClaseleStraturilor) {
    struct Caz {
        const char* nume;
        int clasa;
        bool numeste;
    };
    // Class 3 is UAT or administrative, 2 buildings, 1 parcels and 0 the rest. "UAT Cladiri" shows
    // that UAT comes before buildings, and "IEȘIRI" that "IE" counts only as a whole word, whereas
    // "ADM" also counts as the start of one. Only the layers with UAT in their name can name an
    // outline.
    const Caz cazuri[] = {
        {"Limite UAT", 3, true},  {"ADM", 3, false},     {"ADMINISTRATIV", 3, false}, {"Construcții", 2, false},
        {"Parcele IE", 1, false}, {"IE", 1, false},      {"IEȘIRI", 0, false},        {"UAT Cladiri", 3, true},
        {"Teren", 1, false},      {"Diverse", 0, false},
    };
    for (const Caz& c : cazuri) {
        // The layer name is normalised first, since both functions are given that form here.
        const std::string n = parcele::NormNume(c.nume);
        EXPECT_EQ(parcele::ClasaStratului(n), c.clasa) << c.nume;
        EXPECT_EQ(parcele::NumesteUat(n), c.numeste) << c.nume;
    }
}

TEST_F(ParceleIndex, PoligonulSiPunctulInContur) {
    proba::Proiect(R"("elemente":[
     {"tip":"polyline","guid":"00000000-0000-0000-0000-0000000000D1",
      "poligon":{"puncte":[[0,0],[10,0],[10,10],[0,10],[0,0],[4,4],[6,4],[6,6],[4,4]],"capete":[5,9]}},
     {"tip":"polyline","guid":"00000000-0000-0000-0000-0000000000D2","poligon":{"puncte":[[0,0],[3,0],[0,4]]}}])");
    parcele::Poligon p;
    ASSERT_TRUE(parcele::CitestePoligon(proba::G("00000000-0000-0000-0000-0000000000D1"), &p));
    EXPECT_TRUE(p.inchis);
    // The numbers describe the outer contour alone, points 1 to 5 of `capete`: four vertices, area
    // 100 and perimeter 40. The triangular hole, points 6 to 9, is not subtracted from the area
    // and matters only to InContur.
    EXPECT_EQ(p.varfuri, 4u);
    EXPECT_DOUBLE_EQ(p.arie, 100);
    EXPECT_DOUBLE_EQ(p.perimetru, 40);
    EXPECT_TRUE(parcele::InContur(p, {2, 2}));
    EXPECT_FALSE(parcele::InContur(p, {5.5, 4.5}));  // in the hole
    EXPECT_FALSE(parcele::InContur(p, {11, 2}));
    // Reads into the same `p`, so nothing of the first polygon may remain in it.
    ASSERT_TRUE(parcele::CitestePoligon(proba::G("00000000-0000-0000-0000-0000000000D2"), &p));
    EXPECT_FALSE(p.inchis);  // a triangle of three points only
    EXPECT_DOUBLE_EQ(p.arie, 6);
    // The missing side is included: 3 + 5 + 4 = 12, though the last point does not return to the
    // first. The area is likewise that of the completed triangle, 3 × 4 / 2 = 6.
    EXPECT_DOUBLE_EQ(p.perimetru, 12);
    // Both reads have to release the memory they were given by the API.
    EXPECT_EQ(gazda::control::BlocuriVii(), 0u);
}

}  // namespace
