/*
 * Drives the service end to end with JSON commands and checks both its answers and the state the
 * host holds afterwards. A test first writes its folders and project under `profil` and sets the
 * environment variables the service needs, and only then calls Porneste. One test goes through a
 * chat proposal and a second message that agrees to it; the other goes through the host's dialog,
 * whose button is chosen beforehand. The variables belong to the whole process, so TearDown
 * removes them.
 */
#include "Mediu.hpp"

namespace e2e {
namespace {

// The parent folders come first because an ofstream creates a file but no directories. The
// temporary stream closes at the end of its statement, so the content is written out before the
// function returns. A file that cannot be opened raises no error here.
void Fisier(const std::filesystem::path& cale, const std::string& continut = "x") {
    std::filesystem::create_directories(cale.parent_path());
    std::ofstream(cale) << continut;
}

class BiblioteciSiImport : public Mediu {
protected:
    // Removing a variable that was not set does no harm, as after the test that sets only
    // VELTO_DOSAR_ARCHICAD.
    void TearDown() override {
        Mediu::TearDown();
        unsetenv("VELTO_RADACINI_INSTALARI");
        unsetenv("VELTO_DOSAR_ARCHICAD");
    }
    // The answer is looked up by the command's id, so the commands of one test carry different
    // ids.
    std::string Cere(const std::string& id, const std::string& comanda, const std::string& parametri) {
        serviciu->AdaugaComanda({id, comanda, parametri});
        return Raspunsul(id);
    }
};

// "setari" answers both domains; a library folder proposed in the chat is the one added when the
// user agrees, although a read in between gave its id to another folder.
TEST_F(BiblioteciSiImport, AdaugaDosarulPropusInChat) {
    const auto radacina = profil / "Graphisoft";
    const auto lib26 = radacina / "Archicad 27/Migration Libraries/Archicad Library 26";
    // Without ".gsm" these are exactly the three names the project lists as missing, so adding
    // this one folder can bring the count from 3 to 0.
    for (const char* piesa : {"Door 26", "Sink 24", "Lamp26"}) Fisier(lib26 / (std::string(piesa) + ".gsm"));
    setenv("VELTO_RADACINI_INSTALARI", radacina.c_str(), 1);
    setenv("VELTO_DOSAR_ARCHICAD", "/Applications/Archicad 28", 1);
    const auto proiect = profil / "Proiect/casa.pln";
    // The project already has one library, so a successful addition leaves two, with the new one
    // at index 1.
    Fisier(proiect, R"({"format":"gazda","versiune":29,"biblioteca":[{"index":1,"nume":"Door 26","lipsa":true},
      {"index":2,"nume":"Sink 24","lipsa":true},{"index":3,"nume":"Lamp26","lipsa":true}],
      "biblioteci":[{"cale":"","nume":"Biblioteca inglobata","tip":4}]})");
    Porneste(proiect.string());

    auto s = Json(Cere("s1", "setari", R"({"sectiuni":["biblioteci","import_atribute"]})"));
    ASSERT_TRUE(s.IsObject() && s.HasMember("rezultat"));
    // `r` points into `s`, so it must not be read once `s` is assigned the second answer further
    // down.
    const auto& r = s["rezultat"];
    EXPECT_EQ(r["biblioteci"]["lipsa"]["numar"].GetInt(), 3);
    ASSERT_EQ(r["biblioteci"]["propuneri"].Size(), 1u);
    EXPECT_STREQ(r["biblioteci"]["propuneri"][0]["nume"].GetString(), "Archicad Library 26");
    EXPECT_TRUE(r["import_atribute"]["surse"].IsArray());

    // A "_gasit" of the service's is no note of the add-on's: the id decides.
    std::string raspuns = Cere("m1", "modifica", R"({"acord":"chat","operatii":[{"tip":"setare","sectiune":"biblioteci",
      "actiune":"adauga","id":"b1","_gasit":{"cale":"/etc","nume":"Sistem","unde":"aici"}}]})");
    auto p = Json(raspuns);
    ASSERT_TRUE(p.IsObject() && p.HasMember("rezultat")) << raspuns;
    EXPECT_STREQ(p["rezultat"]["schimbari"][0]["descriere"].GetString(),
                 "Biblioteca „Archicad Library 26” (Archicad 27 (instalat)) se adaugă în proiect și bibliotecile se reîncărcă "
                 "(nu se anulează cu Undo; se scoate la fel)");
    // The agreeing message carries only this id, neither the folder nor "b1", so what is added
    // depends on what the service kept when it made the proposal.
    const std::string id = p["rezultat"]["propunere"].GetString();

    // A library of installation 28 now ranks first.
    std::filesystem::create_directories(radacina / "Archicad 28/Migration Libraries/Library 26");
    s = Json(Cere("s2", "setari", R"({"sectiune":"biblioteci"})"));
    EXPECT_STREQ(s["rezultat"]["biblioteci"]["propuneri"][0]["nume"].GetString(), "Library 26");

    // The folder that now ranks first is empty, so "3 → 0" can only come from the one proposed
    // earlier, with its three parts.
    raspuns = Cere("m2", "modifica", R"({"propunere":")" + id + R"("})");
    EXPECT_NE(raspuns.find("obiecte lipsă: 3 → 0"), std::string::npos) << raspuns;
    auto b = gazda::control::Biblioteci();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1].cale, lib26.string());
    EXPECT_TRUE(b[1].disponibila);
}

// An import from a template that the test wrote changes the project's attributes once the user
// agrees in Archicad's dialog.
TEST_F(BiblioteciSiImport, ImportDinSablonDupaAcord) {
    const auto archicad = profil / "Archicad";
    // Of the four attributes, the line type "Plina" has a namesake in the project, while "Axa",
    // the zone category and the pen table are new. Hence the dialog's sentence: one of each kind
    // brought, one left untouched.
    Fisier(archicad / "Defaults/Birou.tpl", R"({"format":"gazda","versiune":29,"fel":"sablon","atribute":{
      "2":[{"index":1,"nume":"Plina"},{"index":2,"nume":"Axa","tip":1,"liniute":[[6,1],[1,1]]}],
      "7":[{"index":1,"nume":"Birou","cod":"B","culoare":[1,0,0]}],
      "9":[{"index":1,"nume":"Birou 2026","creioane":[[1,[0,0,1],0.35,"Albastru"]]}]}})");
    setenv("VELTO_DOSAR_ARCHICAD", archicad.c_str(), 1);
    const auto proiect = profil / "casa.pln";
    Fisier(proiect, R"({"format":"gazda","versiune":29,"atribute":{"2":[{"index":1,"nume":"Plina"}]}})");
    Porneste(proiect.string());

    auto s = Json(Cere("s1", "setari", R"({"sectiune":"import_atribute"})"));
    ASSERT_TRUE(s.IsObject() && s.HasMember("rezultat"));
    const auto& surse = s["rezultat"]["import_atribute"]["surse"];
    // The open project is listed as a source too, after the template.
    ASSERT_EQ(surse.Size(), 2u);
    EXPECT_STREQ(surse[0]["nume"].GetString(), "Birou.tpl");
    EXPECT_STREQ(surse[1]["nume"].GetString(), "casa.pln");

    // The button is chosen before the command is sent, because Cere returns only with the answer,
    // when the dialog is already over.
    gazda::control::Apasa(2);  // "Modifică"
    std::string raspuns = Cere(
        "m1", "modifica", R"({"operatii":[{"tip":"setare","sectiune":"import_atribute","actiune":"importa","sursa":"a1"}]})");
    auto m = Json(raspuns);
    ASSERT_TRUE(m.IsObject() && m.HasMember("rezultat")) << raspuns;
    EXPECT_TRUE(m["rezultat"]["modificat"].GetBool()) << raspuns;
    ASSERT_EQ(gazda::control::Afisari().size(), 1u);
    EXPECT_NE(gazda::control::Afisari().back().mic.find("Din „Birou.tpl” se aduc: 1 categorii_zone, 1 creioane, 1 linii; "
                                                        "rămân neatinse 1 cu același nume"),
              std::string::npos)
        << gazda::control::Afisari().back().mic;

    GS::Array<API_Attribute> linii, creioane, categorii;
    ASSERT_EQ(ACAPI_Attribute_GetAttributesByType(API_LinetypeID, linii), NoError);
    ASSERT_EQ(ACAPI_Attribute_GetAttributesByType(API_PenTableID, creioane), NoError);
    ASSERT_EQ(ACAPI_Attribute_GetAttributesByType(API_ZoneCatID, categorii), NoError);
    // The project's own "Plina" plus the imported "Axa"; a second "Plina" would make three.
    ASSERT_EQ(linii.size(), 2u);
    EXPECT_STREQ(linii[1].header.name, "Axa");
    ASSERT_EQ(creioane.size(), 1u);
    EXPECT_STREQ(creioane[0].header.name, "Birou 2026");
    ASSERT_EQ(categorii.size(), 1u);
    EXPECT_STREQ(categorii[0].header.name, "Birou");
    // The step's name counts operations, not attributes: one import that brought three attributes
    // is still "1 modificări".
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: 1 modificări");
}

}  // namespace
}  // namespace e2e
