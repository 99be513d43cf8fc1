#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>

#include "Mediu.hpp"

namespace e2e {
namespace {

class Fisiere : public Mediu {
protected:
    std::string Eroarea(const std::string& id) {
        auto d = Json(Raspunsul(id));
        return d.IsObject() && d.HasMember("eroare") ? d["eroare"].GetString() : "";
    }
    void Comuta() {
        gazda::control::Apasa(1);
        ASSERT_EQ(gazda::control::AlegeMeniu(32500, 3), NoError);
    }
};

// The user allows the search of the default folders once; the answer names files by id and place,
// never by path; the consent holds for the run until the add-on is switched off.
TEST_F(Fisiere, CautareaCuPermisiuneaOmului) {
    std::filesystem::create_directories(profil / "Documents/Proiecte");
    std::ofstream(profil / "Documents/Proiecte/vila.pln") << "x";
    Porneste();

    gazda::control::Apasa(2);  // "Permite"
    serviciu->AdaugaComanda({"c1", "fisiere", R"({"cauta":"VILA"})"});
    const std::string r = Rezultat("c1");
    EXPECT_NE(r.find(R"("nume":"vila.pln","tip":"pln","unde":"Documente/Proiecte")"), std::string::npos) << r;
    EXPECT_EQ(r.find(profil.string()), std::string::npos) << r;
    ASSERT_EQ(gazda::control::Afisari().size(), 1u);
    EXPECT_EQ(gazda::control::Afisari()[0].mare, "AI-ul vrea să vadă proiectele de pe acest calculator");
    EXPECT_NE(Jurnalul().find("cautarea proiectelor: permisa"), std::string::npos);

    serviciu->AdaugaComanda({"c2", "fisiere", "{}"});
    EXPECT_NE(Rezultat("c2").find(R"~("cautat_in":["(dosarul proiectului deschis)","Documente"])~"), std::string::npos)
        << Rezultat("c2");
    EXPECT_EQ(gazda::control::Afisari().size(), 1u);  // not asked again

    Comuta();  // off: the consent is forgotten
    Comuta();  // on again
    ASSERT_TRUE(Cereri("/archicad/salut", 2));
    gazda::control::GolesteAfisarile();
    gazda::control::Apasa(1);  // "Renunță"
    serviciu->AdaugaComanda({"c3", "fisiere", "{}"});
    EXPECT_EQ(Eroarea("c3"), "omul nu a permis cautarea proiectelor pe calculator")
        << "answer: " << Raspunsul("c3", 0ms) << "\nadd-on log:\n"
        << Jurnalul();
    EXPECT_EQ(gazda::control::Afisari().size(), 1u);
}

// A named folder is asked about on its own, with its absolute path; a folder that does not exist is
// still put to the user, then refused.
TEST_F(Fisiere, DosarNumit) {
    std::filesystem::create_directories(profil / "Arhiva");
    std::ofstream(profil / "Arhiva/veche.pla") << "x";
    Porneste();
    gazda::control::Apasa(1);
    serviciu->AdaugaComanda({"c1", "fisiere", R"({"dosar":")" + (profil / "Arhiva/.").string() + R"("})"});
    EXPECT_EQ(Eroarea("c1"), "omul nu a permis cautarea in acel dosar");
    ASSERT_EQ(gazda::control::Afisari().size(), 1u);
    EXPECT_NE(gazda::control::Afisari()[0].mic.find((profil / "Arhiva").string() + "\n"), std::string::npos);

    gazda::control::Apasa(2);
    serviciu->AdaugaComanda({"c2", "fisiere", R"({"dosar":")" + (profil / "Arhiva").string() + R"("})"});
    EXPECT_NE(Rezultat("c2").find(R"("nume":"veche.pla")"), std::string::npos) << Rezultat("c2");
    serviciu->AdaugaComanda({"c3", "fisiere", R"({"dosar":")" + (profil / "Arhiva").string() + R"(/"})"});
    EXPECT_NE(Rezultat("c3").find(R"("nume":"veche.pla")"), std::string::npos) << Rezultat("c3");
    EXPECT_EQ(gazda::control::Afisari().size(), 2u);

    gazda::control::Apasa(2);
    serviciu->AdaugaComanda({"c4", "fisiere", R"({"dosar":")" + (profil / "lipsa").string() + R"("})"});
    EXPECT_EQ(Eroarea("c4"), "dosarul dat nu exista pe acest calculator");
}

}  // namespace
}  // namespace e2e
