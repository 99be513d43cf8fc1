#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "ControlModel.hpp"
#include "Jurnal.hpp"
#include "Salvari.hpp"
#include "Setari/Cadru/Salvare.hpp"

namespace {

namespace fs = std::filesystem;

// Called, when a test sets it, with each file descriptor the process is about to lock exclusively
// and waiting.
std::function<void(int)> laIncuiere;

}  // namespace

// The C library's lock, as every caller in this program meets it: a test looks at the moment a lock
// is about to be taken.
extern "C" int flock(int fd, int operatie) noexcept {
    if (operatie == LOCK_EX && laIncuiere) laIncuiere(fd);
    return static_cast<int>(syscall(SYS_flock, fd, operatie));
}

namespace {

// Archicad stopped dead while it saved over an existing file: a child process saves and is killed
// inside Archicad's save, its records in a support folder of the test's own.
class SalvareIntrerupta : public proba::Salvari {
protected:
    // The log keeps the place the process began it in (a line written first makes sure of it).
    std::wstring jurnalul = (jurnal::Scrie("proba: salvare intrerupta"), jurnal::Calea());
    fs::path suport = radacina / "suport";
    MediuTest xdg{"XDG_DATA_HOME", suport.c_str()};
    fs::path sabloane = documente / "Velto-ai/Sabloane";

    void SetUp() override {
        proba::Salvari::SetUp();
        fs::create_directories(suport);
        fs::create_directories(sabloane);
    }

    // A child process saves with `salveaza` and is killed inside Archicad's save, once it wrote
    // `scris` at `tinta` (nothing when empty).
    static bool OmoaraInTimpulSalvarii(const fs::path& tinta, const std::string& scris = "",
                                       const std::function<void()>& salveaza = {}) {
        const pid_t copil = fork();
        if (copil == 0) {
            gazda::control::LaApel("ACAPI_ProjectOperation_Save", [&] {
                if (!scris.empty()) std::ofstream(tinta, std::ios::binary) << scris;
                raise(SIGKILL);
            });
            if (salveaza)
                salveaza();
            else
                setari::SalveazaCa(tinta.string(), APIFType_TemplateFile);
            _exit(0);
        }
        int stare = 0;
        return copil > 0 && waitpid(copil, &stare, 0) == copil && WIFSIGNALED(stare) && WTERMSIG(stare) == SIGKILL;
    }

    static std::string Continut(const fs::path& p) {
        std::string c;
        return platforma::CitesteTot(p.wstring(), &c) ? c : "(lipsa)";
    }

    // The hidden files beside `tinta` that hold an old one (or, `fel` "intrerupt", what a save cut
    // off wrote).
    static std::vector<fs::path> Ascunse(const fs::path& tinta, const std::string& fel = "vechi") {
        std::vector<fs::path> r;
        for (const auto& e : fs::directory_iterator(tinta.parent_path()))
            if (e.path().filename().string().rfind("." + tinta.filename().string() + ".velto-" + fel + "-", 0) == 0)
                r.push_back(e.path());
        return r;
    }

    // Two saves over existing templates killed: "Alt.tpl" first, whose place something else then
    // takes (so the second save's repair leaves its old file aside), then "Birou.tpl".
    const fs::path birou = sabloane / "Birou.tpl", alt = sabloane / "Alt.tpl";
    void DouaSalvariOmorate() {
        Scrie(birou, "sablonul vechi\n\x01");
        Scrie(alt, "alt sablon vechi");
        ASSERT_TRUE(OmoaraInTimpulSalvarii(alt));
        Scrie(alt, "scris de altcineva");
        ASSERT_TRUE(OmoaraInTimpulSalvarii(birou));
        EXPECT_FALSE(fs::exists(birou));
        ASSERT_EQ(Ascunse(birou).size(), 1u);
        ASSERT_EQ(Ascunse(alt).size(), 1u);
    }
};

// Only the hidden old file is left, and the log named it before the save. The next start puts it
// back byte for byte; where something took its place, that is kept aside, hidden, and the user
// hears where; then nothing is left to say.
TEST_F(SalvareIntrerupta, UrmatoareaPornirePuneLaLocSiSpuneUndeECeSeScrisese) {
    ASSERT_NO_FATAL_FAILURE(DouaSalvariOmorate());
    const std::vector<fs::path> ascunsBirou = Ascunse(birou);
    EXPECT_NE(Continut(fs::path(jurnalul))
                  .find("salvare: fisierul vechi " + birou.string() + " sta deoparte ca " + ascunsBirou[0].string() +
                        " cat se salveaza"),
              std::string::npos);

    const std::vector<std::string> spuse = setari::ReparaSalvarile(true);
    EXPECT_EQ(Continut(birou), "sablonul vechi\n\x01");
    EXPECT_TRUE(Ascunse(birou).empty());
    EXPECT_EQ(Continut(alt), "alt sablon vechi");
    EXPECT_TRUE(Ascunse(alt).empty());
    const std::vector<fs::path> intrerupt = Ascunse(alt, "intrerupt");
    ASSERT_EQ(intrerupt.size(), 1u);
    EXPECT_EQ(Continut(intrerupt[0]), "scris de altcineva");
    ASSERT_EQ(spuse.size(), 1u);
    EXPECT_EQ(spuse[0], "O salvare VELTO peste „" + alt.string() +
                            "” s-a întrerupt când Archicad s-a oprit. Fișierul de dinainte e pus la loc; ce apucase să scrie "
                            "salvarea e păstrat alături, ascuns, ca „" +
                            intrerupt[0].string() + "”.");
    EXPECT_TRUE(setari::ReparaSalvarile(true).empty());
}

// Archicad killed while it writes the file, at three points, for both domains that save: the next
// start puts the old file back byte for byte, and what the save wrote, whole or half, is kept
// aside under a name the user is told; a save killed before it wrote leaves nothing to say.
TEST_F(SalvareIntrerupta, CeScriaSalvareaTaiataStaDeoparteIarVechiulRevine) {
    const fs::path veche = documente / "Velto-ai/Versiuni vechi/Casa AC28.pln";
    const std::string proiect(4096, 'p');
    const struct {
        const char* caz;
        fs::path tinta;
        std::string scris;
        std::function<void()> salveaza;
    } cazuri[] = {
        {"sablon, nimic scris", birou, "",
         [] { Ruleaza(proba::Setare("sablon", "salveaza", R"("nume":"Birou","suprascrie":true)")); }},
        {"sablon, jumatate", birou, proiect.substr(0, 2048),
         [] { Ruleaza(proba::Setare("sablon", "salveaza", R"("nume":"Birou","suprascrie":true)")); }},
        {"versiune veche, jumatate", veche, proiect.substr(0, 2048),
         [] { Ruleaza(proba::Setare("versiune_veche", "salveaza", R"("versiune":28,"nume":"Casa AC28","suprascrie":true)")); }},
        {"versiune veche, tot", veche, proiect,
         [] { Ruleaza(proba::Setare("versiune_veche", "salveaza", R"("versiune":28,"nume":"Casa AC28","suprascrie":true)")); }},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.caz);
        const std::string vechi(100, 'v');
        Scrie(c.tinta, vechi);
        ASSERT_TRUE(OmoaraInTimpulSalvarii(c.tinta, c.scris, c.salveaza));
        const std::vector<std::string> spuse = setari::ReparaSalvarile(true);
        EXPECT_EQ(Continut(c.tinta), vechi);
        EXPECT_TRUE(Ascunse(c.tinta).empty());
        const std::vector<fs::path> intrerupt = Ascunse(c.tinta, "intrerupt");
        ASSERT_EQ(intrerupt.size(), c.scris.empty() ? 0u : 1u);
        ASSERT_EQ(spuse.size(), intrerupt.size());
        if (!intrerupt.empty()) {
            EXPECT_EQ(Continut(intrerupt[0]), c.scris);
            EXPECT_NE(spuse[0].find("ca „" + intrerupt[0].string() + "”."), std::string::npos) << spuse[0];
            fs::remove(intrerupt[0]);
        }
        EXPECT_TRUE(setari::ReparaSalvarile(true).empty());
    }
}

// Without a new start, the next save puts the old file back before it saves anything; an old file
// that cannot go back yet waits for the start to be told.
TEST_F(SalvareIntrerupta, UrmatoareaSalvarePuneLaLoc) {
    ASSERT_NO_FATAL_FAILURE(DouaSalvariOmorate());
    EXPECT_EQ(Ruleaza(proba::Setare("sablon", "salveaza", R"("nume":"Nou")")), "");
    EXPECT_EQ(Continut(birou), "sablonul vechi\n\x01");
    EXPECT_EQ(Ascunse(alt).size(), 1u);
    EXPECT_EQ(setari::ReparaSalvarile(true).size(), 1u);
}

// The path an open file descriptor names.
fs::path CaleaLui(int fd) {
    std::error_code ec;
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
}

// A lock on `cale` that no one else holds could be taken now (and is let go at once).
bool Liber(const fs::path& cale, int deschidere) {
    const int fd = open(cale.c_str(), deschidere | O_CLOEXEC);
    if (fd < 0) return false;
    const bool liber = syscall(SYS_flock, fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return liber;
}

// When a save's record is locked, the folder holds no record that a repair could take for a dead
// save's, and no repair is going through the folder: another Archicad starting then leaves it.
TEST_F(SalvareIntrerupta, InregistrareaSeVedeDoarIncuiata) {
    Scrie(birou, "sablonul vechi");
    setari::ReparaSalvarile(true);  // makes the records' folder
    const fs::path dosar = fs::canonical(suport / "VELTO/salvari");
    int incuieri = 0;
    laIncuiere = [&](int fd) {
        if (CaleaLui(fd).parent_path() != dosar) return;
        ++incuieri;
        for (const auto& e : fs::directory_iterator(dosar)) {
            if (e.path().extension() == ".salvare") {
                EXPECT_FALSE(Liber(e.path(), O_RDONLY)) << e.path();
            }
        }
        EXPECT_FALSE(Liber(dosar, O_RDONLY | O_DIRECTORY));
    };
    const setari::Salvat s = setari::SalveazaCa(birou.string(), APIFType_TemplateFile);
    laIncuiere = nullptr;
    EXPECT_EQ(s.cod, NoError);
    EXPECT_EQ(s.eroare, "");
    EXPECT_EQ(incuieri, 1);
    EXPECT_TRUE(fs::is_empty(dosar));
}

// Another Archicad starting while a save runs: it clears a record that never got its name (its
// Archicad stopped while writing it), and leaves the live save's record and old file alone.
TEST_F(SalvareIntrerupta, PornireaAltuiArchicadLasaSalvareaVie) {
    Scrie(birou, "sablonul vechi");
    setari::ReparaSalvarile(true);
    const fs::path dosar = suport / "VELTO/salvari";
    std::vector<std::string> spuse = {"(nu s-a reparat)"};
    std::size_t inregistrari = 0, ascunse = 0;
    gazda::control::LaApel("ACAPI_ProjectOperation_Save", [&] {
        Scrie(dosar / "0123456789abcdef.scriere", birou.string() + "\n");
        spuse = setari::ReparaSalvarile(true);
        for (const auto& e : fs::directory_iterator(dosar)) inregistrari += e.path().extension() == ".salvare";
        ascunse = Ascunse(birou).size();
    });
    const setari::Salvat s = setari::SalveazaCa(birou.string(), APIFType_TemplateFile);
    EXPECT_EQ(s.eroare, "");
    EXPECT_TRUE(spuse.empty());
    EXPECT_EQ(inregistrari, 1u);
    EXPECT_EQ(ascunse, 1u);
    EXPECT_TRUE(fs::is_empty(dosar));
    EXPECT_TRUE(Ascunse(birou).empty());
    EXPECT_NE(Continut(birou), "sablonul vechi");
}

}  // namespace
