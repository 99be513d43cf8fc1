#include "comun/Proiect.hpp"
#include "Modificari/Aplicare.hpp"
#include "Modificari/Tabel.hpp"
#include "Plan.hpp"

namespace {

using proba::Json;

// A kind of the test's own: prepare takes "text" as its sentence, apply leaves a warning.
std::string PregatesteProba(const rapidjson::Value& op, modificari::Operatie* rec) {
    if (!op.HasMember("text")) return "dai `text`";
    rec->descriere = op["text"].GetString();
    return {};
}
std::string AplicaProba(modificari::Operatie& rec) {
    rec.atentie = "aplicat " + rec.descriere;
    return {};
}

class Tipuri : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"}])");
    }
};

// The lists of kinds read from the table agree with one another.
TEST_F(Tipuri, ListeleCititeDinTabel) {
    for (const modificari::Tip& t : modificari::Tipuri) {
        EXPECT_TRUE(plan::TipCunoscut(t.nume)) << t.nume;
        EXPECT_EQ(modificari::PeElement(t.nume), t.pregatesteElement != nullptr) << t.nume;
        EXPECT_FALSE(t.pregateste != nullptr && t.pregatesteElement != nullptr) << t.nume;
        if (t.dinImplicite == API_ZombieElemID) continue;
        EXPECT_TRUE(modificari::FaceElementeNoi(t.nume)) << t.nume;
        EXPECT_NE(t.completeaza, nullptr) << t.nume;
        const modificari::Tip* cu = modificari::CuImplicite(t.dinImplicite);
        ASSERT_NE(cu, nullptr) << t.nume;
        EXPECT_EQ(cu->completeaza, t.completeaza) << t.nume;
    }
    EXPECT_EQ(modificari::Tipuri.size(), 62u);
    EXPECT_EQ(modificari::TipDinImplicite("usa"), API_DoorID);
    EXPECT_EQ(modificari::TipDinImplicite("perete"), API_ZombieElemID);
    EXPECT_EQ(modificari::CuImplicite(API_ZombieElemID), nullptr);
    EXPECT_EQ(modificari::Gaseste("Sterge"), nullptr);
    EXPECT_EQ(modificari::Necunoscut("x"),
              "operație necunoscută: x (merg: perete, usa, fereastra, obiect, stalp, scara, placa, incapere, zona, proprietate, "
              "muta, dimensiuni, sterge)");
}

// A new kind is one row: while the test's row lives, the plan knows it, "modifica" prepares and
// applies it, and it takes no "strat" since it makes nothing new.
TEST_F(Tipuri, UnRandNouEUnTipNou) {
    {
        modificari::TipDeProba proba(
            {.nume = "proba_tip", .fraza = "probe", .pregateste = PregatesteProba, .aplica = AplicaProba});
        EXPECT_TRUE(plan::TipCunoscut("proba_tip"));
        EXPECT_EQ(plan::NumeTip("proba_tip"), "probe");
        std::vector<modificari::Operatie> lista(1);
        ASSERT_EQ(modificari::PregatesteTip(Json(R"({"tip":"proba_tip","text":"o probă"})"), &lista[0]), "");
        EXPECT_EQ(lista[0].descriere, "o probă");
        EXPECT_EQ(modificari::PregatesteTip(Json(R"({"tip":"proba_tip"})"), &lista[0]), "dai `text`");
        EXPECT_FALSE(modificari::FaceElementeNoi("proba_tip"));
        auto d = Json(modificari::AplicaCererea(lista, modificari::Acord::Dialog, "", false, ""));
        EXPECT_EQ(d["facute"].GetInt(), 1) << proba::Text(d);
        EXPECT_EQ(lista[0].atentie, "aplicat o probă");
    }
    EXPECT_FALSE(plan::TipCunoscut("proba_tip"));
    modificari::Operatie rec;
    EXPECT_EQ(modificari::PregatesteTip(Json(R"({"tip":"proba_tip","text":"t"})"), &rec)
                  .rfind("operație necunoscută: proba_tip (merg: ", 0),
              0u);
}

}  // namespace
