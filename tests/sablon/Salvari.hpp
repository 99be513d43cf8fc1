// The stage of the saving domains: a home of the test's own, whose Documents Archicad reports as
// the documents folder, a saved project in it, and the request run as "modifica" runs it.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "consimtamint/Scena.hpp"
#include "platforma/Ajutor.hpp"
#include "setari/Cerere.hpp"

namespace proba {

class Salvari : public Consimtamint {
protected:
    DosarTest acasa;
    MediuTest home{"HOME", acasa.Cale().c_str()};
    std::filesystem::path radacina = acasa.Cale();
    std::filesystem::path documente = radacina / "Documents";

    void SetUp() override {
        Consimtamint::SetUp();
        std::filesystem::create_directories(documente);
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(
                      R"({"format":"gazda","versiune":29,"etaje":[{"index":0,"nume":"Parter"}]})", Cale("casa.pln")),
                  NoError);
    }
    std::string Cale(const std::string& nume) const { return (radacina / nume).string(); }
    static void Scrie(const std::filesystem::path& p, const std::string& text = "x") {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // What a saved project file says of itself: its version and kind.
    static std::string Fel(const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        auto d = Json(s.str());
        if (!d.IsObject() || !d.HasMember("versiune") || !d.HasMember("fel")) return "(nu e proiect)";
        return std::to_string(d["versiune"].GetInt()) + " " + d["fel"].GetString();
    }
    // One "setare" operation prepared and applied; the first refusal, or "".
    static std::string Ruleaza(const std::string& operatie, setari::Op* op = nullptr) {
        Cerere c({operatie});
        std::string r = c.Ruleaza();
        if (op != nullptr) *op = c.op[0];
        return r;
    }
};

}  // namespace proba
