#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <regex>

#include "ControlSystemServices.hpp"
#include "Mediu.hpp"
#include "comun/Arhiva.hpp"
#include "comun/Semnare.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string Citeste(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The add-on installed in an Add-Ons folder of the test's own (its program a hard link of the built
// one), an update-signing key made with openssl, and every package signed by the product's team.
class Actualizare : public Mediu {
public:
    using Mediu::profil;
    using Mediu::serviciu;
    fs::path addOns, pachet, vechi;
    std::unique_ptr<semnare::CheieOpenSsl> cheie;
    std::vector<std::string> laInceput;

    void SetUp() override {
        Mediu::SetUp();
        addOns = profil / "Add-Ons";
        pachet = addOns / "VELTO.bundle";
        vechi = profil / "share/VELTO/vechi";
        PuneAddOnul();
        fs::create_directories(profil / "chei");
        cheie = std::make_unique<semnare::CheieOpenSsl>((profil / "chei").string(), "actualizare");
        ASSERT_TRUE(cheie->Valida());
        setenv("VELTO_CHEIE_ACTUALIZARE", semnare::Hex(cheie->Punct()).c_str(), 1);
        gazda::control::UitaServiciileSistemului();
        gazda::control::SemnaturaDeCod({gazda::control::VerdictSemnatura::Fel::Valida, 0, "VELTO7AIRO"});
        laInceput = arhiva::Continut(addOns.string());
    }

    // The built add-on as a bundle in the Add-Ons folder, in place of whatever is there.
    void PuneAddOnul() {
        const fs::path modul = VELTO_MODUL;
        fs::remove_all(pachet);
        fs::create_directories(pachet / "Contents/MacOS");
        fs::create_directories(pachet / "Contents/Resources");
        std::error_code ec;
        fs::create_hard_link(modul, pachet / "Contents/MacOS/VELTO", ec);
        if (ec) fs::copy_file(modul, pachet / "Contents/MacOS/VELTO");
        fs::copy_file(modul.parent_path() / "velto-schimba", pachet / "Contents/MacOS/velto-schimba");
        fs::copy_file(modul.parent_path().parent_path() / "Resources/Resurse.json", pachet / "Contents/Resources/Resurse.json");
    }

    void TearDown() override {
        Mediu::TearDown();
        unsetenv("VELTO_CHEIE_ACTUALIZARE");
        unsetenv("VELTO_PROBA_FARA_SCRIERE");
        gazda::control::UitaServiciileSistemului();
    }

    // Loads the add-on from the test's Add-Ons folder and waits until its hello noted the usage
    // file there: only then is it sure that an update would land in the test's folder.
    void PornesteDinAddOns() {
        ASSERT_EQ(gazda::control::IncarcaAddOn(pachet.string()), "");
        incarcat = true;
        ASSERT_TRUE(Pana([&] { return fs::exists(addOns / "VELTO.bundle.folosit"); }));
    }

    std::string Oferta(const std::string& versiune, const std::string& sha, const std::string& semnatura) {
        return R"({"versiune":")" + versiune + R"(","sha256":")" + sha + R"(","semnatura":")" + semnatura + R"("})";
    }

    std::string Semneaza(const std::string& versiune, const std::string& sha, int major = 29) {
        return semnare::Hex(cheie->Semneaza("VELTO-actualizare|mac|" + std::to_string(major) + "|" + versiune + "|" + sha));
    }

    // The offer comes with the next hello: the service forgets the session, so the loop says hello again.
    // Returns once that hello was sent (a command queued later is answered after the offer was handled).
    void Ofera(const std::string& oferta, const std::string& octeti) {
        const std::size_t saluturi = serviciu->Cereri("/archicad/salut").size();
        serviciu->SeteazaPachet(octeti);
        serviciu->SeteazaActualizare(oferta);
        serviciu->UitaSesiunile();
        ASSERT_TRUE(Cereri("/archicad/salut", saluturi + 1));
    }

    std::string Zip(const std::vector<arhiva::Intrare>& intrari) {
        std::string z = arhiva::Zip((profil / "pachet.zip").string(), intrari);
        fs::remove(profil / "pachet.zip");
        return z;
    }

    // The text of the update's announcement, once it was shown.
    std::string Anuntul() {
        std::string text;
        Pana([&] {
            for (const auto& a : gazda::control::Afisari())
                if (a.mare == "Actualizarea VELTO") text = a.mic;
            return !text.empty();
        });
        return text;
    }

    bool InJurnal(const std::string& rand) {
        return Pana([&] { return Jurnalul().find(rand) != std::string::npos; });
    }

    // The loop went on past the offer: a command is answered.
    void LegaturaMergeMaiDeparte(const std::string& id) {
        serviciu->AdaugaComanda({id, "rezumat", "{}"});
        EXPECT_NE(Raspunsul(id), "");
    }

    void OpritInTimpulInstalarii(const std::function<void()>& inCopil);

    std::vector<std::string> Vechi() { return arhiva::Continut(vechi.string()); }
    // The copies put aside in this Archicad's old-versions folder (the start makes it, empty).
    std::vector<std::string> PuseDeoparte() { return arhiva::Continut((vechi / "e2e").string()); }

    // Nothing changed: the Add-Ons folder holds what it held, plus the usage file; no old copy
    // was put aside; no work folder is left anywhere.
    void NimicSchimbat() {
        std::vector<std::string> asteptat = laInceput;
        asteptat.push_back("VELTO.bundle.folosit");
        std::sort(asteptat.begin(), asteptat.end());
        EXPECT_EQ(arhiva::Continut(addOns.string()), asteptat);
        EXPECT_TRUE(PuseDeoparte().empty());
    }
};

TEST_F(Actualizare, PachetulBunIntraInLoculAddOnuluiPentruPornireaUrmatoare) {
    PornesteDinAddOns();
    auto intrari = arhiva::Pachet("VELTO 0.9.59");
    intrari.push_back(arhiva::Fisier("__MACOSX/._VELTO.bundle"));
    intrari.push_back(arhiva::Fisier(".DS_Store"));
    const std::string zip = Zip(intrari);
    ASSERT_FALSE(zip.empty());
    gazda::control::Apasa(2);  // "Actualizează"
    gazda::control::Apasa(1);  // the announcement's "OK"
    std::string sha = semnare::Sha256(zip);
    for (char& c : sha) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));  // the service writes capitals
    Ofera(Oferta("0.9.59", sha, Semneaza("0.9.59", sha)), zip);

    EXPECT_EQ(Anuntul(), "VELTO 0.9.59 e instalat. Intră în lucru la următoarea pornire a lui Archicad.");
    EXPECT_TRUE(InJurnal("actualizare la 0.9.59: instalata"));
    EXPECT_TRUE(InJurnal("actualizare: pusa in dosarul add-on-ului, fara drepturi speciale; cea veche in "));
    // The consent named the version.
    bool intrebat = false;
    for (const auto& a : gazda::control::Afisari()) intrebat = intrebat || a.mare == "E disponibilă versiunea nouă VELTO 0.9.59";
    EXPECT_TRUE(intrebat);
    // The download asked for this Archicad's package on the connection's session.
    auto descarcari = serviciu->Cereri("/archicad/actualizare");
    ASSERT_EQ(descarcari.size(), 1u);
    EXPECT_EQ(descarcari[0].Parametru("ac"), "29");
    EXPECT_EQ(descarcari[0].Parametru("sesiune"), serviciu->Sesiune());

    // The new bundle is in place; the running one lies in the old-versions folder; no work folder is left.
    EXPECT_EQ(Citeste(pachet / "Contents/MacOS/VELTO"), "VELTO 0.9.59");
    EXPECT_EQ(arhiva::Continut(addOns.string()),
              (std::vector<std::string>{"VELTO.bundle", "VELTO.bundle.folosit", "VELTO.bundle/Contents",
                                        "VELTO.bundle/Contents/Info.plist", "VELTO.bundle/Contents/MacOS",
                                        "VELTO.bundle/Contents/MacOS/VELTO"}));
    auto pusDeoparte = Vechi();
    ASSERT_FALSE(pusDeoparte.empty());
    bool programulVechi = false;
    for (const auto& p : pusDeoparte)
        programulVechi = programulVechi || std::regex_match(p, std::regex("e2e/[0-9a-f]{16}/VELTO.bundle/Contents/MacOS/VELTO"));
    EXPECT_TRUE(programulVechi);
    EXPECT_EQ(gazda::control::SemnaturiVerificate().size(), 1u);
    LegaturaMergeMaiDeparte("dupa");
}

// Archicad killed while it installs an update, at the point `inCopil` arranges: an add-on is in
// place, the new one, whole. The Archicad is a child process that loads the add-on and is killed there.
void Actualizare::OpritInTimpulInstalarii(const std::function<void()>& inCopil) {
    const std::string zip = Zip(arhiva::Pachet("VELTO 0.9.59"));
    ASSERT_FALSE(zip.empty());
    const std::string sha = semnare::Sha256(zip);
    const pid_t copil = fork();
    if (copil == 0) {
        inCopil();
        gazda::control::Apasa(2);  // "Actualizează"
        gazda::control::Apasa(1);
        if (!gazda::control::IncarcaAddOn(pachet.string()).empty()) _exit(2);
        gazda::control::RuleazaPanaCand([] { return false; }, 60s);
        _exit(3);
    }
    ASSERT_GT(copil, 0);
    int stare = 0;
    const auto sfarsit = [&] { return waitpid(copil, &stare, WNOHANG) == copil; };
    ASSERT_TRUE(Pana([&] { return fs::exists(addOns / "VELTO.bundle.folosit") || sfarsit(); }, 30s));
    Ofera(Oferta("0.9.59", sha, Semneaza("0.9.59", sha)), zip);
    if (!Pana(sfarsit, 60s)) {
        kill(copil, SIGKILL);
        waitpid(copil, &stare, 0);
        FAIL() << "the child was not stopped inside the installation";
    }
    ASSERT_TRUE(WIFSIGNALED(stare) && WTERMSIG(stare) == SIGKILL) << stare;
    EXPECT_EQ(Citeste(pachet / "Contents/MacOS/VELTO"), "VELTO 0.9.59");
    EXPECT_TRUE(fs::exists(pachet / "Contents/Info.plist"));
}

// Killed right after the add-on in use was moved out (the Trash stands in for the old-versions
// folder, which cannot be made).
TEST_F(Actualizare, UnArchicadOpritInTimpulInstalariiLasaUnAddOn) {
    fs::create_directories(profil / "share/VELTO");
    std::ofstream(profil / "share/VELTO/vechi") << "un fisier in locul dosarului";
    OpritInTimpulInstalarii([] { gazda::control::DupaCos([] { raise(SIGKILL); }); });
}

// Add-Ons the user may not write: the bundle's tool, run with the administrator's rights, swaps the
// new bundle in; killed right after it, before the old copy was put aside.
TEST_F(Actualizare, CuDrepturiDeAdministratorOpritDupaSchimbareLasaAddOnulNou) {
    OpritInTimpulInstalarii([] {
        setenv("VELTO_PROBA_FARA_SCRIERE", "1", 1);
        gazda::control::DrepturiDeAdministrator(true);
        gazda::control::DupaAdministrator([] { raise(SIGKILL); });
    });
}

TEST_F(Actualizare, CuDrepturiDeAdministratorPachetulIntraIntrUnPas) {
    setenv("VELTO_PROBA_FARA_SCRIERE", "1", 1);
    gazda::control::DrepturiDeAdministrator(true);
    PornesteDinAddOns();
    const std::string zip = Zip(arhiva::Pachet("VELTO 0.9.59"));
    ASSERT_FALSE(zip.empty());
    gazda::control::Apasa(2);
    gazda::control::Apasa(1);
    const std::string sha = semnare::Sha256(zip);
    Ofera(Oferta("0.9.59", sha, Semneaza("0.9.59", sha)), zip);

    EXPECT_EQ(Anuntul(), "VELTO 0.9.59 e instalat. Intră în lucru la următoarea pornire a lui Archicad.");
    EXPECT_TRUE(InJurnal("actualizare: pusa cu drepturi de administrator; cea veche in "));
    EXPECT_EQ(Citeste(pachet / "Contents/MacOS/VELTO"), "VELTO 0.9.59");
    // One run swapped the two: the tool of the bundle in use, the new bundle and the add-on's place.
    const auto rulari = gazda::control::RulariCaAdministrator();
    ASSERT_FALSE(rulari.empty());
    ASSERT_EQ(rulari[0].size(), 3u);
    EXPECT_EQ(rulari[0][0], (pachet / "Contents/MacOS/velto-schimba").string());
    EXPECT_EQ(rulari[0][2], pachet.string());
    bool programulVechi = false;
    for (const auto& p : Vechi())
        programulVechi = programulVechi || std::regex_match(p, std::regex("e2e/[0-9a-f]{16}/VELTO.bundle/Contents/MacOS/VELTO"));
    EXPECT_TRUE(programulVechi);
    LegaturaMergeMaiDeparte("dupa");
}

// One offer that must not be installed: how it is made, and what the user or the log is told.
struct Refuz {
    const char* nume;
    std::function<void(Actualizare&)> pregateste;  // queues the answers and makes the offer
    std::string dupa;                              // the announcement, or the log line when none is shown
    bool anunt = true;
};

void PrintTo(const Refuz& r, std::ostream* os) { *os << r.nume; }

std::vector<arhiva::Intrare> Bun() { return arhiva::Pachet("VELTO 0.9.59"); }

std::vector<arhiva::Intrare> Cu(std::vector<arhiva::Intrare> intrari, const std::vector<arhiva::Intrare>& inPlus) {
    intrari.insert(intrari.end(), inPlus.begin(), inPlus.end());
    return intrari;
}

// The user agrees and then reads the announcement; the offer is signed for this package.
std::function<void(Actualizare&)> Semnat(std::vector<arhiva::Intrare> intrari, std::function<void()> inainte = {}) {
    return [intrari, inainte](Actualizare& t) {
        if (inainte) inainte();
        gazda::control::Apasa(2);
        gazda::control::Apasa(1);
        const std::string zip = t.Zip(intrari);
        const std::string sha = semnare::Sha256(zip);
        t.Ofera(t.Oferta("0.9.59", sha, t.Semneaza("0.9.59", sha)), zip);
    };
}

const std::string kNuS = "Actualizarea nu s-a făcut: ";
const std::string kRamane = ". Add-on-ul rămâne pe versiunea de acum.";

const Refuz kRefuzuri[] = {
    {"SemnaturaFalsa",
     [](Actualizare& t) {
         const std::string zip = t.Zip(Bun());
         const std::string sha = semnare::Sha256(zip);
         semnare::CheieOpenSsl alta((t.profil / "chei").string(), "alta");
         t.Ofera(t.Oferta("0.9.59", sha, semnare::Hex(alta.Semneaza("VELTO-actualizare|mac|29|0.9.59|" + sha))), zip);
     },
     "actualizare: oferta 0.9.59 cu semnatura GRESITA; ignorata", false},
    {"SemnataPentruAltArchicad",
     [](Actualizare& t) {
         const std::string zip = t.Zip(Bun());
         const std::string sha = semnare::Sha256(zip);
         t.Ofera(t.Oferta("0.9.59", sha, t.Semneaza("0.9.59", sha, 28)), zip);
     },
     "actualizare: oferta 0.9.59 cu semnatura GRESITA; ignorata", false},
    {"PachetSchimbat",
     [](Actualizare& t) {
         gazda::control::Apasa(2);
         gazda::control::Apasa(1);
         const std::string zip = t.Zip(Bun());
         const std::string sha = semnare::Sha256(zip);
         std::string schimbat = zip;
         schimbat[schimbat.size() / 2] ^= 1;
         t.Ofera(t.Oferta("0.9.59", sha, t.Semneaza("0.9.59", sha)), schimbat);
     },
     kNuS + "fisierul descarcat nu are amprenta asteptata" + kRamane},
    {"DouaPachete", Semnat(Cu(Bun(), Cu(arhiva::Pachet("alt", "Copie/VELTO.bundle"), {arhiva::Fisier("CITESTE.txt")}))),
     kNuS + "pachetul nu contine exact un VELTO.bundle" + kRamane},
    {"PachetulInAltDosar", Semnat(arhiva::Pachet("VELTO 0.9.59", "Dosar/VELTO.bundle")),
     kNuS + "pachetul nu contine exact un VELTO.bundle" + kRamane},
    {"FaraProgram", Semnat({arhiva::Fisier("VELTO.bundle/Contents/Info.plist")}),
     kNuS + "pachetul nu contine exact un VELTO.bundle" + kRamane},
    {"CaleCareIese", Semnat(Cu(Bun(), {arhiva::Fisier("../../evadat")})),
     kNuS + "pachetul descarcat nu s-a putut dezarhiva" + kRamane},
    {"LegaturaCareIese", Semnat(Cu(Bun(), {arhiva::Legatura("VELTO.bundle/Contents/Resources", "/etc")})),
     kNuS + "pachetul descarcat nu s-a putut dezarhiva" + kRamane},
    {"FaraSemnaturaDeCod", Semnat(Bun(), [] { gazda::control::SemnaturaDeCod({}); }),
     kNuS + "versiunea noua nu are semnatura de cod" + kRamane},
    {"SemnaturaDeCodInvalida",
     Semnat(Bun(),
            [] {
                gazda::control::SemnaturaDeCod({gazda::control::VerdictSemnatura::Fel::Invalida, -67061, ""});
            }),
     kNuS + "semnatura de cod a versiunii noi nu e valida (cod -67061)" + kRamane},
    {"SemnatDeAltaEchipa",
     Semnat(Bun(),
            [] {
                gazda::control::SemnaturaDeCod({gazda::control::VerdictSemnatura::Fel::Valida, 0, "ABCDE12345"});
            }),
     kNuS + "versiunea noua e semnata de alta echipa (ABCDE12345)" + kRamane},
    {"SchimbareCuDrepturiFaraEfect",  // the administrator's tool says it swapped and did not
     [](Actualizare& t) {
         setenv("VELTO_PROBA_FARA_SCRIERE", "1", 1);
         gazda::control::DrepturiDeAdministrator(true);
         const fs::path unealta = t.pachet / "Contents/MacOS/velto-schimba";
         fs::remove(unealta);
         std::ofstream(unealta) << "#!/bin/sh\nexit 0\n";
         fs::permissions(unealta, fs::perms::owner_all);
         Semnat(Bun())(t);
     },
     kNuS + "mutarea cu drepturi de administrator n-a pus versiunea noua in loc" + kRamane},
    {"ConsimtamantRefuzat",
     [](Actualizare& t) {
         gazda::control::Apasa(1);  // "Renunță"
         const std::string zip = t.Zip(Bun());
         const std::string sha = semnare::Sha256(zip);
         t.Ofera(t.Oferta("0.9.59", sha, t.Semneaza("0.9.59", sha)), zip);
     },
     "actualizare la 0.9.59: refuzata sau fara raspuns", false},
    {"DescarcareEsuata",  // the service has no package: 404, a new hello, 404 again
     [](Actualizare& t) {
         gazda::control::Apasa(2);
         gazda::control::Apasa(1);
         const std::string sha = semnare::Sha256(t.Zip(Bun()));
         t.Ofera(t.Oferta("0.9.59", sha, t.Semneaza("0.9.59", sha)), "");
     },
     "Versiunea 0.9.59 nu s-a putut descărca (HTTP 404)" + kRamane},
};

class Refuzuri : public Actualizare, public ::testing::WithParamInterface<Refuz> {};

// Each offer that must not be installed leaves the add-on as it was, and the connection goes on.
TEST_P(Refuzuri, NuSchimbaNimicPeDisc) {
    const Refuz& c = GetParam();
    PornesteDinAddOns();
    c.pregateste(*this);
    if (c.anunt)
        EXPECT_EQ(Anuntul(), c.dupa);
    else
        EXPECT_TRUE(InJurnal(c.dupa));
    LegaturaMergeMaiDeparte("dupa");
    NimicSchimbat();
    EXPECT_EQ(gazda::control::RaspunsuriLipsa(), 0);
    EXPECT_EQ(gazda::control::RaspunsuriRamase(), 0u);
    const auto descarcari = serviciu->Cereri("/archicad/actualizare");
    if (std::string(c.nume) == "DescarcareEsuata") {
        // A new hello came between the two downloads, and the second used its session.
        ASSERT_EQ(descarcari.size(), 2u);
        EXPECT_NE(descarcari[0].Parametru("sesiune"), descarcari[1].Parametru("sesiune"));
        EXPECT_EQ(descarcari[1].Parametru("sesiune"), serviciu->Sesiune());
    } else {
        EXPECT_EQ(descarcari.size(), c.anunt ? 1u : 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Actualizare, Refuzuri, ::testing::ValuesIn(kRefuzuri),
                         [](const ::testing::TestParamInfo<Refuz>& i) { return std::string(i.param.nume); });

TEST_F(Actualizare, OferteleVechiSauStricateSuntIgnorateFaraUrma) {
    PornesteDinAddOns();
    const std::string zip = Zip(arhiva::Pachet("VELTO"));
    const std::string sha = semnare::Sha256(zip);
    for (const auto& [versiune, s] : std::vector<std::pair<std::string, std::string>>{
             {"0.9.58", sha}, {"0.9.57", sha}, {"0.9.59", sha.substr(1)}, {"0.9.59", sha + "0"}, {"", sha}}) {
        Ofera(Oferta(versiune, s, Semneaza(versiune, s)), zip);
        LegaturaMergeMaiDeparte("dupa " + versiune + " " + std::to_string(s.size()));
    }
    EXPECT_TRUE(serviciu->Cereri("/archicad/actualizare").empty());
    EXPECT_TRUE(gazda::control::Afisari().empty());
    EXPECT_EQ(Jurnalul().find("actualizare"), std::string::npos) << Jurnalul();
    NimicSchimbat();
}

// A bad signature is logged once per version and run; the user sees nothing.
TEST_F(Actualizare, SemnaturaGresitaSeNoteazaOSinguraData) {
    PornesteDinAddOns();
    const std::string zip = Zip(arhiva::Pachet("VELTO"));
    const std::string sha = semnare::Sha256(zip);
    const std::string scurta = Semneaza("0.9.59", sha).substr(0, 126);  // 63 bytes
    for (const char* id : {"prima", "a doua"}) {
        Ofera(Oferta("0.9.59", sha, scurta), zip);
        LegaturaMergeMaiDeparte(id);
    }
    const std::string jurnal = Jurnalul();
    const std::string rand = "actualizare: oferta 0.9.59 cu semnatura GRESITA; ignorata";
    ASSERT_NE(jurnal.find(rand), std::string::npos);
    EXPECT_EQ(jurnal.find(rand, jurnal.find(rand) + 1), std::string::npos);
    EXPECT_TRUE(gazda::control::Afisari().empty());
    NimicSchimbat();
}

// After a failed download the offer may come back at later hellos twice; after the third failure
// the version rests until the next start.
TEST_F(Actualizare, DupaATreiaDescarcareEsuataNuMaiIntreaba) {
    PornesteDinAddOns();
    const std::string sha = semnare::Sha256(Zip(arhiva::Pachet("VELTO")));
    for (int i = 0; i < 4; ++i) {
        if (i < 3) {
            gazda::control::Apasa(2);
            gazda::control::Apasa(1);
        }
        Ofera(Oferta("0.9.59", sha, Semneaza("0.9.59", sha)), "");
        LegaturaMergeMaiDeparte("dupa " + std::to_string(i));
    }
    int intrebari = 0;
    int anunturi = 0;
    for (const auto& a : gazda::control::Afisari()) {
        intrebari += a.mare == "E disponibilă versiunea nouă VELTO 0.9.59";
        anunturi += a.mare == "Actualizarea VELTO";
    }
    EXPECT_EQ(intrebari, 3);
    EXPECT_EQ(anunturi, 3);
    EXPECT_EQ(gazda::control::RaspunsuriLipsa(), 0);
    NimicSchimbat();
}

TEST_F(Actualizare, DupaUn404DescarcaPeSesiuneaNouaSiRamanePeEa) {
    PornesteDinAddOns();
    const std::string zip = Zip(arhiva::Pachet("VELTO 0.9.60"));
    const std::string sha = semnare::Sha256(zip);
    gazda::control::Apasa(2);
    gazda::control::Apasa(1);
    serviciu->Raspunde("/archicad/actualizare", 404, R"({"mesaj":"sesiune necunoscuta"})");
    Ofera(Oferta("0.9.60", sha, Semneaza("0.9.60", sha)), zip);
    EXPECT_EQ(Anuntul(), "VELTO 0.9.60 e instalat. Intră în lucru la următoarea pornire a lui Archicad.");
    EXPECT_TRUE(InJurnal("actualizare: sesiunea expirase (serverul a repornit); descarc din nou pe sesiunea noua"));
    auto d = serviciu->Cereri("/archicad/actualizare");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[1].Parametru("sesiune"), serviciu->Sesiune());
    EXPECT_NE(d[0].Parametru("sesiune"), d[1].Parametru("sesiune"));
    serviciu->AdaugaComanda({"pe-noua", "rezumat", "{}"});
    auto r = Json(Raspunsul("pe-noua"));
    ASSERT_TRUE(r.IsObject());
    EXPECT_EQ(std::string(r["sesiune"].GetString()), serviciu->Sesiune());
    EXPECT_EQ(Citeste(pachet / "Contents/MacOS/VELTO"), "VELTO 0.9.60");
}

TEST_F(Actualizare, FisierulDeFolosireOpresteActualizareaCandIlFolosesteAltArchicad) {
    const long long acum = static_cast<long long>(std::time(nullptr));
    std::ofstream(addOns / "VELTO.bundle.folosit") << "28 " << acum - 10 * 86400 << "\n27 " << acum - 50 * 86400 << "\n";
    laInceput = arhiva::Continut(addOns.string());
    PornesteDinAddOns();
    ASSERT_TRUE(Pana([&] { return Citeste(addOns / "VELTO.bundle.folosit").find("29 ") != std::string::npos; }));
    // One line per Archicad, in ascending order, this one's time now.
    const std::string folosit = Citeste(addOns / "VELTO.bundle.folosit");
    EXPECT_TRUE(std::regex_match(folosit, std::regex("27 " + std::to_string(acum - 50 * 86400) + "\n28 " +
                                                     std::to_string(acum - 10 * 86400) + "\n29 [0-9]{10}\n")))
        << folosit;

    const std::string zip = Zip(arhiva::Pachet("VELTO 0.9.59"));
    const std::string sha = semnare::Sha256(zip);
    gazda::control::Apasa(1);
    Ofera(Oferta("0.9.59", sha, Semneaza("0.9.59", sha)), zip);
    const std::string anunt = Anuntul();
    EXPECT_EQ(anunt.rfind("Versiunea 0.9.59 nu se instalează singură aici: fișierul VELTO din dosarul „" + addOns.string() +
                              "” îl folosește și Archicad 28, iar actualizarea pentru Archicad 29 l-ar strica pentru acela.",
                          0),
              0u)
        << anunt;
    EXPECT_TRUE(InJurnal("actualizare la 0.9.59: NU, fisierul e folosit si de Archicad 28"));
    LegaturaMergeMaiDeparte("dupa");
    EXPECT_TRUE(serviciu->Cereri("/archicad/actualizare").empty());
    EXPECT_EQ(fs::file_size(pachet / "Contents/MacOS/VELTO"), fs::file_size(VELTO_MODUL));
    EXPECT_TRUE(PuseDeoparte().empty());
}

TEST_F(Actualizare, FisierulDeFolosireStricatSeRescrieCurat) {
    std::ofstream(addOns / "VELTO.bundle.folosit") << "30 abc 28 5\n";
    PornesteDinAddOns();
    ASSERT_TRUE(Pana([&] { return Citeste(addOns / "VELTO.bundle.folosit").find("29 ") != std::string::npos; }));
    EXPECT_TRUE(std::regex_match(Citeste(addOns / "VELTO.bundle.folosit"), std::regex("29 [0-9]{10}\n")));
}

// At start the replaced versions are deleted and stray copies beside the add-on are put aside;
// plain files and other folders stay.
TEST_F(Actualizare, PornireaCurataDosarulAddOnului) {
    fs::create_directories(vechi / "e2e/0123456789abcdef/VELTO.bundle/Contents");
    fs::create_directories(addOns / "VELTO.bundle.vechi/Contents");
    fs::create_directories(addOns / ".VELTO-actualizare-00000000000000aa/nou");
    fs::create_directories(addOns / "Altceva");
    std::ofstream(addOns / "VELTO.bundle.folosit") << "29 1700000000\n";
    std::ofstream(addOns / "VELTO.bundle.copie") << "un fisier, nu un pachet";
    PornesteDinAddOns();
    EXPECT_EQ(arhiva::Continut(addOns.string()),
              (std::vector<std::string>{"Altceva", "VELTO.bundle", "VELTO.bundle.copie", "VELTO.bundle.folosit",
                                        "VELTO.bundle/Contents", "VELTO.bundle/Contents/MacOS",
                                        "VELTO.bundle/Contents/MacOS/VELTO", "VELTO.bundle/Contents/MacOS/velto-schimba",
                                        "VELTO.bundle/Contents/Resources", "VELTO.bundle/Contents/Resources/Resurse.json"}));
    std::vector<std::string> scoase;
    for (const auto& p : Vechi())
        if (std::count(p.begin(), p.end(), '/') == 2) scoase.push_back(p);
    ASSERT_EQ(scoase.size(), 2u) << ::testing::PrintToString(Vechi());
    std::sort(scoase.begin(), scoase.end(),
              [](const std::string& a, const std::string& b) { return a.substr(21) < b.substr(21); });
    EXPECT_TRUE(std::regex_match(scoase[0], std::regex("e2e/[0-9a-f]{16}/\\.VELTO-actualizare-00000000000000aa"))) << scoase[0];
    EXPECT_TRUE(std::regex_match(scoase[1], std::regex("e2e/[0-9a-f]{16}/VELTO\\.bundle\\.vechi"))) << scoase[1];
    EXPECT_FALSE(fs::exists(vechi / "e2e/0123456789abcdef"));
    const std::string jurnal = Jurnalul();
    EXPECT_NE(jurnal.find("curatenie Add-Ons: VELTO.bundle.vechi scos in " + (vechi / "e2e").string()), std::string::npos);
    EXPECT_NE(jurnal.find("curatenie Add-Ons: .VELTO-actualizare-00000000000000aa scos in "), std::string::npos);
    EXPECT_LT(jurnal.find("curatenie Add-Ons"), jurnal.find("Initialize, add-on 0.9.58, cod 0"));
}

// The temporary folder of the test's own for the time of a test (the one of the host stand-in:
// TMPDIR, then "velto-" and the user's id), made empty.
class TemporarPropriu {
public:
    explicit TemporarPropriu(const fs::path& baza) : dosar_(baza / ("velto-" + std::to_string(getuid()))) {
        if (const char* v = std::getenv("TMPDIR")) vechi_ = v;
        fs::create_directories(dosar_);
        setenv("TMPDIR", baza.c_str(), 1);
    }
    ~TemporarPropriu() {
        if (vechi_)
            setenv("TMPDIR", vechi_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    const fs::path& Dosar() const { return dosar_; }
    // The names in it that begin as an installation's work folder.
    std::vector<std::string> DeLucru() const {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(dosar_))
            if (e.path().filename().string().rfind(".VELTO-actualizare-", 0) == 0) r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }

private:
    fs::path dosar_;
    std::optional<std::string> vechi_;
};

// Killed with the administrator's rights right after the swap, the installation leaves its work
// folder in the temporary folder, the package and the old copy in it: the next start deletes it.
TEST_F(Actualizare, PornireaStergeCeALasatInTemporarOActualizareOprita) {
    const TemporarPropriu temporar(profil / "tmp");
    OpritInTimpulInstalarii([] {
        setenv("VELTO_PROBA_FARA_SCRIERE", "1", 1);
        gazda::control::DrepturiDeAdministrator(true);
        gazda::control::DupaAdministrator([] { raise(SIGKILL); });
    });
    const std::vector<std::string> ramase = temporar.DeLucru();
    ASSERT_EQ(ramase.size(), 1u);
    ASSERT_TRUE(fs::exists(temporar.Dosar() / ramase[0] / "VELTO-mac.zip"));
    PuneAddOnul();  // the new one in place is the test's package, no program
    PornesteDinAddOns();
    EXPECT_TRUE(temporar.DeLucru().empty());
    EXPECT_TRUE(InJurnal("curatenie temporar: " + ramase[0] + " sters"));
}

// At start, what stopped installations left in the temporary folder goes, and only that: the work
// folder of an installation that still runs (in another Archicad) stays, and so do a link and a
// file of such a name; nothing is deleted through a link.
TEST_F(Actualizare, PornireaStergeDinTemporarDoarLucrulOpritAlActualizarii) {
    const TemporarPropriu temporar(profil / "tmp");
    const fs::path t = temporar.Dosar();
    const fs::path afara = profil / "afara";
    fs::create_directories(afara);
    std::ofstream(afara / "pastrat") << "al omului";
    fs::create_directories(t / ".VELTO-actualizare-00000000000000aa/nou/VELTO.bundle/Contents/MacOS");
    std::ofstream(t / ".VELTO-actualizare-00000000000000aa/VELTO-mac.zip") << "pachet";
    fs::create_directory_symlink(afara, t / ".VELTO-actualizare-00000000000000aa/nou/afara");
    fs::create_directories(t / ".VELTO-actualizare-00000000000000bb/nou");
    fs::create_directory_symlink(afara, t / ".VELTO-actualizare-00000000000000cc");
    std::ofstream(t / ".VELTO-actualizare-00000000000000dd") << "un fisier";
    fs::create_directories(t / "VELTO-planse");
    // The installation that still runs holds its work folder locked.
    const int vie = open((t / ".VELTO-actualizare-00000000000000bb").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(vie, 0);
    ASSERT_EQ(flock(vie, LOCK_EX), 0);
    PornesteDinAddOns();
    close(vie);
    EXPECT_EQ(temporar.DeLucru(),
              (std::vector<std::string>{".VELTO-actualizare-00000000000000bb", ".VELTO-actualizare-00000000000000cc",
                                        ".VELTO-actualizare-00000000000000dd"}));
    EXPECT_TRUE(fs::is_directory(t / ".VELTO-actualizare-00000000000000bb/nou"));
    EXPECT_TRUE(fs::is_symlink(t / ".VELTO-actualizare-00000000000000cc"));
    EXPECT_EQ(Citeste(afara / "pastrat"), "al omului");
    EXPECT_TRUE(fs::is_directory(t / "VELTO-planse"));
    const std::string jurnal = Jurnalul();
    EXPECT_NE(jurnal.find("curatenie temporar: .VELTO-actualizare-00000000000000aa sters"), std::string::npos);
    EXPECT_EQ(jurnal.find("curatenie temporar: .VELTO-actualizare-00000000000000bb"), std::string::npos);
}

// When the old-versions folder cannot be made, a stray copy goes to the Trash.
TEST_F(Actualizare, FaraDosarDeVersiuniVechiCopiaMergeLaGunoi) {
    fs::create_directories(profil / "share/VELTO");
    std::ofstream(profil / "share/VELTO/vechi") << "un fisier in locul dosarului";
    fs::create_directories(addOns / "VELTO.bundle.vechi");
    PornesteDinAddOns();
    EXPECT_FALSE(fs::exists(addOns / "VELTO.bundle.vechi"));
    EXPECT_TRUE(fs::is_directory(profil / "share/Trash/files/VELTO.bundle.vechi"));
    EXPECT_TRUE(fs::exists(profil / "share/Trash/info/VELTO.bundle.vechi.trashinfo"));
    EXPECT_NE(Jurnalul().find("curatenie Add-Ons: VELTO.bundle.vechi scos in " +
                              (profil / "share/Trash/files/VELTO.bundle.vechi").string()),
              std::string::npos);
}

// A copy that can go neither aside nor to the Trash stays, and the log says so.
TEST_F(Actualizare, CopiaCareNuSePoateScoateRamaneSiSeNoteaza) {
    fs::create_directories(profil / "share/VELTO");
    std::ofstream(profil / "share/VELTO/vechi") << "un fisier in locul dosarului";
    fs::create_directories(addOns / "VELTO.bundle.vechi");
    gazda::control::EsueazaCosul(-1);
    PornesteDinAddOns();
    EXPECT_TRUE(fs::is_directory(addOns / "VELTO.bundle.vechi"));
    EXPECT_NE(Jurnalul().find("curatenie Add-Ons: VELTO.bundle.vechi NU s-a putut scoate (dosar protejat?)"), std::string::npos);
}

}  // namespace
}  // namespace e2e
