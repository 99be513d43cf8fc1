/*
 * Follows a modelling operation from its "tip" to the row that handles it, using a test row named
 * "pereti". Preparing finds the row by name and fills the record with a sentence and a story;
 * applying takes the JSON and the record and finds the function from the JSON again. The steps are
 * called directly first, then through a whole "modifica" request, where the refusal of one
 * operation refuses the request.
 */
#include "Acord.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modificari/Modelari.hpp"
#include "Modificari/Tabel.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "comun/Proiect.hpp"

namespace {

using proba::Json;

// A modelling operation of the test's own: prepare words the proposal on the story it reads,
// apply makes nothing but names what it would have made.
std::string PregatestePereti(const rapidjson::Value& op, modelare::Op* rec) {
    int etaj = 0;
    // Refused before anything is written, so the record keeps the story and sentence it had.
    if (!raspuns::Intreg32(op, "etaj", &etaj)) return "dai `etaj`";
    rec->etaj = static_cast<Int16>(etaj);
    rec->propunere = "Pereți noi pe etajul " + std::to_string(etaj);
    return {};
}
std::string AplicaPereti(const rapidjson::Value&, modelare::Op* rec) {
    rec->create.push_back(proba::G("00000000-0000-0000-0000-0000000000C1"));
    rec->nota = "aplicat";
    return {};
}

class Cadru : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        // The proposals are shared between tests, so they are cleared both before and after each
        // one.
        acord::propuneri.clear();
        proba::Proiect(
            R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj"},{"index":2,"nume":"Pod"}],"etaj_activ":1)");
    }
    void TearDown() override {
        acord::propuneri.clear();
        Test::TearDown();
    }
    // A member, so the row exists before SetUp runs and for as long as the fixture object does.
    modificari::TipDeProba pereti{modificari::modelari::Rand("pereti", PregatestePereti, AplicaPereti, nullptr)};
};

TEST_F(Cadru, NumeleSeCautaOctetCuOctet) {
    EXPECT_TRUE(modificari::EModelare("pereti"));
    // A capital, a space on either side or a missing letter is enough to miss the row. The refused
    // record still carries the name that was asked for, but no sentence.
    for (const char* tip : {"Pereti", " pereti", "pereti ", "perete", ""}) {
        EXPECT_FALSE(modificari::EModelare(tip)) << tip;
        modelare::Op op;
        auto d = Json(std::string(R"({"etaj":1,"tip":")") + tip + "\"}");
        EXPECT_EQ(modificari::PregatesteModelare(d, &op), "operație necunoscută") << tip;
        EXPECT_EQ(op.nume, tip);
        EXPECT_TRUE(op.propunere.empty());
        EXPECT_EQ(modelare::Aplica(d, &op), "operație necunoscută") << tip;
        EXPECT_TRUE(op.create.empty());
    }
    modelare::Op op;
    EXPECT_EQ(modificari::PregatesteModelare(Json(R"({"tip":5})"), &op), "operație necunoscută");
    EXPECT_EQ(op.nume, "");
}

TEST_F(Cadru, PregatireSiAplicareDirecte) {
    modelare::Op op;
    auto d = Json(R"({"tip":"pereti","etaj":2})");
    ASSERT_EQ(modificari::PregatesteModelare(d, &op), "");
    EXPECT_EQ(op.nume, "pereti");
    EXPECT_EQ(op.etaj, 2);
    // A refused request on the same record does not spoil it for the apply below.
    EXPECT_EQ(modificari::PregatesteModelare(Json(R"({"tip":"pereti"})"), &op), "dai `etaj`");
    // Apply reads "tip" again: the record's name is not what decides.
    op.nume = "altceva";
    ASSERT_EQ(modelare::Aplica(d, &op), "");
    ASSERT_EQ(op.create.size(), 1u);
    EXPECT_EQ(op.nota, "aplicat");
}

TEST_F(Cadru, PeAltEtajSauCuEtaje) {
    struct Caz {
        const char* op;
        Int16 etaj;
        bool esec;
        bool pazit;
    };
    // Story 1 is active. A non-empty list in "etaje" gives true even if it holds just the active
    // story; an empty list or an object does not. When the story settings cannot be read, 0 takes
    // the place of the active story, so 0 gives false and 2 gives true.
    for (const Caz& c :
         {Caz{R"({"tip":"pereti"})", 1, false, false}, Caz{R"({"tip":"pereti"})", 2, false, true},
          Caz{R"({"tip":"pereti","etaje":[]})", 1, false, false}, Caz{R"({"tip":"pereti","etaje":[1]})", 1, false, true},
          Caz{R"({"tip":"pereti","etaje":{"0":1}})", 1, false, false}, Caz{R"({"tip":"pereti"})", 0, true, false},
          Caz{R"({"tip":"pereti"})", 2, true, true}}) {
        if (c.esec) gazda::control::Esueaza("ACAPI_ProjectSetting_GetStorySettings", APIERR_GENERAL);
        modelare::Op op;
        op.etaj = c.etaj;
        EXPECT_EQ(modelare::PeAltEtaj(Json(c.op), op), c.pazit) << c.op << " etaj " << c.etaj;
        // Without this, a failure switched on for one case would reach the next.
        gazda::control::FaraEsecuri();
    }
}

TEST_F(Cadru, ModificaAjungeLaRandPrinTip) {
    auto r = proba::Raspuns("modifica", R"({"acord":"chat","operatii":[{"tip":"pereti","etaj":2}]})");
    ASSERT_TRUE(r.HasMember("schimbari")) << proba::Text(r);
    EXPECT_STREQ(r["schimbari"][0]["tip"].GetString(), "pereti");
    EXPECT_STREQ(r["schimbari"][0]["descriere"].GetString(), "Pereți noi pe etajul 2");

    // The record keeps the operation and its row for applying it, with the row's sentence and story.
    modificari::Operatie rec;
    ASSERT_EQ(modificari::PregatesteTip(Json(R"({"tip":"pereti", "etaj":2})"), &rec), "");
    ASSERT_NE(rec.json, nullptr);
    EXPECT_EQ(raspuns::Compact(*rec.json), R"({"tip":"pereti","etaj":2})");
    ASSERT_NE(rec.rand, nullptr);
    EXPECT_STREQ(rec.rand->nume, "pereti");
    EXPECT_EQ(rec.modelare.aplicarea, rec.rand->modelareAplica);
    EXPECT_EQ(rec.etaj, 2);
    EXPECT_EQ(rec.descriere, "Pereți noi pe etajul 2");
    // A copy, so that applying leaves the record as it was prepared.
    modelare::Op op = rec.modelare;
    ASSERT_EQ(modelare::Aplica(*rec.json, &op), "");
    EXPECT_EQ(op.create.size(), 1u);

    // The row's refusal ends the request, whichever row it is.
    EXPECT_EQ(proba::Eroare("modifica", R"({"acord":"chat","operatii":[{"tip":"pereti"}]})"),
              "operatia 1: dai `etaj`; nu s-a modificat nimic");
    EXPECT_EQ(proba::Eroare("modifica", R"({"acord":"chat","operatii":[{"tip":"vedere_noua"}]})"),
              "operatia 1: dai `nume` (numele vederii noi din View Map, cel mult 120 de caractere); nu s-a modificat nimic");
}

}  // namespace
