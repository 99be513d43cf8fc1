// The user's template through the service: sent to the account and brought back as a new project,
// each after a native yes; the open project saved as a template and as a copy for an older Archicad
// through "modifica".

#include <algorithm>
#include <iterator>
#include <vector>

#include "Mediu.hpp"
#include "comun/Semnare.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class Sabloane : public Mediu {
protected:
    // A template of the host's own kind, as Archicad would have saved it.
    const std::string sablon = R"({"format":"gazda","versiune":29,"fel":"sablon","nume":"Birou",)"
                               R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj 1","cota":3.2}]})";

    void SetUp() override {
        Mediu::SetUp();
        fs::create_directories(profil / "Documents");
        fs::create_directories(profil / "sabloane");
        std::ofstream(profil / "sabloane/Birou.TPL", std::ios::binary) << sablon;
    }
    std::string Membru(const std::string& id, const char* cheie) {
        auto d = Json(Rezultat(id));
        return d.IsObject() && d.HasMember(cheie) && d[cheie].IsString() ? d[cheie].GetString() : "";
    }
    std::string IdulSablonului() {
        gazda::control::Apasa(2);  // "Permite"
        serviciu->AdaugaComanda(
            {"cauta", "fisiere", R"({"extensii":["tpl"],"dosar":")" + (profil / "sabloane").string() + R"("})"});
        auto d = Json(Rezultat("cauta"));
        return d.IsObject() && d.HasMember("fisiere") && d["fisiere"].Size() == 1 ? d["fisiere"][0]["id"].GetString() : "";
    }
};

// Up with its digest, down with its digest, opened as a new project in Documents/Velto-ai.
TEST_F(Sabloane, UrcatSiDeschisCaProiectNou) {
    Porneste();
    const std::string id = IdulSablonului();
    ASSERT_FALSE(id.empty()) << Rezultat("cauta");
    const std::string amprenta = semnare::Sha256(sablon);

    gazda::control::Apasa(1);  // "Renunță"
    serviciu->AdaugaComanda({"u0", "sablon_urca", R"({"fisier":")" + id + R"(","nume":"Birou"})"});
    EXPECT_EQ(Rezultat("u0"), R"({"trimis":false,"motiv":"omul a refuzat in Archicad"})");
    EXPECT_TRUE(serviciu->Cereri("/archicad/sablon-tpl").empty());

    gazda::control::Apasa(2);  // "Trimite"
    serviciu->AdaugaComanda({"u1", "sablon_urca", R"({"fisier":")" + id + R"(","nume":"Birou"})"});
    EXPECT_EQ(Rezultat("u1"), R"({"trimis":true,"sha256":")" + amprenta + R"(","nume":"Birou.TPL","octeti":)" +
                                  std::to_string(sablon.size()) + "}");
    ASSERT_EQ(serviciu->Cereri("/archicad/sablon-tpl").size(), 1u);
    EXPECT_EQ(semnare::Sha256(serviciu->Cereri("/archicad/sablon-tpl")[0].corp), amprenta);

    gazda::control::Apasa(2);  // "Deschide"
    serviciu->AdaugaComanda({"d1", "sablon_deschide", R"({"sha256":")" + amprenta + R"(","nume":"Birou.TPL"})"});
    const std::string nou = Membru("d1", "proiect_nou");
    ASSERT_EQ(nou.rfind("Birou - proiect nou ", 0), 0u) << Rezultat("d1");
    const std::string proiect = nou.substr(0, nou.size() - 4);
    EXPECT_EQ(Rezultat("d1"),
              R"({"deschis":true,"proiect":")" + proiect + R"(","fisier":"Birou.TPL","proiect_nou":")" + nou + R"("})");
    EXPECT_EQ(serviciu->Cereri("/archicad/sablon-tpl").back().metoda, "GET");
    EXPECT_TRUE(fs::is_regular_file(profil / "Documents/Velto-ai/Proiecte noi" / nou));
    EXPECT_NE(gazda::control::ProiectCaText().find("Etaj 1"), std::string::npos);
    EXPECT_TRUE(Pana([&] {
        for (const auto& c : serviciu->Cereri("/archicad/actualizeaza"))
            if (c.corp.find(proiect) != std::string::npos) return true;
        return false;
    }));
}

// The two saving domains after the user's yes, outside the request's undoable step.
TEST_F(Sabloane, SalvatCaSablonSiPentruArchicad27) {
    Porneste();
    gazda::control::Apasa(2);  // "Modifică"
    serviciu->AdaugaComanda(
        {"s1", "modifica", R"({"operatii":[{"tip":"setare","sectiune":"sablon","actiune":"salveaza","nume":"Birou RO 2026"}]})"});
    auto d = Json(Raspunsul("s1"));
    ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << Raspunsul("s1");
    EXPECT_TRUE(d["rezultat"]["modificat"].GetBool()) << Raspunsul("s1");
    EXPECT_TRUE(fs::is_regular_file(profil / "Documents/Velto-ai/Sabloane/Birou RO 2026.tpl"));

    gazda::control::Apasa(2);
    serviciu->AdaugaComanda({"v1", "modifica",
                             R"({"operatii":[{"tip":"setare","sectiune":"versiune_veche","actiune":"salveaza","versiune":27,)"
                             R"("format":"pla"}]})"});
    d = Json(Raspunsul("v1"));
    ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << Raspunsul("v1");
    EXPECT_TRUE(d["rezultat"]["modificat"].GetBool()) << Raspunsul("v1");
    EXPECT_TRUE(fs::is_regular_file(profil / "Documents/Velto-ai/Versiuni vechi/casa AC27.pla"));
    EXPECT_NE(Raspunsul("v1").find("proiectul deschis a rămas cel de dinainte"), std::string::npos) << Raspunsul("v1");
}

// The copy for an older version aimed at the open project's own file is refused before the user
// is asked, and the file stays whole; over another file the dialog says it replaces it, and a save
// the full disk cuts short leaves that file as it was.
TEST_F(Sabloane, CopiaVecheNuStricaFisiereExistente) {
    const fs::path dosar = profil / "proiect";
    fs::create_directories(dosar);
    fs::copy_file(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln", dosar / "casa.pln");
    const auto citeste = [](const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    const std::string proiect = citeste(dosar / "casa.pln");
    Porneste((dosar / "casa.pln").string());
    const auto cerere = [&](const std::string& nume) {
        return R"({"operatii":[{"tip":"setare","sectiune":"versiune_veche","actiune":"salveaza","versiune":27,"format":"pln",)"
               R"("unde":")" +
               dosar.string() + R"(","nume":")" + nume + R"(","suprascrie":true}]})";
    };

    serviciu->AdaugaComanda({"v1", "modifica", cerere("casa")});
    EXPECT_NE(Raspunsul("v1").find("„" + (dosar / "casa.pln").string() + "” e chiar fișierul proiectului deschis"),
              std::string::npos)
        << Raspunsul("v1");
    EXPECT_TRUE(gazda::control::Afisari().empty());
    EXPECT_EQ(citeste(dosar / "casa.pln"), proiect);

    const fs::path copie = dosar / "copie.pln";
    std::ofstream(copie, std::ios::binary) << "copia de ieri";
    gazda::control::SalvareDiscPlin(4096);
    gazda::control::Apasa(2);  // "Modifică"
    serviciu->AdaugaComanda({"v2", "modifica", cerere("copie")});
    EXPECT_NE(Raspunsul("v2").find("Archicad n-a salvat pentru Archicad 27 (cod -2130313215)"), std::string::npos)
        << Raspunsul("v2");
    gazda::control::SalvareDiscPlin(std::nullopt);
    ASSERT_EQ(gazda::control::Afisari().size(), 1u);
    EXPECT_NE(gazda::control::Afisari()[0].mic.find("înlocuiește fișierul existent „" + copie.string() + "”"), std::string::npos)
        << gazda::control::Afisari()[0].mic;
    EXPECT_EQ(citeste(copie), "copia de ieri");
    EXPECT_EQ(citeste(dosar / "casa.pln"), proiect);
    std::vector<std::string> nume;
    for (const auto& e : fs::directory_iterator(dosar)) nume.push_back(e.path().filename().string());
    std::sort(nume.begin(), nume.end());
    EXPECT_EQ(nume, (std::vector<std::string>{"casa.pln", "copie.pln"}));
}

}  // namespace
}  // namespace e2e
