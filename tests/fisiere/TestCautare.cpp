// The search for project files over a made-up home folder: the roots, the walk's rules, the answer,
// the time budget with a slow folder, the probes and the ids.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "Fisiere.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Eroare.hpp"
#include "platforma/Ajutor.hpp"

namespace {

namespace fs = std::filesystem;

class Cautare : public ::testing::Test {
protected:
    DosarTest acasa;
    MediuTest home{"HOME", acasa.Cale().c_str()};
    std::uint64_t ceas = 1000;
    fisiere::Sistem sistem{[this] { return ceas; }, [](const std::wstring&, unsigned) { return 0; }, [] { return false; }};
    long long timp = 1700000000;

    // A file under the home folder, each one newer than the one before.
    std::string Fisier(const std::string& cale) {
        const std::string p = acasa.Cale(cale);
        fs::create_directories(fs::path(p).parent_path());
        std::ofstream(p) << "x";
        struct timespec t[2] = {{timp, 0}, {timp, 0}};
        ++timp;
        utimensat(AT_FDCWD, p.c_str(), t, AT_SYMLINK_NOFOLLOW);
        return p;
    }

    rapidjson::Document Cauta(const std::string& parametri = "{}", const std::string& proiect = "") {
        rapidjson::Document d;
        const std::string r = fisiere::Cauta(parametri, platforma::Lat(proiect), sistem);
        d.Parse(r.c_str());
        EXPECT_TRUE(d.IsObject()) << r;
        return d;
    }

    // "nume (unde)" of each file of the answer, in its order.
    static std::vector<std::string> Gasite(const rapidjson::Document& d) {
        std::vector<std::string> v;
        for (const auto& f : d["fisiere"].GetArray())
            v.push_back(std::string(f["nume"].GetString()) + " (" + f["unde"].GetString() + ")");
        return v;
    }
    static std::vector<std::string> Texte(const rapidjson::Value& a) {
        std::vector<std::string> v;
        for (const auto& x : a.GetArray()) v.emplace_back(x.GetString());
        return v;
    }
};

// The walk's rules on one tree: hidden files found, hidden and skipped folders and links passed over,
// six levels reached and not seven, templates only when asked for; newest first.
TEST_F(Cautare, ReguliDeParcurgere) {
    Fisier("Desktop/casa.pln");
    Fisier("Documents/Proiecte/vila.pla");
    Fisier("Documents/.ascuns.pln");
    Fisier("Documents/.git/x.pln");
    Fisier("Documents/.ascuns/x.pln");
    Fisier("Documents/Backup/x.pln");
    Fisier("Documents/AUTOSAVE/x.pln");
    Fisier("Documents/node_modules/x.pln");
    Fisier("Documents/sablon.tpl");
    Fisier("Documents/desen.dwg");
    Fisier("Documents/a/b/c/d/e/f/sase.mod");
    Fisier("Documents/a/b/c/d/e/f/g/sapte.pln");
    Fisier("Downloads/x.PLN");
    fs::create_symlink(acasa.Cale("Desktop/casa.pln"), acasa.Cale("Documents/legatura.pln"));
    fs::create_directory_symlink(acasa.Cale("Documents/Proiecte"), acasa.Cale("Documents/dosar-legat"));

    auto d = Cauta();
    EXPECT_EQ(Gasite(d),
              (std::vector<std::string>{"x.PLN (Descarcari)", "sase.mod (Documente/a/b/c/d/e/f)", ".ascuns.pln (Documente)",
                                        "vila.pla (Documente/Proiecte)", "casa.pln (Desktop)"}));
    EXPECT_EQ(Texte(d["cautat_in"]), (std::vector<std::string>{"Desktop", "Documente", "Descarcari"}));
    EXPECT_FALSE(d["trunchiat"].GetBool());
    EXPECT_FALSE(d.HasMember("fara_acces"));
    const auto& f = d["fisiere"][0];
    EXPECT_STREQ(f["tip"].GetString(), "pln");
    EXPECT_EQ(f["marime_mb"].GetDouble(), 0.0);
    EXPECT_EQ(std::string(f["modificat"].GetString()).size(), 16u);

    struct Caz {
        const char* extensii;
        std::vector<std::string> gasite;
    };
    for (const Caz& c : {Caz{R"([".TPL"])", {"sablon.tpl (Documente)"}},
                         Caz{R"(["dwg", 3])",
                             {"x.PLN (Descarcari)", "sase.mod (Documente/a/b/c/d/e/f)", ".ascuns.pln (Documente)",
                              "vila.pla (Documente/Proiecte)", "casa.pln (Desktop)"}}})
        EXPECT_EQ(Gasite(Cauta(std::string(R"({"extensii":)") + c.extensii + "}")), c.gasite) << c.extensii;
}

// The filter folds case and diacritics and looks at the folder below the root too, not at the label.
TEST_F(Cautare, FiltrulFaraDiacritice) {
    Fisier("Documents/stefan vila.pln");
    Fisier("Documents/Ștefan/vila.pln");
    Fisier("Documents/Țăndărei/casa.pln");
    Fisier("Documents/alta.pln");
    EXPECT_EQ(Gasite(Cauta(R"({"cauta":"Ștefan"})")),
              (std::vector<std::string>{"vila.pln (Documente/Ștefan)", "stefan vila.pln (Documente)"}));
    EXPECT_EQ(Gasite(Cauta(R"({"cauta":"TANDAREI CASA"})")), std::vector<std::string>{});
    EXPECT_EQ(Gasite(Cauta(R"({"cauta":"tandarei"})")), std::vector<std::string>{"casa.pln (Documente/Țăndărei)"});
    EXPECT_EQ(Gasite(Cauta(R"({"cauta":"documente"})")), std::vector<std::string>{});
    EXPECT_EQ(fisiere::FaraDiacritice(L"ÂĂÎȘŞȚŢâăîșşțţ"), L"aaissttaaisstt");
}

// The open project's folder comes first, and a file reached from two roots is listed once.
TEST_F(Cautare, DosarulProiectuluiPrimul) {
    const std::string proiect = Fisier("Documents/Lucru/proiect.pln");
    auto d = Cauta("{}", proiect);
    EXPECT_EQ(Gasite(d), std::vector<std::string>{"proiect.pln ((dosarul proiectului deschis))"});
    EXPECT_EQ(Texte(d["cautat_in"]), (std::vector<std::string>{"(dosarul proiectului deschis)", "Documente"}));
}

// 60 files fit; the 61st cuts the oldest and says so.
TEST_F(Cautare, SaizeciDeFisiere) {
    for (int i = 0; i < 60; ++i) Fisier("Documents/multe/p" + std::to_string(i) + ".pln");
    auto d = Cauta();
    EXPECT_EQ(d["fisiere"].Size(), 60u);
    EXPECT_FALSE(d["trunchiat"].GetBool());
    Fisier("Documents/multe/p60.pln");
    d = Cauta();
    ASSERT_EQ(d["fisiere"].Size(), 60u);
    EXPECT_TRUE(d["trunchiat"].GetBool());
    EXPECT_STREQ(d["fisiere"][0]["nume"].GetString(), "p60.pln");
    EXPECT_STREQ(d["fisiere"][59]["nume"].GetString(), "p1.pln");
}

// A root whose probe is slow spends the budget: it is searched no further, the later roots are
// still probed, and the answer keeps what was found before.
TEST_F(Cautare, TermenulCuUnDosarLent) {
    Fisier("Desktop/casa.pln");
    Fisier("Documents/vila.pln");
    Fisier("Downloads/alta.pln");
    std::vector<std::wstring> sondate;
    sistem.poateCiti = [&](const std::wstring& dosar, unsigned ms) {
        EXPECT_EQ(ms, fisiere::SondaMs);
        sondate.push_back(dosar);
        if (platforma::NumeDinCale(dosar) == L"Documents") ceas += fisiere::BugetMs + 1000;
        return 0;
    };
    auto d = Cauta();
    EXPECT_EQ(Gasite(d), std::vector<std::string>{"casa.pln (Desktop)"});
    EXPECT_TRUE(d["trunchiat"].GetBool());
    EXPECT_EQ(sondate.size(), 3u);
    EXPECT_EQ(Texte(d["cautat_in"]), (std::vector<std::string>{"Desktop", "Documente", "Descarcari"}));
}

// Roots that do not answer or cannot be read are named apart, with what the user should do.
TEST_F(Cautare, RadaciniFaraAcces) {
    fs::create_directories(acasa.Cale("Desktop"));
    fs::create_directories(acasa.Cale("Documents"));
    fs::create_directories(acasa.Cale("Downloads"));
    sistem.poateCiti = [](const std::wstring& dosar, unsigned) {
        const std::wstring n = platforma::NumeDinCale(dosar);
        return n == L"Desktop" ? 2 : n == L"Documents" ? 1 : 0;
    };
    auto d = Cauta();
    ASSERT_TRUE(d.HasMember("fara_acces"));
    EXPECT_EQ(Texte(d["fara_acces"]["asteapta_permisiunea"]), std::vector<std::string>{"Desktop"});
    EXPECT_EQ(Texte(d["fara_acces"]["refuzate"]), std::vector<std::string>{"Documente"});
    EXPECT_EQ(std::string(d["fara_acces"]["ce_faci"].GetString()).rfind("macOS intreaba acum", 0), 0u);
    EXPECT_EQ(Texte(d["cautat_in"]), std::vector<std::string>{"Descarcari"});

    sistem.poateCiti = [](const std::wstring& dosar, unsigned) { return platforma::NumeDinCale(dosar) == L"Desktop" ? 1 : 0; };
    d = Cauta();
    EXPECT_EQ(std::string(d["fara_acces"]["ce_faci"].GetString()).rfind("omul da acces lui Archicad", 0), 0u);
}

// A stop ends the walk at the next folder.
TEST_F(Cautare, OpririaTaieParcurgerea) {
    Fisier("Desktop/a/casa.pln");
    int intrebari = 0;
    sistem.oprit = [&] { return ++intrebari > 2; };  // the root is probed and listed, then the stop comes
    auto d = Cauta();
    EXPECT_TRUE(d["trunchiat"].GetBool());
    EXPECT_EQ(d["fisiere"].Size(), 0u);
}

// A named folder alone, its own path as the label; bad parameters and a missing folder are refused.
TEST_F(Cautare, DosarNumitSiParametriRai) {
    Fisier("Lucrari/x/proiect.pln");
    Fisier("Desktop/casa.pln");
    const std::string dosar = acasa.Cale("Lucrari");
    auto d = Cauta(R"({"dosar":")" + dosar + R"(/"})");
    EXPECT_EQ(Gasite(d), std::vector<std::string>{"proiect.pln (" + dosar + "/x)"});
    EXPECT_EQ(Texte(d["cautat_in"]), std::vector<std::string>{dosar});
    for (const char* rau : {"[]", "nu e json", R"("text")"}) {
        try {
            Cauta(rau);
            ADD_FAILURE() << rau;
        } catch (const raspuns::Eroare& e) {
            EXPECT_STREQ(e.what(), "parametri invalizi");
        }
    }
    try {
        Cauta(R"({"dosar":")" + acasa.Cale("lipsa") + R"("})");
        ADD_FAILURE();
    } catch (const raspuns::Eroare& e) {
        EXPECT_STREQ(e.what(), "dosarul dat nu exista pe acest calculator");
    }
}

// The same file keeps its id across searches; a new one takes the next number; ids match exactly.
TEST_F(Cautare, IdStabilePeRulare) {
    Fisier("Documents/a.pln");
    auto d = Cauta();
    const std::string a = d["fisiere"][0]["id"].GetString();
    Fisier("Documents/b.pln");
    d = Cauta();
    ASSERT_EQ(d["fisiere"].Size(), 2u);
    const std::string b = d["fisiere"][0]["id"].GetString();
    EXPECT_EQ(d["fisiere"][1]["id"].GetString(), a);
    EXPECT_EQ(std::stoi(b.substr(1)), static_cast<int>(fisiere::caiDupaId.size()));
    std::wstring cale;
    ASSERT_TRUE(fisiere::Calea(a, &cale));
    EXPECT_EQ(cale, platforma::Lat(acasa.Cale("Documents/a.pln")));
    EXPECT_FALSE(fisiere::Calea("F" + a.substr(1), &cale));
    EXPECT_FALSE(fisiere::Calea("f0", &cale));
}

// The probes: a stop ends the wait; a folder whose probe hangs is not probed again; at most
// `SondeMaxime` probes hang at once; a finished probe frees its place.
TEST(Sonde, MarginiteSiOprite) {
    std::mutex m;
    std::condition_variable cv;
    bool elibereaza = false;
    std::atomic<int> deschideri{0};
    auto blocheaza = [&](const std::string&) {
        ++deschideri;
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [&] { return elibereaza; });
        return true;
    };
    EXPECT_EQ(platforma::PoateCiti(
                  L"/lent/0", 600000, [] { return true; }, blocheaza),
              2);
    EXPECT_EQ(platforma::PoateCiti(L"/lent/0", 10, {}, blocheaza), 2);
    for (int i = 1; i < platforma::SondeMaxime; ++i)
        EXPECT_EQ(platforma::PoateCiti(L"/lent/" + std::to_wstring(i), 1, {}, blocheaza), 2);
    EXPECT_EQ(platforma::SondeInCurs(), platforma::SondeMaxime);
    EXPECT_EQ(platforma::PoateCiti(L"/lent/alt", 10, {}, blocheaza), 2);
    {
        std::lock_guard<std::mutex> g(m);
        elibereaza = true;
    }
    cv.notify_all();
    const auto pana = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (platforma::SondeInCurs() > 0 && std::chrono::steady_clock::now() < pana) std::this_thread::yield();
    EXPECT_EQ(platforma::SondeInCurs(), 0);
    EXPECT_EQ(deschideri.load(), platforma::SondeMaxime);
    EXPECT_EQ(platforma::PoateCiti(L"/lent/0", 10000, {}, [](const std::string&) { return true; }), 0);
}

}  // namespace
