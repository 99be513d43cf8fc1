// The lookup of a number in the parcel index, the outline of each hit and the order of the parcels.
#include "Parcele/Cautare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "parcele/Plan.hpp"

namespace {

// A test loads a plan with proba::Proiect, calls Construieste to fill the global `parcele::idx`,
// then searches it through Cauta. Cauta reads that index as it stands and never builds it, so a
// search before Construieste would not see the plan.
class ParceleCautare : public proba::ParceleTest {
protected:
    struct Rezultat {
        bool schimbata = false;
        std::vector<parcele::Gasit> gasite, fara;
        std::vector<std::string> atentie;
    };
    // Runs the three lookup steps in order: Gaseste collects the labels that hold the number,
    // Atribuie splits them into those with an outline and those without, and Ordoneaza sorts the
    // first group, cuts it to `max` and adds a note when it cut something.
    static Rezultat Cauta(const std::string& numar, std::size_t max = 100) {
        Rezultat r;
        std::vector<parcele::Gasit> lista;
        r.schimbata = parcele::Gaseste(parcele::idx, numar, &lista);
        parcele::Atribuie(parcele::idx, lista, &r.gasite, &r.fara);
        parcele::Ordoneaza(r.gasite, max, &r.atentie);
        return r;
    }
    // Reads through `contur`, so it is for entries of `gasite`, not for those of `fara`, which lie
    // in no outline.
    static std::string Guid(const parcele::Gasit& g) { return raspuns::GuidText(g.contur->guid); }
};

// Repeats the first corner as a fifth point, because an outline whose ends do not meet is counted
// as unclosed. With 0, 0 and 10 the points are (0,0), (10,0), (10,10), (0,10), (0,0).
std::string Patrat(const char* guid, int strat, double x0, double y0, double latura) {
    auto n = [](double v) { return std::to_string(v); };
    std::string p = "[[" + n(x0) + "," + n(y0) + "],[" + n(x0 + latura) + "," + n(y0) + "],[" + n(x0 + latura) + "," +
                    n(y0 + latura) + "],[" + n(x0) + "," + n(y0 + latura) + "],[" + n(x0) + "," + n(y0) + "]]";
    return std::string(R"({"tip":"polyline","guid":")") + guid + R"(","strat":)" + std::to_string(strat) +
           R"(,"poligon":{"puncte":)" + p + "}}";
}

const char* kStraturi = R"("atribute":{"1":[{"index":2,"nume":"Parcele"},{"index":3,"nume":"Diverse"}]})";

// The label at (5,5) lies in both squares, and the one of area 100 wins over the one of 10000. A
// prefix such as "Nr." makes a match inexact, while blanks and a closing ";" do not.
TEST_F(ParceleCautare, DinDouaContureImbricateSeAlegeCelMaiMic) {
    proba::Proiect(std::string(kStraturi) + R"(,"elemente":[)" + Patrat("00000000-0000-0000-0000-0000000000E1", 2, 0, 0, 100) +
                   "," + Patrat("00000000-0000-0000-0000-0000000000E2", 2, 0, 0, 10) +
                   R"(,{"tip":"text","strat":3,"loc":[5,5],"text":"Nr. 12345/2"},)"
                   R"({"tip":"text","strat":3,"loc":[500,500],"text":" 12345/2; "}])");
    Construieste();
    Rezultat r = Cauta("12345/2");
    EXPECT_FALSE(r.schimbata);
    ASSERT_EQ(r.gasite.size(), 1u);
    EXPECT_EQ(Guid(r.gasite[0]), "00000000-0000-0000-0000-0000000000E2");
    EXPECT_FALSE(r.gasite[0].exact);
    ASSERT_EQ(r.fara.size(), 1u);  // outside every outline
    EXPECT_TRUE(r.fara[0].exact);
    // "12345/2" is matched whole, so its first part alone finds no parcel.
    EXPECT_TRUE(Cauta("12345").gasite.empty());
}

// The layer counts before the size: the square of 10000 on "Parcele" beats the one of 100 on
// "Diverse", though both hold the label.
TEST_F(ParceleCautare, ConturulDePeStratDeParceleCastiga) {
    proba::Proiect(std::string(kStraturi) + R"(,"elemente":[)" + Patrat("00000000-0000-0000-0000-0000000000E1", 2, 0, 0, 100) +
                   "," + Patrat("00000000-0000-0000-0000-0000000000E2", 3, 0, 0, 10) +
                   R"(,{"tip":"text","strat":3,"loc":[5,5],"text":"77"}])");
    Construieste();
    Rezultat r = Cauta("77");
    ASSERT_EQ(r.gasite.size(), 1u);
    EXPECT_EQ(Guid(r.gasite[0]), "00000000-0000-0000-0000-0000000000E1");
}

TEST_F(ParceleCautare, EtichetaSchimbataDupaConstruireNuEGasita) {
    auto plan = [](const char* text) {
        return std::string(kStraturi) + R"(,"elemente":[)" + Patrat("00000000-0000-0000-0000-0000000000E1", 2, 0, 0, 10) +
               R"(,{"tip":"text","guid":"00000000-0000-0000-0000-0000000000F1","strat":3,"loc":[5,5],"text":")" + text + R"("}])";
    };
    proba::Proiect(plan("88 vechi"));
    Construieste();
    // Swaps the plan without a new Construieste, so the index still remembers "88 vechi" for the
    // label with the same guid. The new text also holds 88, yet a changed text is enough to drop
    // the hit and set `schimbata`.
    proba::Proiect(plan("88 nou"));
    Rezultat r = Cauta("88");
    EXPECT_TRUE(r.schimbata);
    EXPECT_TRUE(r.gasite.empty());
    EXPECT_TRUE(r.fara.empty());
}

TEST_F(ParceleCautare, DouaEticheteInAcelasiContur) {
    proba::Proiect(
        std::string(kStraturi) + R"(,"elemente":[)" + Patrat("00000000-0000-0000-0000-0000000000E1", 2, 0, 0, 10) +
        R"(,{"tip":"text","strat":3,"loc":[2,2],"text":"IE 99 casa"},{"tip":"text","strat":3,"loc":[3,3],"text":"99"}])");
    Construieste();
    // Both labels lead to the same square, which is listed once and keeps the exact match,
    // although that label comes second in the plan.
    Rezultat r = Cauta("99");
    ASSERT_EQ(r.gasite.size(), 1u);
    EXPECT_TRUE(r.gasite[0].exact);
}

TEST_F(ParceleCautare, TreizeciDeParceleCuMaxZeceDauNota) {
    std::string elemente;
    // The squares start 50 apart and their sides run from 10 to 39, so none overlap and each label
    // lies in its own square alone.
    for (int i = 0; i < 30; ++i) {
        char guid[40];
        std::snprintf(guid, sizeof guid, "00000000-0000-0000-0000-0000000001%02d", i);
        elemente += Patrat(guid, 2, i * 50.0, 0, 10 + i) + ",";
        elemente += R"({"tip":"text","strat":3,"loc":[)" + std::to_string(i * 50 + 1) + R"(,1],"text":"555"},)";
    }
    // Drops the comma after the last element, which JSON does not allow.
    elemente.pop_back();
    proba::Proiect(std::string(kStraturi) + R"(,"elemente":[)" + elemente + "]");
    Construieste();
    Rezultat r = Cauta("555", 10);
    ASSERT_EQ(r.gasite.size(), 10u);
    ASSERT_EQ(r.atentie.size(), 1u);
    EXPECT_EQ(r.atentie[0], "am intors primele 10 din 30 parcele");
    EXPECT_EQ(Guid(r.gasite[0]), "00000000-0000-0000-0000-000000000100");  // the smallest first
    // A limit equal to the number of parcels cuts nothing, so there is no note.
    EXPECT_TRUE(Cauta("555", 30).atentie.empty());
}

}  // namespace
