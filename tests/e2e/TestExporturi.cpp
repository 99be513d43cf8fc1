// Exports through the service on the sample house with two layouts and a worksheet: the service
// receives real PDFs, PNGs and an IFC through the upload, the user's window and story are as
// before, and the IFC for a collaborator is written only after consent.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include <unistd.h>

#include "ControlExport.hpp"
#include "Gazda.hpp"
#include "Mediu.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Runs a shell command and is true only when it exits with status 0. Its error stream is merged
// into the output, so a failed check can print what the tool complained about.
bool Ruleaza(const std::string& comanda, std::string* iesire) {
    FILE* p = popen((comanda + " 2>&1").c_str(), "r");
    if (p == nullptr) return false;
    char b[4096];
    std::size_t n = 0;
    iesire->clear();
    while ((n = std::fread(b, 1, sizeof b, p)) > 0) iesire->append(b, n);
    // Closing the pipe waits for the command to end and gives its status; reading to the end first
    // keeps the command from blocking on a full pipe.
    return pclose(p) == 0;
}

class Exporturi : public Mediu {
protected:
    // Empty when TMPDIR was not set, which is different from being set to an empty string.
    std::optional<std::string> tmpdir;  // the program's own, put back after the test

    // The environment outlives the test within the process, so TMPDIR is restored here, or removed
    // if there was none to restore.
    void TearDown() override {
        Mediu::TearDown();
        if (tmpdir)
            setenv("TMPDIR", tmpdir->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

    // The sample project with two layouts and a worksheet, written into the profile; the add-on's
    // temporary folder is inside the profile too.
    void PornesteCuPlanse() {
        // Copied before setenv below, which may invalidate the pointer getenv returned.
        if (const char* t = std::getenv("TMPDIR")) tmpdir = t;
        fs::create_directories(profil / "tmp");
        setenv("TMPDIR", (profil / "tmp").c_str(), 1);
        std::ifstream f(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln");
        std::stringstream s;
        s << f.rdbuf();
        auto d = Json(s.str());
        auto baze = Json(R"([{"tip":5,"guid":"44444444-0000-0000-0000-000000000001","ref":"A.01","nume":"Parter","titlu":""},
            {"tip":5,"guid":"44444444-0000-0000-0000-000000000002","ref":"A.02","nume":"Etaj","titlu":""},
            {"tip":12,"guid":"44444444-0000-0000-0000-000000000003","ref":"W1","nume":"Scara","titlu":""}])");
        // The copy is made with the allocator of d, so the project document owns the added
        // databases and does not depend on the one they were parsed into.
        d.AddMember("baze", rapidjson::Value(baze, d.GetAllocator()), d.GetAllocator());
        rapidjson::StringBuffer b;
        rapidjson::Writer<rapidjson::StringBuffer> w(b);
        d.Accept(w);
        const fs::path cale = profil / "casa.pln";
        // The unnamed stream is closed at the end of this statement, so the whole file is on disk
        // before the project is opened from it.
        std::ofstream(cale) << b.GetString();
        Porneste(cale.string());
    }

    // The files the service received for a command, checked with the tool for their kind.
    void Primite(std::size_t dinainte, const std::vector<std::string>& nume) {
        // The upload list grows over the whole test, and dinainte is how many came before this
        // command. Primite(2, two names) waits for 4 uploads in total, then checks those at index
        // 2 and 3. A timeout ends only this method; the calling test goes on.
        ASSERT_TRUE(Cereri("/archicad/plansa", dinainte + nume.size(), 20s));
        auto cereri = serviciu->Cereri("/archicad/plansa");
        for (std::size_t i = 0; i < nume.size(); ++i) {
            const auto& c = cereri[dinainte + i];
            const fs::path fisier = profil / ("primit-" + std::to_string(dinainte + i));
            std::ofstream(fisier, std::ios::binary) << c.corp;
            // The kind comes from the expected name, so a body of another format fails its tool's
            // check. An extension other than these three gets no content check.
            const std::string ext = nume[i].substr(nume[i].rfind('.') + 1);
            std::string iesire;
            if (ext == "pdf") {
                EXPECT_TRUE(Ruleaza("qpdf --check '" + fisier.string() + "'", &iesire)) << nume[i] << iesire;
            }
            if (ext == "png") {
                EXPECT_TRUE(Ruleaza("pngcheck '" + fisier.string() + "'", &iesire)) << nume[i] << iesire;
            }
            if (ext == "ifc") {
                EXPECT_EQ(c.corp.rfind("ISO-10303-21;", 0), 0u);
                // The project's two stories, by name.
                std::vector<std::string> etaje;
                // In a storey line the GlobalId follows the opening bracket, so the first quote
                // after a comma opens the name: in ('g',#5,'Parter', a stands on the comma before
                // Parter and b on the quote closing it. The increment of k moves the search past
                // the current match.
                for (std::size_t k = 0; (k = c.corp.find("=IFCBUILDINGSTOREY(", k)) != std::string::npos; ++k) {
                    const std::size_t a = c.corp.find(",'", k), b = c.corp.find('\'', a + 2);
                    if (a != std::string::npos && b != std::string::npos) etaje.push_back(c.corp.substr(a + 2, b - a - 2));
                }
                EXPECT_EQ(etaje, (std::vector<std::string>{"Parter", "Etaj"}));
            }
        }
    }

    // The names of the files sent, joined with "|" in the order of the answer. An answer without
    // "trimise" is returned whole, so the failed comparison shows it.
    std::string Trimise(const std::string& id) {
        auto d = Json(Rezultat(id));
        std::string r;
        if (!d.IsObject() || !d.HasMember("trimise")) return Rezultat(id);
        for (const auto& t : d["trimise"].GetArray()) r += std::string(r.empty() ? "" : "|") + t["nume"].GetString();
        return r;
    }
};

// One session runs all the commands, so each Primite call starts from the running total of
// uploads: 0, 2, 4, 5, 6. A command that sends more or fewer files shifts every number after it.
TEST_F(Exporturi, FiecareComandaIsiTrimiteFisierele) {
    PornesteCuPlanse();
    gazda::control::SeteazaFereastra(APIWind_FloorPlanID);

    serviciu->AdaugaComanda({"e1", "planse", "{}"});
    // Two, not three: the worksheet is not counted as a layout.
    EXPECT_EQ(Json(Rezultat("e1"))["total"].GetInt(), 2) << Rezultat("e1");

    serviciu->AdaugaComanda({"e2", "ia_planse", "{}"});
    EXPECT_EQ(Trimise("e2"), "A.01 Parter.pdf|A.02 Etaj.pdf");
    Primite(0, {"A.01 Parter.pdf", "A.02 Etaj.pdf"});

    // Story 1 is exported while the user is on story 0; the check at the end expects story 0 to be
    // active still.
    serviciu->AdaugaComanda({"e3", "plan_etaj", R"({"etaj":1})"});
    EXPECT_EQ(Trimise("e3"), "Plan Etaj.pdf|Plan Etaj (cladirea).png");
    Primite(2, {"Plan Etaj.pdf", "Plan Etaj (cladirea).png"});

    serviciu->AdaugaComanda({"e4", "vedere_3d", R"({"dinspre":"SE"})"});
    EXPECT_EQ(Trimise("e4"), "Vedere 3D.png");
    Primite(4, {"Vedere 3D.png"});

    serviciu->AdaugaComanda({"e5", "foaie", R"({"id":"44444444-0000-0000-0000-000000000003"})"});
    EXPECT_EQ(Trimise("e5"), "W1 Scara.pdf");
    Primite(5, {"W1 Scara.pdf"});

    serviciu->AdaugaComanda({"e6", "export_ifc", "{}"});
    EXPECT_EQ(Trimise("e6"), "casa.ifc");
    Primite(6, {"casa.ifc"});

    // The user's window and story are as before, and nothing is left in the export folders.
    for (const char* dosar : {"VELTO-planse", "VELTO-ifc"}) {
        // The folder must exist as well as be empty; otherwise an export that wrote somewhere else
        // would pass.
        const fs::path d = profil / "tmp" / ("velto-" + std::to_string(getuid())) / dosar;
        EXPECT_TRUE(fs::is_directory(d)) << d;
        EXPECT_TRUE(fs::is_empty(d)) << d;
    }
    EXPECT_EQ(gazda::control::Fereastra().typeID, APIWind_FloorPlanID);
    API_StoryInfo etaje{};
    ASSERT_EQ(ACAPI_ProjectSetting_GetStorySettings(&etaje), NoError);
    EXPECT_EQ(etaje.actStory, 0);
    // The story settings come with a handle that the caller has to free.
    BMKillHandle(reinterpret_cast<GSHandle*>(&etaje.data));
}

TEST_F(Exporturi, IfcPentruColaboratorDupaAcord) {
    PornesteCuPlanse();
    const fs::path documente = profil / "Documents";
    fs::create_directories(documente);
    serviciu->AdaugaComanda(
        {"i1", "modifica", R"({"acord":"chat","operatii":[{"tip":"setare","sectiune":"export_ifc","actiune":"exporta"}]})"});
    auto p = Json(Rezultat("i1"));
    ASSERT_TRUE(p.IsObject() && p.HasMember("propunere")) << Rezultat("i1");
    const fs::path ifc = documente / "Velto-ai" / "Pentru colaboratori" / "casa.ifc";
    // The proposal alone must not write the file.
    EXPECT_FALSE(fs::exists(ifc));
    // The call log is emptied and started only after the proposal, so it covers just the approved
    // request.
    gazda::control::GolesteApelurile();
    gazda::control::JurnalApeluri(true);
    serviciu->AdaugaComanda({"i2", "modifica", std::string(R"({"propunere":")") + p["propunere"].GetString() + "\"}"});
    // Waiting for this answer comes first; the file is looked for only once the command has
    // finished.
    EXPECT_NE(Rezultat("i2").find("colaboratorul îl deschide"), std::string::npos) << Rezultat("i2");
    EXPECT_TRUE(fs::is_regular_file(ifc));
    // Written after the request's undoable step, not inside it.
    gazda::control::JurnalApeluri(false);
    // The count matters as much as the flag: without it, the loop would also pass if no save had
    // been logged.
    int salvari = 0;
    for (const auto& a : gazda::control::Apeluri())
        if (a.functie == "ACAPI_ProjectOperation_Save") {
            ++salvari;
            EXPECT_FALSE(a.inPas);
        }
    EXPECT_EQ(salvari, 1);
}

}  // namespace
}  // namespace e2e
