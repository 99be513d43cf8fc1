/*
 * Checks how a request for a new room is prepared and then applied to the model. JSON text goes
 * through PregatesteTip, which returns an empty string and fills the operation, or returns the
 * refusal; the second test hands the filled operation to Aplica inside an undoable command and
 * reads the created zone back from Archicad. The walls stand on story 1 while story 0 is active,
 * so a request that names no story is described on story 0.
 */
#include <chrono>
#include <cmath>

#include "Modelare/Cadru/Paza.hpp"
#include "Modificari/Incapere.hpp"
#include "Modificari/Tabel.hpp"
#include "comun/Proiect.hpp"

namespace {

using namespace std::chrono_literals;
using proba::Json;

class Incapere : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        // The wall axes form a 6 by 4 m rectangle and each wall takes 0.1 m on either side of its
        // axis, which leaves 5.8 by 3.8 m inside.
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj"}],"etaj_activ":0,"elemente":[
            {"tip":"wall","etaj":1,"begC":[0,0],"endC":[6,0],"thickness":0.2,"referenceLineLocation":1},
            {"tip":"wall","etaj":1,"begC":[6,0],"endC":[6,4],"thickness":0.2,"referenceLineLocation":1},
            {"tip":"wall","etaj":1,"begC":[6,4],"endC":[0,4],"thickness":0.2,"referenceLineLocation":1},
            {"tip":"wall","etaj":1,"begC":[0,4],"endC":[0,0],"thickness":0.2,"referenceLineLocation":1}])");
        gazda::control::AsteptareAlerta(300ms);
    }
    void TearDown() override {
        // The stop has to come before the wait, which ends as soon as `pazeste` turns false and
        // gives up after 2s.
        modelare::OpresteEtajeAscunse();
        gazda::control::RuleazaPanaCand([] { return !modelare::pazeste.load(); }, 2s);
        gazda::control::AsteptareAlerta(3000ms);
        Test::TearDown();
    }
};

std::string Op(const std::string& membri) { return R"({"tip":"incapere",)" + membri + "}"; }

TEST_F(Incapere, Pregatirea) {
    struct Caz {
        std::string membri;
        const char* raspuns;  // the proposal when it begins with "Încăpere nouă", else the refusal
    };
    const std::string lung(255, 'n');
    // The first two outlines are one 5 by 2.9 m rectangle walked in opposite directions; both must
    // give 14.50 m². In the second, `puncte` wins over `punct`, and a `numar` sent as 12 instead
    // of "12" stays out of the sentence. Limits are probed at the edge: a name of 255 characters
    // passes and 256 is refused, a height of 100 passes and 100.5 is refused.
    const Caz cazuri[] = {
        {R"("puncte":[[0,0],[5,0],[5,2.9],[0,2.9]],"nume":"Dormitor","numar":"12")",
         "Încăpere nouă, etajul 0: 12 „Dormitor”, 14.50 m² (4 colțuri)"},
        {R"("puncte":[[0,0],[0,2.9],[5,2.9],[5,0]],"nume":"Dormitor","numar":12,"punct":[1,1])",
         "Încăpere nouă, etajul 0: „Dormitor”, 14.50 m² (4 colțuri)"},
        {R"("punct":[3.2,1.1],"nume":"Baie","etaj":1,"inaltime":100)",
         "Încăpere nouă, etajul 1: „Baie”, conturul după pereți, din punctul (3.20; 1.10)"},
        {R"("punct":[3.2,1.1],"nume":")" + lung + "\"", "Încăpere nouă"},
        {R"("punct":[[3.2,1.1]],"nume":"Baie")", "dă `puncte`: colțurile conturului, în metri, [[x, y], ...]"},
        {R"("punct":[3.2,1.1,0],"nume":"Baie")", "dă `puncte`: colțurile conturului, în metri, [[x, y], ...]"},
        {R"("punct":[100001,0],"nume":"Baie")", "coordonatele nu arată a metri"},
        {R"("puncte":[[0,0],[1,1],[2,2]],"nume":"Baie")", "conturul nu are arie (colțurile sunt pe o linie?)"},
        {R"("punct":[1,1])", "la încăpere dai `nume` (de pildă „Dormitor”)"},
        {R"("punct":[1,1],"nume":"")", "la încăpere dai `nume` (de pildă „Dormitor”)"},
        {R"("punct":[1,1],"nume":")" + lung + "n\"", "numele e prea lung"},
        {R"("punct":[1,1],"nume":"Baie","numar":")" + std::string(32, '1') + "\"", "numărul e prea lung"},
        {R"("punct":[1,1],"nume":"Baie","inaltime":100.5)", "înălțimea nu arată a metri"},
        {R"("punct":[1,1],"nume":"Baie","etaj":4)", "etajul 4 nu există în model"},
    };
    for (const Caz& c : cazuri) {
        modificari::Operatie rec;
        std::string r = modificari::PregatesteTip(Json(Op(c.membri)), &rec);
        // Proposals are compared by prefix, so a row may give only the start of the sentence, as
        // the 255-character name does.
        if (std::string(c.raspuns).rfind("Încăpere nouă", 0) == 0) {
            EXPECT_EQ(r, "") << c.membri;
            EXPECT_EQ(rec.descriere.rfind(c.raspuns, 0), 0u) << rec.descriere;
        } else {
            EXPECT_EQ(r, c.raspuns) << c.membri;
        }
    }
}

// A room traced from four walls on another story: the zone takes the space inside their faces.
TEST_F(Incapere, DinPunctIntrePatruPereti) {
    modificari::Operatie rec;
    ASSERT_EQ(modificari::PregatesteTip(Json(Op(R"("punct":[2,2],"nume":"Birou","numar":"7","etaj":1)")), &rec), "");
    std::string r;
    ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] {
        r = modificari::Aplica(rec);
        return NoError;
    });
    ASSERT_EQ(r, "");
    API_Element z{};
    z.header.guid = rec.guid;
    ASSERT_EQ(ACAPI_Element_Get(&z), NoError);
    EXPECT_EQ(z.header.floorInd, 1);
    EXPECT_FALSE(z.zone.manual);
    EXPECT_EQ(GS::UniString(z.zone.roomNoStr).ToUtf8(), "7");
    API_ElementMemo m{};
    ASSERT_EQ(ACAPI_Element_GetMemo(rec.guid, &m, APIMemoMask_Polygon), NoError);
    double arie = 0;
    // Shoelace sum over the first contour. Points count from 1 and the last one repeats the first,
    // so i + 1 stays inside the contour and the closing edge is included. The sum is twice the
    // area, and negative for a clockwise outline.
    for (Int32 i = 1; i < (*m.pends)[1]; ++i) {
        const API_Coord &a = (*m.coords)[i], &b = (*m.coords)[i + 1];
        arie += a.x * b.y - b.x * a.y;
    }
    ACAPI_DisposeElemMemoHdls(&m);
    EXPECT_NEAR(arie / 2, 5.8 * 3.8, 1e-6);
}

}  // namespace
