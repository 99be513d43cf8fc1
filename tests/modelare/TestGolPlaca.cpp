/*
 * Checks that cutting a hole into an existing slab rewrites its polygon and the per-corner data in
 * step, and that bad requests are turned down with the right message. Each test starts from a
 * small project holding one slab that already has a hole. Requests are built as JSON text, then
 * either prepared alone, when the refusal is expected from the checks, or prepared and applied,
 * when the result must be read back from the model or the refusal comes from Archicad.
 */
#include "Modelare/Cadru/Modelare.hpp"
#include "Modificari/Tabel.hpp"
#include "Operatie.hpp"

namespace {

using proba::Json;

constexpr const char* kPlaca = "00000000-0000-0000-0000-0000000000B1";  // 10 × 10 with a hole (1,1)-(3,3), story 0
// A wall on the slab's story, there so that a GUID of the wrong element type can be tried.
constexpr const char* kPerete = "00000000-0000-0000-0000-0000000000B2";

class GolPlaca : public proba::Test {
protected:
    // The polygon lists its points from zero, while the `memo_colturi` arrays keep slot 0 apart:
    // 10 points, 11 entries. Slot 0 of `varfuri` holds the highest vertex number, 8, and each
    // contour's closing point repeats the number of its first. Edge 1 alone has a non-zero trim
    // and material, so a copy of them can be recognised. Story 1 has no slab.
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj","cota":3}],"etaj_activ":0,
            "elemente":[
              {"tip":"slab","guid":"00000000-0000-0000-0000-0000000000B1","etaj":0,"thickness":0.2,
               "poligon":{"puncte":[[0,0],[10,0],[10,10],[0,10],[0,0],[1,1],[1,3],[3,3],[3,1],[1,1]],"capete":[5,10]},
               "memo_colturi":{"varfuri":[8,1,2,3,4,1,5,6,7,8,5],
                 "taieturi":[[0,0],[1,0.5],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0]],
                 "materiale_laterale":[[0,0],[3,1],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0]]}},
              {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000B2","etaj":0,"begC":[0,0],"endC":[4,0],"thickness":0.3}])");
    }
    // `membri` is pasted in as it is, so it must come without outer braces or a trailing comma.
    static std::string Op(const std::string& membri) { return R"({"tip":"gol_placa",)" + membri + "}"; }
};

TEST_F(GolPlaca, GolNouCaUnContur) {
    modelare::Op op;
    // The slab is named by GUID, so its own story 0 is used and the 7 given here has no effect.
    ASSERT_EQ(proba::PregatesteSiAplica(
                  Op(R"("guid":")" + std::string(kPlaca) + R"(","etaj":7,"puncte":[[5,5],[7,5],[7,7],[5,7]])"), &op),
              "");
    EXPECT_EQ(op.propunere, "Gol în placa 00000000 (etajul 0): 4,00 m², 4 colțuri");
    EXPECT_TRUE(op.create.empty());  // changed in place, not made
    EXPECT_EQ(op.schimbate, std::vector<API_Guid>{proba::G(kPlaca)});
    API_Element el = proba::Citeste(proba::G(kPlaca));
    EXPECT_EQ(el.slab.poly.nCoords, 15);
    EXPECT_EQ(el.slab.poly.nSubPolys, 3);
    proba::Memo m = proba::CitesteMemo(proba::G(kPlaca), APIMemoMask_Polygon | APIMemoMask_EdgeTrims | APIMemoMask_SideMaterials);
    // 15 points plus the unused slot 0; the new contour fills slots 11 to 15, its last point
    // closing it on the first.
    ASSERT_EQ(m.coords.size(), 16u);
    EXPECT_EQ(m.pends, (std::vector<Int32>{0, 5, 10, 15}));
    // Given counter-clockwise like the outline: stored the other way round.
    const double x[] = {5, 7, 7, 5, 5}, y[] = {7, 7, 5, 5, 7};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m.coords[11 + i].x, x[i]) << i;
        EXPECT_EQ(m.coords[11 + i].y, y[i]) << i;
    }
    // The new corners are numbered on from 8, as 9 to 12, with 9 repeated at the close, and slot 0
    // rises to 12.
    EXPECT_EQ(m.varfuri, (std::vector<UInt32>{12, 1, 2, 3, 4, 1, 5, 6, 7, 8, 5, 9, 10, 11, 12, 9}));
    ASSERT_EQ(m.taieturi.size(), 16u);
    ASSERT_EQ(m.materiale.size(), 16u);
    // The new edges carry the trim and material of outline edge 1, whose slot is the one the
    // fixture filled.
    for (std::size_t j = 11; j < 16; ++j) {
        EXPECT_EQ(m.taieturi[j].sideType, 1) << j;
        EXPECT_EQ(m.taieturi[j].sideAngle, 0.5) << j;
        EXPECT_EQ(m.materiale[j].attributeIndex.value, 3) << j;
        EXPECT_TRUE(m.materiale[j].hasValue) << j;
    }
    EXPECT_EQ(m.taieturi[2].sideType, 0);

    // Given clockwise, opposite to the outline: kept in its order.
    ASSERT_EQ(proba::PregatesteSiAplica(Op(R"("punct_in_placa":[[2,2]],"puncte":[[8,1],[8,2],[9,2]])"), &op), "");
    // A triangle adds four entries, its closing point included: 16 + 4 = 20, starting at slot 16.
    m = proba::CitesteMemo(proba::G(kPlaca), APIMemoMask_Polygon);
    ASSERT_EQ(m.coords.size(), 20u);
    EXPECT_EQ(m.coords[16].x, 8);
    EXPECT_EQ(m.coords[17].y, 2);
    EXPECT_EQ(m.coords[18].x, 9);
}

TEST_F(GolPlaca, Refuzuri) {
    const std::string placa = std::string(R"("guid":")") + kPlaca + R"(",)";
    // The area quoted is that of the existing 2 × 2 hole, not of the one asked for.
    const char* suprapus = "golul se suprapune cu un gol existent al plăcii (4,00 m²); mărește-l pe acela sau alege alt loc";
    struct Caz {
        std::string membri;
        const char* refuz;
    };
    const Caz cazuri[] = {
        {placa + R"("puncte":[[5,5],[7,5]])", "`puncte` cere cel puțin 3 puncte"},
        {placa + R"("puncte":[[5,5],[12.5,3],[7,7]])", "golul iese din placă (punctul 12,50; 3,00 e în afara ei)"},
        {placa + R"("puncte":[[0.5,0.5],[4,0.5],[4,4],[0.5,4]])", suprapus},  // holds the hole
        {placa + R"("puncte":[[1.5,1.5],[2.5,1.5],[2.5,2.5]])", suprapus},    // inside the hole
        {std::string(R"("guid":")") + kPerete + R"(","puncte":[[5,5],[7,5],[7,7]])", "`guid` nu e o placă din model"},
        {R"("puncte":[[5,5],[7,5],[7,7]])", "dai `guid`-ul plăcii sau `punct_in_placa`: [[x, y]] (un punct din placă) și `etaj`"},
        {R"("punct_in_placa":[[20,20]],"puncte":[[5,5],[7,5],[7,7]])", "pe etajul 0 nicio placă nu cuprinde punctul dat"},
        {R"("punct_in_placa":[[5,5]],"etaj":1,"puncte":[[5,5],[7,5],[7,7]])", "pe etajul 1 nicio placă nu cuprinde punctul dat"},
        {R"("punct_in_placa":[[2,2]],"puncte":[[5,5],[7,5],[7,7]])", ""},  // a point in the hole still finds the slab
    };
    // Preparing is enough here, as each refusal comes before the model is touched; an empty
    // `refuz` means the request is accepted.
    for (const Caz& c : cazuri) {
        modelare::Op op;
        EXPECT_EQ(modificari::PregatesteModelare(Json(Op(c.membri)), &op), c.refuz) << c.membri;
    }
}

// A hole that crosses the old one without holding its corners passes the checks and Archicad
// refuses it; a malformed memo is not read past its blocks.
TEST_F(GolPlaca, RefuzateDeArchicadSauDeMemo) {
    modelare::Op op;
    // Across x the new hole spans 0.5 to 3.5 and the old one 1 to 3; across y, 1.5 to 2.5 against
    // 1 to 3. Neither has a corner inside the other, so the refusal arrives when the change is
    // applied.
    EXPECT_EQ(
        proba::PregatesteSiAplica(
            Op(std::string(R"("guid":")") + kPlaca + R"(","puncte":[[0.5,1.5],[3.5,1.5],[3.5,2.5],[0.5,2.5]])"), &op),
        "Archicad a refuzat conturul: laturi care se intersectează sau se suprapun cu un contur existent (cod -2130313102)");
    EXPECT_TRUE(op.create.empty());
    // The outline and the old hole are still the only contours, so the refused change left nothing
    // behind.
    EXPECT_EQ(proba::Citeste(proba::G(kPlaca)).slab.poly.nSubPolys, 2);

    // The contour ends are 2 and 9 but there are just four points, so following the second end
    // would run past the coordinates.
    proba::Proiect(R"("elemente":[{"tip":"slab","guid":"00000000-0000-0000-0000-0000000000B3",
        "poligon":{"puncte":[[0,0],[4,0],[4,4],[0,0]],"capete":[2,9]}}])");
    modelare::Op rau;
    EXPECT_EQ(modificari::PregatesteModelare(
                  Json(Op(R"("guid":"00000000-0000-0000-0000-0000000000B3","puncte":[[1,1],[2,1],[2,2]])")), &rau),
              "conturul plăcii nu se poate citi");
}

}  // namespace
