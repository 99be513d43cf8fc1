#include "comun/Proiect.hpp"
#include "Acord.hpp"
#include "Comenzi/Comenzi.hpp"
#include "Modificari/Tabel.hpp"
#include "Setari/Comun.hpp"
#include "Setari/Setari.hpp"

namespace {

using proba::Json;

// A settings domain of the test's own, named as a real one.
void CitesteEtaje(raspuns::Scriitor& w) {
    w.StartObject();
    setari::Cheie(w, "numar", 3);
    w.EndObject();
}
std::string PregatesteEtaje(const rapidjson::Value& op, setari::Op* rec) {
    if (rec->actiune != "sterge") return "la etaje, `actiune` e sterge";
    rec->propunere = "ȘTERGE etajul „" + raspuns::TextPanaLaZero(op, "nume") + "”";
    rec->distructiv = true;
    return {};
}
std::string AplicaEtaje(const rapidjson::Value& op, setari::Op* rec) {
    rec->nota = "sters " + raspuns::TextPanaLaZero(op, "nume");
    return {};
}

class Sectiuni : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        acord::propuneri.clear();
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj"}],"etaj_activ":1)");
    }
    void TearDown() override {
        acord::propuneri.clear();
        Test::TearDown();
    }
};

// The table's own rows as the listing shows them, then `inPlus` (the test's rows, as JSON members).
std::string Lista(const std::string& inPlus) {
    std::string r;
    for (const setari::Sectiune& s : setari::Sectiuni) r += std::string(r.empty() ? "" : ",") + "\"" + s.nume + "\":\"" + s.descriere + "\"";
    if (!inPlus.empty()) r += (r.empty() ? "" : ",") + inPlus;
    return R"({"sectiuni":{)" + r + R"(},"preferintele_se_scriu":true})";
}

// The table's own names, then `inPlus`, joined with ", ".
std::string Nume(const std::string& inPlus) {
    std::string r;
    for (const setari::Sectiune& s : setari::Sectiuni) r += std::string(r.empty() ? "" : ", ") + s.nume;
    return inPlus.empty() ? r : r + (r.empty() ? "" : ", ") + inPlus;
}

TEST_F(Sectiuni, FaraCerereSeListeazaRandurileTabelului) {
    EXPECT_EQ(comenzi::Executa("setari", "{}"), Lista(""));
    EXPECT_EQ(proba::Eroare("setari", "[]"), "parametri invalizi");
    EXPECT_EQ(setari::Cunoscute(), Nume(""));
}

TEST_F(Sectiuni, CitesteUnaMaiMulteSauLista) {
    setari::SectiuneDeProba etaje({"etaje", "etajele: nume, cotă, înălțime", CitesteEtaje, PregatesteEtaje, AplicaEtaje});
    struct Caz {
        const char* cerere;
        const char* raspuns;
    };
    const std::string lista = Lista(R"("etaje":"etajele: nume, cotă, înălțime")");
    for (const Caz& c : {Caz{"{}", lista.c_str()}, Caz{R"({"sectiuni":"etaje"})", lista.c_str()},
                         Caz{R"({"sectiuni":[]})", lista.c_str()},
                         Caz{R"({"sectiune":"","sectiuni":["etaje"]})", R"({"etaje":{"numar":3},"preferintele_se_scriu":true})"},
                         Caz{R"({"sectiune":"etaje","sectiuni":["nu"]})", R"({"etaje":{"numar":3},"preferintele_se_scriu":true})"},
                         Caz{R"({"sectiuni":["etaje","etaje"]})",
                             R"({"etaje":{"numar":3},"etaje":{"numar":3},"preferintele_se_scriu":true})"}})
        EXPECT_EQ(comenzi::Executa("setari", c.cerere), c.raspuns) << c.cerere;

    EXPECT_EQ(proba::Eroare("setari", R"({"sectiuni":["etaje",5]})"), "secțiune necunoscută; cunosc: " + Nume("etaje"));
    EXPECT_EQ(proba::Eroare("setari", R"({"sectiune":"Etaje"})"), "secțiune necunoscută: Etaje; cunosc: " + Nume("etaje"));
    EXPECT_EQ(setari::Cunoscute(), Nume("etaje"));
}

TEST_F(Sectiuni, PregatireSiAplicare) {
    setari::SectiuneDeProba etaje({"etaje", "etajele", CitesteEtaje, PregatesteEtaje, AplicaEtaje});
    setari::Op op;
    EXPECT_EQ(setari::Pregateste(Json(R"({"tip":"setare","actiune":"sterge"})"), &op), "la setare, `sectiune` e una din: " + Nume("etaje"));
    EXPECT_EQ(op.sectiune, "");
    EXPECT_EQ(op.actiune, "sterge");
    EXPECT_EQ(op.etaj, 0);

    auto d = Json(R"({"tip":"setare","sectiune":"etaje","actiune":"sterge","nume":"Pod"})");
    ASSERT_EQ(setari::Pregateste(d, &op), "");
    EXPECT_EQ(op.etaj, 1);  // the active story
    EXPECT_TRUE(op.distructiv);
    ASSERT_EQ(setari::Aplica(d, &op), "");
    EXPECT_EQ(op.nota, "sters Pod");
    EXPECT_EQ(setari::Aplica(Json(R"({"sectiune":"Etaje"})"), &op), "secțiune necunoscută");

    // Without Archicad's stories the op keeps its story.
    setari::Op altul;
    altul.etaj = 5;
    gazda::control::Esueaza("ACAPI_ProjectSetting_GetStorySettings", APIERR_GENERAL);
    ASSERT_EQ(setari::Pregateste(d, &altul), "");
    EXPECT_EQ(altul.etaj, 5);
}

TEST_F(Sectiuni, ModificaAjungeLaSectiunePrinSetare) {
    EXPECT_EQ(proba::Eroare("modifica", R"({"acord":"chat","operatii":[{"tip":"setare","sectiune":"etaje"}]})"),
              "operatia 1: la setare, `sectiune` e una din: " + Nume("") + "; nu s-a modificat nimic");
    setari::SectiuneDeProba etaje({"etaje", "etajele", CitesteEtaje, PregatesteEtaje, AplicaEtaje});
    auto r = proba::Raspuns("modifica",
                            R"({"acord":"chat","operatii":[{"tip":"setare","sectiune":"etaje","actiune":"sterge","nume":"Pod"}]})");
    ASSERT_TRUE(r.HasMember("schimbari")) << proba::Text(r);
    EXPECT_STREQ(r["schimbari"][0]["tip"].GetString(), "setare");
    EXPECT_STREQ(r["schimbari"][0]["descriere"].GetString(), "ȘTERGE etajul „Pod”");

    modificari::Operatie rec;
    ASSERT_EQ(modificari::PregatesteTip(Json(R"({"tip":"setare","sectiune":"etaje","actiune":"sterge"})"), &rec), "");
    EXPECT_EQ(rec.jsonSetare, R"({"tip":"setare","sectiune":"etaje","actiune":"sterge"})");
    EXPECT_EQ(rec.etaj, 1);
    EXPECT_TRUE(rec.setare.distructiv);
    EXPECT_EQ(setari::Aplica(Json(rec.jsonSetare), &rec.setare), "");
}

}  // namespace
