// The connection's own file transfers against the local test service: exported files uploaded from
// the add-on's export folder, a template sent and brought back with its digest checked, file ids
// turned into paths, and the small rules on names and content types.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "Actualizare.hpp"
#include "Control.hpp"
#include "Fisiere.hpp"
#include "Legatura/Incarcari.hpp"
#include "Platforma/Platforma.hpp"
#include "Serviciu.hpp"
#include "comun/Predare.hpp"
#include "platforma/Ajutor.hpp"

namespace {

namespace fs = std::filesystem;

// Each test process gets a temporary folder of its own, so tests run side by side do not share the
// export folders they fill and empty. A test points TMPDIR at it for its own length and removes it
// at its end; the tests after it find TMPDIR as it was.
fs::path TemporarulProcesului() {
    fs::path d = fs::temp_directory_path() / ("velto-transferuri-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
}

class Incarcari : public ::testing::Test {
protected:
    fs::path propriu = TemporarulProcesului();
    MediuTest tmpdir{"TMPDIR", propriu.c_str()};
    serviciu::Serviciu serviciu{serviciu::Optiuni{"cheie-de-proba", std::chrono::milliseconds(100), 0}};
    http::Client client;
    legatura::Transfer t;
    fs::path temporar = platforma::Ingust(platforma::DosarCunoscut(platforma::Dosar::Temporar));

    void TearDown() override {
        std::error_code ec;
        fs::remove_all(propriu, ec);
    }

    void SetUp() override {
        ASSERT_TRUE(client.Configureaza(platforma::Lat(serviciu.Adresa()), L"VELTO-proba"));
        t = legatura::Transfer{&client, "cheie-de-proba", "s1", "c&7"};
        fs::remove_all(temporar / "VELTO-planse");
        fs::remove_all(temporar / "VELTO-sabloane");
        fs::create_directories(temporar / "VELTO-planse");
    }

    static std::string Scrie(const fs::path& p, const std::string& octeti) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << octeti;
        return p.string();
    }
    static std::string Fisier(const std::string& nume, const std::string& cale) {
        return R"({"id":"x","nume":")" + nume + R"(","cale":")" + cale + R"("})";
    }
};

// Three exports, the first refused by the service: the other two are sent with the content type
// of their bytes and their names encoded; all three are gone from the private folder, the refused
// one too (nothing else would take it away); a file outside the export folder is neither read nor
// deleted.
TEST_F(Incarcari, PlanseTrimiseDinDosarulDeExport) {
    const std::string a = Scrie(temporar / "VELTO-planse/A01.pdf", "%PDF-1.7 a");
    const std::string b = Scrie(temporar / "VELTO-planse/plan parter ș.pdf", "%PDF-1.7 bb");
    const std::string c = Scrie(temporar / "VELTO-planse/3d.png", "\x89PNG\r\n\x1a\n...");
    const std::string strain = Scrie(temporar / "alt/secret.pdf", "%PDF secret");
    serviciu.Raspunde("/archicad/plansa", 500, R"({"mesaj":"spatiu plin"})");
    const std::string rezultat = R"({"exportat":3,"fisiere":[)" + Fisier("A01.pdf", a) + "," + Fisier("plan parter ș.pdf", b) +
                                 "," + Fisier("3d.png", c) + "," + Fisier("secret.pdf", strain) +
                                 R"(,{"nume":"fara cale"}],"erori":["A02: gol",7]})";
    std::string iesire, eroare;
    ASSERT_TRUE(legatura::TrimitePlanse(t, rezultat, &iesire, &eroare)) << eroare;
    EXPECT_EQ(iesire, R"~({"trimise":[{"nume":"plan parter ș.pdf","document":1,"octeti":11},)~"
                      R"~({"nume":"3d.png","document":2,"octeti":11}],"erori":["A02: gol",)~"
                      R"~("A01.pdf: serverul n-a primit fisierul (HTTP 500 spatiu plin)",)~"
                      R"~("secret.pdf: fisierul nu e in dosarul de export al add-on-ului; nu l-am trimis"]})~");
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_FALSE(fs::exists(c));
    EXPECT_TRUE(fs::exists(strain));
    auto cereri = serviciu.Cereri("/archicad/plansa");
    ASSERT_EQ(cereri.size(), 3u);
    EXPECT_EQ(cereri[1].Parametru("nume"), "plan%20parter%20%C8%99.pdf");
    EXPECT_EQ(cereri[1].Parametru("comanda"), "c%267");
    EXPECT_EQ(cereri[1].Parametru("sesiune"), "s1");
    EXPECT_EQ(cereri[1].Antet("Content-Type"), "application/pdf");
    EXPECT_EQ(cereri[2].Antet("Content-Type"), "image/png");
    EXPECT_EQ(cereri[2].corp, "\x89PNG\r\n\x1a\n...");
}

// When nothing went through, the command fails with the first reason; an answer without "fisiere"
// passes unchanged; a "document" that is no 32-bit integer comes back as null; a link is refused.
TEST_F(Incarcari, PlanseNetrimise) {
    std::string iesire, eroare;
    EXPECT_FALSE(legatura::TrimitePlanse(t, R"({"fisiere":[],"erori":["nimic de salvat"]})", &iesire, &eroare));
    EXPECT_EQ(eroare, "nicio plansa trimisa: nimic de salvat");
    EXPECT_FALSE(legatura::TrimitePlanse(t, R"({"fisiere":[]})", &iesire, &eroare));
    EXPECT_EQ(eroare, "nicio plansa trimisa");
    ASSERT_TRUE(legatura::TrimitePlanse(t, R"({"exportat":0})", &iesire, &eroare));
    EXPECT_EQ(iesire, R"({"exportat":0})");

    const std::string gol = Scrie(temporar / "VELTO-planse/gol.pdf", "");
    EXPECT_FALSE(legatura::TrimitePlanse(t, R"({"fisiere":[)" + Fisier("gol.pdf", gol) + "]}", &iesire, &eroare));
    EXPECT_EQ(eroare, "nicio plansa trimisa: gol.pdf: fisierul nu s-a putut citi");
    EXPECT_FALSE(fs::exists(gol));
    const std::string tinta = Scrie(temporar / "alt/tinta.pdf", "%PDF x");
    fs::create_symlink(tinta, temporar / "VELTO-planse/legat.pdf");
    EXPECT_FALSE(legatura::InDosarulDeExport((temporar / "VELTO-planse/legat.pdf").string()));
    EXPECT_FALSE(legatura::InDosarulDeExport((temporar / "VELTO-planse/../alt/tinta.pdf").string()));
    EXPECT_FALSE(legatura::InDosarulDeExport((temporar / "VELTO-planse").string()));

    serviciu.RaspunsFix("/archicad/plansa", 200, R"({"document":"12"})");
    const std::string p = Scrie(temporar / "VELTO-ifc/model.ifc", "ISO-10303-21;\nHEADER;");
    ASSERT_TRUE(legatura::TrimitePlanse(t, R"({"fisiere":[)" + Fisier("model.ifc", p) + "]}", &iesire, &eroare)) << eroare;
    EXPECT_EQ(iesire, R"({"trimise":[{"nume":"model.ifc","document":null,"octeti":21}],"erori":[]})");
    EXPECT_EQ(serviciu.Cereri("/archicad/plansa").back().Antet("Content-Type"), "application/p21");
}

// A template goes up and comes back: the service's digest is taken in either case, a wrong one is
// refused, a file past 90 MiB is not read, and the download checks the digest before anything is
// written and hands the stored file to the main thread, then deletes it.
TEST_F(Incarcari, SablonDusSiIntors) {
    DosarTest d;
    const std::string sablon = Scrie(fs::path(d.Cale("Birou ș.tpl")), std::string("TPL\0date", 8));
    const std::string amprenta = platforma::Sha256Hex(std::string("TPL\0date", 8));
    const std::string deTrimis = R"({"de_trimis":true,"cale":")" + sablon + R"(","nume_fisier":"Birou ș.tpl","octeti":8})";
    std::string iesire, eroare;

    std::string mari = amprenta;
    for (char& ch : mari) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    serviciu.Raspunde("/archicad/sablon-tpl", 200, R"({"sha256":")" + mari + R"("})");
    ASSERT_TRUE(legatura::UrcaSablonul(t, deTrimis, &iesire, &eroare)) << eroare;
    EXPECT_EQ(iesire, R"({"trimis":true,"sha256":")" + amprenta + R"(","nume":"Birou ș.tpl","octeti":8})");
    serviciu.Raspunde("/archicad/sablon-tpl", 200, R"({"sha256":"00"})");
    EXPECT_FALSE(legatura::UrcaSablonul(t, deTrimis, &iesire, &eroare));
    EXPECT_EQ(eroare, "Birou ș.tpl: amprenta primita de server nu se potriveste cu fisierul");
    ASSERT_TRUE(legatura::UrcaSablonul(t, deTrimis, &iesire, &eroare)) << eroare;  // the service keeps this one
    EXPECT_TRUE(fs::exists(sablon));
    EXPECT_EQ(serviciu.Cereri("/archicad/sablon-tpl").back().Antet("Content-Type"), "application/octet-stream");
    EXPECT_EQ(serviciu.Cereri("/archicad/sablon-tpl").back().Parametru("nume"), "Birou%20%C8%99.tpl");
    ASSERT_TRUE(legatura::UrcaSablonul(t, R"({"trimis":false,"motiv":"omul a refuzat in Archicad"})", &iesire, &eroare));
    EXPECT_EQ(iesire, R"({"trimis":false,"motiv":"omul a refuzat in Archicad"})");

    const std::size_t cereri = serviciu.Cereri("/archicad/sablon-tpl").size();
    const std::string mare = d.Cale("mare.tpl");
    { std::ofstream(mare) << ""; }
    fs::resize_file(mare, legatura::SablonMaxim + 1);
    EXPECT_FALSE(
        legatura::UrcaSablonul(t, R"({"de_trimis":true,"cale":")" + mare + R"(","nume_fisier":"mare.tpl"})", &iesire, &eroare));
    EXPECT_EQ(eroare, "mare.tpl: fisierul nu s-a putut citi");
    EXPECT_EQ(serviciu.Cereri("/archicad/sablon-tpl").size(), cereri);

    // The download: a wrong digest writes nothing and hands nothing over.
    gazda::control::ProiectNou();
    proba::InstaleazaPredarea();
    const int livrate = gazda::control::ApeluriLivrate();
    EXPECT_FALSE(legatura::DescarcaSablonul(t, R"({"sha256":")" + std::string(64, 'a') + R"("})", &iesire, &eroare));
    EXPECT_EQ(eroare, "sablonul descarcat nu are amprenta asteptata; nu l-am deschis");
    EXPECT_FALSE(fs::exists(temporar / "VELTO-sabloane" / (std::string(16, 'a') + ".tpl")));
    EXPECT_EQ(gazda::control::ApeluriLivrate(), livrate);
    EXPECT_FALSE(legatura::DescarcaSablonul(t, R"({"nume":"x.tpl"})", &iesire, &eroare));
    EXPECT_EQ(eroare, "lipseste amprenta sablonului");

    // The right digest, in capitals: the file reaches the main thread whole (it is the new project
    // the user is asked about), and the stored copy is gone afterwards. The user declines here.
    const fs::path stocat = temporar / "VELTO-sabloane" / (amprenta.substr(0, 16) + ".tpl");
    const fs::path noi = propriu / "Documents/Velto-ai/Proiecte noi";
    fs::create_directories(propriu / "Documents");
    MediuTest acasa("HOME", propriu.c_str());
    std::vector<std::uintmax_t> marimi;
    gazda::control::Apasa(1, [&] {
        for (const auto& e : fs::directory_iterator(noi)) marimi.push_back(e.file_size());
    });
    auto f = std::async(std::launch::async, [&] {
        proba::Rezultat r;
        r.ok = legatura::DescarcaSablonul(t, R"({"sha256":")" + mari + R"(","nume":"../x.tpl"})", &r.rezultat, &r.eroare);
        return r;
    });
    ASSERT_TRUE(gazda::control::RuleazaPanaCand([&] { return proba::Gata(f); }, std::chrono::seconds(10)));
    const proba::Rezultat r = f.get();
    EXPECT_EQ(marimi, std::vector<std::uintmax_t>{8});
    EXPECT_TRUE(r.ok) << r.eroare;
    EXPECT_EQ(r.rezultat, R"({"deschis":false,"motiv":"omul a refuzat in Archicad","fisier":"Sablon Velto-ai.tpl"})");
    EXPECT_TRUE(fs::is_empty(noi));
    EXPECT_FALSE(fs::exists(stocat));
    EXPECT_EQ(serviciu.Cereri("/archicad/sablon-tpl").back().metoda, "GET");
}

// A file id from the search becomes the path; only the members the handlers read pass.
TEST_F(Incarcari, ParametriCuCale) {
    DosarTest d;
    Scrie(fs::path(d.Cale("modul.pln")), "x");
    fisiere::Sistem sistem = fisiere::SistemulReal();
    rapidjson::Document gasite;
    gasite.Parse(fisiere::Cauta(R"({"dosar":")" + d.Cale() + R"("})", L"", sistem).c_str());
    ASSERT_TRUE(gasite.IsObject() && gasite.HasMember("fisiere") && gasite["fisiere"].IsArray() && !gasite["fisiere"].Empty());
    const std::string id = gasite["fisiere"][0]["id"].GetString();

    std::string noi, eroare;
    ASSERT_TRUE(legatura::ParametriCuCale(
        t, R"({"fisier":")" + id + R"(","x":5,"rotire_grade":-30.5,"y":"2","cale":"/etc/passwd","nume":"N"})", &noi, &eroare));
    EXPECT_EQ(noi, R"({"cale":")" + d.Cale("modul.pln") + R"(","x":5.0,"rotire_grade":-30.5,"nume":"N"})");
    struct Caz {
        const char* parametri;
        const char* eroare;
    };
    for (const Caz& c : {Caz{R"({"cale":"/etc/passwd"})", "lipseste `fisier` (id-ul dat de cautarea proiectelor)"},
                         Caz{R"({"fisier":3})", "lipseste `fisier` (id-ul dat de cautarea proiectelor)"},
                         Caz{"[]", "lipseste `fisier` (id-ul dat de cautarea proiectelor)"},
                         Caz{R"({"fisier":"f999999"})",
                             "fisierul nu e cunoscut; cauta intii proiectele (Archicad a fost repornit sau e alt calculator)"}}) {
        EXPECT_FALSE(legatura::ParametriCuCale(t, c.parametri, &noi, &eroare)) << c.parametri;
        EXPECT_EQ(eroare, c.eroare) << c.parametri;
    }
}

TEST(Transfer, NumeSiTipuri) {
    for (const char* bun : {"Sablon birou.tpl", "Șablon ă.tpl", "a..tpl"}) EXPECT_EQ(legatura::NumeSablonSigur(bun), bun);
    for (const std::string& rau :
         {std::string(".ascuns.tpl"), std::string("../x.tpl"), std::string("a/b.tpl"), std::string("a\\b.tpl"),
          std::string("a\nb.tpl"), std::string("a\x7f.tpl"), std::string("a\xc2\x85.tpl"), std::string("a\xff.tpl"),
          std::string("a\0b.tpl", 7), std::string("x\xe2\x80\xaegpj.exe.tpl"), std::string("a\xe2\x80\x8b.tpl"),
          std::string("a\xc2\xad.tpl")})
        EXPECT_EQ(legatura::NumeSablonSigur(rau), "") << rau;
    EXPECT_EQ(legatura::ParametriDeschidere("/t/a.tpl", "x\"y"), R"({"temp":"/t/a.tpl","nume":"x\"y"})");
    EXPECT_STREQ(legatura::TipContinut("\xFF\xD8\xFF\xE0"), "image/jpeg");
    EXPECT_STREQ(legatura::TipContinut("PK\x03\x04"), "application/zip");
    EXPECT_STREQ(legatura::TipContinut("%PDF"), "application/octet-stream");
    EXPECT_STREQ(legatura::TipContinut(""), "application/octet-stream");
}

}  // namespace
