/*
 * Drives the palette from both of its sides through the test host: as Archicad, with palette
 * messages, docking and resizing, and as the web page, by calling the functions of the JavaScript
 * object VELTO. Results are read back from the host's record of palette state, loaded pages and
 * run scripts, and from the log file. The fixture destroys and registers the palette anew for each
 * test, but the kept conversation id and the once-only trial hooks belong to the process and
 * outlive an instance. Settings come from environment variables, which the tests change for the
 * length of a scope. The PaletaText tests check plain text functions and need no palette.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Acord.hpp"
#include "Bulina/Bulina.hpp"
#include "Cheie.hpp"
#include "ControlPalette.hpp"
#include "Jurnal.hpp"
#include "Paleta/Paleta.hpp"
#include "Platforma/Platforma.hpp"
#include "comun/JurnalProba.hpp"
#include "comun/Proiect.hpp"

namespace {

using gazda::control::ValoareJS;
using ::testing::HasSubstr;

// Sets (or, with null, unsets) an environment variable for the life of the object.
class Variabila {
public:
    // A null `valoare` unsets the variable, which is not the same as setting it to an empty text.
    Variabila(const char* nume, const char* valoare) : numele(nume) {
        const char* vechi = std::getenv(nume);
        // Copied before the change below, because setenv and unsetenv may invalidate the pointer
        // getenv returned.
        if (vechi != nullptr) veche = vechi;
        valoare != nullptr ? setenv(nume, valoare, 1) : unsetenv(nume);
    }
    // Puts back the old value, or unsets the variable if there was none. Objects on the same name
    // must end in the reverse order of their making, which scopes give by themselves.
    ~Variabila() { veche ? setenv(numele.c_str(), veche->c_str(), 1) : unsetenv(numele.c_str()); }
    // A copy would restore the variable a second time, perhaps over a newer value.
    Variabila(const Variabila&) = delete;
    Variabila& operator=(const Variabila&) = delete;

private:
    // An own copy, since the destructor needs the name after the caller's pointer may be gone.
    std::string numele;
    // Empty when the variable was not set at all; a variable set to an empty text is kept as a
    // value.
    std::optional<std::string> veche;
};

// A log of this process's own: the tests of other programs write theirs at the same time.
const auto* const jurnalPropriu = ::testing::AddGlobalTestEnvironment(new proba::JurnalPropriu("velto-paleta"));

// Each test starts with a registered palette that has no instance yet; Arata, Comuta or the open
// message builds it.
class Paleta : public proba::Test {
protected:
    // The old instance is destroyed before the browser's record is emptied, so that nothing its
    // end leaves there is counted in the new test. Registration comes last, and if it fails the
    // test body does not run.
    void SetUp() override {
        proba::Test::SetUp();
        gazda::control::SeteazaFirulPrincipal();
        paleta::Distruge();
        gazda::control::GolesteBrowserul();
        ASSERT_EQ(paleta::Inregistreaza(), NoError);
    }
    // Destroys the instance but not the conversation id, which lives on into the next test.
    void TearDown() override { paleta::Distruge(); }

    // Reads the whole file again at each call, so the caller gets the log as it stands at that
    // moment. A file that cannot be opened gives an empty text.
    static std::string Jurnalul() {
        std::ifstream f(platforma::Ingust(jurnal::Calea()));
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // An empty list gives "", so the comparison fails with a message, where back() on an empty
    // vector would be undefined.
    static std::string Ultimul(const std::vector<std::string>& v) { return v.empty() ? std::string() : v.back(); }
    // Calls a function of VELTO as the page would. "(nimic)" marks a call that gave no value back,
    // which an empty text could not be told from.
    static std::string Cheama(const char* functie, std::optional<ValoareJS> arg = std::nullopt) {
        auto r = gazda::control::CheamaJS("VELTO", functie, std::move(arg));
        return r ? r->text : "(nimic)";
    }
    // For functions that must answer with a boolean. Any other answer is recorded as a failure and
    // returned as false.
    static bool CheamaBool(const char* functie, std::optional<ValoareJS> arg) {
        auto r = gazda::control::CheamaJS("VELTO", functie, std::move(arg));
        // EXPECT and not ASSERT, because ASSERT can be used only in a function that returns void.
        EXPECT_TRUE(r && r->fel == JS::Value::Fel::Bool);
        return r && r->boolean;
    }
};

TEST_F(Paleta, InregistrareaCuGuidulSiMasca) {
    EXPECT_TRUE(gazda::control::PaletaInregistrata());
    EXPECT_EQ(gazda::control::MascaPaletei(), 1015);
    const API_Guid g = gazda::control::GuidPaletei();
    EXPECT_EQ(GS::Guid(g).ToUniString().ToUtf8(), "6B2C9E41-7F3A-4D8B-9A51-3C0E2D7B8A64");
    // The palette's reference number is the sum of the GUID's four 32-bit words. The sum is
    // unsigned and wraps around at 2^32, so the signed reference is converted to unsigned before
    // the comparison.
    UInt32 cuvinte[4];
    std::memcpy(cuvinte, &g, sizeof cuvinte);
    EXPECT_EQ(static_cast<UInt32>(gazda::control::ReferintaPaletei()), cuvinte[0] + cuvinte[1] + cuvinte[2] + cuvinte[3]);
    EXPECT_EQ(gazda::control::ObiecteJS(), std::vector<std::string>{});  // nothing built before it is shown
}

// The first half sends messages while no palette exists and checks that none of them builds one.
// The second half follows one instance through opening, disabling, hiding and closing.
TEST_F(Paleta, MesajeleLuiArchicad) {
    using gazda::control::MesajPaleta;
    // The host's question about visibility gets a plain no and must not create the palette in
    // order to answer.
    EXPECT_EQ(MesajPaleta(APIPalMsg_IsPaletteVisible), false);  // no instance
    MesajPaleta(APIPalMsg_ClosePalette);
    MesajPaleta(APIPalMsg_HidePalette_End);
    EXPECT_FALSE(gazda::control::Paleta().exista);

    // The open message builds the instance, and the messages after it act on that one.
    MesajPaleta(APIPalMsg_OpenPalette);
    EXPECT_EQ(MesajPaleta(APIPalMsg_IsPaletteVisible), true);
    MesajPaleta(APIPalMsg_DisableItems_Begin);
    EXPECT_FALSE(gazda::control::Paleta().articoleActive);
    MesajPaleta(APIPalMsg_DisableItems_End);
    EXPECT_TRUE(gazda::control::Paleta().articoleActive);
    // A passing hide: until the matching end message the palette reports itself invisible, and
    // then it comes back without being opened again.
    MesajPaleta(APIPalMsg_HidePalette_Begin);
    EXPECT_EQ(MesajPaleta(APIPalMsg_IsPaletteVisible), false);
    MesajPaleta(APIPalMsg_DisableItems_Begin);  // a hidden palette is left alone
    EXPECT_TRUE(gazda::control::Paleta().articoleActive);
    MesajPaleta(APIPalMsg_HidePalette_End);
    EXPECT_TRUE(gazda::control::Paleta().vizibila);
    MesajPaleta(APIPalMsg_ClosePalette);
    EXPECT_FALSE(gazda::control::Paleta().vizibila);
    EXPECT_TRUE(paleta::instanta != nullptr);  // closing only hides
    // Still one load after the hiding and closing, so the page and its conversation were kept.
    EXPECT_EQ(gazda::control::PaginiIncarcate().size(), 1u);
}

TEST_F(Paleta, ComutaPastreazaPaginaSiRefaceMarimea) {
    // A starting count, because other tests in the same process may have built palettes before
    // this one.
    const int inainte = gazda::control::PaleteConstruite();
    paleta::Comuta();
    EXPECT_EQ(gazda::control::PaginiIncarcate(), std::vector<std::string>{"https://velto.ai/asistent?mod=paleta"});
    EXPECT_THAT(Jurnalul(), HasSubstr("paleta: incarc https://velto.ai/asistent?mod=paleta"));
    // The list is compared whole and in order, so a function added to or taken from the page's
    // object must be changed here too.
    EXPECT_EQ(gazda::control::ObiecteJS(),
              (std::vector<std::string>{"VELTO.Jeton", "VELTO.Context", "VELTO.LeagaDosar", "VELTO.Deschide", "VELTO.Muta",
                                        "VELTO.Tine", "VELTO.Aminteste"}));
    EXPECT_TRUE(paleta::Vizibila());
    paleta::Comuta();
    EXPECT_FALSE(paleta::Vizibila());
    // Shrinks the palette while it is hidden. The next Comuta must bring both the palette and the
    // browser inside it back to 400 by 620.
    gazda::control::MicsoreazaPaleta(99, 500);
    paleta::Comuta();
    auto s = gazda::control::Paleta();
    EXPECT_TRUE(s.vizibila);
    EXPECT_EQ(std::make_pair(s.latime, s.inaltime), std::make_pair(400, 620));
    EXPECT_EQ(std::make_pair(s.browserLatime, s.browserInaltime), std::make_pair(400, 620));
    EXPECT_EQ(gazda::control::PaginiIncarcate().size(), 1u);
    // Shown, hidden and shown again, yet built once.
    EXPECT_EQ(gazda::control::PaleteConstruite(), inainte + 1);

    gazda::control::InchidePaleta();  // the close button hides, keeps the page
    EXPECT_FALSE(paleta::Vizibila());
    // The browser follows the palette by the same amounts: 400 + 30 = 430 wide and 620 - 20 = 600
    // high.
    gazda::control::RedimensioneazaPaleta(30, -20);
    EXPECT_EQ(gazda::control::Paleta().browserLatime, 430);
    EXPECT_EQ(gazda::control::Paleta().browserInaltime, 600);

    paleta::Distruge();
    paleta::Distruge();  // nothing left to destroy
    EXPECT_FALSE(gazda::control::Paleta().exista);
    paleta::Comuta();  // a new palette loads the page again
    EXPECT_EQ(gazda::control::PaginiIncarcate().size(), 2u);
}

// Starts from the worst case, docked and shrunk to 250 by 300, and expects the palette floating,
// at full size and centred once. The second call shows that a palette already floating is accepted
// and logged as "nu -> nu".
TEST_F(Paleta, EliberareaLaMijloc) {
    paleta::Arata();
    gazda::control::AndocheazaPaleta(true);
    gazda::control::MicsoreazaPaleta(250, 300);
    paleta::Elibereaza();
    auto s = gazda::control::Paleta();
    EXPECT_FALSE(s.andocata);
    EXPECT_EQ(std::make_pair(s.latime, s.inaltime), std::make_pair(400, 620));
    EXPECT_EQ(s.centrari, 1);
    EXPECT_THAT(Jurnalul(), HasSubstr("paleta: scoasa in mijloc din meniu (andocata: da -> nu)"));
    paleta::Elibereaza();
    EXPECT_THAT(Jurnalul(), HasSubstr("paleta: scoasa in mijloc din meniu (andocata: nu -> nu)"));
}

TEST_F(Paleta, AnunturileAjungInPagina) {
    paleta::Anunta("inainte de paleta");
    acord::Anunta("nici asta");
    // A notice given before the palette exists does not reach the page, and showing the palette
    // later does not bring it back.
    EXPECT_TRUE(gazda::control::ScripturiRulate().empty());
    paleta::Arata();
    EXPECT_TRUE(gazda::control::ScripturiRulate().empty());  // nothing was queued
    paleta::Anunta("a\"b\\c\td\ne\x01ș");
    // The part before && makes the script do nothing on a page that has not defined the function
    // yet.
    EXPECT_EQ(Ultimul(gazda::control::ScripturiRulate()),
              "window.veltoAnunt && window.veltoAnunt(\"a\\\"b\\\\c\\td\\ne\\u0001ș\")");
    // acord::Anunta puts "Velto, hour:minute: " in front, so the expected text is a pattern and
    // not a fixed string.
    acord::Anunta("pereti noi");
    EXPECT_THAT(
        Ultimul(gazda::control::ScripturiRulate()),
        ::testing::MatchesRegex(R"(window\.veltoAnunt && window\.veltoAnunt\("Velto, [0-9][0-9]:[0-9][0-9]: pereti noi"\))"));
}

// A notice is in the log and in the badge's list by the time the palette's page receives it.
TEST_F(Paleta, AnuntulAjungeInJurnalApoiInBulinaApoiInPagina) {
    paleta::Arata();
    // Emptied so that the one entry counted at the end is this test's own.
    bulina::anunturi.clear();
    // What was already in place at the moment the script ran. Looking after the call would not
    // show the order, since by then all three would be done.
    struct Vazut {
        bool inJurnal = false, inBulina = false;
    };
    std::vector<Vazut> vazute;
    gazda::control::LaScript([&](const std::string& script) {
        // Other scripts pass through the same hook and are not counted.
        if (script.find("veltoAnunt(") == std::string::npos) return;
        // The log line is matched with its line ending, so it must be written whole. The newest
        // notice is expected at the front of the badge's list.
        vazute.push_back({Jurnalul().find(": ordinea anunturilor\r\n") != std::string::npos,
                          !bulina::anunturi.empty() && bulina::anunturi.front().ends_with(": ordinea anunturilor")});
    });
    // Used as a scope guard: the deleter removes the hook even if an ASSERT leaves the test early.
    // It is declared after `vazute`, so it is destroyed first, and the hook cannot run on a vector
    // that is gone. The pointer just has to be non-null for the deleter to be called.
    const std::unique_ptr<void, void (*)(void*)> faraPagina(&vazute, [](void*) { gazda::control::LaScript(nullptr); });
    acord::Anunta("ordinea anunturilor");
    // ASSERT, because the lines below read the first element.
    ASSERT_EQ(vazute.size(), 1u);
    EXPECT_TRUE(vazute[0].inJurnal);
    EXPECT_TRUE(vazute[0].inBulina);
    ASSERT_EQ(bulina::anunturi.size(), 1u);
    EXPECT_THAT(Ultimul(gazda::control::ScripturiRulate()), HasSubstr(bulina::anunturi.front()));
}

// Goes through four states: no palette, a visible one, a hidden one with automatic showing turned
// off, and a hidden one with it on.
TEST_F(Paleta, SelectiaSpusaPaginii) {
    paleta::SelectieSchimbata(nullptr);  // no palette: nothing
    EXPECT_TRUE(gazda::control::ScripturiRulate().empty());
    paleta::Arata();
    paleta::SelectieSchimbata(nullptr);
    EXPECT_EQ(Ultimul(gazda::control::ScripturiRulate()), "window.veltoSelectie && window.veltoSelectie()");
    // Hides the palette; the record is then emptied so that the checks below see only new scripts.
    paleta::Comuta();
    gazda::control::GolesteBrowserul();
    {
        // The inner block ends this setting before the next one is made.
        Variabila automat("VELTO_PALETA_AUTO", "0");
        paleta::SelectieSchimbata(nullptr);
        EXPECT_FALSE(paleta::Vizibila());
        EXPECT_TRUE(gazda::control::ScripturiRulate().empty());
    }
    // "1x" shows the palette too, so the value need not be exactly "1".
    Variabila automat("VELTO_PALETA_AUTO", "1x");
    paleta::SelectieSchimbata(nullptr);
    EXPECT_TRUE(paleta::Vizibila());
    // The page is told once, after the palette has been brought back by the selection itself.
    EXPECT_EQ(gazda::control::ScripturiRulate(), std::vector<std::string>{"window.veltoSelectie && window.veltoSelectie()"});
}

// The trial hooks run once per process: the question at the first notice, then the reload; the
// move waits 10 s after the reload.
TEST_F(Paleta, CirligeleDeProba) {
    Variabila dosar("VELTO_PALETA_DOSAR", "D-7");
    Variabila intrebare("VELTO_PALETA_INTREBARE", "Câți pereți?");
    Variabila reincarca("VELTO_PALETA_REINCARCA", "1");
    Variabila muta("VELTO_PALETA_MUTA", "-20,15");
    paleta::Arata();
    paleta::SelectieSchimbata(nullptr);
    auto s = gazda::control::ScripturiRulate();
    // The selection's own script, then the folder, then the question. ASSERT, because the next
    // lines read by index.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_THAT(s[1], HasSubstr("s.value=\"D-7\";"));
    EXPECT_THAT(s[2], HasSubstr("t.value=\"Câți pereți?\";"));
    // Kept before the reload so that the log line and the last check can show the id came through
    // it.
    gazda::control::CheamaJS("VELTO", "Tine", ValoareJS::Text("conv-1"));
    paleta::SelectieSchimbata(nullptr);  // the reload, no more folder
    // Three scripts before and one now: the folder and the question are not sent a second time.
    EXPECT_EQ(gazda::control::ScripturiRulate().size(), 4u);
    EXPECT_EQ(gazda::control::PaginiIncarcate().size(), 2u);
    EXPECT_THAT(Jurnalul(), HasSubstr("paleta PROBA: reincarc pagina (conversatia tinuta: 'conv-1')"));
    paleta::Distruge();
    paleta::Arata();
    paleta::SelectieSchimbata(nullptr);  // within 10 s of the reload: no move, no question again
    paleta::SelectieSchimbata(nullptr);
    // Four scripts before, and one for each of the two selection changes on the new palette.
    EXPECT_EQ(gazda::control::ScripturiRulate().size(), 6u);
    // The first load, the reload and the new palette's own load; there is no second reload.
    EXPECT_EQ(gazda::control::PaginiIncarcate().size(), 3u);
    EXPECT_EQ(Cheama("Aminteste"), "conv-1");
}

TEST_F(Paleta, AdresaPortalului) {
    {
        Variabila v("VELTO_PORTAL", "");
        EXPECT_EQ(paleta::AdresaPortalului(), L"https://velto.ai");
    }
    {
        Variabila v("VELTO_PORTAL", ("https://" + std::string(511 - 8, 'a')).c_str());
        EXPECT_EQ(paleta::AdresaPortalului(), L"https://velto.ai");
    }
    // Eight, 501 and the final slash make 510, the longest that is accepted.
    const std::string lung = "https://" + std::string(510 - 9, 'a') + "/";
    Variabila v("VELTO_PORTAL", lung.c_str());
    // Returned whole, with its final slash kept.
    EXPECT_EQ(paleta::AdresaPortalului(), platforma::Lat(lung));
    paleta::Arata();
    EXPECT_EQ(gazda::control::PaginiIncarcate().back(), lung + "/asistent?mod=paleta");
}

TEST(PaletaText, SirJsonSiEroare) {
    EXPECT_EQ(paleta::SirJson(""), "\"\"");
    EXPECT_EQ(paleta::SirJson("\"\\\t\x01ș\r\x1f\x7f"), "\"\\\"\\\\\\t\\u0001ș\\r\\u001f\x7f\"");
    EXPECT_EQ(paleta::Eroare("dosar", "nu \"e\""), "{\"eroare\":\"dosar\",\"mesaj\":\"nu \\\"e\\\"\"}");
}

TEST(PaletaText, IncepeCu) {
    const std::wstring o = L"https://velto.ai";
    struct Caz {
        const wchar_t* adresa;
        bool da;
    };
    for (auto c :
         {Caz{L"https://velto.ai", true}, Caz{L"https://velto.ai/cont", true}, Caz{L"https://velto.ai?x=1", true},
          Caz{L"https://velto.aix", false}, Caz{L"https://velto.ai.rau.ro/", false}, Caz{L"https://velto.ai:8443/", false},
          Caz{L"https://velto.a", false}, Caz{L"https://VELTO.ai/", false}, Caz{L"http://velto.ai/", false}})
        EXPECT_EQ(paleta::IncepeCu(c.adresa, o), c.da) << platforma::Ingust(c.adresa);
}

// Plain http passes only for this computer's own names, with or without a port. The host is
// compared to its end, so 127.0.0.1.rau.ro does not count as 127.0.0.1.
TEST(PaletaText, OrigineSigura) {
    struct Caz {
        const wchar_t* origine;
        bool da;
    };
    for (auto c : {Caz{L"https://velto.ai", true}, Caz{L"http://127.0.0.1:8080", true}, Caz{L"http://localhost", true},
                   Caz{L"http://[::1]:9/", true}, Caz{L"http://velto.ai", false}, Caz{L"http://127.0.0.1.rau.ro", false},
                   Caz{L"http://localhost.rau.ro:80", false}, Caz{L"ftp://127.0.0.1", false}, Caz{L"", false}})
        EXPECT_EQ(paleta::OrigineSigura(c.origine), c.da) << platforma::Ingust(c.origine);
}

TEST_F(Paleta, MutaDoarPaletaPlutitoare) {
    paleta::Arata();
    // The bound holds at every extreme of the integers, the smallest int and beyond included.
    for (const char* nu : {"0,0",
                           "0,-0",
                           "4000,10",
                           "10,-4000",
                           "-4000,1",
                           "12",
                           "",
                           "a,b",
                           "99999999999,1",
                           "5;5",
                           "-2147483648,1",
                           "1,-2147483648",
                           "2147483647,1",
                           "-2147483649,1",
                           "4294967296,1",
                           "-4294967296,1",
                           "1,-4294967297",
                           "-9223372036854775808,1",
                           "9223372036854775807,1",
                           "-99999999999999999999999999,1",
                           "--5,5",
                           "+-5,5",
                           "-+5,5",
                           "- 5,5",
                           "5,--5"}) {
        // The answer is true even when nothing moves, so the list of moves checked below is the
        // real test. Cut to 32 bits, 4294967296 would become 0 and -4294967297 would become -1,
        // both acceptable steps, so the range must be checked on the full number.
        EXPECT_TRUE(CheamaBool("Muta", ValoareJS::Text(nu))) << nu;
    }
    EXPECT_TRUE(gazda::control::Paleta().mutari.empty());
    // A space after the comma is skipped, and text after the second number is ignored.
    EXPECT_TRUE(CheamaBool("Muta", ValoareJS::Text("-20, 15 si ceva")));
    // 3999 is the largest step on an axis in either direction; 4000 is among the refused ones
    // above.
    EXPECT_TRUE(CheamaBool("Muta", ValoareJS::Text(" +3999,-3999")));
    EXPECT_TRUE(CheamaBool("Muta", ValoareJS::Text("-3999,0003999")));
    // A zero on one axis is accepted as long as the other is not zero.
    EXPECT_TRUE(CheamaBool("Muta", ValoareJS::Text("-0,7")));
    EXPECT_EQ(gazda::control::Paleta().mutari,
              (std::vector<std::pair<Int32, Int32>>{{-20, 15}, {3999, -3999}, {-3999, 3999}, {0, 7}}));
    gazda::control::AndocheazaPaleta(true);
    EXPECT_TRUE(CheamaBool("Muta", ValoareJS::Text("5,5")));
    EXPECT_TRUE(CheamaBool("Muta", std::nullopt));
    // Still the four moves from before: neither the docked palette nor the call without an
    // argument added one.
    EXPECT_EQ(gazda::control::Paleta().mutari.size(), 4u);
}

TEST_F(Paleta, TineSiAminteste) {
    paleta::Arata();
    // Clears what an earlier test may have kept, since the id belongs to the process.
    EXPECT_TRUE(CheamaBool("Tine", ValoareJS::Text("")));
    EXPECT_EQ(Cheama("Aminteste"), "");
    EXPECT_TRUE(CheamaBool("Tine", ValoareJS::Text(std::string(100, 'c'))));
    EXPECT_EQ(Cheama("Aminteste"), std::string(64, 'c'));
    // 63 letters and the two bytes of ș make 65. A cut at 64 would split ș, so the whole letter is
    // dropped and 63 bytes remain.
    EXPECT_TRUE(CheamaBool("Tine", ValoareJS::Text(std::string(63, 'c') + "ș")));  // never cut inside a letter
    EXPECT_EQ(Cheama("Aminteste"), std::string(63, 'c'));
    // An argument that is not text is answered with true but empties the kept id.
    EXPECT_TRUE(CheamaBool("Tine", ValoareJS::Numar(5)));
    EXPECT_EQ(Cheama("Aminteste"), "");
    paleta::Distruge();
    paleta::Arata();
    EXPECT_TRUE(CheamaBool("Tine", ValoareJS::Text("conv-9")));
    paleta::Distruge();
    paleta::Arata();
    EXPECT_EQ(Cheama("Aminteste"), "conv-9");  // the id outlives the palette
}

// The conversation id is the portal page's alone: another page can neither read it nor plant one.
TEST_F(Paleta, ConversatiaDoarPentruPaginaPortalului) {
    paleta::Arata();
    EXPECT_TRUE(CheamaBool("Tine", ValoareJS::Text("conv-portal")));
    gazda::control::NavigheazaLa("https://rau.ro/asistent?mod=paleta");
    EXPECT_EQ(Cheama("Aminteste"), "");
    EXPECT_FALSE(CheamaBool("Tine", ValoareJS::Text("conv-plantata")));
    gazda::control::NavigheazaLa("https://velto.ai/asistent?mod=paleta");
    // The old id is back unchanged, so the refused write left no trace.
    EXPECT_EQ(Cheama("Aminteste"), "conv-portal");
}

// Arguments of many megabytes are cut to their function's length before they are converted.
TEST_F(Paleta, ArgumenteleLungiSeTaieInainteDeConversie) {
    paleta::Arata();
    // 8 × 2^20, or 8,388,608 bytes.
    const std::string mare(8u << 20, 'c');
    EXPECT_TRUE(CheamaBool("Tine", ValoareJS::Text(mare)));
    EXPECT_EQ(Cheama("Aminteste"), std::string(64, 'c'));
    // After 62 letters the first emoji takes bytes 63 to 66 and so crosses the limit of 64. It is
    // dropped whole, which leaves 62.
    EXPECT_TRUE(CheamaBool("Tine", ValoareJS::Text(std::string(62, 'c') + std::string(1000, 'x').replace(0, 8, "😀😀"))));
    EXPECT_EQ(Cheama("Aminteste"), std::string(62, 'c'));  // a letter beyond the 64th byte is left whole
    EXPECT_TRUE(CheamaBool("Muta", ValoareJS::Text("5,5" + mare)));
    // The start of this address belongs to the service, so its length alone gets it refused.
    EXPECT_FALSE(CheamaBool("Deschide", ValoareJS::Text("https://velto.ai/" + mare)));
    EXPECT_THAT(Jurnalul(), HasSubstr("paleta: adresa refuzata la deschidere (prea lunga): https://velto.ai/ccc"));
    // Cutting must not turn a long argument into the valid code D-12 at its start.
    EXPECT_EQ(Cheama("LeagaDosar", ValoareJS::Text("D-12" + mare)), R"({"eroare":"dosar","mesaj":"codul dosarului nu e valid"})");
}

TEST_F(Paleta, DeschideDoarAdreseleServiciului) {
    // With this PATH no program is found by name, so the allowed addresses below open no browser.
    Variabila cale("PATH", "/nicaieri");  // nothing is really opened
    paleta::Arata();
    EXPECT_FALSE(CheamaBool("Deschide", std::nullopt));
    // 24 and 200 characters make 224, of which the log keeps the first 120.
    const std::string lunga = "https://velto.ai.rau.ro/" + std::string(200, 'x');
    EXPECT_FALSE(CheamaBool("Deschide", ValoareJS::Text(lunga)));
    EXPECT_THAT(Jurnalul(), HasSubstr("paleta: adresa refuzata la deschidere: " + lunga.substr(0, 120) + "\r\n"));
    EXPECT_FALSE(CheamaBool("Deschide", ValoareJS::Text("https://velto.aix/")));
    for (const char* bun : {"https://velto.ai", "https://velto.ai/cont?x=1", "https://api.velto.ai/plata"})
        CheamaBool("Deschide", ValoareJS::Text(bun));  // allowed: handed to the browser (none here)
    EXPECT_THAT(Jurnalul(), ::testing::Not(HasSubstr("refuzata la deschidere: https://velto.ai\r")));
    EXPECT_THAT(Jurnalul(), ::testing::Not(HasSubstr("refuzata la deschidere: https://velto.ai/cont")));
    EXPECT_THAT(Jurnalul(), ::testing::Not(HasSubstr("refuzata la deschidere: https://api.velto.ai")));
}

TEST_F(Paleta, ContextulFaraDosarSiFaraSesiune) {
    paleta::Arata();
    auto d = proba::Json(Cheama("Context"));
    EXPECT_STREQ(d["sesiune"].GetString(), "");
    // No linked folder is a JSON null, not an empty text.
    EXPECT_TRUE(d["dosar"].IsNull());
    EXPECT_TRUE(d["proiect"].IsString());
    EXPECT_TRUE(d["selectie"].IsString());
}

// A page that moved to another origin, or a portal named over plain http to another computer,
// gets neither the token, nor the context, nor the folder link.
TEST_F(Paleta, Puntea_DoarPentruPaginaPortalului) {
    paleta::Arata();
    gazda::control::NavigheazaLa("https://rau.ro/asistent?mod=paleta");
    for (const char* f : {"Jeton", "Context", "LeagaDosar"}) {
        auto d = proba::Json(Cheama(f, ValoareJS::Text("D-1")));
        EXPECT_STREQ(d["eroare"].GetString(), "pagina") << f;
    }
    gazda::control::NavigheazaLa("https://velto.ai.rau.ro/");
    EXPECT_STREQ(proba::Json(Cheama("Context"))["eroare"].GetString(), "pagina");
    // Another path on the same origin is still served: the origin decides, not the page.
    gazda::control::NavigheazaLa("https://velto.ai/alta-pagina");
    EXPECT_FALSE(proba::Json(Cheama("Context")).HasMember("eroare"));
    // Destroyed so that the next Arata builds a palette with the new portal address in force.
    paleta::Distruge();

    Variabila portal("VELTO_PORTAL", "http://portal.ro");
    paleta::Arata();
    // The page is the configured portal's own and is refused all the same, because its address is
    // plain http to another computer.
    EXPECT_STREQ(proba::Json(Cheama("Context"))["eroare"].GetString(), "pagina");
}

TEST_F(Paleta, LeagaDosarRefuzaCeNuEText) {
    paleta::Arata();
    gazda::control::JurnalApeluri(true);
    // Counted before the calls, so that the check at the end shows Project Info was not written by
    // any of them.
    const int inainte = gazda::control::NumarApeluri("ACAPI_AutoText_SetAnAutoText");
    for (auto arg :
         {std::optional<ValoareJS>{}, std::optional<ValoareJS>{ValoareJS::Numar(12)},
          std::optional<ValoareJS>{ValoareJS::Bool(false)}, std::optional<ValoareJS>{ValoareJS{}},
          std::optional<ValoareJS>{ValoareJS::Text("D-123456789012")}, std::optional<ValoareJS>{ValoareJS::Text("x")}}) {
        // No argument, a number, a boolean, an empty value, a code with too many digits and a text
        // without the prefix all get the same answer.
        EXPECT_EQ(Cheama("LeagaDosar", arg), R"({"eroare":"dosar","mesaj":"codul dosarului nu e valid"})");
    }
    // A good code without a connection: the service cannot be told, Project Info stays.
    auto d = proba::Json(Cheama("LeagaDosar", ValoareJS::Text("D-12")));
    EXPECT_STREQ(d["eroare"].GetString(), "dosar");
    // The service has to accept the link before the project is written; otherwise the two would
    // disagree about the folder.
    EXPECT_EQ(gazda::control::NumarApeluri("ACAPI_AutoText_SetAnAutoText"), inainte);
    gazda::control::JurnalApeluri(false);
}

TEST_F(Paleta, JetonulFaraCheie) {
    Variabila server("VELTO_SERVER", nullptr);
    gazda::control::GolesteSeiful();
    // Forgets a token held from an earlier test, which could otherwise be given to the page
    // without looking for a key.
    paleta::UitaJetonul();
    paleta::Arata();
    EXPECT_EQ(Cheama("Jeton"),
              R"({"eroare":"fara_cheie","mesaj":"Conectează întâi add-on-ul: meniul VELTO > Conectare la Velto-ai."})");
}

// A stored key is never sent to a plain http address: the page is told that, not that the address
// is wrong, and no request is made.
TEST_F(Paleta, JetonulCuCheiaOpritaPeHttp) {
    Variabila server("VELTO_SERVER", "http://127.0.0.1:9");
    // Unset so that the test rests on the key saved below.
    Variabila proba("VELTO_CHEIE_PROBA", nullptr);
    gazda::control::GolesteSeiful();
    // Without a stored key the answer would be "fara_cheie", and the address would not be tested.
    ASSERT_TRUE(cheie::Salveaza("vk-stocata"));
    paleta::UitaJetonul();
    paleta::Arata();
    // The log may hold lines from before, so the search below starts at this length.
    const std::size_t inainte = Jurnalul().size();
    EXPECT_EQ(Cheama("Jeton"), R"({"eroare":"adresa","mesaj":"Cheia Velto-ai nu se trimite pe o adresă http necriptată; )"
                               R"(folosește adresa https a serverului."})");
    EXPECT_EQ(Jurnalul().find("jetonul chatului a fost refuzat", inainte), std::string::npos);
    // Leaves no stored key behind for the tests that follow.
    gazda::control::GolesteSeiful();
}

}  // namespace
