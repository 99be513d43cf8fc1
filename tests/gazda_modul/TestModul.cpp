// The add-on as the host loads it: the shipped module exports its four entry points and nothing
// else; the host takes the bundle folder or the module file in it; --comanda needs the test build.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Control.hpp"

namespace {

namespace fs = std::filesystem;
namespace gc = gazda::control;

struct Iesire {
    int cod = -1;
    std::string text;  // stdout and stderr
};

Iesire Ruleaza(const std::vector<std::string>& argumente) {
    std::string linie;
    for (const auto& a : argumente) linie += "'" + a + "' ";
    linie += "2>&1";
    Iesire r;
    FILE* p = popen(linie.c_str(), "r");
    if (p == nullptr) return r;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.text.append(buf, n);
    int stare = pclose(p);
    r.cod = WIFEXITED(stare) ? WEXITSTATUS(stare) : -1;
    return r;
}

// The names a module defines in its dynamic symbol table, sorted.
std::vector<std::string> Exporturi(const std::string& modul) {
    Iesire r = Ruleaza({VELTO_NM, "-D", "--defined-only", modul});
    EXPECT_EQ(r.cod, 0) << r.text;
    std::vector<std::string> nume;
    std::size_t inceput = 0;
    while (inceput < r.text.size()) {
        std::size_t sfarsit = r.text.find('\n', inceput);
        if (sfarsit == std::string::npos) sfarsit = r.text.size();
        std::string rand = r.text.substr(inceput, sfarsit - inceput);
        if (std::size_t spatiu = rand.rfind(' '); spatiu != std::string::npos) nume.push_back(rand.substr(spatiu + 1));
        inceput = sfarsit + 1;
    }
    std::sort(nume.begin(), nume.end());
    return nume;
}

fs::path Pachetul(const char* modul) { return fs::path(modul).parent_path().parent_path().parent_path(); }

TEST(Modul, ExportaDoarPuncteleDeIntrare) {
    EXPECT_EQ(Exporturi(VELTO_MODUL),
              (std::vector<std::string>{"CheckEnvironment", "FreeData", "Initialize", "RegisterInterface"}));
    EXPECT_EQ(Exporturi(VELTO_MODUL_PROBA), (std::vector<std::string>{"CheckEnvironment", "FreeData", "Initialize",
                                                                      "RegisterInterface", "VeltoExecutaComanda"}));
}

// Each way of naming the add-on loads it with the resources of its bundle.
TEST(Modul, SeIncarcaDinPachetSauDinFisier) {
    gc::SeteazaFirulPrincipal();
    const fs::path pachet = Pachetul(VELTO_MODUL);
    ASSERT_EQ(pachet.filename(), "VELTO.bundle");
    for (const std::string& cale : {pachet.string(), pachet.string() + "/", std::string(VELTO_MODUL)}) {
        SCOPED_TRACE(cale);
        gc::UitaResursele();
        ASSERT_EQ(gc::IncarcaAddOn(cale), "");
        EXPECT_EQ(gc::TextMeniu(32500, 1), "Conectare la Velto-ai");
        EXPECT_EQ(gc::SimbolAddOn("VeltoExecutaComanda"), nullptr);
        gc::DescarcaAddOn();
    }
}

TEST(Modul, PachetFaraModulSeRefuza) {
    const fs::path gol = fs::temp_directory_path() / ("Gol-" + std::to_string(getpid()) + ".bundle");
    fs::create_directories(gol / "Contents" / "MacOS");
    const std::string err = gc::IncarcaAddOn(gol.string());
    EXPECT_EQ(err.rfind("nu se incarca: ", 0), 0u) << err;
    EXPECT_NE(err.find("/Contents/MacOS/Gol-"), std::string::npos) << err;
    fs::remove_all(gol);
}

// The host's --comanda runs a command only through the test build of the module.
TEST(Modul, ComandaDinLiniaDeComandaDoarCuModululDeProba) {
    const std::string proiect = std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln";
    Iesire proba = Ruleaza({VELTO_GAZDA, "--addon", Pachetul(VELTO_MODUL_PROBA).string(), "--comanda", "context", proiect});
    EXPECT_EQ(proba.cod, 0) << proba.text;
    EXPECT_NE(proba.text.find("rezultat: {"), std::string::npos) << proba.text;

    Iesire livrat = Ruleaza({VELTO_GAZDA, "--addon", Pachetul(VELTO_MODUL).string(), "--comanda", "context", proiect});
    EXPECT_EQ(livrat.cod, 2) << livrat.text;
    EXPECT_NE(livrat.text.find("add-on-ul nu ofera VeltoExecutaComanda"), std::string::npos) << livrat.text;
    EXPECT_EQ(livrat.text.find("rezultat:"), std::string::npos) << livrat.text;
}

}  // namespace
