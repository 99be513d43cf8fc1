/*
 * Drives curtain wall items from JSON through preparation, which answers with a proposal or a
 * refusal, and then through application, which places the wall in the simulated host. Tests that
 * place walls hand the same JSON to both steps, with one `modelare::Op` carrying the result
 * between them. Failures are switched on through `gazda::control`, and the outcome is read back as
 * elements, memos, log lines and live memory blocks. The switches outlast the calls they affect,
 * so the fixture puts them back after each test.
 */
#include <chrono>

#include "Modelare/Cadru/Modelare.hpp"
#include "Modelare/Cadru/Paza.hpp"
#include "Modificari/Tabel.hpp"
#include "comun/JurnalProba.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Ruleaza.hpp"

namespace {

using namespace std::chrono_literals;
using proba::AplicaPregatit;
using proba::Json;

class PereteCortina : public proba::Test {
protected:
    // Two stories, with 0 active: an item without `etaj` goes to story 0, `etaj` 1 is accepted and
    // `etaj` 3 is refused.
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj"}],"etaj_activ":0)");
    }
    // Order matters: the stop is asked for first, then the host runs until `pazeste` is false or 2
    // s have passed, and only then does the base fixture tear down. Resetting the failure switches
    // here covers tests that end early at an ASSERT.
    void TearDown() override {
        modelare::OpresteEtajeAscunse();
        gazda::control::RuleazaPanaCand([] { return !modelare::pazeste.load(); }, 2s);
        gazda::control::GrilaCortineiRefuzata(false);
        gazda::control::EsueazaAlocarea(0);
        Test::TearDown();
    }
    // The lengths of a curtain wall's two grid patterns.
    static std::pair<std::vector<double>, std::vector<double>> Grila(const API_Guid& g) {
        API_ElementMemo m{};
        EXPECT_EQ(ACAPI_Element_GetMemo(g, &m, APIMemoMask_CWallSegments), NoError);
        // `p.lengths` belongs to the memo, so the values are copied into vectors before the memo
        // is disposed of below.
        auto lista = [](const API_CWSegmentPatternData& p) { return std::vector<double>(p.lengths, p.lengths + p.nLengths); };
        auto r = std::make_pair(lista(m.cWallSegPrimaryPattern), lista(m.cWallSegSecondaryPattern));
        ACAPI_DisposeElemMemoHdls(&m);
        return r;
    }
};

// `membri` follows a comma, so it must hold at least one member for the text to be valid JSON.
std::string Op(const std::string& membri) { return R"({"tip":"perete_cortina",)" + membri + "}"; }

TEST_F(PereteCortina, Pregatirea) {
    struct Caz {
        std::string membri;
        const char* raspuns;  // the proposal when it begins with "Perete", else the refusal
    };
    // Lengths are sums of the sides: 6 + 4 gives 10,00 m, and 3 m out and back gives 6,00 m in 2
    // segments. The limits themselves pass (height 0.5 and 200, `modul` 0.3, `rand` 10), while
    // 0.49, 200.1, 0.29 and 10.01 are refused. A null `rand` counts as absent; a string `modul` is
    // refused.
    const Caz cazuri[] = {
        {R"("puncte":[[0,0],[6,0],[6,4]],"modul":1.5,"etaj":1)",
         "Perete-cortină, etajul 1: 10,00 m, 2 segmente, montanți la 1,50 m; ramele și panourile din unealta Curtain Wall"},
        {R"("puncte":[[0,0],[3,0],[0,0]],"inaltime":0.5,"modul":0.3,"rand":10)",
         "Perete-cortină, etajul 0: 6,00 m, 2 segmente, înălțime 0,50 m, montanți la 0,30 m, rigle la 10,00 m; ramele și "
         "panourile "
         "din unealta Curtain Wall"},
        {R"("puncte":[[0,0],[4,0]],"inaltime":200,"rand":null)",
         "Perete-cortină, etajul 0: 4,00 m, 1 segmente, înălțime 200,00 m; ramele și panourile din unealta Curtain Wall"},
        {R"("puncte":[[0,0],[0.29,0]])", "latura 1 are sub 0,3 m"},
        {R"("puncte":[[0,0],[4,0],[4,0.1]])", "latura 2 are sub 0,3 m"},
        {R"("puncte":[[0,0],[4,0]],"inaltime":0.49)", "`inaltime` e în metri"},
        {R"("puncte":[[0,0],[4,0]],"inaltime":200.1)", "`inaltime` e în metri"},
        {R"("puncte":[[0,0],[4,0]],"modul":0.29)", "`modul` (între montanți) e în metri, între 0,3 și 10"},
        {R"("puncte":[[0,0],[4,0]],"modul":"1")", "`modul` (între montanți) e în metri, între 0,3 și 10"},
        {R"("puncte":[[0,0],[4,0]],"rand":10.01)", "`rand` (între rigle) e în metri, între 0,3 și 10"},
        {R"("puncte":[[0,0],[4,0]],"etaj":3)", "etajul 3 nu există în model"},
        {R"("puncte":[])", "`puncte` cere cel puțin 2 puncte"},
    };
    for (const Caz& c : cazuri) {
        modelare::Op op;
        std::string r = modificari::PregatesteModelare(Json(Op(c.membri)), &op);
        if (std::string(c.raspuns).rfind("Perete", 0) == 0) {
            EXPECT_EQ(r, "") << c.membri;
            EXPECT_EQ(op.propunere, c.raspuns);
        } else {
            EXPECT_EQ(r, c.raspuns) << c.membri;
        }
    }
}

// Archicad refuses the requested grid: the wall is placed again with the tool's grid, and the note says so.
TEST_F(PereteCortina, GrilaRefuzataLaPrimaIncercare) {
    const std::string json = Op(R"("puncte":[[0,0],[6,0],[6,4]],"modul":2,"rand":0.5,"inaltime":4)");
    modelare::Op op;
    ASSERT_EQ(modificari::PregatesteModelare(Json(json), &op), "");
    ASSERT_EQ(AplicaPregatit(json, &op), "");
    ASSERT_EQ(op.create.size(), 1u);
    EXPECT_EQ(op.nota, "");
    EXPECT_EQ(Grila(op.create[0]), std::make_pair(std::vector<double>{2}, std::vector<double>{0.5}));
    API_Element e{};
    e.header.guid = op.create[0];
    ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
    EXPECT_EQ(e.curtainWall.nSegments, 2);
    EXPECT_DOUBLE_EQ(e.curtainWall.height, 4);

    // From here the host refuses a requested grid. The same JSON is prepared again into a new
    // `Op`, so the result owes nothing to the first wall.
    gazda::control::GrilaCortineiRefuzata(true);
    proba::UrmaJurnalului jurnal;
    modelare::Op refuzat;
    ASSERT_EQ(modificari::PregatesteModelare(Json(json), &refuzat), "");
    ASSERT_EQ(AplicaPregatit(json, &refuzat), "");
    ASSERT_EQ(refuzat.create.size(), 1u);
    EXPECT_EQ(refuzat.nota, "grila cerută n-a fost primită: peretele-cortină are grila din unealta Curtain Wall");
    EXPECT_EQ(Grila(refuzat.create[0]), std::make_pair(std::vector<double>{1.5}, std::vector<double>{1.0}));
    std::string log = jurnal.Nou();
    EXPECT_NE(log.find("modelare: perete-cortina, incercarea 1: -2130313112"), std::string::npos) << log;
    EXPECT_NE(log.find("modelare: perete-cortina, incercarea 2: 0"), std::string::npos) << log;

    // No grid asked: one attempt only, and Archicad's refusal is the answer.
    modelare::Op faraGrila;
    ASSERT_EQ(modificari::PregatesteModelare(Json(Op(R"("puncte":[[0,0],[6,0]])")), &faraGrila), "");
    gazda::control::Esueaza("ACAPI_Element_Create", APIERR_REFUSED);
    EXPECT_EQ(AplicaPregatit(Op(R"("puncte":[[0,0],[6,0]])"), &faraGrila), "Archicad a refuzat (cod -2130338041)");
    // The two walls counted are the ones placed above, with the requested grid and with the
    // tool's; the refused one adds nothing.
    EXPECT_EQ(gazda::control::Elemente(API_CurtainWallID).size(), 2u);
}

// A grid that cannot be allocated is "memorie plină", never a wall made silently without it.
TEST_F(PereteCortina, GrilaFaraMemorie) {
    const std::string json = Op(R"("puncte":[[0,0],[6,0]],"modul":2)");
    auto blocuri = gazda::control::BlocuriVii();
    int plina = 0;
    std::size_t facute = 0;
    // Each round fails a later allocation, so the failure moves through the whole placement; a
    // round whose n lies beyond the last allocation simply places its wall.
    for (int n = 1; n <= 25; ++n) {
        modelare::Op op;
        ASSERT_EQ(modificari::PregatesteModelare(Json(json), &op), "");
        gazda::control::EsueazaAlocarea(n);
        std::string r = AplicaPregatit(json, &op);
        // Switched off before the checks, whose own allocations could otherwise hit the failure.
        gazda::control::EsueazaAlocarea(0);
        EXPECT_EQ(gazda::control::BlocuriVii(), blocuri) << n;
        // The n-th allocation may be one a failure does not stop (the active story), or the
        // tool's defaults in Archicad, or the add-on's own: polyline and grid.
        if (r.empty()) {
            EXPECT_EQ(op.create.size(), 1u);
            ++facute;
        } else if (r == "memorie plină") {
            ++plina;
        } else {
            EXPECT_EQ(r, "Archicad a refuzat (cod -2130313214)") << n;
        }
        if (!r.empty()) {
            EXPECT_TRUE(op.create.empty()) << n;
        }
        // Walls from earlier rounds stay in the model, hence the running total instead of 0 or 1.
        EXPECT_EQ(gazda::control::Elemente(API_CurtainWallID).size(), facute) << n;
    }
    EXPECT_GE(plina, 4);  // three polyline handles and the mullions' list
}

}  // namespace
