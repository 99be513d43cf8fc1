// SIGTERM to the host program at any point of the connection: it ends within a second of the add-on's
// own waits (the goodbye's 3 s at most), leaves no thread behind (the process ends), says goodbye when
// it holds a session, and leaves every log line whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Serviciu.hpp"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Ceas = std::chrono::steady_clock;

// The goodbye's own time-out and a second more; a loaded machine with sanitizers still ends far sooner.
constexpr double kLimita = 4.0;

class Oprire : public ::testing::Test {
protected:
    std::unique_ptr<serviciu::Serviciu> serviciu;
    std::filesystem::path profil;
    pid_t pid = 0;

    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string baza = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/velto-oprire-XXXXXX";
        std::vector<char> cale(baza.begin(), baza.end());
        cale.push_back('\0');
        ASSERT_NE(mkdtemp(cale.data()), nullptr);
        profil = cale.data();
        std::filesystem::create_directories(profil / "share");
    }

    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (serviciu) serviciu->Opreste();
        std::error_code ec;
        std::filesystem::remove_all(profil, ec);
    }

    void PornesteServiciul(std::chrono::milliseconds asteptare) {
        serviciu = std::make_unique<serviciu::Serviciu>(serviciu::Optiuni{"cheie-de-proba", asteptare, 0});
        ASSERT_NE(serviciu->Port(), 0);
    }

    // The host program with the add-on's bundle, against the service, its waits at a hundredth;
    // its terminal is `intrare` when given (else nothing), its further arguments `extra`.
    void PornesteGazda(const std::vector<std::string>& extra = {}, int intrare = -1) {
        std::vector<std::string> env = {"HOME=" + profil.string(), "XDG_DATA_HOME=" + (profil / "share").string(),
                                        "VELTO_SERVER=" + serviciu->Adresa(), "VELTO_CHEIE_PROBA=" + serviciu->Cheie(),
                                        "VELTO_PROBA_SCARA_TIMP=0.01"};
        for (char** e = environ; *e != nullptr; ++e) {
            std::string v = *e;
            if (v.rfind("ASAN_", 0) == 0 || v.rfind("UBSAN_", 0) == 0 || v.rfind("PATH=", 0) == 0) env.push_back(v);
        }
        std::vector<std::string> arg = {VELTO_GAZDA, "--addon", VELTO_BUNDLE};
        arg.insert(arg.end(), extra.begin(), extra.end());
        std::vector<char*> a, e;
        for (auto& s : arg) a.push_back(s.data());
        a.push_back(nullptr);
        for (auto& s : env) e.push_back(s.data());
        e.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        if (intrare >= 0)
            posix_spawn_file_actions_adddup2(&fa, intrare, 0);
        else
            posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, (profil / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_EQ(posix_spawn(&pid, VELTO_GAZDA, &fa, nullptr, a.data(), e.data()), 0);
        posix_spawn_file_actions_destroy(&fa);
    }

    bool Cereri(const std::string& cale, std::size_t n, std::chrono::milliseconds limita = 20s) {
        return serviciu->AsteaptaCereri(cale, n, limita);
    }

    // SIGTERM; the seconds until the host has ended, and its exit status.
    double Termina(int* stare) {
        auto t0 = Ceas::now();
        kill(pid, SIGTERM);
        int s = 0;
        for (;;) {
            pid_t r = waitpid(pid, &s, WNOHANG);
            if (r == pid) break;
            if (Ceas::now() - t0 > 20s) {
                kill(pid, SIGKILL);
                waitpid(pid, &s, 0);
                break;
            }
            // Polls the child's end: waitpid has no time-out of its own.
            std::this_thread::sleep_for(5ms);
        }
        pid = 0;
        *stare = s;
        return std::chrono::duration<double>(Ceas::now() - t0).count();
    }

    std::string Citeste(const std::filesystem::path& cale) {
        std::ifstream f(cale, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    // Waits, within a bound, for the host to write `text` on its terminal.
    bool PeTerminal(const std::string& text) {
        for (auto t0 = Ceas::now(); Ceas::now() - t0 < 20s; std::this_thread::sleep_for(5ms))
            if (Citeste(profil / "stderr.txt").find(text) != std::string::npos) return true;
        return false;
    }

    void JurnalIntreg() {
        std::ifstream f(profil / "share/VELTO/velto-addon.log", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        std::string t = s.str();
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t.substr(t.size() - 2), "\r\n");
        EXPECT_NE(t.find("FreeData"), std::string::npos);
    }
};

TEST_F(Oprire, InTimpulAsteptariiLungi) {
    PornesteServiciul(30000ms);
    PornesteGazda();
    ASSERT_TRUE(Cereri("/archicad/asteapta", 1));
    int stare = 0;
    EXPECT_LT(Termina(&stare), kLimita);
    EXPECT_TRUE(WIFEXITED(stare) && WEXITSTATUS(stare) == 0) << stare;
    EXPECT_EQ(serviciu->Cereri("/archicad/la-revedere").size(), 1u);
    JurnalIntreg();
}

// The answer of a command is being posted when the stop comes: the post is cut, the goodbye still goes.
TEST_F(Oprire, InTimpulUneiComenzi) {
    PornesteServiciul(100ms);
    serviciu->Intarzie("/archicad/raspuns", 20000ms);
    PornesteGazda();
    serviciu->AdaugaComanda({"c1", "rezumat", "{}"});
    ASSERT_TRUE(Cereri("/archicad/raspuns", 1));
    int stare = 0;
    EXPECT_LT(Termina(&stare), kLimita);
    EXPECT_TRUE(WIFEXITED(stare) && WEXITSTATUS(stare) == 0) << stare;
    EXPECT_EQ(serviciu->Cereri("/archicad/la-revedere").size(), 1u);
    JurnalIntreg();
}

TEST_F(Oprire, InTimpulPauzei) {
    PornesteServiciul(100ms);
    serviciu->Raspunde("/archicad/salut", 500, "", 100);
    PornesteGazda();
    ASSERT_TRUE(Cereri("/archicad/salut", 6));  // the waits are now 0.6 s
    int stare = 0;
    EXPECT_LT(Termina(&stare), kLimita);
    EXPECT_TRUE(WIFEXITED(stare) && WEXITSTATUS(stare) == 0) << stare;
    EXPECT_TRUE(serviciu->Cereri("/archicad/la-revedere").empty());
    JurnalIntreg();
}

// The consent dialog is open and nobody answers it: the stop closes it unanswered, the change is not
// made, and the host still ends in time with its goodbye.
TEST_F(Oprire, InTimpulDialoguluiDeAcord) {
    PornesteServiciul(100ms);
    int teava[2];
    ASSERT_EQ(pipe(teava), 0);
    const auto dupa = profil / "dupa.pln";
    PornesteGazda({"--salveaza", dupa.string(), VELTO_EXEMPLE "/casa.pln"}, teava[0]);
    close(teava[0]);
    // On a loaded machine the host may reach the question after the connection's deadline: the
    // service then hears "busy", no one is asked, and the command is sent again.
    bool intrebat = false;
    for (int i = 1; i <= 5 && !intrebat; ++i) {
        const std::string id = "c" + std::to_string(i);
        serviciu->AdaugaComanda({id, "modifica",
                                 R"({"motiv":"proba","operatii":[{"tip":"zona","guid":"C39ED4DA-7F89-5D1B-A372-D4EC14465919",)"
                                 R"("nume":"Sufragerie"}]})"});
        for (auto t0 = Ceas::now(); Ceas::now() - t0 < 20s; std::this_thread::sleep_for(5ms)) {
            intrebat = Citeste(profil / "stderr.txt").find("== ") != std::string::npos;
            if (intrebat || serviciu->Raspunsul(id).has_value()) break;
        }
    }
    ASSERT_TRUE(intrebat);
    int stare = 0;
    EXPECT_LT(Termina(&stare), kLimita);
    close(teava[1]);
    EXPECT_TRUE(WIFEXITED(stare) && WEXITSTATUS(stare) == 0) << stare;
    EXPECT_EQ(serviciu->Cereri("/archicad/la-revedere").size(), 1u);
    const std::string proiect = Citeste(dupa);
    EXPECT_FALSE(proiect.empty());
    EXPECT_EQ(proiect.find("Sufragerie"), std::string::npos);
    JurnalIntreg();
}

}  // namespace
