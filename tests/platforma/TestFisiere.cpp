#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "ControlWorkspace.hpp"
#include "Platforma/Platforma.hpp"
#include "platforma/Ajutor.hpp"

namespace {

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// line of a test already finds the content on disk.
void ScrieFisier(const std::string& cale, const std::string& continut) { std::ofstream(cale, std::ios::binary) << continut; }

// The result of the read is dropped, so a failed read shows up as an empty string in the
// comparison. The path is widened character by character, which holds for ASCII only.
std::string Citeste(const std::string& cale) {
    std::string continut;
    platforma::CitesteTot(std::wstring(cale.begin(), cale.end()), &continut);
    return continut;
}

// Uses `lstat`, so a link gives its own permissions and not those of its target. A missing entry
// gives 0, which no test expects.
mode_t Mod(const std::string& cale) {
    struct stat st {};
    return lstat(cale.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(Fisiere, CreeazaDosarUnSingurNivel) {
    DosarTest d;
    ScrieFisier(d.Cale("fisier"), "x");
    EXPECT_TRUE(platforma::CreeazaDosar(d.Lat("nou")));
    EXPECT_TRUE(platforma::EsteDosar(d.Lat("nou")));
    EXPECT_TRUE(platforma::CreeazaDosar(d.Lat("nou")));
    // True means only that the name is taken: here it belongs to a regular file. A caller that
    // needs a folder has to ask `EsteDosar` as well.
    EXPECT_TRUE(platforma::CreeazaDosar(d.Lat("fisier")));
    // The parent is missing and only one level is ever made, so the call fails and must not leave
    // the parent behind either.
    EXPECT_FALSE(platforma::CreeazaDosar(d.Lat("lipsa/nou")));
    EXPECT_FALSE(platforma::Exista(d.Lat("lipsa")));
}

TEST(Fisiere, FelulIntrarilor) {
    DosarTest d;
    ScrieFisier(d.Cale("fisier"), "x");
    ASSERT_EQ(mkdir(d.Cale("dosar").c_str(), 0755), 0);
    // Nothing named `lipsa` is made in this test, so this link dangles, and the last row of the
    // table can use the same name as the missing entry.
    ASSERT_EQ(symlink("lipsa", d.Cale("rupta").c_str()), 0);
    ASSERT_EQ(symlink("dosar", d.Cale("spre_dosar").c_str()), 0);
    ASSERT_EQ(symlink("fisier", d.Cale("spre_fisier").c_str()), 0);
    ASSERT_EQ(mkfifo(d.Cale("pipa").c_str(), 0600), 0);
    // From `legatura` on, the columns look at the entry itself: a link is a link whatever it leads
    // to, and the reader that never waits reads a regular file only, never through a link.
    struct Caz {
        const char* nume;
        // `exista` is true for the dangling link too, so `Exista` asks about the name itself,
        // while `EsteDosar` and `EsteFisier` follow a link to its target.
        bool exista, dosar, fisier, legatura, fisierDirect;
        platforma::Fel fel;
    };
    using F = platforma::Fel;
    const Caz cazuri[] = {
        {"fisier", true, false, true, false, true, F::Fisierul},      {"dosar", true, true, false, false, false, F::Dosarul},
        {"rupta", true, false, false, true, false, F::Legatura},      {"spre_dosar", true, true, false, true, false, F::Legatura},
        {"spre_fisier", true, false, true, true, false, F::Legatura}, {"pipa", true, false, false, false, false, F::Altceva},
        {"lipsa", false, false, false, false, false, F::Altceva},
    };
    for (const auto& c : cazuri) {
        EXPECT_EQ(platforma::Exista(d.Lat(c.nume)), c.exista) << c.nume;
        EXPECT_EQ(platforma::EsteDosar(d.Lat(c.nume)), c.dosar) << c.nume;
        EXPECT_EQ(platforma::EsteFisier(d.Lat(c.nume)), c.fisier) << c.nume;
        EXPECT_EQ(platforma::EsteLegatura(d.Cale(c.nume)), c.legatura) << c.nume;
        EXPECT_EQ(platforma::EsteFisierDirect(d.Cale(c.nume)), c.fisierDirect) << c.nume;
        platforma::DespreIntrare despre;
        // A missing entry and a pipe both end up with the kind `Altceva`; only the returned bool
        // tells them apart.
        EXPECT_EQ(platforma::Despre(d.Cale(c.nume), &despre), c.exista) << c.nume;
        EXPECT_EQ(despre.fel, c.fel) << c.nume;
        // Filled beforehand so that a refused read is seen to empty the string, not merely to
        // leave it alone.
        std::string citit = "ramas";
        const platforma::Citire citire = platforma::CitesteNetinut(d.Lat(c.nume), 100, &citit);
        EXPECT_EQ(citire, c.fisierDirect ? platforma::Citire::Citit : platforma::Citire::Nereusit) << c.nume;
        EXPECT_EQ(citit, c.fisierDirect ? "x" : "") << c.nume;
    }
}

// A lock on a folder is seen from another opening, shared or exclusive, and goes with its holder;
// a link at the folder's name holds nothing and is never seen as held.
TEST(Descriptori, LacatulDosaruluiSeVedeDinAltaDeschidere) {
    DosarTest d;
    ASSERT_EQ(mkdir(d.Cale("dosar").c_str(), 0700), 0);
    ASSERT_EQ(symlink("dosar", d.Cale("legatura").c_str()), 0);
    EXPECT_FALSE(platforma::DosarTinut(d.Lat("dosar")));
    for (const platforma::Lacat fel : {platforma::Lacat::Comun, platforma::Lacat::Exclusiv}) {
        {
            // The inner block bounds the life of the lock: the checks inside see it held, and the
            // one after the brace sees it let go by the destructor.
            const platforma::LacatDosar lacat(d.Lat("dosar"), fel);
            EXPECT_TRUE(lacat);
            EXPECT_TRUE(platforma::DosarTinut(d.Lat("dosar")));
            EXPECT_FALSE(platforma::DosarTinut(d.Lat("legatura")));
        }
        EXPECT_FALSE(platforma::DosarTinut(d.Lat("dosar")));
    }
    // This object stays alive to the end of the test, so the next check of `dosar` shows that the
    // refused lock did not reach the folder behind the link.
    const platforma::LacatDosar prinLegatura(d.Lat("legatura"), platforma::Lacat::Exclusiv);
    EXPECT_FALSE(prinLegatura);
    EXPECT_FALSE(platforma::DosarTinut(d.Lat("dosar")));
    EXPECT_FALSE(platforma::DosarTinut(d.Lat("lipsa")));
}

// A held file is met by its name only whole and locked: the name it was written under is gone, a
// reader is told it is held and reads nothing; once let go it reads whole, and `Sterge` takes it
// while still held. It never replaces what has its name.
TEST(Descriptori, FisierulTinutSeVedeDoarIntregSiIncuiat) {
    DosarTest d;
    std::string citit = "ramas";
    {
        // The content is written under the first name and appears under the second. The block
        // keeps the object alive while the file is looked at; after it the lock is gone but the
        // file stays.
        platforma::FisierTinut tinut(d.Lat("a.scriere"), d.Lat("a.rand"), "unu\ndoi\n");
        ASSERT_TRUE(tinut);
        EXPECT_FALSE(platforma::Exista(d.Lat("a.scriere")));
        EXPECT_EQ(platforma::CitesteNetinut(d.Lat("a.rand"), 100, &citit), platforma::Citire::Tinut);
        EXPECT_EQ(citit, "");
    }
    EXPECT_EQ(platforma::CitesteNetinut(d.Lat("a.rand"), 100, &citit), platforma::Citire::Citit);
    EXPECT_EQ(citit, "unu\ndoi\n");
    // Here the bound cuts instead of refusing: 5 octets of `unu\ndoi\n` are `unu`, the line break
    // and `d`, and the result is still `Citit`. `CitesteTot` treats its bound differently and
    // fails.
    EXPECT_EQ(platforma::CitesteNetinut(d.Lat("a.rand"), 5, &citit), platforma::Citire::Citit);
    EXPECT_EQ(citit, "unu\nd");

    // The final name is already taken, so the object comes out false, the file under the writing
    // name is cleaned up and the old content stays.
    const platforma::FisierTinut peste(d.Lat("b.scriere"), d.Lat("a.rand"), "altceva");
    EXPECT_FALSE(peste);
    EXPECT_FALSE(platforma::Exista(d.Lat("b.scriere")));
    EXPECT_EQ(Citeste(d.Cale("a.rand")), "unu\ndoi\n");

    platforma::FisierTinut sters(d.Lat("c.scriere"), d.Lat("c.rand"), "x");
    ASSERT_TRUE(sters);
    // The object is still in scope here, so the file is removed while its lock is held, and the
    // name is gone at once.
    sters.Sterge();
    EXPECT_FALSE(platforma::Exista(d.Lat("c.rand")));
}

// The folder is made the user's alone, whether new or there before; a link at its name is left
// as it is and so is the folder it leads to.
TEST(Descriptori, DosarPrivatNuTreceDincoloDeLegatura) {
    DosarTest d;
    ASSERT_EQ(mkdir(d.Cale("deschis").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(d.Cale("tinta").c_str(), 0755), 0);
    ASSERT_EQ(symlink("tinta", d.Cale("legatura").c_str()), 0);
    EXPECT_TRUE(platforma::DosarPrivat(d.Lat("nou")));
    EXPECT_EQ(Mod(d.Cale("nou")), 0700u);
    // An existing folder is tightened from 0755 to 0700 and accepted, so callers need not know
    // whether it was there before.
    EXPECT_TRUE(platforma::DosarPrivat(d.Lat("deschis")));
    EXPECT_EQ(Mod(d.Cale("deschis")), 0700u);
    EXPECT_FALSE(platforma::DosarPrivat(d.Lat("legatura")));
    EXPECT_EQ(Mod(d.Cale("tinta")), 0755u);
    EXPECT_FALSE(platforma::DosarPrivat(d.Lat("lipsa/nou")));
}

// A pipe or a device, also behind a link, is no file: nothing reads it (a pipe would wait for a
// writer for good, a device would never end), and the walk leaves it out.
TEST(Fisiere, OPipaSauUnDispozitivNuEFisier) {
    DosarTest d;
    ScrieFisier(d.Cale("fisier.pln"), "abc");
    ASSERT_EQ(mkfifo(d.Cale("pipa.pln").c_str(), 0600), 0);
    // A device that never ends is a useful trap: a reader that trusted the name and read to the
    // end would never come back.
    ASSERT_EQ(symlink("/dev/zero", d.Cale("zero.pln").c_str()), 0);
    ASSERT_EQ(symlink("/dev/urandom", d.Cale("aleator.pln").c_str()), 0);
    ASSERT_EQ(symlink("pipa.pln", d.Cale("spre_pipa.pln").c_str()), 0);
    ASSERT_EQ(symlink("fisier.pln", d.Cale("spre_fisier.pln").c_str()), 0);
    struct Caz {
        const char* nume;
        bool fisier;
        std::uint64_t marime;
    };
    const Caz cazuri[] = {
        {"fisier.pln", true, 3}, {"spre_fisier.pln", true, 3}, {"pipa.pln", false, 0},
        {"zero.pln", false, 0},  {"aleator.pln", false, 0},    {"spre_pipa.pln", false, 0},
    };
    for (const Caz& c : cazuri) {
        EXPECT_EQ(platforma::EsteFisier(d.Lat(c.nume)), c.fisier) << c.nume;
        EXPECT_EQ(platforma::Marime(d.Lat(c.nume)), c.marime) << c.nume;
        std::string citit = "ramas";
        EXPECT_EQ(platforma::CitesteTot(d.Lat(c.nume), &citit), c.fisier) << c.nume;
        EXPECT_EQ(citit, c.fisier ? "abc" : "") << c.nume;
        std::uint64_t marime = 99;
        // The handle is a temporary, tested for being open and closed again within the statement.
        EXPECT_EQ(static_cast<bool>(platforma::DeschideCitire(d.Lat(c.nume), &marime)), c.fisier) << c.nume;
    }
    std::set<std::wstring> listate;
    // The comma keeps the insertion and then returns true, which tells the walk to go on; false
    // would stop it after this entry.
    platforma::Parcurge(d.Lat(), [&](const platforma::Intrare& e) { return listate.insert(e.nume), true; });
    EXPECT_EQ(listate, (std::set<std::wstring>{L"fisier.pln", L"spre_fisier.pln"}));
}

// A read stops at the bound it is given and at the size the file had when it was opened.
TEST(Fisiere, CitireaSeOpresteLaMarimeaVerificata) {
    DosarTest d;
    ScrieFisier(d.Cale("f"), "0123456789");
    std::string citit;
    // The file has 10 octets: a bound of 9 refuses it whole and gives nothing, not even the first
    // 9, while a bound of 10 lets it through. The bound is thus the largest size allowed.
    EXPECT_FALSE(platforma::CitesteTot(d.Lat("f"), &citit, 9));
    EXPECT_TRUE(citit.empty());
    EXPECT_TRUE(platforma::CitesteTot(d.Lat("f"), &citit, 10));
    EXPECT_EQ(citit, "0123456789");
}

TEST(Fisiere, CanonicaCereToataCaleaSauCatExista) {
    DosarTest d;
    ScrieFisier(d.Cale("fisier"), "x");
    ASSERT_EQ(mkdir(d.Cale("dosar").c_str(), 0755), 0);
    ASSERT_EQ(symlink("dosar", d.Cale("spre_dosar").c_str()), 0);
    const std::string real = std::filesystem::canonical(d.Cale()).string();  // $TMPDIR may itself lie behind a link
    struct Caz {
        // `toata` is the answer when the whole path has to exist, empty if it does not.
        // `catExista` is the answer when the missing tail may stay unresolved.
        std::string cale, toata, catExista;
    };
    // In the second row `spre_dosar` resolves to `dosar`, `.` adds nothing, `lipsa` does not exist
    // and is taken back by `..`, and `nou` is appended: `dosar/nou`. The strict form stops at
    // `lipsa` and gives an empty string.
    const Caz cazuri[] = {
        {d.Cale("spre_dosar/../fisier"), real + "/fisier", real + "/fisier"},
        {d.Cale("spre_dosar/./lipsa/../nou"), "", real + "/dosar/nou"},
        {"", "", ""},
    };
    for (const auto& c : cazuri) {
        EXPECT_EQ(platforma::Canonica(c.cale), c.toata) << c.cale;
        EXPECT_EQ(platforma::Canonica(c.cale, platforma::Rezolvare::CatExista), c.catExista) << c.cale;
    }
}

TEST(Fisiere, MutaCuSiFaraInlocuire) {
    DosarTest d;
    ScrieFisier(d.Cale("a"), "A");
    ScrieFisier(d.Cale("b"), "B");
    // Without replacement a taken target makes the move fail, and both files must keep their
    // content: the source is not lost and the target not emptied.
    EXPECT_FALSE(platforma::Muta(d.Lat("a"), d.Lat("b"), false));
    EXPECT_EQ(Citeste(d.Cale("a")), "A");
    EXPECT_EQ(Citeste(d.Cale("b")), "B");
    EXPECT_TRUE(platforma::Muta(d.Lat("a"), d.Lat("b"), true));
    EXPECT_FALSE(platforma::Exista(d.Lat("a")));
    EXPECT_EQ(Citeste(d.Cale("b")), "A");
    EXPECT_TRUE(platforma::Muta(d.Lat("b"), d.Lat("c"), false));
    EXPECT_EQ(Citeste(d.Cale("c")), "A");
    EXPECT_FALSE(platforma::Muta(d.Lat("lipsa"), d.Lat("d"), true));
}

TEST(Fisiere, ScrieSiCitesteTot) {
    DosarTest d;
    std::string continut(200 * 1024, '\0');
    // As 7 is odd, each run of 256 octets holds every octet value once, zeros and line breaks
    // included. Content cut at a zero or changed by a text mode would not compare equal.
    for (std::size_t i = 0; i < continut.size(); ++i) continut[i] = static_cast<char>(i * 7);
    EXPECT_TRUE(platforma::ScrieTot(d.Lat("f"), continut));
    std::string citit = "ramas";
    EXPECT_TRUE(platforma::CitesteTot(d.Lat("f"), &citit));
    EXPECT_EQ(citit, continut);
    EXPECT_EQ(platforma::Marime(d.Lat("f")), continut.size());

    EXPECT_FALSE(platforma::ScrieTot(d.Lat("lipsa/f"), "x"));
    EXPECT_FALSE(platforma::Exista(d.Lat("lipsa/f")));
    EXPECT_FALSE(platforma::CitesteTot(d.Lat("lipsa/f"), &citit));
    EXPECT_TRUE(citit.empty());
    // A missing file has size 0, the same as an empty one, so the size alone does not prove that a
    // file exists.
    EXPECT_EQ(platforma::Marime(d.Lat("lipsa/f")), 0u);

    EXPECT_TRUE(platforma::Sterge(d.Lat("f")));
    EXPECT_FALSE(platforma::Sterge(d.Lat("f")));
}

TEST(Fisiere, DeschideAdaugareCreeazaSiAdauga) {
    DosarTest d;
    for (const char* parte : {"ab", "cd"}) {
        // The handle lives for one pass, so the first part is flushed and the file closed before
        // the second opening. The first pass creates the file and the second has to find its end.
        const platforma::Fisier f = platforma::DeschideAdaugare(d.Lat("jurnal"));
        ASSERT_TRUE(f);
        std::fputs(parte, f.get());
    }
    EXPECT_EQ(Citeste(d.Cale("jurnal")), "abcd");
    EXPECT_FALSE(platforma::DeschideAdaugare(d.Lat("lipsa/jurnal")));
}

TEST(Fisiere, ParcurgeUnNivel) {
    DosarTest d;
    ScrieFisier(d.Cale(".ascuns"), "");
    ScrieFisier(d.Cale("zece"), "0123456789");
    ASSERT_EQ(mkdir(d.Cale("dosar").c_str(), 0755), 0);
    ScrieFisier(d.Cale("dosar/dedesubt"), "");
    // The folder keeps its file `dedesubt` under the new name. A walk that went a level down would
    // report it and raise the count above four.
    ASSERT_EQ(rename(d.Cale("dosar").c_str(), d.Cale(".ascuns_dosar").c_str()), 0);
    ASSERT_EQ(symlink(".ascuns_dosar", d.Cale("legatura").c_str()), 0);

    std::map<std::wstring, platforma::Intrare> intrari;
    platforma::Parcurge(d.Lat(), [&](const platforma::Intrare& e) {
        // Entries are copied into a map because they are examined after the walk, and by name, so
        // the order in which the folder lists them does not matter.
        intrari[e.nume] = e;
        return true;
    });
    // Asserted, not just expected: indexing the map below would quietly add a blank entry for a
    // name that was not reported.
    ASSERT_EQ(intrari.size(), 4u);
    EXPECT_TRUE(intrari[L".ascuns"].ascuns);
    EXPECT_FALSE(intrari[L".ascuns"].esteDosar);
    EXPECT_TRUE(intrari[L".ascuns_dosar"].esteDosar);
    EXPECT_EQ(intrari[L".ascuns_dosar"].marime, 0);
    const auto& legatura = intrari[L"legatura"];
    // The link counts as a folder because its target is one, yet it is not hidden although the
    // target's name begins with a dot: hiding goes by the entry's own name.
    EXPECT_TRUE(legatura.esteLegatura && legatura.esteDosar && !legatura.ascuns);
    EXPECT_EQ(legatura.marime, 0);
    const auto& zece = intrari[L"zece"];
    EXPECT_FALSE(zece.esteDosar || zece.esteLegatura || zece.ascuns);
    EXPECT_EQ(zece.marime, 10);
    EXPECT_NEAR(static_cast<double>(zece.modificat), static_cast<double>(std::time(nullptr)), 60.0);

    int apeluri = 0;
    // Returning false ends the walk after one call. The counter is then kept for the walk of a
    // missing folder, which must make no call and leave it at 1.
    platforma::Parcurge(d.Lat(), [&](const platforma::Intrare&) { return ++apeluri, false; });
    EXPECT_EQ(apeluri, 1);
    platforma::Parcurge(d.Lat("lipsa"), [&](const platforma::Intrare&) { return ++apeluri, true; });
    EXPECT_EQ(apeluri, 1);
}

TEST(Fisiere, PoateCiti) {
    DosarTest d;
    // The result is a code and not a bool: 0 stands for a readable folder, so using it directly as
    // a condition would turn the meaning round.
    EXPECT_EQ(platforma::PoateCiti(d.Lat(), 5000), 0);
    EXPECT_EQ(platforma::PoateCiti(d.Lat("lipsa"), 5000), 1);
}

TEST(Dosare, DosareleUtilizatorului) {
    DosarTest d;
    const MediuTest acasa("HOME", d.Cale().c_str());
    {
        // Null unsets the variable, so a value from the environment the tests run in cannot
        // replace the default under HOME. Each block restores it before the next one sets its own.
        const MediuTest xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(platforma::DosarCunoscut(platforma::Dosar::SuportAplicatii), d.Lat(".local/share"));
    }
    {
        const MediuTest xdg("XDG_DATA_HOME", "relativ/date");  // relative values are ignored
        EXPECT_EQ(platforma::DosarCunoscut(platforma::Dosar::SuportAplicatii), d.Lat(".local/share"));
    }
    {
        const MediuTest xdg("XDG_DATA_HOME", "/date/xdg");
        EXPECT_EQ(platforma::DosarCunoscut(platforma::Dosar::SuportAplicatii), L"/date/xdg");
    }
    EXPECT_EQ(platforma::DosarCunoscut(platforma::Dosar::Birou), d.Lat("Desktop"));
    EXPECT_EQ(platforma::DosarCunoscut(platforma::Dosar::Documente), d.Lat("Documents"));
    EXPECT_EQ(platforma::DosarCunoscut(platforma::Dosar::Descarcari), d.Lat("Downloads"));
    EXPECT_EQ(platforma::DosarCunoscut(static_cast<platforma::Dosar>(9)), L"");
}

TEST(Dosare, OneDriveAlegePrimulDosarDupaNume) {
    DosarTest d;
    const MediuTest acasa("HOME", d.Cale().c_str());
    EXPECT_EQ(platforma::DosarCunoscut(platforma::Dosar::OneDrive), L"");
    const std::string nor = d.Cale("Library/CloudStorage");
    std::filesystem::create_directories(nor);
    // The winner is the first match in name order. `OneDrive` would sort before the others but has
    // no hyphen after it, so it does not count.
    for (const char* nume : {"OneDrive-B", "OneDrive-A", "OneDrive", "onedrive-0"})
        ASSERT_EQ(mkdir((nor + "/" + nume).c_str(), 0755), 0);
    // By name this would come first, as `0f` sorts before `0l`, but it is a file and has to be
    // passed over. The link counts since it leads to a folder, and it is returned under its own
    // name. Once it is gone, `OneDrive-A` comes before `OneDrive-B`.
    ScrieFisier(nor + "/OneDrive-0fisier", "");
    ASSERT_EQ(symlink("OneDrive-B", (nor + "/OneDrive-0legatura").c_str()), 0);
    EXPECT_EQ(platforma::DosarCunoscut(platforma::Dosar::OneDrive), d.Lat("Library/CloudStorage/OneDrive-0legatura"));
    ASSERT_EQ(unlink((nor + "/OneDrive-0legatura").c_str()), 0);
    EXPECT_EQ(platforma::DosarCunoscut(platforma::Dosar::OneDrive), d.Lat("Library/CloudStorage/OneDrive-A"));
}

TEST(Dosare, TemporarulEsteAlUtilizatoruluiSiInchis) {
    DosarTest d;
    const std::string propriu = d.Cale("velto-" + std::to_string(getuid()));
    {
        // `d` has to be made before this, as `DosarTest` reads TMPDIR in its constructor. The two
        // trailing slashes must not show up in the path that comes back.
        const MediuTest tmp("TMPDIR", (d.Cale() + "//").c_str());
        EXPECT_EQ(platforma::DosarCunoscut(platforma::Dosar::Temporar), d.Lat("velto-" + std::to_string(getuid())));
        EXPECT_EQ(Mod(propriu), 0700u);
        // Opens the folder to everyone to see that the next call closes it again to 0700 instead
        // of accepting it as found.
        ASSERT_EQ(chmod(propriu.c_str(), 0777), 0);
        EXPECT_FALSE(platforma::DosarCunoscut(platforma::Dosar::Temporar).empty());
        EXPECT_EQ(Mod(propriu), 0700u);
    }
    ASSERT_EQ(rmdir(propriu.c_str()), 0);
    ASSERT_EQ(mkdir(d.Cale("altundeva").c_str(), 0777), 0);
    // A link now stands at the user's own name. The call must give an empty path and not hand out
    // the folder the link leads to.
    ASSERT_EQ(symlink("altundeva", propriu.c_str()), 0);
    const MediuTest tmp("TMPDIR", d.Cale().c_str());
    EXPECT_EQ(platforma::DosarCunoscut(platforma::Dosar::Temporar), L"");
}

TEST(Dosare, RadaciniInstalariFaraDubluri) {
    DosarTest d;
    ASSERT_EQ(mkdir(d.Cale("GRAPHISOFT").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(d.Cale("Alta").c_str(), 0755), 0);
    ASSERT_EQ(symlink("GRAPHISOFT", d.Cale("Graphisoft").c_str()), 0);
    ScrieFisier(d.Cale("fisier"), "");
    // Of the six items, the second is missing, the third is a link to the first, the fourth is a
    // file and the fifth is empty. The first and the last remain, in the order of the list.
    const std::string lista = d.Cale("GRAPHISOFT") + ":" + d.Cale("lipsa") + ":" + d.Cale("Graphisoft") + ":" + d.Cale("fisier") +
                              "::" + d.Cale("Alta");
    const MediuTest radacini("VELTO_RADACINI_INSTALARI", lista.c_str());
    EXPECT_EQ(platforma::RadaciniInstalari(), (std::vector<std::wstring>{d.Lat("GRAPHISOFT"), d.Lat("Alta")}));
}

TEST(Dosare, DosarArchicadSiCaleaAddOnului) {
    {
        const MediuTest setat("VELTO_DOSAR_ARCHICAD", "/opt/Archicad 29");
        EXPECT_EQ(platforma::DosarArchicad(), L"/opt/Archicad 29");
    }
    // With the earlier value of the variable back in place, the answer falls to the folder of the
    // running program. This holds when the variable is not set where the tests are started.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(platforma::Ingust(platforma::DosarArchicad()), exe.parent_path().string());
    // Linked into the test program, the add-on's code lies in that program, which is no bundle.
    EXPECT_EQ(platforma::NumeDinCale(platforma::CaleaAddOnului()), L"test_platforma");
}

// Reads what one writer puts into the FIFO, waiting at most 10 s for it to finish.
std::string CitesteFifo(const std::string& cale) {
    // Without O_NONBLOCK the opening itself would wait for a writer, with no time limit. This way
    // all the waiting is done by `poll`.
    const int fd = open(cale.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return {};
    std::string citit;
    const auto termen = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        // Counted anew from one fixed end time, so many small writes cannot stretch the wait past
        // 10 s in all.
        const auto ramas = std::chrono::duration_cast<std::chrono::milliseconds>(termen - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (ramas.count() <= 0 || poll(&p, 1, static_cast<int>(ramas.count())) <= 0) break;
        char tampon[256];
        const ssize_t n = read(fd, tampon, sizeof tampon);
        // A read of 0 means that the writer has closed its end, which is the normal way out. On a
        // timeout the loop ends too, and what was read so far is returned.
        if (n <= 0) break;
        citit.append(tampon, static_cast<std::size_t>(n));
    }
    close(fd);
    return citit;
}

TEST(Browser, RefuzaAdreseleStricate) {
    DosarTest gol;
    const MediuTest cale("PATH", gol.Cale().c_str());  // nothing could run anyway
    // A scheme has to begin with a letter, which rules out `1http` and `-x`, and a percent sign
    // needs two hexadecimal digits, which rules out `%zz` and `%4`. Others carry a space, a line
    // break, a quote, an angle bracket or a letter outside ASCII.
    for (const wchar_t* adresa : {L"", L"fara schema", L"exemplu.ro", L"http://a b", L"1http://x", L"-x:y", L"http://x/%zz",
                                  L"http://x/%4", L"http://x/\n", L"http://exemplu.ro/\x0103", L"http://x/\"", L"http://x/<a>"}) {
        EXPECT_FALSE(platforma::DeschideInBrowser(adresa)) << platforma::Ingust(adresa);
    }
}

TEST(Browser, DaAdresaDeschizatoruluiCaUnSingurArgument) {
    DosarTest d;
    ASSERT_EQ(mkfifo(d.Cale("fifo").c_str(), 0600), 0);
    // Puts each argument between its own angle brackets, so an address split in two would show as
    // two pairs. The script waits at the FIFO until `CitesteFifo` opens it, so `DeschideInBrowser`
    // has to return without waiting for the opener to end.
    ScrieFisier(d.Cale("xdg-open"), "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>' \"$a\"; done > \"$(dirname \"$0\")/fifo\"\n");
    ASSERT_EQ(chmod(d.Cale("xdg-open").c_str(), 0755), 0);
    // The test folder comes first so that its `xdg-open` is the one found; the system folders are
    // still needed for `dirname`.
    const MediuTest cale("PATH", (d.Cale() + ":/usr/bin:/bin").c_str());
    // Made of characters that a shell would act on. If one ever read the address, the text would
    // arrive changed, or `touch` would leave a file `x` in the current folder, which is looked for
    // below.
    const std::wstring adresa = L"https://exemplu.ro/a?b=$(touch%20x);c&d='e'#f";
    ASSERT_TRUE(platforma::DeschideInBrowser(adresa));
    EXPECT_EQ(CitesteFifo(d.Cale("fifo")), "<" + platforma::Ingust(adresa) + ">");
    EXPECT_FALSE(platforma::Exista(L"x"));

    // A second change of PATH on top of the first. The destructors run in reverse order, so the
    // original value is the last to be put back.
    const MediuTest faraDeschizator("PATH", d.Cale("lipsa").c_str());
    EXPECT_FALSE(platforma::DeschideInBrowser(L"https://exemplu.ro/"));
}

// The host's workspace gets exactly the addresses the add-on accepts, as UTF-8.
TEST(Browser, GazdaPrimesteDoarAdreseleBune) {
    DosarTest gol;
    const MediuTest cale("PATH", gol.Cale().c_str());  // nothing runs
    // The host's list outlives a single test, and an earlier one in this process opens good
    // addresses, so it is emptied first.
    gazda::control::UitaAdreseleDeschise();
    EXPECT_FALSE(platforma::DeschideInBrowser(L"http://a b"));
    EXPECT_FALSE(platforma::DeschideInBrowser(L"https://velto.ai/x?y=%C4%83#z"));  // well-formed, but no opener runs
    // The good address is in the list although the call returned false: it reaches the host
    // whether or not an opener runs, while the malformed one never does.
    EXPECT_EQ(gazda::control::AdreseDeschise(), std::vector<std::string>{"https://velto.ai/x?y=%C4%83#z"});
}

TEST(Timp, DataLocala) {
    const MediuTest tz("TZ", "UTC");
    // The C library reads TZ again here; without this the conversion could go on using the zone it
    // already had.
    tzset();
    EXPECT_EQ(platforma::DataLocala(0, true), "1970-01-01 00:00:00");
    EXPECT_EQ(platforma::DataLocala(1700000000, false), "2023-11-14 22:13");
    // With seconds the text has 19 characters, as in `2023-11-14 22:13:20`; the short form drops
    // the last three.
    EXPECT_EQ(platforma::DataLocala(1700000000, true).size(), 19u);
    EXPECT_TRUE(std::regex_match(platforma::AcumLocalCuMs(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})")));
    // The year of such a time does not fit the calendar structure of the C library, so the
    // conversion fails and the text is empty.
    EXPECT_EQ(platforma::DataLocala(std::numeric_limits<long long>::max(), true), "");
}

TEST(Timp, FirIdSiCeas) {
    const std::uint64_t inceput = platforma::Ms();
    std::uint64_t altFir = 0;
    // Joined within the same statement, so `altFir` is fully written before it is compared.
    std::thread([&] { altFir = platforma::IdFir(); }).join();
    EXPECT_NE(altFir, platforma::IdFir());
    EXPECT_EQ(platforma::IdFir(), static_cast<std::uint64_t>(getpid()));  // the main thread's id is the process id
    EXPECT_GE(platforma::Ms(), inceput);
}

TEST(Identificatori, IdNouAre16CifreHexazecimale) {
    std::set<std::string> vazute;
    for (int i = 0; i < 100; ++i) {
        const std::string id = platforma::IdNou();
        EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{16}"))) << id;
        vazute.insert(id);
    }
    // A repeated id would be swallowed by the set and leave fewer than 100. With 16 hexadecimal
    // digits, 64 bits, a chance repeat is out of the question in practice.
    EXPECT_EQ(vazute.size(), 100u);
}

TEST(Identificatori, MediuSiNumeCalculator) {
    const MediuTest v("VELTO_TEST_VARIABILA", "valoare");
    EXPECT_EQ(platforma::Mediu("VELTO_TEST_VARIABILA"), "valoare");
    EXPECT_EQ(platforma::Mediu("VELTO_TEST_LIPSA"), "");
    EXPECT_EQ(platforma::Mediu(nullptr), "");
    const std::string nume = platforma::NumeCalculator();
    EXPECT_FALSE(nume.empty());
    // The suffix is expected to be cut off, except when the name is exactly those 6 characters,
    // where cutting would leave nothing.
    EXPECT_FALSE(nume.size() > 6 && nume.ends_with(".local"));
}

}  // namespace
