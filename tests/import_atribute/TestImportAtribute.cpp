// Attribute import: the sources a read lists, the plan and its proposal, applying it, and the
// index links by name.
#include <filesystem>
#include <fstream>
#include <set>

#include "Atribute/Atribute.hpp"
#include "Fisiere.hpp"
#include "Lot.hpp"
#include "Platforma/Platforma.hpp"
#include "Setari/Cadru/Sursa.hpp"
#include "Setari/ImportAtribute.hpp"
#include "comun/Proiect.hpp"
#include "platforma/Ajutor.hpp"
#include "setari/Domeniu.hpp"

namespace {

namespace fs = std::filesystem;
namespace ia = setari::import_atribute;

// The namespace-level initialiser registers the environment before main runs, so its set-up comes
// before the first test. googletest takes ownership of the object; never delete it through this
// pointer.
testing::Environment* const suport = testing::AddGlobalTestEnvironment(new SuportAplicatiiTest);

// The parent folders are made first because ofstream creates only the file. The default "{}" is
// enough where a test looks at names alone; an existing file is overwritten.
void Fisier(const std::string& cale, const std::string& continut = "{}") {
    fs::create_directories(fs::path(cale).parent_path());
    std::ofstream(cale) << continut;
}

// Keeps the order of the list, so the result can be compared position by position with the names a
// read returned.
std::vector<std::string> Nume(const std::vector<ia::Sursa>& lista) {
    std::vector<std::string> r;
    for (const auto& s : lista) r.push_back(s.nume);
    return r;
}

// A source with three line types the project lacks, two it has by name, and one new fill; the
// project's own line types sit at the indices the source's new ones have there.
constexpr const char* kSursa = R"({"format":"gazda","versiune":29,"atribute":{
  "2":[{"index":1,"nume":"Plina","guid":"10000000-0000-0000-0000-000000000001"},
       {"index":2,"nume":"Axa","tip":1,"liniute":[[5,1],[1,1]],"guid":"10000000-0000-0000-0000-000000000002"},
       {"index":3,"nume":"Intrerupta","tip":1,"liniute":[[3,3]],"guid":"10000000-0000-0000-0000-000000000003"},
       {"index":4,"nume":"Punct","tip":1,"liniute":[[0.1,1]]},
       {"index":5,"nume":"Ascunsa","tip":1,"liniute":[[2,2]]}],
  "3":[{"index":5,"nume":"Beton","tip":0,"model":[[0.5,45,0]]}]}})";

// A bare member without outer braces. "PLINA" and "Plina" differ only in case and count as the
// same name; "Intrerupta" has other dashes (9,9 against 3,3), so a replacement can be seen. The
// highest fill index is 7, so the next new fill gets 8.
constexpr const char* kProiect = R"("atribute":{
  "2":[{"index":1,"nume":"PLINA","guid":"20000000-0000-0000-0000-000000000001"},
       {"index":2,"nume":"Intrerupta","tip":1,"liniute":[[9,9]],"guid":"20000000-0000-0000-0000-000000000002"},
       {"index":3,"nume":"Alta","guid":"20000000-0000-0000-0000-000000000003"}],
  "3":[{"index":3,"nume":"Plin","tip":2},{"index":7,"nume":"Gresie","tip":2}]})";

// Each test starts from the same state: S.pln on disk, kProiect loaded as the open project, no
// listed sources, and the file id "f1" leading to S.pln.
class Import : public proba::Test {
protected:
    DosarTest d;
    std::string sursa;

    void SetUp() override {
        proba::Test::SetUp();
        sursa = d.Cale("Alt birou/S.pln");
        Fisier(sursa, kSursa);
        proba::Proiect(kProiect);
        {
            // The inner scope releases this lock before the next one is taken, so the two are
            // never held together. The list is shared by the whole process, and ids such as "a1"
            // left by an earlier test would still name a source.
            std::lock_guard<std::mutex> g(ia::lacat);
            ia::surse.clear();
        }
        std::lock_guard<std::mutex> g(fisiere::lacat);
        fisiere::caiDupaId["f1"] = platforma::Lat(sursa);
    }
    void TearDown() override {
        {
            // The map outlives the test, so "f1" has to go before the next one. The lock is
            // released before the base class tears down.
            std::lock_guard<std::mutex> g(fisiere::lacat);
            fisiere::caiDupaId.clear();
        }
        proba::Test::TearDown();
    }
    // Prepares the action without applying it. `membri` is the inside of a JSON object, without
    // braces; the result carries either a refusal or the operation that Aplicat later hands to
    // apply.
    static proba::Pas Importa(const std::string& membri) { return proba::Pregatit("import_atribute", membri, "importa"); }
    // Applies a prepared operation inside one undoable command and returns the text of the
    // failure, empty on success. `p` is taken by reference because apply reads the chosen source
    // from its operation and leaves its note there.
    static std::string Aplicat(const std::string& membri, proba::Pas& p) {
        std::string r;
        ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] {
            // The command itself gets NoError even when apply refuses; the outcome leaves the
            // lambda only through `r`.
            r = ia::Aplica(proba::Json("{" + membri + "}"), &p.op);
            return NoError;
        });
        return r;
    }
    static std::string Linii() { return atribute::NumeleAtributelor(API_LinetypeID, 20); }
};

// Seven sources are expected: B.TPL, A.tpl and C.tpl from Defaults, then Birou.tpl, casa.pln,
// etapa1.pln and interior.pln from around the project. The templates may lie two folders deep, the
// project's neighbours one.
TEST_F(Import, SurseleDinDefaultsApoiLangaProiect) {
    const std::string def = d.Cale("Archicad 29/Defaults");
    Fisier(def + "/Sabloane/A.tpl");
    // The upper-case extension checks that extensions are compared without regard to case.
    Fisier(def + "/B.TPL");
    Fisier(def + "/Sabloane/Birou/C.tpl");
    Fisier(def + "/Sabloane/Birou/Vechi/D.tpl");  // three levels down: not listed
    Fisier(def + "/Nota.txt");
    const std::string p = d.Cale("Proiect");
    Fisier(p + "/casa.pln");
    Fisier(p + "/Birou.tpl");
    Fisier(p + "/Etapa/etapa1.pln");
    Fisier(p + "/Etapa/Arhiva/vechi.pln");  // two levels down: not listed
    // A folder whose name ends in .tpl is not a source itself, but it is walked like any other:
    // interior.pln inside it is listed.
    fs::create_directories(p + "/x.tpl");
    Fisier(p + "/x.tpl/interior.pln");
    // Points the search for Archicad's folders at the test's own tree, so what is installed on the
    // machine does not change the list.
    const MediuTest archicad("VELTO_DOSAR_ARCHICAD", d.Cale("Archicad 29").c_str());
    gazda::control::SeteazaProiect("casa", p + "/casa.pln", false);

    auto c = proba::Json(proba::Citit("import_atribute"));
    std::vector<std::string> ids, nume, unde;
    for (const auto& s : c["surse"].GetArray()) {
        ids.emplace_back(s["id"].GetString());
        nume.emplace_back(s["nume"].GetString());
        unde.emplace_back(s["unde"].GetString());
    }
    // Must stop the test on a mismatch, since the lines below index up to the seventh name.
    ASSERT_EQ(nume.size(), 7u) << proba::Text(c);
    // The numbering runs on across both places: three templates take a1 to a3 and the project's
    // files a4 to a7.
    EXPECT_EQ(ids.front(), "a1");
    EXPECT_EQ(ids.back(), "a7");
    EXPECT_EQ(nume[0], "B.TPL");  // a folder's files before its sub-folders'
    EXPECT_EQ(std::set<std::string>(nume.begin() + 1, nume.begin() + 3), (std::set<std::string>{"A.tpl", "C.tpl"}));
    EXPECT_EQ(std::vector<std::string>(unde.begin(), unde.begin() + 3), std::vector<std::string>(3, "șabloanele Archicad"));
    EXPECT_EQ(nume[3], "Birou.tpl");
    EXPECT_EQ(nume[4], "casa.pln");
    // Etapa and x.tpl are sub-folders of the same folder and the order between them is not fixed,
    // so the two names are compared as a set.
    EXPECT_EQ(std::set<std::string>(nume.begin() + 5, nume.end()), (std::set<std::string>{"etapa1.pln", "interior.pln"}));
    EXPECT_EQ(unde.back(), "lângă proiect");
    EXPECT_STREQ(c["ce_se_aduce"].GetString(), "creioane, linii, hasuri, categorii_zone");
    // The list kept for the later import has the same order as the answer, so an id the user picks
    // leads to the file shown beside it.
    EXPECT_EQ(Nume(ia::surse), nume);
}

// First the cap is checked through the whole read, 70 project files giving 60 entries, then in the
// folder walk alone.
TEST_F(Import, LimitaDeSaizeciDeSurse) {
    const std::string p = d.Cale("Proiect");
    for (int i = 0; i < 70; ++i) Fisier(p + "/p" + std::to_string(i) + ".pln");
    gazda::control::SeteazaProiect("p0", p + "/p0.pln", false);
    auto c = proba::Json(proba::Citit("import_atribute"));
    EXPECT_EQ(c["surse"].Size(), 60u);

    std::vector<ia::Sursa> lista;
    for (auto [dosar, n] : {std::pair{"a", 40}, std::pair{"b", 30}, std::pair{"c", 10}})
        for (int i = 0; i < n; ++i) Fisier(d.Cale(std::string("Trei/") + dosar + "/f" + std::to_string(i) + ".tpl"));
    std::vector<std::size_t> dupa;
    for (const char* dosar : {"a", "b", "c"}) {
        // The same list goes into each call, so the cap holds for the total and not for each
        // folder. Depth 0 means the folder's own files only.
        ia::Fisierele(d.Lat(std::string("Trei/") + dosar), L"tpl", "aici", lista, 0);
        dupa.push_back(lista.size());
    }
    // Folder a gives 40; b has 30 but only 20 still fit, giving 60; c adds nothing to a full list.
    EXPECT_EQ(dupa, (std::vector<std::size_t>{40, 60, 60}));
}

// A link to a folder is not walked: a link to the folder itself would list every source twice, and
// a link elsewhere would reach beyond the folders the user was told of.
TEST_F(Import, LegaturileLaDosareNuSeUrmeaza) {
    Fisier(d.Cale("L/a.tpl"));
    Fisier(d.Cale("Altundeva/b.tpl"));
    // The target "." is relative to the link's own folder, so L/aici leads back to L.
    std::filesystem::create_directory_symlink(".", d.Cale("L/aici"));
    std::filesystem::create_directory_symlink(d.Cale("Altundeva"), d.Cale("L/alt"));
    std::vector<ia::Sursa> lista;
    // Depth 2 would let the walk enter both links if they were ordinary folders, so only the link
    // check keeps them out.
    ia::Fisierele(d.Lat("L"), L"tpl", "aici", lista, 2);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].nume, "a.tpl");
}

TEST_F(Import, PropunereaSiLotul) {
    auto p = Importa(R"("sursa":"f1")");
    ASSERT_EQ(p.refuz, "");
    // Of the five source line types, "Plina" and "Intrerupta" exist by name and stay untouched;
    // "Axa", "Punct" and "Ascunsa" are new, as is the fill "Beton".
    EXPECT_EQ(p.op.propunere, "Din „S.pln” se aduc: 1 hasuri, 3 linii; rămân neatinse 2 cu același nume");
    EXPECT_FALSE(p.op.distructiv);
    EXPECT_FALSE(p.op.inAfaraPasului);
    // Preparing also announces the coming names to the batch, in any letter case, so they are
    // known before anything is created. Names the project already has are not announced, as the
    // next check shows.
    for (const char* n : {"axa", "Punct", "Ascunsa"}) EXPECT_TRUE(lot::Are(lot::Linii, n)) << n;
    EXPECT_FALSE(lot::Are(lot::Linii, "Intrerupta"));
    EXPECT_TRUE(lot::Are(lot::Hasuri, "beton"));

    // A kind given twice counts once. The pattern "a*" ignores case and matches "Axa" and
    // "Ascunsa", both new, so `suprascrie` has nothing to replace.
    p = Importa(R"("sursa":"f1","tipuri":["linii","linii"],"nume":["a*"],"suprascrie":true)");
    EXPECT_EQ(p.op.propunere, "Din „S.pln” se aduc: 2 linii");
    // Both names exist in the project, so with `suprascrie` the plan has no additions and two
    // replacements.
    p = Importa(R"("sursa":"f1","nume":["Plina","intrerupta"],"suprascrie":true)");
    EXPECT_EQ(p.op.propunere, "Din „S.pln” se aduc: nimic nou; se înlocuiesc 2 existente");
}

TEST_F(Import, Refuzuri) {
    struct Caz {
        const char* actiune;
        const char* membri;
        const char* refuz;
    };
    // The table below keeps c_str() pointers into this string, so it must outlive the loop.
    const std::string refuzSursa =
        "dai `sursa` = id-ul unei surse din secțiunea import_atribute („a1”) sau al unui fișier din "
        "velto_archicad_fisiere („f3”)";
    // The action name is matched with its case. One unknown kind refuses the whole request, even
    // beside a valid one. Numbers in `nume` match nothing, hence 0 with the same name, while the
    // two existing names give 2. The ids "a9" and "f7" lead nowhere and are refused like a missing
    // `sursa`.
    const Caz cazuri[] = {
        {"Importa", R"("sursa":"f1")", "la import_atribute, `actiune` e importa"},
        {"importa", R"("sursa":"f1","tipuri":["hasuri","straturi"])",
         "se aduc doar creioane, linii, hasuri, categorii_zone; suprafețele, materialele, compozitele, straturile și "
         "combinațiile le aduce omul cu File > Attribute Manager (API-ul nu dă din sursă materialele și straturile la care "
         "trimit)"},
        {"importa", R"("sursa":"f1","nume":[1,2])",
         "n-am ce aduce din „S.pln”: tot ce s-a cerut există deja (0 cu același nume; `suprascrie`: true le-ar înlocui)"},
        {"importa", R"("sursa":"f1","nume":["plina","INTRERUPTA"])",
         "n-am ce aduce din „S.pln”: tot ce s-a cerut există deja (2 cu același nume; `suprascrie`: true le-ar înlocui)"},
        {"importa", R"("sursa":"a9")", refuzSursa.c_str()},
        {"importa", R"("sursa":"f7")", refuzSursa.c_str()},
        {"importa", "", refuzSursa.c_str()},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(proba::Pregatit("import_atribute", c.membri, c.actiune).refuz, c.refuz) << c.membri;

    // The request asks for line types only, yet a failure on the pen sets refuses it: a source
    // that cannot be read in full gives no plan.
    gazda::control::Esueaza("ACAPI_Attribute_GetAttributesFromProject", -5);  // the pen sets
    EXPECT_EQ(Importa(R"("sursa":"f1","tipuri":["linii"])").refuz, "Archicad n-a putut citi atributele din „S.pln” (cod -5)");
}

TEST_F(Import, SuprascrieLasaIndexulSiGuidul) {
    // Taken before the import and compared at the end, so a memory block left behind by preparing
    // or applying fails the test.
    const std::size_t blocuri = gazda::control::BlocuriVii();
    const std::string m = R"("sursa":"f1","suprascrie":true)";
    auto p = Importa(m);
    ASSERT_EQ(p.refuz, "");
    EXPECT_EQ(Aplicat(m, p), "");
    EXPECT_EQ(p.op.nota, "");
    // The replaced line type takes the source's spelling, "Plina" for "PLINA", and keeps its
    // place; the three new ones follow the project's own.
    EXPECT_EQ(Linii(), "Plina, Intrerupta, Alta, Axa, Punct, Ascunsa");

    API_Attribute l{};
    ASSERT_TRUE(atribute::DupaNumeAfisat(API_LinetypeID, "intrerupta", l));
    // "Intrerupta" has index 3 in the source and 2 here. It must keep 2 and its own guid, because
    // the project's elements refer to it by them.
    EXPECT_EQ(atribute::IndexCaNumar(l.header.index), 2);
    EXPECT_EQ(l.header.guid, proba::G("20000000-0000-0000-0000-000000000002"));
    {
        // The scope ends before the blocks are counted, so the definitions read here are already
        // released by then.
        setari::Definitii def(API_LinetypeID, l.header.index);
        ASSERT_EQ(def.cod, NoError);
        ASSERT_NE(def.d.ltype_dashItems, nullptr);
        // The dash is 3, from the source, where the project had 9: the content was replaced
        // although index and guid stayed.
        EXPECT_EQ((*def.d.ltype_dashItems)[0].dash, 3);
    }
    ASSERT_TRUE(atribute::DupaNumeAfisat(API_LinetypeID, "Alta", l));  // the source's index 3 is not the project's
    EXPECT_EQ(l.header.guid, proba::G("20000000-0000-0000-0000-000000000003"));
    ASSERT_TRUE(atribute::DupaNumeAfisat(API_FilltypeID, "beton", l));
    // The source's index 5 is not carried over; the new fill comes after the project's highest, 7.
    EXPECT_EQ(atribute::IndexCaNumar(l.header.index), 8);
    EXPECT_EQ(l.filltype.subType, 0);
    EXPECT_EQ(gazda::control::BlocuriVii(), blocuri);
}

TEST_F(Import, RefuzurileLuiArchicadSeNumara) {
    const std::string m = R"("sursa":"f1","tipuri":["linii"])";
    auto p = Importa(m);
    ASSERT_EQ(p.refuz, "");
    // The 1 lets the first creation through and the next one fails: "Axa" goes in, "Punct" is
    // refused, "Ascunsa" goes in. One refusal does not stop the rest, and apply still reports
    // success with a note.
    gazda::control::Esueaza("ACAPI_Attribute_CreateExt", -9, 1);
    EXPECT_EQ(Aplicat(m, p), "");
    EXPECT_EQ(p.op.nota, "2 aduse, 1 refuzate (cod -9)");
    EXPECT_EQ(Linii(), "PLINA, Intrerupta, Alta, Axa, Ascunsa");

    // Now every creation fails. "P*" matches "Plina", which exists and is left alone, and "Punct",
    // so nothing gets in and the note becomes a refusal.
    gazda::control::Esueaza("ACAPI_Attribute_CreateExt", -9, 0, -1);
    EXPECT_EQ(Aplicat(R"("sursa":"f1","nume":["P*"])", p), "Archicad n-a primit niciun atribut (cod -9)");
    gazda::control::FaraEsecuri();
    // No name matches, so no creation is tried and the code stays 0.
    EXPECT_EQ(Aplicat(R"("sursa":"f1","nume":[1])", p), "Archicad n-a primit niciun atribut (cod 0)");
}

// The project's attribute to replace cannot be found by apply: passed over, never written at the
// source's index (there the project has "Alta").
TEST_F(Import, OmologulNegasitNuEScrisPesteAltul) {
    const std::string m = R"("sursa":"f1","suprascrie":true,"nume":["Intrerupta","Beton"])";
    auto p = Importa(m);
    ASSERT_EQ(p.refuz, "");
    // The plan reads the project's four kinds; the fifth read is the lookup of "Intrerupta".
    gazda::control::Esueaza("ACAPI_Attribute_GetAttributesByType", APIERR_GENERAL, 4);
    EXPECT_EQ(Aplicat(m, p), "");
    // "Beton" is created and "Intrerupta" is counted as refused. The code is 0 because the lookup
    // failed, not a creation.
    EXPECT_EQ(p.op.nota, "1 aduse, 1 refuzate (cod 0)");
    EXPECT_EQ(Linii(), "PLINA, Intrerupta, Alta");
    API_Attribute l{};
    ASSERT_TRUE(atribute::DupaNumeAfisat(API_LinetypeID, "Alta", l));
    EXPECT_EQ(atribute::IndexCaNumar(l.header.index), 3);
    EXPECT_EQ(atribute::NumeleAtributelor(API_FilltypeID, 5), "Plin, Gresie, Beton");
}

// The file the user agreed to is read at apply, whatever the id names by then; a file gone since
// is refused.
TEST_F(Import, SursaAleasaLaPregatireRamane) {
    const std::string m = R"("sursa":"f1","tipuri":["hasuri"])";
    auto p = Importa(m);
    ASSERT_EQ(p.refuz, "");
    Fisier(d.Cale("Alta.pln"), R"({"format":"gazda","versiune":29,"atribute":{"3":[{"index":1,"nume":"Caramida"}]}})");
    {
        std::lock_guard<std::mutex> g(fisiere::lacat);
        // Moves "f1" to another file between preparing and applying.
        fisiere::caiDupaId["f1"] = platforma::Lat(d.Cale("Alta.pln"));
    }
    EXPECT_EQ(Aplicat(m, p), "");
    EXPECT_EQ(atribute::NumeleAtributelor(API_FilltypeID, 5), "Plin, Gresie, Beton");  // from S.pln

    // Prepared while "f1" already leads to Alta.pln, so this operation is tied to the file removed
    // next.
    auto q = Importa(R"("sursa":"f1")");
    ASSERT_EQ(q.refuz, "");
    fs::remove(d.Cale("Alta.pln"));
    EXPECT_EQ(Aplicat(R"("sursa":"f1")", q), "fișierul „Alta.pln” nu mai e pe calculator; nu s-a adus nimic");
}

TEST_F(Import, LeagaDupaNume) {
    ia::Plan plan;
    std::string nume;
    setari::Op::Gasit gasit;
    ASSERT_EQ(ia::Pregatit(proba::Json(R"({"sursa":"f1"})"), &plan, &nume, &gasit), "");
    // Releasing the plan's definitions leaves what Leaga needs; the links are asked for only
    // afterwards.
    ia::Elibereaza(plan);
    // The project changes after the plan was made, so the link must be looked up in the project
    // open at the time of the call.
    proba::Proiect(R"("atribute":{"3":[{"index":1,"nume":"Plin"},{"index":3,"nume":"BETON"}]})");
    API_AttributeIndex out{42};
    // Index 5 is "Beton" in the source, which matches "BETON" here and gives 3.
    EXPECT_TRUE(ia::Leaga(plan, API_FilltypeID, API_AttributeIndex{5}, &out));
    EXPECT_EQ(atribute::IndexCaNumar(out), 3);
    // The 42 is a marker: a failed link must leave `out` as it was.
    out = API_AttributeIndex{42};
    // Layers are not among the imported kinds, and the source has no fill with index 6; both give
    // no link.
    EXPECT_FALSE(ia::Leaga(plan, API_LayerID, API_AttributeIndex{5}, &out));
    EXPECT_FALSE(ia::Leaga(plan, API_FilltypeID, API_AttributeIndex{6}, &out));
    EXPECT_FALSE(ia::Leaga(plan, API_LinetypeID, API_AttributeIndex{2}, &out));  // "Axa": no such line type here
    EXPECT_EQ(atribute::IndexCaNumar(out), 42);
}

}  // namespace
