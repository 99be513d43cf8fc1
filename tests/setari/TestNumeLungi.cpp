// Names within what Archicad keeps: every change that names an attribute, a story, a reference
// level or a Project Info field is proposed at the host's length for that kind and refused one unit
// past it, counted in UTF-16 units (a letter outside the basic plane counts two).
#include <string>
#include <vector>

#include "Raspuns/Eroare.hpp"
#include "comun/Predare.hpp"
#include "setari/Domeniu.hpp"

namespace {

// `n` units: "ă" (one unit, two bytes), ending in "😀" (two units) when `pereche`.
std::string Nume(UInt32 n, bool pereche) {
    std::string s;
    for (UInt32 i = 0; i < (pereche ? n - 2 : n); ++i) s += "ă";
    return pereche ? s + "😀" : s;
}

// The operation proposed in the chat: its refusal, or "= " + its sentence.
std::string Propus(const std::string& op) {
    try {
        auto d = proba::Json(comenzi::Executa("modifica", R"({"acord":"chat","operatii":[)" + op + "]}"));
        return "= " + std::string(d["schimbari"][0]["descriere"].GetString());
    } catch (const raspuns::Eroare& e) {
        return e.what();
    }
}

std::string Inlocuit(std::string sablon, const std::string& nume) {
    const std::size_t p = sablon.find("{N}");
    return sablon.replace(p, 3, nume);
}

class NumeLungi : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        ASSERT_EQ(gazda::control::IncarcaProiect(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln"), NoError);
    }
};

TEST_F(NumeLungi, LaLimitaSePropuneUnaPesteSeRefuza) {
    struct Caz {
        std::string operatie;  // {N} stands for the name
        UInt32 limita;
        std::string cheie;  // as the refusal names it
        std::string unde;
    };
    const std::string atribut = "într-un nume de atribut";
    const auto setare = [](const char* sectiune, const char* actiune, const std::string& membri) {
        return std::string(R"({"tip":"setare","sectiune":")") + sectiune + R"(","actiune":")" + actiune + "\"," + membri + "}";
    };
    const std::vector<Caz> cazuri = {
        {setare("straturi", "creeaza", R"("nume":"{N}")"), API_AttrNameLen, "`nume`", atribut},
        {setare("straturi", "modifica", R"("nume":"Mobilier","nume_nou":"{N}")"), API_AttrNameLen, "`nume_nou`", atribut},
        {setare("materiale", "modifica", R"("nume":"Lemn","nume_nou":"{N}")"), API_AttrNameLen, "`nume_nou`", atribut},
        {setare("suprafete", "creeaza", R"("nume":"{N}","culoare":"#FF0000")"), API_AttrNameLen, "`nume`", atribut},
        {setare("hasuri", "copiaza", R"("nume":"{N}","din":"Beton")"), API_AttrNameLen, "`nume`", atribut},
        {setare("linii", "creeaza", R"("nume":"{N}","liniute":[{"linie_mm":6,"pauza_mm":1}])"), API_AttrNameLen, "`nume`",
         atribut},
        {setare("compozite", "modifica", R"("nume":"Placă 20","nume_nou":"{N}")"), API_AttrNameLen, "`nume_nou`", atribut},
        {setare("categorii_zone", "creeaza", R"("nume":"{N}","cod":"X")"), API_AttrNameLen, "`nume`", atribut},
        {setare("combinatii_straturi", "creeaza", R"("nume":"{N}","straturi":{"Mobilier":"ascuns"})"), API_AttrNameLen, "`nume`",
         atribut},
        {setare("etaje", "nou", R"("nume":"{N}")"), API_StoryNameLen, "`nume`", "într-un nume de etaj"},
        {setare("suprascrieri", "creeaza_combinatie", R"("nume":"{N}","reguli":[])"), 255, "`nume`",
         "într-un nume de combinație de suprascrieri"},
        {setare("cote_nivel", "modifica", R"("nivel_1":{"nume":"{N}"})"), API_RefLevelNameLen, "`nume`",
         "într-un nume de cotă de referință"},
        {setare("info_proiect", "modifica", R"("campuri_noi":[{"eticheta":"{N}","valoare":"x"}])"), API_AutoTextLabelLen,
         "`eticheta`", "într-o etichetă din Project Info"},
        {setare("info_proiect", "modifica", R"("valori":{"PROJECTNAME":"{N}"})"), API_AutoTextValueLen,
         "valoarea lui „PROJECTNAME”", "într-o valoare din Project Info"},
        {R"({"tip":"strat","nume":"{N}","creeaza":true})", API_AttrNameLen, "`nume`", atribut},
        {R"({"tip":"etaj_nou","nume":"{N}","inaltime":3,"fata_de":1})", API_StoryNameLen, "`nume`", "într-un nume de etaj"},
        {R"({"tip":"etaj","index":1,"nume":"{N}"})", API_StoryNameLen, "`nume`", "într-un nume de etaj"},
    };
    for (const Caz& c : cazuri) {
        for (bool pereche : {false, true}) {
            SCOPED_TRACE(c.operatie + (pereche ? " (pereche)" : ""));
            const std::string la = Propus(Inlocuit(c.operatie, Nume(c.limita, pereche)));
            EXPECT_EQ(la.rfind("= ", 0), 0u) << la;
            const UInt32 peste = c.limita + 1;
            const std::string refuz = c.cheie + " are " + std::to_string(peste) +
                                      (peste % 100 >= 1 && peste % 100 <= 19 ? " caractere" : " de caractere") +
                                      ": Archicad păstrează cel mult " + std::to_string(c.limita) + " " + c.unde;
            EXPECT_EQ(Propus(Inlocuit(c.operatie, Nume(peste, pereche))), "operatia 1: " + refuz + "; nu s-a modificat nimic");
        }
    }
}

// A name at the limit is stored whole: what the user approved is what reads back.
TEST_F(NumeLungi, NumeleLaLimitaSePastreazaIntreg) {
    const std::string nume = Nume(API_AttrNameLen, true);
    proba::InstaleazaPredarea();
    gazda::control::Apasa(2);  // "Modifică"
    auto f = proba::Trimite(
        "modifica", R"({"operatii":[{"tip":"setare","sectiune":"straturi","actiune":"creeaza","nume":")" + nume + R"("}]})");
    ASSERT_TRUE(proba::Asteapta(f).ok);
    EXPECT_NE(proba::Citit("straturi").find("\"" + nume + "\""), std::string::npos);
}

}  // namespace
