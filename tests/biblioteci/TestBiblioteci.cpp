// Libraries: the missing parts, the folders found on this computer and their ranking, and the
// "biblioteci" domain's changes, on a made-up installation tree and project folder.
#include <filesystem>
#include <fstream>

#include "Platforma/Platforma.hpp"
#include "Setari/Biblioteci.hpp"
#include "comun/Proiect.hpp"
#include "platforma/Ajutor.hpp"
#include "setari/Domeniu.hpp"

namespace {

namespace fs = std::filesystem;
using setari::biblioteci::Propunere;

// Registered while globals are initialised, so it is in place before main runs the tests;
// GoogleTest owns the object and deletes it, so nothing here frees it.
testing::Environment* const suport = testing::AddGlobalTestEnvironment(new SuportAplicatiiTest);

// An ofstream does not create folders, so the parents are made first. The stream is a temporary,
// closed at the end of its statement, so the file is complete on disk when the function returns.
void Fisier(const std::string& cale) {
    fs::create_directories(fs::path(cale).parent_path());
    std::ofstream(cale) << "x";
}

// Archicad 28 runs; installations 27 and 29 each hold a library and migration libraries; next to
// the project, a folder of objects, one a level deeper, and one that holds the loaded library.
class Biblioteci : public proba::Test {
protected:
    // Declared before the two environment objects, so it is destroyed after them: members go in
    // reverse order of declaration.
    DosarTest d;
    std::unique_ptr<MediuTest> radacini, archicad;
    std::string mig26, mig24, proiect;

    // The tree is written to disk first, then the environment variables that point at it are set,
    // and the project comes last because its library entry uses the `proiect` path.
    void SetUp() override {
        proba::Test::SetUp();
        const std::string r = d.Cale("Graphisoft");
        fs::create_directories(r + "/Archicad 27/Archicad Library 27");
        mig26 = r + "/Archicad 27/Migration Libraries/Archicad Library 26";
        mig24 = r + "/Archicad 27/Migration Libraries/Library 24";
        // All three missing parts exist as files under `mig26`, while `mig24` stays an empty
        // folder. Adding the first therefore brings the missing count from 3 to 0, and adding the
        // second leaves it at 3; the two "adauga" tests below depend on this.
        for (const char* piesa : {"Door 26", "Sink 24", "Lamp26"}) Fisier(mig26 + "/Usi/" + piesa + ".gsm");
        fs::create_directories(mig24);
        fs::create_directories(r + "/Archicad 29/Archicad Library 29");
        fs::create_directories(r + "/Archicad 29/Migration Libraries/Archicad Library 28");
        fs::create_directories(r + "/Archicad 27/Documentatie");
        proiect = d.Cale("Proiect");
        // "Obiecte 22" holds an object directly. "Grup" holds just a text file, so its subfolder
        // is the one proposed, as "Grup/Usi"; the upper-case extension there checks that ".GSM" is
        // accepted like ".gsm".
        Fisier(proiect + "/Obiecte 22/scaun.gsm");
        Fisier(proiect + "/Grup/nota.txt");
        Fisier(proiect + "/Grup/Usi/usa.GSM");
        Fisier(proiect + "/Set/banca.lcf");  // holds the loaded library: neither is proposed
        Fisier(proiect + "/Set/Mese/masa.gsm");
        radacini = std::make_unique<MediuTest>("VELTO_RADACINI_INSTALARI", r.c_str());
        archicad = std::make_unique<MediuTest>("VELTO_DOSAR_ARCHICAD", "/Applications/Archicad 28");
        // The loaded library's path is written "/SET/mese/" although the folder on disk is
        // "/Set/Mese": the match has to hold despite the other letter case and the closing slash,
        // or the folder would be proposed a second time.
        proba::Proiect(R"("biblioteca":[{"index":1,"nume":"Door 26","lipsa":true},{"index":2,"nume":"Sink 24","lipsa":true},
                          {"index":3,"nume":"Lamp26","lipsa":true}],
                          "biblioteci":[{"cale":")" +
                       proiect + R"(/SET/mese/","nume":"Incarcata"},
                                        {"cale":"","nume":"Biblioteca inglobata","tip":4}])");
        gazda::control::SeteazaProiect("casa", proiect + "/casa.pln", false);
    }
};

// The scores add up to 100562, 100522, 50440, 50000 and 567, which is the order b1 to b5. The
// version part is twenty times the version: 26 gives 520, 24 gives 480. "Lamp26" has no space
// before its digits and counts for no version, so one part is left for 26. Nothing from
// installation 29 appears, as it is newer than the running 28, nor does the "Documentatie" folder.
TEST_F(Biblioteci, CitireaOrdoneazaDosareleDupaLipsuri) {
    auto c = proba::Json(proba::Citit("biblioteci"));
    EXPECT_EQ(
        proba::Text(c["incarcate"]),
        R"([{"nume":"Incarcata","tip":"locala","disponibila":true},{"nume":"Biblioteca inglobata","tip":"inglobata in proiect","disponibila":true}])");
    EXPECT_EQ(proba::Text(c["lipsa"]),
              R"({"numar":3,"obiecte":["Door 26","Sink 24","Lamp26"],"din_versiunile":{"24":1,"26":1}})");
    // 100000 + 10 + 5 + 520 + 27; 100000 + 10 + 5 + 480 + 27; 50000 + 440; 50000; 540 + 27.
    EXPECT_EQ(
        proba::Text(c["propuneri"]),
        R"j([{"id":"b1","nume":"Archicad Library 26","unde":"Archicad 27 (instalat)","migrare":true,"potrivita_pentru_lipsa":1},)j"
        R"j({"id":"b2","nume":"Library 24","unde":"Archicad 27 (instalat)","migrare":true,"potrivita_pentru_lipsa":1},)j"
        R"j({"id":"b3","nume":"Obiecte 22","unde":"lângă proiect"},)j"
        R"j({"id":"b4","nume":"Grup/Usi","unde":"lângă proiect"},)j"
        R"j({"id":"b5","nume":"Archicad Library 27","unde":"Archicad 27 (instalat)"}])j");
    // Looks up ids handed out by the read above. Five proposals were listed, so "b6" is unknown,
    // and "B1" shows that ids are matched with their letter case.
    Propunere p;
    ASSERT_TRUE(setari::biblioteci::Propunerea("b1", &p));
    EXPECT_EQ(platforma::Ingust(p.cale), mig26);
    EXPECT_FALSE(setari::biblioteci::Propunerea("b6", &p));
    EXPECT_FALSE(setari::biblioteci::Propunerea("B1", &p));
}

// Placed elements: a part missing under a name counts once by name; a part that is no part counts
// every element that uses it.
TEST_F(Biblioteci, ElementeleFaraObiectSeNumara) {
    // The first door uses the missing part 1 and is covered by that part's name. The second door
    // and the first object point at index 9, which is not in the library, so they make up the 2
    // elements and the 2 guids. The last object uses a part that is present and counts nowhere.
    proba::Proiect(R"("biblioteca":[{"index":1,"nume":"Door 26","lipsa":true},{"index":2,"nume":"Masa"}],
      "elemente":[{"tip":"door","guid":"00000000-0000-0000-0000-000000000001","openingBase.libInd":1},
                  {"tip":"door","guid":"00000000-0000-0000-0000-000000000002","openingBase.libInd":9},
                  {"tip":"object","guid":"00000000-0000-0000-0000-000000000003","libInd":9},
                  {"tip":"object","guid":"00000000-0000-0000-0000-000000000004","libInd":2}])");
    auto l = setari::biblioteci::Lipsa();
    EXPECT_EQ(l.obiecte, std::vector<std::string>{"Door 26"});
    EXPECT_EQ(l.elemente_fara_obiect, 2);
    ASSERT_EQ(l.guiduri.size(), 2u);
    auto c = proba::Json(proba::Citit("biblioteci"));
    // One missing name plus two elements without a part: 1 + 2 = 3.
    EXPECT_EQ(c["lipsa"]["numar"].GetInt(), 3);
    EXPECT_EQ(c["lipsa"]["guiduri"].Size(), 2u);

    gazda::control::PieseLipsaCuEroare(true);  // Archicad may refuse a missing part instead
    EXPECT_EQ(setari::biblioteci::Lipsa().obiecte, std::vector<std::string>{"Door 26"});
    gazda::control::PieseLipsaCuEroare(false);
}

TEST_F(Biblioteci, VersiuniSiScoruri) {
    struct Caz {
        const wchar_t* text;
        int versiune;
    };
    // The first digits decide, and two of them are taken: "2024" gives 20, not 24. Digits glued to
    // a letter give 0, and the search does not go on to the 30 that stands apart later in the
    // text.
    for (const Caz& c : {Caz{L"Archicad 29", 29}, Caz{L"Biblioteca 2024", 20}, Caz{L"Library", 0}, Caz{L"AC12 si 30", 0}})
        EXPECT_EQ(setari::biblioteci::VersiuneaDin(c.text), c.versiune) << platforma::Ingust(c.text);

    // Equal scores keep the order found; a matching version wins over the project's folder.
    std::vector<Propunere> l = {{"", "A 27", L"/a", 27, false, "x (instalat)", 27},
                                {"", "B 28", L"/b", 28, false, "x (instalat)", 0},
                                {"", "C", L"/c", 0, false, "lângă proiect", 0},
                                {"", "D 24", L"/d", 24, false, "x (instalat)", 0},
                                {"", "E 28", L"/e", 28, false, "x (instalat)", 0}};
    // Two parts are missing from version 24, which puts "D 24" first, then comes the project's
    // folder. "A 27" has 27 × 20 + 27 = 567 with its installation number, ahead of the 28 × 20 =
    // 560 of "B 28" and "E 28", which tie and stay in the order given.
    setari::biblioteci::Ordoneaza(l, {{24, 2}});
    std::string ordine;
    for (const auto& p : l) ordine += p.nume + ";";
    EXPECT_EQ(ordine, "D 24;C;A 27;B 28;E 28;");
}

// The name from installation 27 equals the first one apart from letter case and is newer, so it
// overwrites entry 0 in place. The fourth call repeats the path of "X" in other letter case and
// adds nothing, though its name differs. The last comes from 29, newer than the running 28, and
// does not replace 27. Two entries remain.
TEST_F(Biblioteci, AcelasiNumeDinDouaInstalariPastreazaLoculPrimei) {
    std::vector<Propunere> l;
    setari::biblioteci::Adauga(l, L"/r/Archicad 25/Lib", L"Archicad Library 25", false, "Archicad 25 (instalat)", 25);
    setari::biblioteci::Adauga(l, L"/r/Archicad 26/X", L"X", false, "Archicad 26 (instalat)", 26);
    setari::biblioteci::Adauga(l, L"/r/Archicad 27/Lib", L"archicad library 25", false, "Archicad 27 (instalat)", 27);
    setari::biblioteci::Adauga(l, L"/R/ARCHICAD 26/x", L"Y", false, "Archicad 26 (instalat)", 26);
    setari::biblioteci::Adauga(l, L"/r/Archicad 29/Lib", L"Archicad Library 25", false, "Archicad 29 (instalat)", 29);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].nume, "Archicad Library 25");
    EXPECT_EQ(platforma::Ingust(l[0].cale), "/r/Archicad 27/Lib");
    EXPECT_EQ(l[0].unde, "Archicad 27 (instalat)");
    EXPECT_EQ(l[0].instalare, 27);
}

// The read has to come first, because it is what gives "b1" a meaning. Preparing stores the chosen
// folder and the text shown to the user in `p.op`; applying takes that same `p.op` and writes the
// outcome into its note.
TEST_F(Biblioteci, AdaugaIncarcaDosarulSiLipsurileDispar) {
    proba::Citit("biblioteci");
    auto p = proba::Pregatit("biblioteci", R"("id":"b1")", "adauga");
    ASSERT_EQ(p.refuz, "");
    EXPECT_TRUE(p.op.inAfaraPasului);
    EXPECT_EQ(p.op.propunere,
              "Biblioteca „Archicad Library 26” (Archicad 27 (instalat)) se adaugă în proiect și bibliotecile se reîncărcă "
              "(nu se anulează cu Undo; se scoate la fel)");
    // An empty string means success; a failure comes back as the text to show.
    EXPECT_EQ(setari::biblioteci::Aplica(proba::Json(R"({"id":"b1"})"), &p.op), "");
    EXPECT_EQ(p.op.nota, "obiecte lipsă: 3 → 0");
    // The embedded library was second in the project and is now first, while the new one is last.
    // Kind 1 is a local library, as opposed to the embedded one's 4.
    auto b = gazda::control::Biblioteci();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].nume, "Biblioteca inglobata");  // the other kinds stay
    EXPECT_EQ(b[2].cale, mig26);
    EXPECT_EQ(b[2].nume, "Archicad Library 26");
    EXPECT_EQ(b[2].tip, 1);
}

TEST_F(Biblioteci, AdaugaFaraEfectPrimesteSfatul) {
    proba::Citit("biblioteci");
    auto p = proba::Pregatit("biblioteci", R"("id":"b2")", "adauga");
    ASSERT_EQ(p.refuz, "");
    EXPECT_EQ(setari::biblioteci::Aplica(proba::Json(R"({"id":"b2"})"), &p.op), "");
    // `rfind` with position 0 tests for a prefix, so the advice may go on after these words
    // without breaking the test.
    EXPECT_EQ(p.op.nota.rfind("obiecte lipsă: 3 → 3; Archicad n-a încărcat încă obiectele: omul face File > Libraries", 0), 0u)
        << p.op.nota;
    // A reload takes no members. Its count does not change either, but here the whole note is
    // compared: the advice given after an add without effect is not appended.
    p = proba::Pregatit("biblioteci", "", "reincarca");
    EXPECT_EQ(p.op.propunere, "Bibliotecile proiectului se reîncărcă (Reload Libraries)");
    EXPECT_EQ(setari::biblioteci::Aplica(proba::Json("{}"), &p.op), "");
    EXPECT_EQ(p.op.nota, "obiecte lipsă: 3 → 3");
}

TEST_F(Biblioteci, Refuzuri) {
    proba::Citit("biblioteci");
    struct Caz {
        const char* actiune;
        const char* membri;
        const char* refuz;
    };
    // The texts are compared whole. An absent id and an unknown one get the same answer, and the
    // name is repeated as the user typed it. Library names match in any letter case, whereas the
    // action does not: "Adauga" is refused.
    const Caz cazuri[] = {
        {"adauga", "", "dai `id`-ul unei propuneri din secțiunea biblioteci (citește-o întâi: id-urile vin de acolo)"},
        {"adauga", R"("id":"b99")",
         "dai `id`-ul unei propuneri din secțiunea biblioteci (citește-o întâi: id-urile vin de acolo)"},
        {"scoate", R"("nume":"Alta")", "nu e încărcată biblioteca „Alta”"},
        {"scoate", R"("nume":"biblioteca INGLOBATA")",
         "doar bibliotecile locale se scot de aici („biblioteca INGLOBATA” e inglobata in proiect)"},
        {"Adauga", R"("id":"b1")", "la biblioteci, `actiune` e adauga, scoate sau reincarca"},
    };
    for (const Caz& c : cazuri) {
        auto p = proba::Pregatit("biblioteci", c.membri, c.actiune);
        EXPECT_EQ(p.refuz, c.refuz) << c.actiune << " " << c.membri;
        // The flag is set even when the preparation is refused, so it depends on the domain and
        // not on the outcome.
        EXPECT_TRUE(p.op.inAfaraPasului);
    }
}

// No read is needed beforehand: a removal names the library itself rather than a proposal's id.
TEST_F(Biblioteci, ScoateBibliotecaLocalaOricumArScrieNumele) {
    auto p = proba::Pregatit("biblioteci", R"("nume":"INCARCATA")", "scoate");
    ASSERT_EQ(p.refuz, "");
    EXPECT_EQ(setari::biblioteci::Aplica(proba::Json(R"({"nume":"INCARCATA"})"), &p.op), "");
    auto b = gazda::control::Biblioteci();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].nume, "Biblioteca inglobata");

    // The library was removed above, yet neither call below complains about its name: the first
    // stops at reading the list, and the second gets as far as writing it. Each host error code
    // has to reach the returned text.
    gazda::control::Esueaza("ACAPI_LibraryManagement_GetLibraries", -7);
    EXPECT_EQ(setari::biblioteci::Aplica(proba::Json(R"({"nume":"INCARCATA"})"), &p.op),
              "Archicad n-a dat bibliotecile (cod -7)");
    gazda::control::Esueaza("ACAPI_LibraryManagement_SetLibraries", -8);
    EXPECT_EQ(setari::biblioteci::Aplica(proba::Json(R"({"nume":"INCARCATA"})"), &p.op), "Archicad a refuzat (cod -8)");
}

// The folder the user agreed to is added, whatever a later read puts under its id; a folder gone
// since is refused.
TEST_F(Biblioteci, OCitireIntrePregatireSiAplicareNuSchimbaDosarul) {
    proba::Citit("biblioteci");
    auto p = proba::Pregatit("biblioteci", R"("id":"b1")", "adauga");
    ASSERT_EQ(p.refuz, "");
    // More parts missing from version 24 put "Library 24" first.
    std::string piese = R"({"index":1,"nume":"Door 26","lipsa":true})";
    // Index 1 belongs to "Door 26", so the six new parts take 2 to 7. Version 24 then has six
    // parts missing against one for 26, which swaps the order of the two migration libraries.
    int i = 1;
    for (const char* n : {"Sink", "Tap", "Bath", "Vase", "Cup", "Pot"})
        piese += R"(,{"index":)" + std::to_string(++i) + R"(,"nume":")" + n + R"( 24","lipsa":true})";
    proba::Proiect(R"("biblioteca":[)" + piese + "]");
    gazda::control::SeteazaProiect("casa", proiect + "/casa.pln", false);
    proba::Citit("biblioteci");
    Propunere acum;
    ASSERT_TRUE(setari::biblioteci::Propunerea("b1", &acum));
    EXPECT_EQ(acum.nume, "Library 24");

    // By now "b1" stands for "Library 24", but the operation still carries the folder found when
    // it was prepared, and that one is loaded. Looking the id up again here would add a folder the
    // user never saw.
    EXPECT_EQ(setari::biblioteci::Aplica(proba::Json(R"({"id":"b1"})"), &p.op), "");
    EXPECT_EQ(gazda::control::Biblioteci().back().cale, mig26);

    auto q = proba::Pregatit("biblioteci", R"("id":"b2")", "adauga");
    ASSERT_EQ(q.refuz, "");
    // The folder to delete is taken from the operation itself, so the test holds whichever
    // proposal "b2" is after the second read.
    fs::remove_all(q.op.gasit.cale);
    EXPECT_EQ(
        setari::biblioteci::Aplica(proba::Json(R"({"id":"b2"})"), &q.op),
        "dosarul „" + q.op.gasit.nume + "” nu mai e pe calculator; nu s-a schimbat nimic (citește din nou secțiunea biblioteci)");
}

// Without a project file there is no folder to search next to: of the five proposals the two
// beside the project go and three remain. The count matters, since the loop above it would also
// pass on an empty list.
TEST_F(Biblioteci, ProiectNesalvatCautaDoarInInstalari) {
    gazda::control::SeteazaProiect("", "", true);
    auto c = proba::Json(proba::Citit("biblioteci"));
    for (const auto& p : c["propuneri"].GetArray()) EXPECT_STRNE(p["unde"].GetString(), "lângă proiect");
    EXPECT_EQ(c["propuneri"].Size(), 3u);
}

}  // namespace
