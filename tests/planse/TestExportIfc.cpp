// The model as IFC: the command for the service's folder and the settings domain for a
// collaborator's folder; translators, names, the size bound and the target folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "Ajutor.hpp"
#include "ControlExport.hpp"
#include "Platforma/Platforma.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "Setari/ExportIfc.hpp"
#include "comun/JurnalProba.hpp"
#include "comun/Proiect.hpp"
#include "setari/Domeniu.hpp"

namespace {

namespace fs = std::filesystem;

// Checks the IFC export on both its paths: the command run through proba::Raspuns, and the
// settings domain, where proba::Pregatit gives a refusal or an operation that setari::Aplica then
// carries out. The fixture opens a project with three stories and gives the host double a list of
// translators. Tests then steer that host through gazda::control, to enlarge a file, lose it or
// fail a save, and compare the texts and the files on disk.
std::string De(int n, const std::string& text) {
    std::string r;
    for (int i = 0; i < n; ++i) r += text;
    return r;
}

class ExportIfc : public proba::Test {
protected:
    // The documents folder as the platform code reports it. The domain's default target is built
    // below it, so it has to exist before an export.
    fs::path documente;
    // A new folder for each test, named with a fresh id. Tests can therefore count its entries and
    // find only their own.
    fs::path unde;

    void SetUp() override {
        proba::Test::SetUp();
        proba::Proiect(
            R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj","cota":3},{"index":2,"nume":"Pod","cota":6}],)"
            R"("elemente":[{"tip":"wall","etaj":0,"begC":[0,0],"endC":[5,0],"thickness":0.3,"height":3}])");
        // Two dots in the name show that only the project extension goes: Casa.ab.pln must become
        // Casa.ab.ifc, not Casa.ifc.
        gazda::control::SeteazaProiect("Casa.ab.pln", "/proiecte/Casa.ab.pln", false);
        // "A Reference" stands first on purpose. A choice made by position would take it, so
        // getting another translator by default proves the choice is made by name.
        gazda::control::SeteazaTraducatori({"A Reference", "General Translator", "Design Transfer Translator"});
        documente = fs::path(platforma::Ingust(platforma::DosarCunoscut(platforma::Dosar::Documente)));
        fs::create_directories(documente);
        unde = fs::temp_directory_path() / ("velto-ifc-" + platforma::IdNou());
        fs::create_directories(unde);
    }
    // The host's switches live outside the fixture object, so they are put back here and not left
    // for the next test. The base class is torn down last, after this class has undone its own
    // changes.
    void TearDown() override {
        gazda::control::UmpleIfcPana(0);
        gazda::control::SalvareFaraFisier(false);
        gazda::control::SeteazaTraducatori({"General Translator", "Design Transfer Translator"});
        // With an error code, a folder that cannot be deleted does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(unde, ec);
        proba::Test::TearDown();
    }

    // Gives one JSON member without braces, so that callers can join it with others by a comma or
    // pass it alone as the member list.
    std::string Unde() const { return R"("unde":")" + unde.string() + "\""; }
};

// ---- the command ----

TEST_F(ExportIfc, ComandaAlegeTraducatorulSiNumele) {
    const proba::UrmaJurnalului jurnal;
    // An array is not the expected object of parameters, yet the export still runs with the
    // default name and translator.
    auto r = proba::Raspuns("export_ifc", "[]");
    ASSERT_TRUE(r.HasMember("fisiere")) << proba::Text(r);
    EXPECT_EQ(std::string(r["traducator"].GetString()), "General Translator");
    EXPECT_EQ(std::string(r["fisiere"][0]["nume"].GetString()), "Casa.ab.ifc");
    const std::string cale = r["fisiere"][0]["cale"].GetString();
    EXPECT_EQ(r["octeti"].GetUint64(), fs::file_size(cale));
    const std::string ifc = proba::Citeste(cale);
    // rfind with position 0 can match only at the start, so this means "begins with".
    EXPECT_EQ(ifc.rfind("ISO-10303-21;", 0), 0u);
    EXPECT_NE(ifc.find("FILE_SCHEMA(('IFC4'))"), std::string::npos);
    EXPECT_NE(ifc.find("'General Translator'"), std::string::npos);
    EXPECT_NE(jurnal.Nou().find("am exportat modelul ca IFC în dosarul Velto-ai, la cerere"), std::string::npos);

    struct Caz {
        std::string parametri, nume;
    };
    // Characters a file name cannot hold become underscores, the tab among them (the parser turns
    // \t into one). A final .IFC is replaced whatever its case, while the ".2" of "Faza 1.2" is
    // part of the name. In the last row 1 + 49 * 2 = 99 bytes fit; a fiftieth two-byte letter
    // would reach 101.
    const Caz nume[] = {
        {R"({"nume":"a/b:c"})", "a_b_c.ifc"},
        {R"({"nume":"Faza 1.2"})", "Faza 1.2.ifc"},
        {R"({"nume":"Casa.IFC"})", "Casa.ifc"},
        {R"({"nume":"x\ty"})", "x_y.ifc"},
        // A letter of one byte and 75 of two: cut at 100 bytes, between two letters.
        {R"({"nume":"a)" + De(75, "ă") + "\"}", "a" + De(49, "ă") + ".ifc"},
    };
    for (const Caz& c : nume) {
        auto x = proba::Raspuns("export_ifc", c.parametri);
        ASSERT_TRUE(x.HasMember("fisiere")) << proba::Text(x);
        EXPECT_EQ(std::string(x["fisiere"][0]["nume"].GetString()), c.nume) << c.parametri;
    }
}

TEST_F(ExportIfc, TraducatoriiCeruti) {
    // Part of a name is enough and case is ignored: "refer" finds "A Reference". A text found in
    // no name is refused, and the answer lists the names there are.
    auto r = proba::Raspuns("export_ifc", R"({"traducator":"refer"})");
    EXPECT_EQ(std::string(r["traducator"].GetString()), "A Reference");
    EXPECT_EQ(proba::Eroare("export_ifc", R"({"traducator":"x"})"),
              "nu găsesc traducătorul „x”; are: „A Reference”, „General Translator”, „Design Transfer Translator”");
    // The domain prefers the transfer to another Archicad.
    EXPECT_NE(proba::Citit("export_ifc").find(R"("traducator_implicit":"Design Transfer Translator")"), std::string::npos);
    gazda::control::SeteazaTraducatori({"Unu", "Doi"});
    // With neither preferred name in the list, the first translator is taken.
    EXPECT_EQ(std::string(proba::Raspuns("export_ifc")["traducator"].GetString()), "Unu");
    gazda::control::SeteazaTraducatori({});
    EXPECT_EQ(proba::Eroare("export_ifc"),
              "proiectul n-are niciun traducător IFC (File > Interoperability > IFC > IFC Translators)");
}

TEST_F(ExportIfc, CeiCincizeciDeMiBSuntLimita) {
    // 50 * 1024 * 1024 = 52428800 bytes, and the bound is inclusive: this size passes and one byte
    // more is refused. The refusal still says 50 MB, since the extra byte is lost in the rounding.
    gazda::control::UmpleIfcPana(52428800);
    auto r = proba::Raspuns("export_ifc", R"({"nume":"Mare"})");
    ASSERT_TRUE(r.HasMember("octeti")) << proba::Text(r);
    EXPECT_EQ(r["octeti"].GetUint64(), 52428800u);
    const std::string cale = r["fisiere"][0]["cale"].GetString();
    gazda::control::UmpleIfcPana(52428801);
    EXPECT_EQ(proba::Eroare("export_ifc", R"({"nume":"Mare"})"),
              "IFC-ul are 50 MB, peste cei 50 MB pe care îi primește dosarul. Exportul local (secțiunea export_ifc din setări) "
              "n-are limită");
    // Both calls use the name "Mare", so this path held the accepted file. After the refusal
    // nothing may remain there, neither the oversized file nor the earlier one.
    EXPECT_FALSE(fs::exists(cale));
    gazda::control::UmpleIfcPana(0);
    // Here the host reports success but writes nothing. Success alone is not believed, and the
    // refusal carries code 0 because there was no error code to pass on.
    gazda::control::SalvareFaraFisier(true);
    EXPECT_EQ(proba::Eroare("export_ifc"), "Archicad n-a exportat IFC-ul (cod 0)");
}

// ---- the settings domain ----

TEST_F(ExportIfc, DomeniulScrieInFolderulImplicitDupaAcord) {
    // Preparing only checks the request and words the proposal. The file is written by Aplica,
    // which gets the same operation back together with the full request.
    auto p = proba::Pregatit("export_ifc", "", "exporta");
    ASSERT_EQ(p.refuz, "");
    EXPECT_TRUE(p.op.inAfaraPasului);
    const fs::path asteptat = documente / "Velto-ai" / "Pentru colaboratori" / "Casa.ab.ifc";
    EXPECT_EQ(p.op.propunere, "Proiectul se exportă ca IFC în „" + asteptat.string() +
                                  "”, cu traducătorul „Design Transfer Translator”. Proiectul deschis nu se schimbă.");
    auto d = proba::Json(R"({"tip":"setare","sectiune":"export_ifc","actiune":"exporta"})");
    ASSERT_EQ(setari::Aplica(d, &p.op), "");
    EXPECT_TRUE(fs::is_regular_file(asteptat));
    // Read back with IFC++: one storey per story.
    const std::string cititor = std::string(VELTO_BUILD_DIR) + "/tests/ifc/velto-citeste-ifc";
    // The reader is a program built separately, so this check is skipped where it was not built.
    // The count of 3 includes the two stories that hold no element.
    if (fs::exists(cititor)) {
        std::string iesire;
        // The variable is set for this one command. A leak reported in the reader would otherwise
        // make it end with a non-zero code, which Ruleaza returns as a failure.
        EXPECT_TRUE(
            proba::Ruleaza("ASAN_OPTIONS=detect_leaks=0 " + cititor + " " + proba::Ghilimele(asteptat.string()), &iesire));
        EXPECT_NE(iesire.find("etaje 3"), std::string::npos) << iesire;
    }
    EXPECT_NE(p.op.nota.find("colaboratorul îl deschide cu File > Open"), std::string::npos);
    // Again: the file is there now.
    EXPECT_EQ(proba::Pregatit("export_ifc", "", "exporta").refuz,
              "există deja „" + asteptat.string() + "”: alt `nume` sau `suprascrie`: true (cu acordul omului)");
    // TearDown empties `unde` but not this folder. A file left here would bring the "există deja"
    // refusal to a later export of the same name in this process.
    fs::remove(asteptat);
}

TEST_F(ExportIfc, IfczipulTreceDeUnzip) {
    auto p = proba::Pregatit("export_ifc", Unde() + R"(,"format":"ifczip","nume":"Casa.ifc")", "exporta");
    ASSERT_EQ(p.refuz, "");
    auto d = proba::Json(R"({"tip":"setare","sectiune":"export_ifc","actiune":"exporta",)" + Unde() +
                         R"(,"format":"ifczip","nume":"Casa.ifc"})");
    ASSERT_EQ(setari::Aplica(d, &p.op), "");
    std::string iesire;
    EXPECT_TRUE(proba::Ruleaza("unzip -t " + proba::Ghilimele((unde / "Casa.ifczip").string()), &iesire)) << iesire;
    EXPECT_NE(iesire.find("Casa.ifc"), std::string::npos) << iesire;
}

TEST_F(ExportIfc, RefuzurileTintei) {
    // An ordinary file, used below to show that a path which exists but is no folder gets the same
    // refusal as a missing one.
    proba::Ruleaza("touch " + proba::Ghilimele((unde / "fisier").string()));
    const std::string u = unde.string();
    struct Caz {
        std::string membri, refuz;
    };
    const Caz cazuri[] = {
        {R"("format":"IFC")", "`format` e ifc sau ifczip (același IFC, comprimat)"},
        {R"("nume":"a:b")", "`nume` nu poate avea \\ / : * ? \" < > | (e un nume de fișier)"},
        {R"("nume":"a\u0007b")", "`nume` nu poate avea \\ / : * ? \" < > | (e un nume de fișier)"},
        {R"("nume":")" + std::string(121, 'n') + "\"", "`nume` nu poate avea \\ / : * ? \" < > | (e un nume de fișier)"},
        // Only dots, or a name a zero byte would cut short (to another file's name).
        {R"("nume":".")", "`nume` nu poate avea \\ / : * ? \" < > | (e un nume de fișier)"},
        {R"("nume":"...")", "`nume` nu poate avea \\ / : * ? \" < > | (e un nume de fișier)"},
        {R"("nume":"Casa\u0000.ifc")", "`nume` nu poate avea \\ / : * ? \" < > | (e un nume de fișier)"},
        {R"("unde":")" + u + R"(\u0000/x")", "`unde` nu poate avea caractere de control"},
        {R"("unde":"relativ/dosar")", "`unde` e calea întreagă a unui folder (începe cu /, fără . sau ..): „relativ/dosar” nu e"},
        {R"("unde":")" + u + R"(/../x")",
         "`unde` e calea întreagă a unui folder (începe cu /, fără . sau ..): „" + u + "/../x” nu e"},
        {R"("unde":")" + u + R"(/fisier")", "folderul „" + u + "/fisier” nu există"},
        {R"("unde":")" + u + R"(/lipsa")", "folderul „" + u + "/lipsa” nu există"},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(proba::Pregatit("export_ifc", c.membri, "exporta").refuz, c.refuz) << c.membri;
    EXPECT_EQ(proba::Pregatit("export_ifc", Unde(), "scrie").refuz, "la export_ifc, `actiune` e exporta");
    // A name of exactly 120 bytes passes; the folder is shown as it will be used.
    auto bun = proba::Pregatit("export_ifc", R"("unde":")" + u + R"(//","nume":")" + std::string(120, 'n') + "\"", "exporta");
    EXPECT_EQ(bun.refuz, "");
    EXPECT_NE(bun.op.propunere.find("„" + u + "/" + std::string(120, 'n') + ".ifc”"), std::string::npos) << bun.op.propunere;
}

// With "suprascrie", a failed export leaves the old file as it was, and nothing beside it.
TEST_F(ExportIfc, SuprascriereaEsuataPastreazaFisierulVechi) {
    const fs::path vechi = unde / "Casa.ifc";
    proba::Ruleaza("printf vechi > " + proba::Ghilimele(vechi.string()));
    const std::string membri = Unde() + R"(,"nume":"Casa","suprascrie":true)";
    auto p = proba::Pregatit("export_ifc", membri, "exporta");
    ASSERT_EQ(p.refuz, "");
    auto d = proba::Json(R"({"tip":"setare","sectiune":"export_ifc","actiune":"exporta",)" + membri + "}");
    // This error serves a single save: the next Aplica gets past it and meets the missing file
    // instead.
    gazda::control::Esueaza("ACAPI_ProjectOperation_Save", APIERR_GENERAL);
    EXPECT_EQ(setari::Aplica(d, &p.op), "Archicad n-a exportat IFC-ul (cod " + std::to_string(APIERR_GENERAL) + ")");
    gazda::control::SalvareFaraFisier(true);
    EXPECT_EQ(setari::Aplica(d, &p.op), "Archicad a spus că a exportat, dar fișierul „" + vechi.string() + "” nu există");
    gazda::control::SalvareFaraFisier(false);
    EXPECT_EQ(proba::Citeste(vechi.string()), "vechi");
    // One entry means that the two failed attempts left no partial or temporary file beside the
    // old one.
    EXPECT_EQ(std::distance(fs::directory_iterator(unde), fs::directory_iterator()), 1);
    // The same prepared operation is applied a third time; the failures before did not use it up.
    ASSERT_EQ(setari::Aplica(d, &p.op), "");
    EXPECT_EQ(proba::Citeste(vechi.string()).rfind("ISO-10303-21;", 0), 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(unde), fs::directory_iterator()), 1);
}

TEST_F(ExportIfc, RegulileNumelui) {
    // Only known extensions are removed, in any case, so ".ab" stays. A name that is nothing but
    // an extension becomes empty.
    const std::pair<const char*, const char*> cazuri[] = {
        {"Casa.pln", "Casa"},   {"Casa.ifc", "Casa"}, {"Casa.ifczip", "Casa"}, {"Casa.TPL", "Casa"}, {"Faza 1.2", "Faza 1.2"},
        {"Casa.ab", "Casa.ab"}, {".ifc", ""},         {"fara", "fara"},
    };
    for (const auto& [nume, asteptat] : cazuri) EXPECT_EQ(setari::export_ifc::FaraExtensie(nume), asteptat) << nume;
    // Repeated and final slashes are dropped, except for the root itself. An empty result means
    // refused: relative paths and those with a . or .. part.
    const std::pair<const char*, const char*> foldere[] = {
        {"/a/b/", "/a/b"}, {"/a//b", "/a/b"}, {"/", "/"}, {"a/b", ""}, {"/a/./b", ""}, {"/a/../b", ""}, {"", ""},
    };
    for (const auto& [folder, asteptat] : foldere) EXPECT_EQ(setari::export_ifc::FolderCurat(folder), asteptat) << folder;
}

}  // namespace
