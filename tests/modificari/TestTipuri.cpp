#include "Modelare/Cadru/Modelare.hpp"
#include "Modificari/Aplicare.hpp"
#include "Modificari/Creare.hpp"
#include "Modificari/Modelari.hpp"
#include "Modificari/Tabel.hpp"
#include "Plan/Plan.hpp"
#include "comun/Proiect.hpp"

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

// A modelling operation of the test's own.
std::string PregatesteModel(const rapidjson::Value&, modelare::Op* op) {
    op->propunere = "Un model";
    return {};
}
std::string AplicaModel(const rapidjson::Value&, modelare::Op*) { return {}; }

class Tipuri : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"}])");
    }
};

// The lists of kinds read from the table agree with one another.
TEST_F(Tipuri, ListeleCititeDinTabel) {
    const std::vector<modificari::Tip> toate = modificari::Toate();
    for (const modificari::Tip& t : toate) {
        EXPECT_TRUE(modificari::Cunoscut(t.nume)) << t.nume;
        EXPECT_EQ(modificari::PeElement(t.nume), t.pregatesteElement != nullptr) << t.nume;
        EXPECT_FALSE(t.pregateste != nullptr && t.pregatesteElement != nullptr) << t.nume;
        if (t.dinImplicite == API_ZombieElemID) continue;
        EXPECT_TRUE(modificari::FaceElementeNoi(t.nume)) << t.nume;
        EXPECT_NE(t.completeaza, nullptr) << t.nume;
        EXPECT_EQ(t.aplica, &modificari::AplicaDinImplicite) << t.nume;
    }
    EXPECT_EQ(toate.size(), 62u);
    EXPECT_EQ(modificari::Gaseste("usa")->dinImplicite, API_DoorID);
    EXPECT_EQ(modificari::Gaseste("perete")->dinImplicite, API_ZombieElemID);
    EXPECT_FALSE(modificari::Gaseste("Sterge").has_value());
    EXPECT_EQ(modificari::Necunoscut("x"),
              "operație necunoscută: x (merg: perete, usa, fereastra, obiect, stalp, scara, placa, incapere, zona, proprietate, "
              "muta, dimensiuni, sterge)");
}

// The own kinds, "setare", every modelling operation, "sterge", in the table's order; a modelling
// operation's row runs its own steps through the shared ones, with the phrase a plan shows.
TEST_F(Tipuri, OrdineaSiOperatiileDeModelare) {
    const std::vector<modificari::Tip> toate = modificari::Toate();
    ASSERT_EQ(toate.size(), 27u + 34u + 1u);
    EXPECT_STREQ(toate.front().nume, "perete");
    EXPECT_STREQ(toate[25].nume, "obiect");
    EXPECT_STREQ(toate[26].nume, "setare");
    EXPECT_STREQ(toate[27].nume, "pereti");
    EXPECT_STREQ(toate[60].nume, "axe");
    EXPECT_STREQ(toate.back().nume, "sterge");
    for (std::size_t i = 0; i < toate.size(); ++i) {
        const modificari::Tip& t = toate[i];
        const bool model = i >= 27 && i < 61;
        EXPECT_EQ(modificari::EModelare(t.nume), model) << t.nume;
        EXPECT_EQ(t.modelareAplica != nullptr, model) << t.nume;
        if (!model) continue;
        EXPECT_EQ(t.pregateste, &modificari::modelari::Pregateste) << t.nume;
        EXPECT_EQ(t.aplica, &modificari::modelari::Aplica) << t.nume;
        EXPECT_EQ(t.pregatesteElement, nullptr) << t.nume;
        EXPECT_EQ(t.dinImplicite, API_ZombieElemID) << t.nume;
    }
    EXPECT_EQ(modificari::Fraza("pereti"), "pereți noi pe contur sau pe axe");
    EXPECT_EQ(modificari::Fraza("vedere_noua"), "vedere_noua");
}

// What the pipeline asks of a kind is a column of its row: the kinds that answer yes.
TEST_F(Tipuri, ColoaneleSpunCeFaceUnTip) {
    auto cu = [](bool modificari::Tip::*coloana) {
        std::string r;
        for (const modificari::Tip& t : modificari::Toate())
            if (t.*coloana) r += std::string(r.empty() ? "" : " ") + t.nume;
        return r;
    };
    // the own kinds that make elements, then the modelling operations whose row says they do (each
    // row's column is checked against the kind above)
    std::string noi = "perete usa fereastra stalp scara placa incapere grinda acoperis invelitoare obiect";
    for (const modificari::Tip& t : modificari::Toate())
        if (t.modelarePregateste != nullptr && t.noi) noi += std::string(" ") + t.nume;
    EXPECT_EQ(cu(&modificari::Tip::noi), noi);
    EXPECT_EQ(cu(&modificari::Tip::global), "strat combinatie_straturi hasura_implicita unitati georeferentiere");
    EXPECT_EQ(cu(&modificari::Tip::verificaGrosimea), "perete placa dimensiuni");
    EXPECT_EQ(cu(&modificari::Tip::stergere), "sterge");
    EXPECT_EQ(cu(&modificari::Tip::cheiProprii), "setare");
    EXPECT_EQ(modificari::TipulStergerii(), "sterge");
    EXPECT_FALSE(modificari::Are("necunoscut", &modificari::Tip::noi));
}

// A new modelling operation is one row of the kinds' table: while it lives it is a kind with its
// phrase, takes "strat", and the plan knows it.
TEST_F(Tipuri, UnRandDeModelareEUnTip) {
    {
        modificari::TipDeProba proba{modificari::modelari::Rand("proba_model", PregatesteModel, AplicaModel, "modele de probă")};
        EXPECT_TRUE(modificari::Cunoscut("proba_model"));
        EXPECT_EQ(modificari::Fraza("proba_model"), "modele de probă");
        EXPECT_TRUE(modificari::FaceElementeNoi("proba_model"));
        EXPECT_EQ(modificari::Toate().size(), 63u);
        modificari::Operatie rec;
        ASSERT_EQ(modificari::PregatesteTip(Json(R"({"tip":"proba_model"})"), &rec), "");
        EXPECT_EQ(rec.descriere, "Un model");
    }
    EXPECT_FALSE(modificari::Cunoscut("proba_model"));
    EXPECT_EQ(modificari::Toate().size(), 62u);
}

// A new kind is one row: while the test's row lives, the plan knows it, "modifica" prepares and
// applies it, and it takes no "strat" since it makes nothing new.
TEST_F(Tipuri, UnRandNouEUnTipNou) {
    {
        modificari::TipDeProba proba(
            {.nume = "proba_tip", .fraza = "probe", .pregateste = PregatesteProba, .aplica = AplicaProba});
        EXPECT_TRUE(modificari::Cunoscut("proba_tip"));
        EXPECT_EQ(modificari::Fraza("proba_tip"), "probe");
        std::vector<modificari::Operatie> lista(1);
        ASSERT_EQ(modificari::PregatesteTip(Json(R"({"tip":"proba_tip","text":"o probă"})"), &lista[0]), "");
        EXPECT_EQ(lista[0].descriere, "o probă");
        EXPECT_EQ(modificari::PregatesteTip(Json(R"({"tip":"proba_tip"})"), &lista[0]), "dai `text`");
        EXPECT_FALSE(modificari::FaceElementeNoi("proba_tip"));
        auto d = Json(modificari::AplicaCererea(lista, modificari::Acord::Dialog, "", false, ""));
        EXPECT_EQ(d["facute"].GetInt(), 1) << proba::Text(d);
        EXPECT_EQ(lista[0].atentie, "aplicat o probă");
    }
    EXPECT_FALSE(modificari::Cunoscut("proba_tip"));
    modificari::Operatie rec;
    EXPECT_EQ(modificari::PregatesteTip(Json(R"({"tip":"proba_tip","text":"t"})"), &rec)
                  .rfind("operație necunoscută: proba_tip (merg: ", 0),
              0u);
}

}  // namespace
