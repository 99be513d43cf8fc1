#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "ControlModel.hpp"
#include "Jurnal.hpp"
#include "Salvari.hpp"
#include "Setari/Cadru/Salvare.hpp"

namespace {

namespace fs = std::filesystem;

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

    static bool OmoaraInTimpulSalvarii(const fs::path& tinta) {
        const pid_t copil = fork();
        if (copil == 0) {
            gazda::control::LaApel("ACAPI_ProjectOperation_Save", [] { raise(SIGKILL); });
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

    // The hidden files beside `tinta` that hold an old one.
    static std::vector<fs::path> Ascunse(const fs::path& tinta) {
        std::vector<fs::path> r;
        for (const auto& e : fs::directory_iterator(tinta.parent_path()))
            if (e.path().filename().string().rfind("." + tinta.filename().string() + ".velto-vechi-", 0) == 0)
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
// back byte for byte where nothing took its place, and tells the user where it is where something
// did; then nothing is left to say.
TEST_F(SalvareIntrerupta, UrmatoareaPornirePuneLaLocSauSpuneUndeE) {
    ASSERT_NO_FATAL_FAILURE(DouaSalvariOmorate());
    const std::vector<fs::path> ascunsBirou = Ascunse(birou), ascunsAlt = Ascunse(alt);
    EXPECT_NE(Continut(fs::path(jurnalul))
                  .find("salvare: fisierul vechi " + birou.string() + " sta deoparte ca " + ascunsBirou[0].string() +
                        " cat se salveaza"),
              std::string::npos);

    const std::vector<std::string> spuse = setari::ReparaSalvarile(true);
    EXPECT_EQ(Continut(birou), "sablonul vechi\n\x01");
    EXPECT_TRUE(Ascunse(birou).empty());
    EXPECT_EQ(Continut(alt), "scris de altcineva");
    EXPECT_EQ(Continut(ascunsAlt[0]), "alt sablon vechi");
    ASSERT_EQ(spuse.size(), 1u);
    EXPECT_EQ(spuse[0], "O salvare VELTO peste „" + alt.string() +
                            "” s-a întrerupt când Archicad s-a oprit. Fișierul de dinainte e păstrat alături, ascuns, ca „" +
                            ascunsAlt[0].string() + "”: în locul lui e acum alt fișier.");
    EXPECT_TRUE(setari::ReparaSalvarile(true).empty());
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

}  // namespace
