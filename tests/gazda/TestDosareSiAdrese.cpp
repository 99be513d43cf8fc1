/*
 * Checks how the host works out the user's folders, the installation roots and the application's
 * folder from environment variables, and what it falls back on when they are unset or unusable.
 * Each lookup is made while the MediuTest objects that set its variables are alive, so their
 * scopes are part of each case. The address test puts its own opener on PATH and reads back the
 * list of opened addresses, which outlives a single call and is therefore cleared at both ends.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ControlWorkspace.hpp"
#include "Gazda.hpp"
#include "platforma/Ajutor.hpp"

namespace {

// Gives an empty string when the user has no entry or no home in it. The path is copied out
// because getpwuid returns storage that a later call may overwrite.
std::string AcasaDinParole() {
    const passwd* p = getpwuid(getuid());
    return p != nullptr && p->pw_dir != nullptr ? std::string(p->pw_dir) : std::string();
}

TEST(DosareGazda, AcasaSiDosareleUtilizatorului) {
    struct Caz {
        const char* acasa;  // null: $HOME unset
        const char* xdg;    // null: $XDG_DATA_HOME unset
        std::string birou, suport;
    };
    const std::string parole = AcasaDinParole();
    // Without a home in the password database the expected folder is empty, not "/Desktop" at the
    // root.
    const auto sub = [&](const char* nume) { return parole.empty() ? std::string() : parole + "/" + nume; };
    // A relative XDG path is ignored in favour of .local/share under the home, and an empty HOME
    // counts as unset.
    const Caz cazuri[] = {
        {"/acasa/ana", nullptr, "/acasa/ana/Desktop", "/acasa/ana/.local/share"},
        {"/acasa/ana/", "/date/xdg/", "/acasa/ana/Desktop", "/date/xdg/"},  // values kept as set, one '/' between
        {"/acasa/ana", "relativ", "/acasa/ana/Desktop", "/acasa/ana/.local/share"},
        {nullptr, nullptr, sub("Desktop"), sub(".local/share")},  // the password database's home
        {"", "/date/xdg", sub("Desktop"), "/date/xdg"},
    };
    for (const auto& c : cazuri) {
        const MediuTest acasa("HOME", c.acasa);
        const MediuTest xdg("XDG_DATA_HOME", c.xdg);
        // A null must be replaced before it reaches std::string, which cannot be built from one.
        const std::string eticheta = std::string(c.acasa ? c.acasa : "(fara)") + " " + (c.xdg ? c.xdg : "(fara)");
        EXPECT_EQ(NSHomeDirectory(), c.acasa && *c.acasa ? std::string(c.acasa) : parole) << eticheta;
        EXPECT_EQ(NSSearchPathForDirectory(NSDesktopDirectory), c.birou) << eticheta;
        EXPECT_EQ(NSSearchPathForDirectory(NSApplicationSupportDirectory), c.suport) << eticheta;
    }
    const MediuTest acasa("HOME", "/acasa/ana");
    EXPECT_EQ(NSSearchPathForDirectory(NSDocumentDirectory), "/acasa/ana/Documents");
    EXPECT_EQ(NSSearchPathForDirectory(NSDownloadsDirectory), "/acasa/ana/Downloads");
}

// The roots are given as set: whether they exist is for the caller to see.
TEST(DosareGazda, RadaciniInstalariDinSetare) {
    {
        const MediuTest radacini("VELTO_RADACINI_INSTALARI", nullptr);
        EXPECT_EQ(InstallationRoots(), (std::vector<std::string>{"/Applications/GRAPHISOFT", "/Applications/Graphisoft"}));
    }
    // The list is split at colons and empty pieces are dropped: the leading, doubled and trailing
    // colons here add nothing, leaving two roots in their order.
    const MediuTest radacini("VELTO_RADACINI_INSTALARI", ":/lipsa/a::/b:");
    EXPECT_EQ(InstallationRoots(), (std::vector<std::string>{"/lipsa/a", "/b"}));
}

TEST(DosareGazda, DosarulAplicatiei) {
    {
        const MediuTest setat("VELTO_DOSAR_ARCHICAD", "/opt/Archicad 29/");
        EXPECT_EQ(MainBundleFolder(), "/opt/Archicad 29/");
    }
    const MediuTest nesetat("VELTO_DOSAR_ARCHICAD", "");
    // An empty setting counts as none, so the answer is the folder of the running executable,
    // which Linux exposes through this link.
    EXPECT_EQ(MainBundleFolder(), std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

TEST(AdreseGazda, FiecareAdresaSeInregistreazaCaAtare) {
    DosarTest d;
    gazda::control::UitaAdreseleDeschise();
    {
        const MediuTest cale("PATH", d.Cale().c_str());  // no opener there
        EXPECT_FALSE(NSWorkspace_openURL("https://exemplu.ro/unu"));
    }
    // The temporary stream closes the file at the end of the statement, so the script is complete
    // before it is run. Its interpreter has an absolute path and needs nothing from the narrowed
    // PATH.
    std::ofstream(d.Cale("xdg-open")) << "#!/bin/sh\nexit 0\n";
    // A newly written file has no execute permission, and without it the script could not be
    // started as an opener.
    ASSERT_EQ(chmod(d.Cale("xdg-open").c_str(), 0755), 0);
    const MediuTest cale("PATH", d.Cale().c_str());
    EXPECT_TRUE(NSWorkspace_openURL("fara schema, cu spatii"));  // the caller checks addresses, not the workspace
    // The first address is listed although opening it failed: each request is recorded, in order,
    // whatever its outcome.
    EXPECT_EQ(gazda::control::AdreseDeschise(), (std::vector<std::string>{"https://exemplu.ro/unu", "fara schema, cu spatii"}));
    gazda::control::UitaAdreseleDeschise();
    EXPECT_TRUE(gazda::control::AdreseDeschise().empty());
}

}  // namespace
