/*
 * Checks how the stories domain of the settings reads, prepares and applies changes to a project
 * of four stories. An operation goes through two steps: prepare returns a refusal or fills an op
 * with the proposal text, and apply takes that same op to change the project. The tests put other
 * changes between the two steps, to see whether the story shown in the proposal is found again at
 * a new index or refused. An empty string means success throughout, and any other text is the
 * refusal itself.
 */
#include "Etaje.hpp"
#include "EtajeCererii.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "Setari/Etajele.hpp"
#include "setari/Domeniu.hpp"

namespace {

using proba::Citit;
using proba::Pregatit;

// `rest` is raw JSON members with no leading comma. It can't be empty, because a comma is written
// before it.
std::string Setare(const std::string& sectiune, const std::string& actiune, const std::string& rest) {
    return R"({"tip":"setare","sectiune":")" + sectiune + R"(","actiune":")" + actiune + "\"," + rest + "}";
}

// The operations of one request: every one prepared, then every one applied, in order.
struct Cerere {
    // Parallel vectors: `op[i]` carries what prepare learned about `operatii[i]` over to apply.
    // `operatii` must stay declared first, since the constructor sizes `op` from it after the
    // move.
    std::vector<std::string> operatii;
    std::vector<setari::Op> op;

    explicit Cerere(std::vector<std::string> ops) : operatii(std::move(ops)), op(operatii.size()) {}
    // Stops at the first refusal, leaving the later ops unprepared, so `Aplica` should follow only
    // an empty result.
    std::string Pregateste() {
        for (std::size_t i = 0; i < operatii.size(); ++i)
            if (std::string r = setari::Pregateste(proba::Json(operatii[i]), &op[i]); !r.empty()) return r;
        return {};
    }
    // Stops at the first refusal without taking back the operations already applied. Callers that
    // need an undoable step wrap this call and turn a refusal into an error code.
    std::string Aplica() {
        for (std::size_t i = 0; i < operatii.size(); ++i)
            if (std::string r = setari::Aplica(proba::Json(operatii[i]), &op[i]); !r.empty()) return r;
        return {};
    }
    std::string Ruleaza() {
        std::string r = Pregateste();
        return r.empty() ? Aplica() : r;
    }
};

class Etajele : public proba::Test {
protected:
    // The levels -3, 0, 3 and 6.2 give heights of 3, 3 and 3.2 m, with none for the top story. Two
    // lines stand on story 1 and one on story 2; the other stories are empty. The expected texts
    // and counts below rest on these numbers.
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(R"("etaje":[{"index":-1,"nume":"Subsol","cota":-3},{"index":0,"nume":"Parter","cota":0},)"
                       R"({"index":1,"nume":"Etaj 1","cota":3},{"index":2,"nume":"Etaj 2","cota":6.2}],)"
                       R"("elemente":[{"tip":"line","etaj":1},{"tip":"line","etaj":1},{"tip":"line","etaj":2}])");
    }
    // Index and name together, in list order, so one comparison catches a wrong name, a shifted
    // index and a missing story.
    static std::vector<std::string> Nume() {
        std::vector<std::string> r;
        for (const auto& e : setari::etaje::Lista(nullptr)) r.push_back(std::to_string(e.index) + " " + e.nume);
        return r;
    }
};

TEST_F(Etajele, CitireaLasaInaltimeaDoarEtajuluiDeSus) {
    // A height is the distance to the next level: 6.2 - 3 = 3.2 for "Etaj 1". Nothing stands above
    // "Etaj 2", so its height reads null.
    EXPECT_EQ(Citit("etaje"),
              R"({"activ":0,"lista":[{"index":-1,"nume":"Subsol","cota_m":-3.0,"inaltime_m":3.0,"linia_in_sectiuni":true},)"
              R"({"index":0,"nume":"Parter","cota_m":0.0,"inaltime_m":3.0,"linia_in_sectiuni":true},)"
              R"({"index":1,"nume":"Etaj 1","cota_m":3.0,"inaltime_m":3.2,"linia_in_sectiuni":true},)"
              R"({"index":2,"nume":"Etaj 2","cota_m":6.2,"inaltime_m":null,"linia_in_sectiuni":true}]})");
}

TEST_F(Etajele, EtajNouDeasupraUnuiEtaj) {
    // No height is given, so the proposal falls back to 3,00 m. The new story takes index 2, right
    // above story 1, and "Etaj 2" moves from 2 to 3.
    Cerere c({Setare("etaje", "nou", R"("nume":"Mansardă","fata_de":1)")});
    ASSERT_EQ(c.Pregateste(), "");
    EXPECT_EQ(c.op[0].propunere, "Etaj nou „Mansardă”, deasupra etajului „Etaj 1”, înălțime 3,00 m");
    ASSERT_EQ(ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] { return c.Aplica().empty() ? NoError : APIERR_CANCEL; }),
              NoError);
    EXPECT_EQ(Nume(), (std::vector<std::string>{"-1 Subsol", "0 Parter", "1 Etaj 1", "2 Mansardă", "3 Etaj 2"}));
}

TEST_F(Etajele, RefuzuriLaPregatire) {
    struct Caz {
        const char* actiune;
        const char* membri;
        const char* raspuns;  // the refusal, or the proposal
    };
    // The pairs sit on both sides of each limit: a height of 50 passes while 0 and 50.01 are
    // refused, and a level of 5000 passes while 5000.01 is refused. A null height counts as not
    // given, and an index written 1.0 is not accepted as an integer.
    const Caz cazuri[] = {
        {"nou", R"("nume":"N","inaltime":0)", "`inaltime` e în metri, între 0 și 50"},
        {"nou", R"("nume":"N","inaltime":50)", "Etaj nou „N”, deasupra etajului „Etaj 2”, înălțime 50,00 m"},
        {"nou", R"("nume":"N","inaltime":50.01)", "`inaltime` e în metri, între 0 și 50"},
        {"nou", R"("nume":"N","inaltime":null,"sub":"da")", "Etaj nou „N”, deasupra etajului „Etaj 2”, înălțime 3,00 m"},
        {"nou", R"("nume":"N","fata_de":"1")", "`fata_de` e indexul unui etaj existent"},
        {"nou", R"("nume":"N","index":9)", "etajul 9 nu există"},
        {"nou", R"("inaltime":3)", "etajul nou cere `nume`"},
        {"modifica", R"("index":0,"cota":-500.01)", "`cota` e în metri, față de ±0,00 al proiectului"},
        {"modifica", R"("index":0,"cota":5000.01)", "`cota` e în metri, față de ±0,00 al proiectului"},
        {"modifica", R"("index":0,"cota":5000)", "Etajul „Parter”: cotă 0,00 → 5000,00 m"},
        {"modifica", R"("index":1.0,"nume":"X")", "la modificarea unui etaj dai `index` (din secțiunea etaje)"},
        {"modifica", R"("index":2,"inaltime":3.5)",
         "etajul „Etaj 2” e cel mai de sus: înălțimea lui nu se păstrează (se citește null); schimbă `cota` sau adaugă un etaj "
         "deasupra"},
        {"modifica", R"("index":1,"inaltime":3.5)", "Etajul „Etaj 1”: înălțime 3,20 → 3,50 m (etajele de deasupra se mută)"},
        {"modifica", R"("index":0,"nume":"Etaj 0","inaltime":3.2,"linia_in_sectiuni":false)",
         "Etajul „Parter”: nume → „Etaj 0”; înălțime 3,00 → 3,20 m (etajele de deasupra se mută); linia în secțiuni: nu"},
        {"modifica", R"("index":0)", "la modificarea etajului dai măcar unul din: nume, inaltime, cota, linia_in_sectiuni"},
        {"sterge", R"("index":1.0)", "la ștergerea unui etaj dai `index`"},
        {"sterge", R"("index":1)", "ȘTERGE etajul „Etaj 1” și cele 2 elemente de pe el (nu se anulează cu Undo)"},
        {"sterge", R"("index":-1)", "ȘTERGE etajul „Subsol” (e gol) (nu se anulează cu Undo)"},
        {"muta", R"("index":1)", "la etaje, `actiune` e nou, modifica sau sterge"},
    };
    // A case expects either a refusal or a proposal; the refusal is compared when there is one.
    for (const Caz& c : cazuri) {
        auto p = Pregatit("etaje", c.membri, c.actiune);
        EXPECT_EQ(p.refuz.empty() ? p.op.propunere : p.refuz, c.raspuns) << c.actiune << " " << c.membri;
    }
    auto p = Pregatit("etaje", R"("index":1)", "sterge");
    // A deletion is marked as destructive and as running outside the undoable step, which matches
    // the Undo warning in its proposal.
    EXPECT_TRUE(p.op.distructiv && p.op.inAfaraPasului);
    EXPECT_EQ(p.op.etaj, 1);

    // Replaces the project with a single story, the one case where a deletion is refused for lack
    // of another story.
    proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"}])");
    EXPECT_EQ(Pregatit("etaje", R"("index":0)", "sterge").refuz, "proiectul are un singur etaj: nu se poate șterge");
}

// Both deletions are prepared before either is applied: each finds its own story, by the name and
// level the user saw, although the first moves the second down into its index.
TEST_F(Etajele, DouaStergeriIntrOCerereScotEtajeleNumite) {
    // After the first deletion "Etaj 2" stands at index 1 and index 2 is gone, so applying the
    // second by its index alone would miss it.
    Cerere c({Setare("etaje", "sterge", R"("index":1)"), Setare("etaje", "sterge", R"("index":2)")});
    ASSERT_EQ(c.Ruleaza(), "");  // outside any undoable step
    EXPECT_EQ(Nume(), (std::vector<std::string>{"-1 Subsol", "0 Parter"}));
    // The three lines went with the two stories they stood on.
    EXPECT_TRUE(gazda::control::Elemente(API_LineID).empty());
}

TEST_F(Etajele, EtajulSchimbatIntrePropunereSiAplicareERefuzat) {
    Cerere c({Setare("etaje", "modifica", R"("index":1,"nume":"Etaj întâi")")});
    ASSERT_EQ(c.Pregateste(), "");
    // Deleting story 0 between the steps moves "Etaj 1" from index 1 to 0, while the op was
    // prepared for index 1.
    ASSERT_EQ(ACAPI_CallUndoableCommand(GS::UniString("altceva"),
                                        [] { return setari::etaje::Comanda(APIStory_Delete, 0, "", 0, false); }),
              NoError);
    // Kept outside the lambda because the command hands back only an error code, not the refusal
    // text.
    std::string r;
    ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] { return (r = c.Aplica()).empty() ? NoError : APIERR_CANCEL; });
    EXPECT_EQ(r, "");  // "Etaj 1" is now story 0, and it is the one renamed
    EXPECT_EQ(Nume(), (std::vector<std::string>{"-1 Subsol", "0 Etaj întâi", "1 Etaj 2"}));

    // Index 1 is now "Etaj 2". Renaming it after prepare leaves no story with the name the user
    // saw, so the deletion is refused and all three stories remain.
    Cerere d({Setare("etaje", "sterge", R"("index":1)")});
    ASSERT_EQ(d.Pregateste(), "");
    ASSERT_EQ(ACAPI_CallUndoableCommand(GS::UniString("altceva"),
                                        [] { return setari::etaje::Comanda(APIStory_Rename, 1, "Acoperiș", 0, false); }),
              NoError);
    EXPECT_EQ(d.Aplica(), "etajul s-a schimbat; citește din nou etajele");
    EXPECT_EQ(Nume().size(), 3u);
}

TEST_F(Etajele, ModificareaSeOpresteLaPrimulRefuz) {
    // Lets the rename through and makes a later story command fail, so the operation stops
    // halfway.
    gazda::control::Esueaza("ACAPI_ProjectSetting_ChangeStorySettings", APIERR_REFUSED, 1);
    auto p = proba::Schimba("etaje", R"("index":1,"nume":"Etaj 1 nou","cota":3.5,"inaltime":4)");
    EXPECT_EQ(p.refuz, "Archicad a refuzat (cod " + std::to_string(APIERR_REFUSED) + ")");
    auto lista = setari::etaje::Lista(nullptr);
    // Position 2 in the list is story 1, as the list starts at -1. The new name stays although the
    // operation was refused, and the level is still 3, not 3.5.
    EXPECT_EQ(lista[2].nume, "Etaj 1 nou");
    EXPECT_DOUBLE_EQ(lista[2].cota, 3);
}

// Inside one request, a story its own earlier operation renamed is still found; moved by anything
// else meanwhile, it is refused, and the earlier change stays.
TEST_F(Etajele, InCerereEtajulMutatDeAltcinevaERefuzatIarSchimbareaDinainteRamane) {
    Cerere c({Setare("etaje", "modifica", R"("index":1,"nume":"Etaj întâi")"),
              Setare("etaje", "modifica", R"("index":1,"inaltime":4)")});
    ASSERT_EQ(c.Pregateste(), "");
    // Declared outside the lambda so that it spans both applies and the change made between them.
    etaje_cererii::Cererea cererea;
    std::string intai, apoi;
    ASSERT_EQ(ACAPI_CallUndoableCommand(GS::UniString("proba"),
                                        [&] {
                                            intai = setari::Aplica(proba::Json(c.operatii[0]), &c.op[0]);
                                            // Calls the API directly, not through the settings, to
                                            // stand for a change the request did not make: story 1
                                            // rises from 3 to 3.5 m.
                                            API_StoryCmdType altcineva{};
                                            altcineva.action = APIStory_SetElevation;
                                            altcineva.index = 1;
                                            altcineva.elevation = 3.5;
                                            EXPECT_EQ(ACAPI_ProjectSetting_ChangeStorySettings(&altcineva), NoError);
                                            apoi = setari::Aplica(proba::Json(c.operatii[1]), &c.op[1]);
                                            // Returns NoError even though the second operation is
                                            // refused, so the step is kept along with the earlier
                                            // rename.
                                            return NoError;
                                        }),
              NoError);
    EXPECT_EQ(intai, "");
    EXPECT_EQ(apoi, "etajul s-a schimbat; citește din nou etajele");
    EXPECT_EQ(Nume(), (std::vector<std::string>{"-1 Subsol", "0 Parter", "1 Etaj întâi", "2 Etaj 2"}));
    // Raising story 1 by 0.5 carried "Etaj 2" from 6.2 to 6.7. Had the refused height of 4 been
    // applied, it would stand at 7.5.
    EXPECT_DOUBLE_EQ(setari::etaje::Lista(nullptr)[3].cota, 6.7);
}

}  // namespace
