// Filled areas from a rectangle or an outline.
#include "Atribute/Atribute.hpp"
#include "Lot.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modificari/Tabel.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Operatie.hpp"

namespace {

using proba::Json;

// The project has one story and two fills, "Plina" at index 1 and "Beton" at index 2, which is why
// a request naming "beton" is later expected to end up with index 2.
class Umplere : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"}],"atribute":{"3":[
            {"index":1,"nume":"Plina","tip":2,"flags":14},{"index":2,"nume":"Beton","tip":0,"flags":15,"model":[[0.5,45,0]]}]})");
        // A fresh lot is needed because the names noted in it change what preparation accepts, as
        // "Beton 3" shows in the last test.
        lot::Incepe();
    }
};

// A reversed rectangle goes in counter-clockwise, closed, with its vertex ids, and shows no area.
TEST_F(Umplere, DreptunghiInvers) {
    modelare::Op op;
    ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"umplere","dreptunghi":[[4,3],[0,0]]})", &op), "");
    // The area comes from the two corners, (4 - 0) × (3 - 0) = 12. The text speaks of the Fill
    // tool's own fill because the request gives no `hasura`.
    EXPECT_EQ(op.propunere, "Suprafață hașurată (Fill) cu hașura uneltei Fill pe etajul 0, 12,00 m²");
    ASSERT_EQ(op.create.size(), 1U);
    API_Element e = proba::Citeste(op.create[0]);
    EXPECT_FALSE(e.hatch.showArea);
    API_Element unealta{};
    unealta.header.type = ElemType(API_HatchID);
    ASSERT_EQ(ACAPI_Element_GetDefaults(&unealta, nullptr), NoError);
    // The tool's default has the area text on, so the false read from the new element shows that
    // the operation switches it off instead of inheriting it.
    EXPECT_TRUE(unealta.hatch.showArea);
    EXPECT_EQ(e.hatch.fillInd, unealta.hatch.fillInd);  // the tool's
    EXPECT_EQ(e.hatch.poly.nCoords, 5);
    proba::Memo m = proba::CitesteMemo(op.create[0], APIMemoMask_Polygon);
    // Archicad polygon arrays count from 1: slot 0 is unused, then come the four corners and the
    // first one repeated. That gives nCoords 5 and an array of 6.
    ASSERT_EQ(m.coords.size(), 6U);
    const double x[] = {0, 4, 4, 0, 0}, y[] = {0, 0, 3, 3, 0};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(m.coords[i + 1].x, x[i]) << i;
        EXPECT_EQ(m.coords[i + 1].y, y[i]) << i;
    }
    // Slot 0 holds the highest vertex id, 4, and the closing point reuses id 1 of the corner it
    // repeats. In `pends`, the single contour ends at coordinate 5.
    EXPECT_EQ(m.varfuri, (std::vector<UInt32>{4, 1, 2, 3, 4, 1}));
    EXPECT_EQ(m.pends, (std::vector<Int32>{0, 5}));
    EXPECT_EQ(gazda::control::BlocuriVii(), 0U);
}

TEST_F(Umplere, ContururiSiRefuzuri) {
    // An empty `refuz` means the request must be accepted and give `colturi` distinct corners; for
    // a refused request `colturi` is not read.
    struct Caz {
        std::string membri, refuz;
        std::size_t colturi;
    };
    const std::string contur = "dai `dreptunghi`: [[x1, y1], [x2, y2]] sau `contur`: [[x, y], ...] (cel puțin 3 puncte)";
    const std::string dreptunghi = "`dreptunghi` = [[x1, y1], [x2, y2]], două colțuri opuse";
    // A rectangle wins over an outline given with it: 4 corners come out, not 3. A height of 0.001
    // passes and 0.0005 does not. A null `dreptunghi` counts as a malformed one, not as a missing
    // one. Three points of which the last repeats the first pass the point count and fail on area.
    const Caz cazuri[] = {
        {R"("contur":[[0,0],[4,0],[4,3],[0,0]])", "", 3},  // a closed triangle
        {R"("contur":[[0,0],[4,0],[4,3],[0,3]])", "", 4},
        {R"("contur":[[0,3],[4,3],[4,0],[0,0]])", "", 4},  // clockwise, as given
        {R"("dreptunghi":[[0,0],[5,0.001]],"contur":[[0,0],[9,0],[9,9]])", "", 4},
        {R"("contur":[[0,0],[4,0],[0,0]])", "conturul n-are arie", 0},
        {R"("contur":[[0,0],[1,0],[2,0]])", "conturul n-are arie", 0},
        {R"("contur":[[0,0],[1,0]])", contur, 0},
        {"", contur, 0},
        {R"("dreptunghi":[[0,0],[5,0.0005]])", "dreptunghiul n-are lățime sau înălțime", 0},
        {R"("dreptunghi":[[0,0],[1,1],[2,2]])", dreptunghi, 0},
        {R"("dreptunghi":null)", dreptunghi, 0},
        {R"("contur":[[0,0],[4,0],[4,3]],"hasura":"Lemn")",
         "hașura „Lemn” nu există în proiect (numele exacte: velto_archicad_atribute, tipul hasuri)", 0},
        {R"("contur":[[0,0],[4,0],[4,3]],"etaj":3)", "etajul 3 nu există în model", 0},
    };
    for (const Caz& c : cazuri) {
        modelare::Op op;
        std::string json = R"({"tip":"umplere")" + std::string(c.membri.empty() ? "" : ",") + c.membri + "}";
        ASSERT_EQ(proba::PregatesteSiAplica(json, &op), c.refuz) << c.membri;
        if (!c.refuz.empty()) continue;
        proba::Memo m = proba::CitesteMemo(op.create.at(0), APIMemoMask_Polygon);
        // The two extra entries are the unused slot 0 and the repeated first point, so a triangle
        // has 3 + 2 = 5.
        EXPECT_EQ(m.coords.size(), c.colturi + 2) << c.membri;
        EXPECT_EQ(m.varfuri.front(), c.colturi) << c.membri;
    }
    // the clockwise one keeps its way round
    GS::Array<API_Guid> umpleri;
    ACAPI_Element_GetElemList(ElemType(API_HatchID), &umpleri);
    // Four requests in the table are accepted, so exactly four fills also proves that the refused
    // ones left nothing behind. The clockwise outline is the third accepted, hence index 2.
    ASSERT_EQ(umpleri.size(), 4U);
    proba::Memo orar = proba::CitesteMemo(umpleri[2], APIMemoMask_Polygon);
    EXPECT_EQ(orar.coords[1].y, 3.0);
}

// Archicad refuses an outline that crosses itself: said in full, nothing made.
TEST_F(Umplere, ConturCareSeTaie) {
    // The closing side from (2,5) to (0,0) cuts the side from (6,0) to (0,4) near (1.26, 3.16).
    // The signed area is still 8, so the outline gets past the area check and the refusal comes
    // from the host.
    modelare::Op op;
    EXPECT_EQ(
        proba::PregatesteSiAplica(R"({"tip":"umplere","contur":[[0,0],[6,0],[0,4],[2,5]]})", &op),
        "Archicad a refuzat conturul: laturi care se intersectează sau se suprapun cu un contur existent (cod -2130313102)");
    EXPECT_TRUE(op.create.empty());
    EXPECT_EQ(gazda::control::BlocuriVii(), 0U);
}

// A fill named in any case; one that an earlier operation of the request makes is taken once made.
TEST_F(Umplere, HasuraDupaNumeSiDinAceeasiCerere) {
    modelare::Op op;
    ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"umplere","dreptunghi":[[0,0],[1,1]],"hasura":"beton"})", &op), "");
    // The proposal quotes the fill as the request wrote it, "beton", while the element gets the
    // index of the project's "Beton".
    EXPECT_EQ(op.propunere, "Suprafață hașurată (Fill) „beton” pe etajul 0, 1,00 m²");
    EXPECT_EQ(proba::Citeste(op.create.at(0)).hatch.fillInd.value, 2);

    auto copie = Json(R"({"tip":"setare","sectiune":"hasuri","actiune":"copiaza","nume":"Beton 2","din":"Beton"})");
    auto umplere = Json(R"({"tip":"umplere","dreptunghi":[[0,0],[1,1]],"hasura":"BETON 2"})");
    lot::Incepe();
    setari::Op sop;
    // The copy has to be prepared before the fill operation: "Beton 2" is not in the project yet,
    // and preparing the fill passes because the lot already knows the name.
    ASSERT_EQ(setari::Pregateste(copie, &sop), "");
    modelare::Op nou;
    ASSERT_EQ(modificari::PregatesteModelare(umplere, &nou), "");
    std::string a, b;
    // Both operations share one undoable step, with the copy applied first, because the new fill
    // has no index to look up until then.
    ACAPI_CallUndoableCommand("VELTO: proba", [&] {
        a = setari::Aplica(copie, &sop);
        b = modelare::Aplica(umplere, &nou);
        return NoError;
    });
    ASSERT_EQ(a, "");
    ASSERT_EQ(b, "");
    atribute::Atribut creata;
    ASSERT_TRUE(atribute::DupaNumeAfisat(API_FilltypeID, "Beton 2", creata));
    EXPECT_EQ(proba::Citeste(nou.create.at(0)).hatch.fillInd, creata.rec.header.index);

    // named in the batch but never made: refused when applied
    lot::Incepe();
    lot::Noteaza(lot::Hasuri, "Beton 3");
    modelare::Op lipsa;
    auto alta = R"({"tip":"umplere","dreptunghi":[[0,0],[1,1]],"hasura":"Beton 3"})";
    ASSERT_EQ(modificari::PregatesteModelare(Json(alta), &lipsa), "");
    EXPECT_EQ(proba::PregatesteSiAplica(alta, &lipsa),
              "hașura „Beton 3” nu există în proiect (numele exacte: velto_archicad_atribute, tipul hasuri)");
}

}  // namespace
