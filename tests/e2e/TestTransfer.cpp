#include <map>

#include "Mediu.hpp"

namespace e2e {
namespace {

class Transfer : public Mediu {
protected:
    std::filesystem::path Colaboratori() const { return profil / "Documents/Velto-ai/Pentru colaboratori"; }

    std::string Modifica(const std::string& id, const std::string& operatie) {
        gazda::control::Apasa(2);  // "Modifică"
        serviciu->AdaugaComanda({id, "modifica", R"({"operatii":[{"tip":"setare","sectiune":"transfer",)" + operatie + "}]}"});
        return Rezultat(id);
    }

    // The counts a transfer file declares, checked against its elements.
    std::string Numarate(const std::filesystem::path& fisier) {
        std::ifstream f(fisier, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        auto d = Json(s.str());
        if (!d.IsObject() || !d.HasMember("numarate") || !d.HasMember("elemente")) return "(nu e un fisier de transfer)";
        std::map<std::string, int> numarate;
        for (const auto& e : d["elemente"].GetArray()) ++numarate[e["t"].GetString()];
        std::string r;
        for (const auto& [fel, n] : numarate) r += fel + ":" + std::to_string(n) + " ";
        rapidjson::StringBuffer b;
        rapidjson::Writer<rapidjson::StringBuffer> w(b);
        d["numarate"].Accept(w);
        return r + b.GetString();
    }
};

// The sample project is written to a transfer file, the file is listed, and it is built into an
// empty project in one undoable step, which then writes the same counts.
TEST_F(Transfer, ExportListareSiImportInAltProiect) {
    std::filesystem::create_directories(profil / "Documents");
    Porneste();
    const std::string exp = Modifica("e1", R"("actiune":"exporta","nume":"Casa pentru Ion")");
    EXPECT_NE(exp.find(R"("modificat":true)"), std::string::npos) << exp;
    const auto fisier = Colaboratori() / "Casa pentru Ion.velto";
    ASSERT_TRUE(std::filesystem::exists(fisier)) << exp;
    const std::string numarate = Numarate(fisier);

    serviciu->AdaugaComanda({"l1", "setari", R"({"sectiune":"transfer"})"});
    const std::string lista = Raspunsul("l1");
    EXPECT_NE(lista.find(R"("nume":"Casa pentru Ion.velto")"), std::string::npos) << lista;

    // Another project: the assistant asks once the service knows it.
    const std::size_t avize = serviciu->Cereri("/archicad/actualizeaza").size();
    gazda::control::ProiectNou();
    gazda::control::Eveniment(APINotify_New);
    ASSERT_TRUE(Cereri("/archicad/actualizeaza", avize + 1));
    const std::size_t pasi = gazda::control::PasiDeUndo().size();
    const std::string imp = Modifica("i1", R"("actiune":"importa","nume":"Casa pentru Ion")");
    EXPECT_NE(imp.find(R"("modificat":true)"), std::string::npos) << imp;
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1);

    const std::string din = Modifica("e2", R"("actiune":"exporta","nume":"Din nou")");
    EXPECT_NE(din.find(R"("modificat":true)"), std::string::npos) << din;
    EXPECT_EQ(Numarate(Colaboratori() / "Din nou.velto"), numarate);
}

}  // namespace
}  // namespace e2e
