/*
 * Checks the table of settings sections and the routes that lead to it: the `setari` command for
 * reading, the prepare and apply calls, and `modifica` through an operation of type `setare`. Most
 * tests put a small section of their own into the table, whose functions return fixed or easily
 * traced results, so that what is checked is the routing and not a real domain. Expected listings
 * are built from the table itself, with the added section after the fixed rows. Proposals are kept
 * in shared state, which is cleared around each test.
 */
#include "Acord.hpp"
#include "Comenzi/Comenzi.hpp"
#include "Modificari/Tabel.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "comun/Proiect.hpp"

namespace {

using proba::Json;

// A settings domain of the test's own, named as a real one.
void CitesteEtaje(raspuns::Scriitor& w) {
    // The answer says 3 while the fixture's project has two stories, so a 3 in a result proves
    // that this function produced it.
    w.StartObject();
    raspuns::Cheie(w, "numar", 3);
    w.EndObject();
}
// An empty return accepts the operation and any text refuses it. Accepting also fills in the
// proposal and marks it destructive, which the tests later look for in the record.
std::string PregatesteEtaje(const rapidjson::Value& op, setari::Op* rec) {
    if (rec->actiune != "sterge") return "la etaje, `actiune` e sterge";
    rec->propunere = "ȘTERGE etajul „" + raspuns::TextIntreg(op, "nume") + "”";
    rec->distructiv = true;
    return {};
}
// Changes nothing in the project. The note it leaves is the only sign that apply reached this
// section with the right JSON.
std::string AplicaEtaje(const rapidjson::Value& op, setari::Op* rec) {
    rec->nota = "sters " + raspuns::TextIntreg(op, "nume");
    return {};
}

class Sectiuni : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        // Proposals outlive a single command, so those left by an earlier test are dropped here,
        // and this test's own are dropped in TearDown.
        acord::propuneri.clear();
        // The active story is 1 and not 0, so a story index that was really read differs from the
        // zero of a fresh operation.
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj"}],"etaj_activ":1)");
    }
    void TearDown() override {
        acord::propuneri.clear();
        Test::TearDown();
    }
};

// The fixed rows as the listing writes them, each followed by a comma.
std::string ListaFixa() {
    // The comma after the last row lets a test append its own section directly; a test without one
    // has to cut that comma off.
    std::string r;
    for (const auto& s : setari::Sectiuni) r += "\"" + std::string(s.nume) + "\":\"" + s.descriere + "\",";
    return r;
}

// The fixed rows' names joined with ", ", then `proba` after them.
std::string Cunoscute(const std::string& proba) {
    std::string r;
    for (const auto& s : setari::Sectiuni) r += std::string(s.nume) + ", ";
    return r + proba;
}

// Every domain in its place of the table, with its description as the assistant reads it.
TEST_F(Sectiuni, RandurileFixeSuntInOrdineaLorCuDescrierea) {
    const std::vector<std::pair<std::string, std::string>> ordinea = {
        {"etaje", "etajele: nume, cotă, înălțime"},
        {"straturi", "straturile: ascuns, blocat, wireframe, grup de intersecție"},
        {"combinatii_straturi", "combinațiile de straturi, cu starea fiecărui strat"},
        {"unitati", "unitățile de lucru, de calcul și ale cotelor"},
        {"calcul_zone", "calculul ariei zonelor: reducerea sub o înălțime, scăderea pereților și stâlpilor"},
        {"cote_nivel", "cotele de referință (±0,00 față de nivelul mării)"},
        {"info_proiect", "Project Info: câmpurile proiectului și cele proprii"},
        {"locatie", "locul proiectului: latitudine, longitudine, altitudine, nordul, fusul orar"},
        {"categorii_zone", "categoriile de zone: nume, cod, culoare"},
        {"implicite", "setările implicite ale uneltelor (perete, placă, zonă...)"},
        {"creioane", "seturile de creioane: culoarea și grosimea fiecărui creion"},
        {"linii", "tipurile de linie: plină, întreruptă, simbol"},
        {"hasuri", "hașurile: tip, unde se pot folosi"},
        {"suprafete", "suprafețele: culoare, transparență, luciu"},
        {"materiale", "materialele de construcție: hașura, prioritatea, λ, densitatea, căldura specifică"},
        {"compozite", "compozitele: straturile (material, grosime, miez)"},
        {"profile", "profilele: unde se pot folosi"},
        {"vederi_model", "opțiunile de vedere a modelului: combinațiile și cea activă"},
        {"suprascrieri", "suprascrierile grafice: combinații și reguli (Archicad 27+)"},
        {"renovare", "renovarea: filtrele și statutul elementelor"},
        {"favorite", "favoritele, pe unelte"},
        {"proprietati", "proprietățile biroului: grupuri și definiții"},
        {"clasificari", "clasificările: sistemele și clasele"},
        {"biblioteci", "bibliotecile proiectului, obiectele lipsă și bibliotecile găsite pe calculator"},
        {"import_atribute", "importul de hașuri, materiale, compozite, straturi... din alt proiect sau șablon"},
        {"sablon", "șabloanele (.tpl) și salvarea proiectului configurat ca șablon"},
        {"view_map",
         "View Map: dosarele și vederile, cu setările salvate ale fiecăreia (straturi, creioane, Model View "
         "Options, cote, renovare, suprascrieri, scară)"},
        {"versiune_veche", "proiectul salvat pentru un Archicad mai vechi (.pln sau .pla)"},
        {"export_ifc", "proiectul ca IFC, pentru un colaborator cu alt Archicad sau alt program"},
        {"transfer", "transferul Velto: proiectul scris ca fisier .velto si construit in alt Archicad, si mai vechi"},
    };
    // `loc` is where the search for the next row starts, just past the previous match. After
    // "etaje" at 0 it is 1, so "straturi" is found at 1 and `loc` becomes 2. A row that comes too
    // early in the table moves `loc` past its neighbours, and their search then fails.
    std::size_t loc = 0;
    for (const auto& s : setari::Sectiuni) {
        auto it = std::find_if(ordinea.begin() + static_cast<std::ptrdiff_t>(loc), ordinea.end(),
                               [&](const auto& o) { return o.first == s.nume; });
        // A row may skip entries of the expected list, but a row that is not in the list, or is
        // out of order, stops the test here.
        ASSERT_NE(it, ordinea.end()) << s.nume << " nu e la locul lui";
        EXPECT_EQ(it->second, s.descriere) << s.nume;
        loc = static_cast<std::size_t>(it - ordinea.begin()) + 1;
    }
    // The loop above does not notice an expected entry that the table lacks, so these five are
    // looked up by name.
    for (const char* nume : {"info_proiect", "suprascrieri", "favorite", "proprietati", "clasificari"})
        EXPECT_NE(setari::Sectiuni.Gaseste(nume), nullptr) << nume;
    // With no section asked for, the command lists names and descriptions. The substr drops the
    // last comma of the fixed rows, as nothing follows them here.
    EXPECT_EQ(comenzi::Executa("setari", "{}"),
              "{\"sectiuni\":{" + ListaFixa().substr(0, ListaFixa().size() - 1) + "},\"preferintele_se_scriu\":true}");
    // Parameters must be a JSON object; an array is refused before any section is considered.
    EXPECT_EQ(proba::Eroare("setari", "[]"), "parametri invalizi");
}

TEST_F(Sectiuni, CitesteUnaMaiMulteSauLista) {
    setari::SectiuneDeProba etaje({"etaje", "etajele: nume, cotă, înălțime", CitesteEtaje, PregatesteEtaje, AplicaEtaje});
    struct Caz {
        const char* cerere;
        const char* raspuns;
    };
    const std::string lista =
        "{\"sectiuni\":{" + ListaFixa() + R"("etaje":"etajele: nume, cotă, înălțime"},"preferintele_se_scriu":true})";
    // The first three requests name no section in a usable form (nothing, plain text instead of an
    // array, an empty array) and get the listing. An empty `sectiune` gives way to `sectiuni`, but
    // a filled one wins, so the unknown "nu" is not even reported. A name given twice is answered
    // twice, with a repeated key.
    for (const Caz& c :
         {Caz{"{}", lista.c_str()}, Caz{R"({"sectiuni":"etaje"})", lista.c_str()}, Caz{R"({"sectiuni":[]})", lista.c_str()},
          Caz{R"({"sectiune":"","sectiuni":["etaje"]})", R"({"etaje":{"numar":3},"preferintele_se_scriu":true})"},
          Caz{R"({"sectiune":"etaje","sectiuni":["nu"]})", R"({"etaje":{"numar":3},"preferintele_se_scriu":true})"},
          Caz{R"({"sectiuni":["etaje","etaje"]})", R"({"etaje":{"numar":3},"etaje":{"numar":3},"preferintele_se_scriu":true})"}})
        EXPECT_EQ(comenzi::Executa("setari", c.cerere), c.raspuns) << c.cerere;

    // One bad entry refuses the whole read, even after a valid one. A non-text entry has no name
    // to quote, while "Etaje" is quoted and shows that section names are matched by exact case.
    EXPECT_EQ(proba::Eroare("setari", R"({"sectiuni":["etaje",5]})"), "secțiune necunoscută; cunosc: " + Cunoscute("etaje"));
    EXPECT_EQ(proba::Eroare("setari", R"({"sectiune":"Etaje"})"), "secțiune necunoscută: Etaje; cunosc: " + Cunoscute("etaje"));
    EXPECT_EQ(setari::Cunoscute(), Cunoscute("etaje"));
}

TEST_F(Sectiuni, PregatireSiAplicare) {
    setari::SectiuneDeProba etaje({"etaje", "etajele", CitesteEtaje, PregatesteEtaje, AplicaEtaje});
    setari::Op op;
    // Without a section the refusal comes early: the action is already in the record, but the
    // story is still 0 although the active one is 1.
    EXPECT_EQ(setari::Pregateste(Json(R"({"tip":"setare","actiune":"sterge"})"), &op),
              "la setare, `sectiune` e una din: " + Cunoscute("etaje"));
    EXPECT_EQ(op.sectiune, "");
    EXPECT_EQ(op.actiune, "sterge");
    EXPECT_EQ(op.etaj, 0);

    auto d = Json(R"({"tip":"setare","sectiune":"etaje","actiune":"sterge","nume":"Pod"})");
    ASSERT_EQ(setari::Pregateste(d, &op), "");
    EXPECT_EQ(op.etaj, 1);  // the active story
    EXPECT_TRUE(op.distructiv);
    ASSERT_EQ(setari::Aplica(d, &op), "");
    EXPECT_EQ(op.nota, "sters Pod");
    // Apply looks the section up again from the JSON it is given and does not rely on the record,
    // which still says "etaje" from the earlier prepare.
    EXPECT_EQ(setari::Aplica(Json(R"({"sectiune":"Etaje"})"), &op), "secțiune necunoscută");

    // Without Archicad's stories the op keeps its story.
    setari::Op altul;
    // 5 is neither the default 0 nor the active story 1, so any write to the field would show. A
    // failed story read is not a refusal: prepare still succeeds.
    altul.etaj = 5;
    gazda::control::Esueaza("ACAPI_ProjectSetting_GetStorySettings", APIERR_GENERAL);
    ASSERT_EQ(setari::Pregateste(d, &altul), "");
    EXPECT_EQ(altul.etaj, 5);
}

TEST_F(Sectiuni, ModificaAjungeLaSectiunePrinSetare) {
    // `modifica` wraps the section's own refusal with the number of the operation and the
    // statement that nothing changed.
    EXPECT_EQ(proba::Eroare("modifica", R"({"acord":"chat","operatii":[{"tip":"setare","sectiune":"etajele"}]})"),
              "operatia 1: la setare, `sectiune` e una din: " + setari::Cunoscute() + "; nu s-a modificat nimic");
    setari::SectiuneDeProba etaje({"etaje", "etajele", CitesteEtaje, PregatesteEtaje, AplicaEtaje});
    // With consent "chat" the answer carries the proposal in `schimbari`, with the sentence the
    // section's prepare function wrote.
    auto r = proba::Raspuns(
        "modifica", R"({"acord":"chat","operatii":[{"tip":"setare","sectiune":"etaje","actiune":"sterge","nume":"Pod"}]})");
    ASSERT_TRUE(r.HasMember("schimbari")) << proba::Text(r);
    EXPECT_STREQ(r["schimbari"][0]["tip"].GetString(), "setare");
    EXPECT_STREQ(r["schimbari"][0]["descriere"].GetString(), "ȘTERGE etajul „Pod”");

    modificari::Operatie rec;
    // The JSON passed in is a temporary that ends with this statement, yet the record is read and
    // applied afterwards. The record must therefore keep the operation in a document that lives
    // on, and the compact text checks that it kept it whole.
    ASSERT_EQ(modificari::PregatesteTip(Json(R"({"tip":"setare","sectiune":"etaje","actiune":"sterge"})"), &rec), "");
    ASSERT_NE(rec.json, nullptr);
    EXPECT_EQ(raspuns::Compact(*rec.json), R"({"tip":"setare","sectiune":"etaje","actiune":"sterge"})");
    EXPECT_EQ(rec.etaj, 1);
    EXPECT_TRUE(rec.setare.distructiv);
    // Apply works from the record alone, with the stored JSON and the nested settings operation
    // that prepare filled.
    EXPECT_EQ(setari::Aplica(*rec.json, &rec.setare), "");
}

}  // namespace
