#include <regex>
#include <set>
#include <thread>

#include "Mediu.hpp"

namespace e2e {
namespace {

class Legatura : public Mediu {};

std::string Membru(const rapidjson::Value& o, const char* k) {
    return o.IsObject() && o.HasMember(k) && o[k].IsString() ? o[k].GetString() : "(lipsa)";
}

TEST_F(Legatura, SalutulSpuneCineEsteSiUndeLucreaza) {
    Porneste();
    ASSERT_TRUE(Cereri("/archicad/salut", 1));
    auto salut = serviciu->Cereri("/archicad/salut").front();
    EXPECT_EQ(salut.metoda, "POST");
    EXPECT_EQ(salut.Antet("Authorization"), "Bearer cheie-de-proba");
    EXPECT_EQ(salut.Antet("Content-Type"), "application/json");
    EXPECT_EQ(salut.Antet("User-Agent"), "VELTO-Archicad-AddOn");
    auto d = Json(salut.corp);
    ASSERT_TRUE(d.IsObject()) << salut.corp;
    std::vector<std::string> chei;
    for (const auto& m : d.GetObject()) chei.emplace_back(m.name.GetString());
    EXPECT_EQ(chei, (std::vector<std::string>{"instanta", "proiect", "amprenta", "dosar_proiect", "calculator",
                                              "versiune_archicad", "versiune_addon", "platforma"}));
    EXPECT_TRUE(std::regex_match(Membru(d, "instanta"), std::regex("[0-9a-f]{16}")));
    EXPECT_EQ(Membru(d, "versiune_archicad"), "29 (build 3000)");
    EXPECT_EQ(Membru(d, "versiune_addon"), "0.9.58");
    EXPECT_EQ(Membru(d, "platforma"), "mac");
    EXPECT_TRUE(Pana([&] { return Starea() == "conectat la " + serviciu->Adresa() + " (proba)"; }));

    // The project opened after the start reaches the service: in the hello, when the event came
    // first, otherwise in a notice at the start of the next pass.
    auto proiectul = [&](const serviciu::Cerere& c) { return Json(c.corp); };
    ASSERT_TRUE(Pana([&] {
        for (const auto& c : serviciu->Cereri())
            if ((c.cale == "/archicad/salut" || c.cale == "/archicad/actualizeaza") && Membru(proiectul(c), "proiect") == "casa")
                return true;
        return false;
    }));
    for (const auto& c : serviciu->Cereri()) {
        if (c.cale != "/archicad/salut" && c.cale != "/archicad/actualizeaza") continue;
        auto d2 = proiectul(c);
        if (Membru(d2, "proiect") != "casa") continue;
        EXPECT_TRUE(std::regex_match(Membru(d2, "amprenta"), std::regex("[0-9a-f]{64}")));
        if (c.cale == "/archicad/actualizeaza") {
            EXPECT_EQ(Membru(d2, "sesiune"), serviciu->Sesiune());
        }
    }
    std::size_t avize = serviciu->Cereri("/archicad/actualizeaza").size();

    // A project event that leaves name and fingerprint as they were sends nothing more.
    gazda::control::Eveniment(APINotify_Open);
    serviciu->AdaugaComanda({"r", "rezumat", "{}"});
    ASSERT_NE(Raspunsul("r"), "");
    EXPECT_EQ(serviciu->Cereri("/archicad/actualizeaza").size(), avize);

    // Another project: the notice names it.
    std::filesystem::copy_file(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln", profil / "Alta Casa.pln");
    ASSERT_EQ(gazda::control::IncarcaProiect((profil / "Alta Casa.pln").string()), NoError);
    gazda::control::Eveniment(APINotify_Open);
    ASSERT_TRUE(Cereri("/archicad/actualizeaza", avize + 1));
    EXPECT_EQ(Membru(Json(serviciu->Cereri("/archicad/actualizeaza").back().corp), "proiect"), "Alta Casa");
    EXPECT_EQ(Jurnalul().find("cheie-de-proba"), std::string::npos);
}

// The user opens another project while a long poll waits: the command it hands out was meant for
// the old project. The service hears of the new project first, then the command's refusal; nothing
// ran, and the same command sent again runs on the project the service now knows.
TEST_F(Legatura, ProiectulSchimbatCatAsteaptaComanda) {
    Pregateste({"cheie-de-proba", 30000ms, 0});
    Porneste();
    // The project may have opened while the first poll waited: then the first try is refused after
    // the notice, and the second runs.
    std::string inainte;
    for (int i = 0; i < 2; ++i) {
        const std::string id = "inainte" + std::to_string(i);
        serviciu->AdaugaComanda({id, "rezumat", "{}"});
        inainte = Raspunsul(id);
        if (Json(inainte).HasMember("rezultat")) break;
    }
    ASSERT_TRUE(Json(inainte).HasMember("rezultat")) << inainte;
    const auto raspunsul = serviciu->Cereri("/archicad/raspuns").back().cand;
    ASSERT_TRUE(Pana([&] {  // the next poll is held
        for (const auto& c : serviciu->Cereri("/archicad/asteapta"))
            if (c.cand > raspunsul) return true;
        return false;
    }));

    const std::size_t dinainte = serviciu->Cereri().size();
    std::filesystem::copy_file(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln", profil / "Alta Casa.pln");
    ASSERT_EQ(gazda::control::IncarcaProiect((profil / "Alta Casa.pln").string()), NoError);
    gazda::control::Eveniment(APINotify_Open);
    gazda::control::JurnalApeluri(true);
    serviciu->AdaugaComanda({"dupa", "rezumat", "{}"});
    const std::string raspuns = Raspunsul("dupa");
    gazda::control::JurnalApeluri(false);
    EXPECT_EQ(Membru(Json(raspuns), "eroare"),
              "proiectul deschis in Archicad s-a schimbat (acum e \"Alta Casa\"); comanda nu a rulat: trimite-o din nou "
              "pentru proiectul acesta");
    EXPECT_EQ(gazda::control::NumarApeluri("ACAPI_ProjectSetting_GetStorySettings"), 0);

    // At the service: the notice naming the new project, then the refusal.
    std::vector<std::string> ordine;
    const std::vector<serviciu::Cerere> cereri = serviciu->Cereri();
    for (std::size_t i = dinainte; i < cereri.size(); ++i)
        if (const auto& c = cereri[i]; c.cale == "/archicad/raspuns" && Membru(Json(c.corp), "comanda") == "dupa")
            ordine.push_back("raspuns");
        else if (c.cale == "/archicad/actualizeaza")
            ordine.push_back("actualizeaza " + Membru(Json(c.corp), "proiect"));
    EXPECT_EQ(ordine, (std::vector<std::string>{"actualizeaza Alta Casa", "raspuns"}));

    // The service notes an answer just after it counts the request that carried it.
    serviciu->AdaugaComanda({"dupa", "rezumat", "{}"});
    EXPECT_TRUE(Pana([&] { return Json(serviciu->Raspunsul("dupa").value_or("{}")).HasMember("rezultat"); }))
        << Raspunsul("dupa");
}

// A link planted where the log goes, to the project's own file: the log is not written through it,
// and the project opens and stays as it was.
TEST_F(Legatura, JurnalulNuTrecePrinLegaturi) {
    const std::filesystem::path proiect = profil / "casa.pln", velto = profil / "share/VELTO";
    std::filesystem::copy_file(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln", proiect);
    std::ifstream f(proiect, std::ios::binary);
    const std::string inainte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::filesystem::create_directories(velto);
    std::filesystem::permissions(velto, std::filesystem::perms::owner_all | std::filesystem::perms::group_read);
    std::filesystem::create_symlink(proiect, velto / "velto-addon.log");
    Porneste(proiect.string());
    serviciu->AdaugaComanda({"r", "rezumat", "{}"});
    ASSERT_NE(Raspunsul("r"), "");
    Opreste();
    std::ifstream g(proiect, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(g)), std::istreambuf_iterator<char>()), inainte);
    EXPECT_TRUE(std::filesystem::is_symlink(velto / "velto-addon.log"));
    EXPECT_EQ(std::filesystem::status(velto).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    EXPECT_EQ(gazda::control::IncarcaProiect(proiect.string()), NoError);
}

// Against a service that keeps connections, the polls keep one and the answers another: over many
// empty polls and commands the service sees one connection for each, never a poll and an answer on
// one, and the hello on one of its own.
TEST_F(Legatura, PollurileSiRaspunsurilePastreazaCateOConexiune) {
    serviciu::Optiuni o{"cheie-de-proba", 20ms, 0};
    o.pastreazaConexiunea = true;
    Pregateste(o);
    Porneste("");
    ASSERT_TRUE(Cereri("/archicad/asteapta", 30));
    for (int i = 0; i < 20; ++i) serviciu->AdaugaComanda({"k" + std::to_string(i), "rezumat", "{}"});
    ASSERT_TRUE(Pana([&] { return serviciu->Cereri("/archicad/raspuns").size() >= 20; }));
    auto porturi = [&](const std::string& cale) {
        std::set<int> p;
        for (const auto& c : serviciu->Cereri(cale)) p.insert(c.portClient);
        return p;
    };
    const std::set<int> asteptari = porturi("/archicad/asteapta"), raspunsuri = porturi("/archicad/raspuns");
    EXPECT_EQ(asteptari.size(), 1u);
    EXPECT_EQ(raspunsuri.size(), 1u);
    EXPECT_EQ(serviciu->Cereri("/archicad/salut").size(), 1u);
    std::set<int> toate = asteptari;
    toate.insert(raspunsuri.begin(), raspunsuri.end());
    toate.insert(serviciu->Cereri("/archicad/salut").front().portClient);
    EXPECT_EQ(toate.size(), 3u);
}

TEST_F(Legatura, ComenzileSuntRaspunseCuRezultatSauEroare) {
    Porneste();
    serviciu->AdaugaComanda({"c1", "rezumat", R"({"placi":true})"});
    serviciu->AdaugaComanda({"c2", "nu_exista", "{}"});
    serviciu->AdaugaComanda({"c3", "_info", "{}"});
    serviciu->AdaugaComanda({"c4", "", "{}"});
    serviciu->AdaugaComanda({"c5", "elemente", ""});  // without "parametri": runs with {}
    std::string r1 = Raspunsul("c1");
    auto d1 = Json(r1);
    ASSERT_TRUE(d1.IsObject()) << r1;
    EXPECT_EQ(Membru(d1, "sesiune"), serviciu->Sesiune());
    EXPECT_EQ(Membru(d1, "comanda"), "c1");
    ASSERT_TRUE(d1.HasMember("rezultat"));
    EXPECT_EQ(d1["rezultat"]["placi_pe_etaje"].Size(), 2u);
    EXPECT_EQ(Membru(Json(Raspunsul("c2")), "eroare"), "comanda necunoscuta: nu_exista");
    auto d5 = Json(Raspunsul("c5"));
    EXPECT_EQ(Membru(d5["rezultat"], "sursa"), "selectia");
    EXPECT_FALSE(serviciu->Raspunsul("c3").has_value());
    EXPECT_FALSE(serviciu->Raspunsul("c4").has_value());
    EXPECT_EQ(serviciu->Cereri("/archicad/raspuns").size(), 3u);
}

TEST_F(Legatura, EroareaNeasteptataSeRaporteazaOSinguraData) {
    Porneste();
    gazda::control::AruncaLa("ACAPI_ProjectSetting_GetStorySettings");
    serviciu->AdaugaComanda({"e1", "rezumat", "{}"});
    EXPECT_EQ(Membru(Json(Raspunsul("e1")), "eroare"), "gazda: exceptie in ACAPI_ProjectSetting_GetStorySettings");
    gazda::control::AruncaLa("ACAPI_ProjectSetting_GetStorySettings");
    serviciu->AdaugaComanda({"e2", "rezumat", "{}"});
    EXPECT_NE(Raspunsul("e2"), "");
    serviciu->AdaugaComanda({"e3", "rezumat", "{}"});
    EXPECT_NE(Raspunsul("e3"), "");
    auto rapoarte = serviciu->Cereri("/archicad/eroare");
    ASSERT_EQ(rapoarte.size(), 1u);
    auto r = Json(rapoarte.front().corp);
    EXPECT_EQ(Membru(r, "program"), "archicad");
    EXPECT_EQ(Membru(r, "loc"), "comanda.rezumat");
    EXPECT_EQ(Membru(r, "mesaj"), "gazda: exceptie in ACAPI_ProjectSetting_GetStorySettings");
    EXPECT_EQ(Membru(r, "versiune"), "0.9.58");
    EXPECT_EQ(Membru(r, "versiune_program"), "29 (build 3000)");
}

// The waits after failures grow in steps of 2, 4, 8, 16, 32, 60 s (here in hundredths), each gap drawn
// between half its step and the whole step; then a hello comes through.
TEST_F(Legatura, RevenireaDupaEsecuri) {
    serviciu->Raspunde("/archicad/salut", 500, "", 4);
    serviciu->Inchide("/archicad/salut", 3);
    Porneste("");
    ASSERT_TRUE(Cereri("/archicad/salut", 8, 20s));
    auto salut = serviciu->Cereri("/archicad/salut");
    const double asteptat[] = {0.02, 0.04, 0.08, 0.16, 0.32, 0.60, 0.60};
    for (std::size_t i = 0; i < 7; ++i) {
        double pauza = std::chrono::duration<double>(salut[i + 1].cand - salut[i].cand).count();
        EXPECT_GE(pauza, asteptat[i] / 2 * 0.9) << "pauza " << i;
        EXPECT_LT(pauza, asteptat[i] + 1.0) << "pauza " << i;
    }
    EXPECT_TRUE(Pana([&] { return Starea().rfind("conectat la ", 0) == 0; }));
    EXPECT_EQ(serviciu->Cereri("/archicad/salut")[7].status, 200);
}

TEST_F(Legatura, RaspunsurileServiciuluiLaAsteptare) {
    Porneste("");
    ASSERT_TRUE(Cereri("/archicad/asteapta", 1));
    // 404: the session is gone; a new hello at once.
    serviciu->UitaSesiunile();
    ASSERT_TRUE(Cereri("/archicad/salut", 2));
    // 409 on the hello: the service's message is the status.
    serviciu->Raspunde("/archicad/asteapta", 503);
    serviciu->Raspunde("/archicad/salut", 409, R"({"mesaj":"alt Archicad e deja legat"})");
    EXPECT_TRUE(Pana([&] { return Starea() == "alt Archicad e deja legat"; }));
    // 401 on the poll: the key is refused, the next hello waits 300 s (here 3 s).
    ASSERT_TRUE(Pana([&] { return Starea().rfind("conectat la ", 0) == 0; }));
    std::size_t saluturi = serviciu->Cereri("/archicad/salut").size();
    serviciu->Raspunde("/archicad/asteapta", 401, R"({"mesaj":"cheie revocata"})");
    EXPECT_TRUE(Pana([&] { return Starea() == "cheia a fost refuzata: cheie revocata"; }));
    auto refuz = serviciu->Cereri("/archicad/asteapta").back().cand;
    ASSERT_TRUE(Cereri("/archicad/salut", saluturi + 1));
    EXPECT_GE(std::chrono::duration<double>(serviciu->Cereri("/archicad/salut").back().cand - refuz).count(), 2.7);
}

// The status line tells what the badge tells: a refusal of the poll shows the service's words, and
// polls that all get 404 after each hello are no connection.
TEST_F(Legatura, StareaSpuneDeCeNuMergeAsteptarea) {
    Porneste("");
    ASSERT_TRUE(Cereri("/archicad/asteapta", 1));
    serviciu->Raspunde("/archicad/asteapta", 409, R"({"mesaj":"alt Archicad\nasteapta pe contul acesta"})");
    EXPECT_TRUE(Pana([&] {
        return Starea() == "legatura intrerupta (HTTP 409: alt Archicad asteapta pe contul acesta); reincerc";
    })) << Starea();
    serviciu->Raspunde("/archicad/asteapta", 404, R"({"mesaj":"sesiune necunoscuta"})", 1000);
    EXPECT_TRUE(Pana([&] { return Starea() == "legatura intrerupta (HTTP 404, sesiunea nu e recunoscuta); reincerc"; }))
        << Starea();
}

TEST_F(Legatura, SesiuneaEsteCodataInAdresa) {
    serviciu->Raspunde("/archicad/salut", 200, R"({"sesiune":"a b&c=d#e"})");
    Porneste("");
    ASSERT_TRUE(Cereri("/archicad/asteapta", 1));
    EXPECT_EQ(serviciu->Cereri("/archicad/asteapta").front().interogare, "sesiune=a%20b%26c%3Dd%23e");
}

TEST_F(Legatura, OprireaInTimpulAsteptariiLungiSpuneLaRevedere) {
    Pregateste({"cheie-de-proba", 30000ms, 0});
    Porneste("");
    ASSERT_TRUE(Cereri("/archicad/asteapta", 1));
    auto t0 = std::chrono::steady_clock::now();
    Opreste();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 3s);
    auto bye = serviciu->Cereri("/archicad/la-revedere");
    ASSERT_EQ(bye.size(), 1u);
    EXPECT_EQ(bye.front().corp, "{\"sesiune\":\"" + serviciu->Sesiune() + "\"}");
}

TEST_F(Legatura, OprireaInTimpulPauzeiNuSpuneLaRevedere) {
    serviciu->Raspunde("/archicad/salut", 500, "", 100);
    Porneste("");
    ASSERT_TRUE(Cereri("/archicad/salut", 6, 20s));  // the waits are now 0.6 s
    auto t0 = std::chrono::steady_clock::now();
    Opreste();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s);
    EXPECT_TRUE(serviciu->Cereri("/archicad/la-revedere").empty());
}

// A command that the main thread cannot take in time: the service gets "busy", the stop that
// follows ends the wait of the next one, and the call-backs that come later run nothing.
TEST_F(Legatura, ComandaCareAsteaptaFirulPrincipal) {
    Porneste("");
    ASSERT_TRUE(Cereri("/archicad/asteapta", 1));
    gazda::control::DeschideModal();
    serviciu->AdaugaComanda({"lent", "rezumat", "{}"});
    EXPECT_EQ(Membru(Json(Raspunsul("lent")), "eroare"), "Archicad e ocupat (poate un dialog deschis sau o operatie lunga)");
    int primite = gazda::control::ApeluriPrimite();
    serviciu->AdaugaComanda({"oprit", "rezumat", "{}"});
    ASSERT_TRUE(Pana([&] { return gazda::control::ApeluriPrimite() > primite; }));
    Opreste();  // Quit: the stop ends the wait at once
    EXPECT_FALSE(serviciu->Raspunsul("oprit").has_value());
    EXPECT_EQ(serviciu->Cereri("/archicad/la-revedere").size(), 1u);
    gazda::control::JurnalApeluri(true);
    gazda::control::InchideModal();
    gazda::control::Pompeaza();
    gazda::control::JurnalApeluri(false);
    EXPECT_EQ(gazda::control::NumarApeluri("ACAPI_ProjectSetting_GetStorySettings"), 0);
}

TEST_F(Legatura, OprireaDinMeniuTrimiteMotivul) {
    Porneste("");
    ASSERT_TRUE(Cereri("/archicad/asteapta", 1));
    gazda::control::Apasa(1);
    ASSERT_EQ(gazda::control::AlegeMeniu(32500, 3), NoError);
    auto bye = serviciu->Cereri("/archicad/la-revedere");
    ASSERT_EQ(bye.size(), 1u);
    EXPECT_EQ(Membru(Json(bye.front().corp), "motiv"), "dezactivat");
    EXPECT_EQ(Starea(),
              "Velto e DEZACTIVAT din meniul VELTO: AI-ul nu vede și nu schimbă acest Archicad. Îl pornești din "
              "VELTO > Activează Velto.");
    EXPECT_EQ(gazda::control::TextMeniu(32500, 3), "Activează Velto (acum e dezactivat)");
    EXPECT_TRUE(std::filesystem::exists(profil / "share/VELTO/dezactivat"));
}

// With a test address over plain http, the key from the keychain is never sent.
TEST_F(Legatura, CheiaDinKeychainNuPleacaPeHttp) {
    Pregateste({"cheie-de-proba", 100ms, 0}, false);
    gazda::control::PuneInSeif({"Velto-ai Archicad", "velto", "Velto-ai Archicad", "vlt12345678_cheie-din-seif"});
    Porneste("");
    std::string stare = Starea();
    EXPECT_NE(stare.find("nu e criptata (http)"), std::string::npos) << stare;
    EXPECT_TRUE(serviciu->Cereri().empty());
    gazda::control::GolesteSeiful();
}

}  // namespace
}  // namespace e2e
