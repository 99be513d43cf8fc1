// The targets a write of the open project may meet, for each action that writes one: the open
// project's own file, a file there with and without "suprascrie", a link, and a full disk. Each is
// judged by the files on disk, the sentence the user approves and what the assistant is told.
#include <algorithm>

#include "ControlExport.hpp"
#include "Proiect/Proiect.hpp"
#include "Salvari.hpp"
#include "comun/Predare.hpp"

namespace {

namespace fs = std::filesystem;

struct Actiune {
    const char* nume;
    const char* extensie;
    // The operation writing `nume` into `unde`.
    std::string (*operatie)(const std::string& nume, const std::string& unde, bool suprascrie);
    // What the assistant is told when the disk fills during the save; none for a write of the add-on's own.
    const char* discPlin;
};

std::string Membri(const std::string& nume, const std::string& unde, bool suprascrie) {
    return R"("nume":")" + nume + R"(","unde":")" + unde + "\"" + (suprascrie ? R"(,"suprascrie":true)" : "");
}

const Actiune kActiuni[] = {
    {"versiune_veche", ".pln",
     [](const std::string& n, const std::string& u, bool s) {
         return proba::Setare("versiune_veche", "salveaza", R"("versiune":27,)" + Membri(n, u, s));
     },
     "Archicad n-a salvat pentru Archicad 27 (cod -2130313215); dacă e mai vechi decât versiunea dinainte, salvează pas cu "
     "pas"},
    {"sablon", ".tpl",
     [](const std::string& n, const std::string& u, bool s) { return proba::Setare("sablon", "salveaza", Membri(n, u, s)); },
     "Archicad n-a salvat șablonul (cod -2130313215)"},
    {"export_ifc", ".ifc",
     [](const std::string& n, const std::string& u, bool s) { return proba::Setare("export_ifc", "exporta", Membri(n, u, s)); },
     "Archicad n-a exportat IFC-ul (cod -2130313215)"},
    {"transfer", ".velto",
     [](const std::string& n, const std::string& u, bool s) { return proba::Setare("transfer", "exporta", Membri(n, u, s)); },
     nullptr},
};

class Tinte : public proba::Salvari {
protected:
    fs::path tinte = radacina / "tinte";
    std::string fisierProiect;

    void SetUp() override {
        proba::Salvari::SetUp();
        ASSERT_EQ(gazda::control::SalveazaProiect(Cale("casa.pln")), NoError);
        fisierProiect = Citeste(radacina / "casa.pln");
        gazda::control::SeteazaTraducatori({"General"});
    }
    static std::string Citeste(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // The names in the folder, hidden ones included, sorted.
    std::vector<std::string> Continut() const {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(tinte)) r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }
    void Gol() {
        fs::remove_all(tinte);
        fs::create_directories(tinte);
    }
};

// The open project's file, by its own path or another name of it, is never a target, with or
// without "suprascrie"; the project file stays as it was.
TEST_F(Tinte, FisierulProiectuluiDeschisNuETinta) {
    const std::string refuz = "„" + Cale("casa.pln") + "” e chiar fișierul proiectului deschis: alt `nume` sau alt `unde`";
    for (bool suprascrie : {false, true}) {
        EXPECT_EQ(Ruleaza(kActiuni[0].operatie("casa", radacina.string(), suprascrie)), refuz) << suprascrie;
        for (const Actiune& a : kActiuni) {
            Gol();
            const fs::path alta = tinte / (std::string("casa") + a.extensie);
            fs::create_hard_link(radacina / "casa.pln", alta);
            EXPECT_EQ(Ruleaza(a.operatie("casa", tinte.string(), suprascrie)),
                      "„" + alta.string() + "” e chiar fișierul proiectului deschis: alt `nume` sau alt `unde`")
                << a.nume;
            fs::remove(alta);
            fs::create_symlink(radacina / "casa.pln", alta);
            EXPECT_NE(Ruleaza(a.operatie("casa", tinte.string(), suprascrie)).find("e chiar fișierul proiectului deschis"),
                      std::string::npos)
                << a.nume;
        }
    }
    EXPECT_EQ(Citeste(radacina / "casa.pln"), fisierProiect);
    EXPECT_EQ(proiect::CaleaProiectului(), Cale("casa.pln"));
}

// A file there is replaced only with "suprascrie", and the sentence says which; a link is replaced
// itself, and the file it led to is left as it was.
TEST_F(Tinte, InlocuireaSeSpuneSiNuTreceDincoloDeLegatura) {
    const fs::path afara = radacina / "afara.txt";
    for (const Actiune& a : kActiuni) {
        SCOPED_TRACE(a.nume);
        Gol();
        const fs::path tinta = tinte / (std::string("t") + a.extensie);
        Scrie(tinta, "vechi");
        EXPECT_EQ(Ruleaza(a.operatie("t", tinte.string(), false)),
                  "există deja „" + tinta.string() + "”: alt `nume` sau `suprascrie`: true (cu acordul omului)");
        EXPECT_EQ(Citeste(tinta), "vechi");

        setari::Op op;
        ASSERT_EQ(Ruleaza(a.operatie("t", tinte.string(), true), &op), "");
        EXPECT_NE(op.propunere.find("; înlocuiește fișierul existent „" + tinta.string() + "”"), std::string::npos)
            << op.propunere;
        EXPECT_NE(Citeste(tinta), "vechi");
        EXPECT_FALSE(Citeste(tinta).empty());

        Gol();
        Scrie(afara, "afara");
        fs::create_symlink(afara, tinta);
        ASSERT_EQ(Ruleaza(a.operatie("t", tinte.string(), true), &op), "");
        EXPECT_NE(op.propunere.find("; înlocuiește legătura existentă „" + tinta.string() + "”"), std::string::npos)
            << op.propunere;
        EXPECT_FALSE(fs::is_symlink(tinta));
        EXPECT_TRUE(fs::is_regular_file(tinta));
        EXPECT_EQ(Citeste(afara), "afara");
        EXPECT_EQ(Continut(), std::vector<std::string>{tinta.filename().string()});

        // Nothing there: nothing is said to be replaced.
        Gol();
        ASSERT_EQ(Ruleaza(a.operatie("t", tinte.string(), true), &op), "");
        EXPECT_EQ(op.propunere.find("înlocuiește"), std::string::npos) << op.propunere;
    }
    // A folder of that name is not replaced.
    Gol();
    fs::create_directories(tinte / "t.pln");
    EXPECT_EQ(Ruleaza(kActiuni[0].operatie("t", tinte.string(), true)),
              "„" + (tinte / "t.pln").string() + "” nu e un fișier și nu se înlocuiește: alt `nume`");
}

// A save the full disk cuts short tells the assistant so and leaves the folder as it was: the old
// file whole where there was one, nothing where there was none, no fragment beside them.
TEST_F(Tinte, DisculPlinLasaFisierulVechi) {
    for (const Actiune& a : kActiuni) {
        if (a.discPlin == nullptr) continue;
        SCOPED_TRACE(a.nume);
        const fs::path tinta = tinte / (std::string("t") + a.extensie);
        const std::string vechi(10000, 'v');
        for (bool exista : {true, false}) {
            Gol();
            if (exista) Scrie(tinta, vechi);
            gazda::control::SalvareDiscPlin(4096);
            EXPECT_EQ(Ruleaza(a.operatie("t", tinte.string(), true)), a.discPlin) << exista;
            gazda::control::SalvareDiscPlin(std::nullopt);
            if (exista) {
                EXPECT_EQ(Citeste(tinta), vechi);
                EXPECT_EQ(Continut(), std::vector<std::string>{tinta.filename().string()});
            } else {
                EXPECT_TRUE(Continut().empty());
            }
        }
    }
    EXPECT_EQ(proiect::CaleaProiectului(), Cale("casa.pln"));
}

// Archicad may go on with the saved file as the open project: it is the target itself, never a
// name the add-on used on the way.
TEST_F(Tinte, ProiectulDeschisDupaSalvareEChiarTinta) {
    gazda::control::SalvareDeschideFisierul(true);
    Gol();
    const fs::path tinta = tinte / "t.pln";
    Scrie(tinta, "vechi");
    setari::Op op;
    ASSERT_EQ(Ruleaza(kActiuni[0].operatie("t", tinte.string(), true), &op), "");
    EXPECT_EQ(proiect::CaleaProiectului(), tinta.string());
    EXPECT_EQ(Fel(tinta), "27 proiect");
    EXPECT_EQ(Continut(), std::vector<std::string>{"t.pln"});
    EXPECT_EQ(op.nota, "copia pentru Archicad 27 e „" + tinta.string() + "”; proiectul deschis e acum copia veche (" +
                           tinta.string() + "): ce schimbi intră în ea");
}

// What the user was shown at the target is what the yes writes over: a file that appeared there,
// was rewritten in place or went while the question waited is left as it is, for every action.
TEST_F(Tinte, TintaSchimbataCatAsteaptaIntrebarea) {
    struct Caz {
        const char* ce;
        const char* inainte;  // nullptr: nothing there when the user is asked
        const char* dupa;     // nullptr: nothing there when the user said yes
        const char* refuz;
    } cazuri[] = {
        {"a aparut", nullptr, "al altcuiva",
         "cât aștepta întrebarea a apărut fișierul „%”, pe care nu l-ai văzut; nu s-a scris nimic"},
        {"rescris pe loc", "vechi", "rescris, mai lung", "fișierul „%” s-a schimbat cât aștepta întrebarea; nu s-a scris nimic"},
        {"a disparut", "vechi", nullptr, "fișierul „%” s-a schimbat cât aștepta întrebarea; nu s-a scris nimic"},
    };
    for (const Actiune& a : kActiuni)
        for (const Caz& c : cazuri) {
            SCOPED_TRACE(std::string(a.nume) + ": " + c.ce);
            Gol();
            const fs::path tinta = tinte / (std::string("t") + a.extensie);
            if (c.inainte != nullptr) Scrie(tinta, c.inainte);
            proba::Cerere cerere({a.operatie("t", tinte.string(), true)});
            ASSERT_EQ(cerere.Pregateste(), "");
            if (c.dupa != nullptr) {
                std::ofstream(tinta, std::ios::binary | std::ios::trunc) << c.dupa;  // in place: the same file
            } else {
                fs::remove(tinta);
            }
            std::string refuz = c.refuz;
            refuz.replace(refuz.find('%'), 1, tinta.string());
            EXPECT_EQ(cerere.Aplica(), refuz);
            if (c.dupa != nullptr) {
                EXPECT_EQ(Citeste(tinta), c.dupa);
                EXPECT_EQ(Continut(), std::vector<std::string>{tinta.filename().string()});
            } else {
                EXPECT_TRUE(Continut().empty());
            }
        }
}

// The same through the dialog of "modifica": the file appears while the dialog is open. The dialog
// of a replacing export says that Undo does not take it back.
TEST_F(Tinte, DialogulVedeTintaSiCeNuSeAnuleaza) {
    Gol();
    const fs::path tinta = tinte / "t.velto";
    proba::InstaleazaPredarea();  // a yes counts only while the connection waits for the command
    gazda::control::Apasa(2, [&] { Scrie(tinta, "al altcuiva"); });
    auto f = proba::Trimite("modifica", R"({"operatii":[)" + kActiuni[3].operatie("t", tinte.string(), true) + "]}");
    const proba::Rezultat r = proba::Asteapta(f);
    ASSERT_TRUE(r.ok) << r.eroare;
    auto d = proba::Json(r.rezultat);
    ASSERT_TRUE(d.HasMember("erori") && d["erori"].Size() == 1) << proba::Text(d);
    EXPECT_EQ(std::string(d["erori"][0].GetString()), "operatia 1: cât aștepta întrebarea a apărut fișierul „" + tinta.string() +
                                                          "”, pe care nu l-ai văzut; nu s-a scris nimic");
    EXPECT_EQ(Citeste(tinta), "al altcuiva");

    for (const Actiune& a : {kActiuni[2], kActiuni[3]}) {
        SCOPED_TRACE(a.nume);
        Gol();
        Scrie(tinte / (std::string("t") + a.extensie), "vechi");
        gazda::control::GolesteAfisarile();
        gazda::control::Apasa(1);
        proba::Raspuns("modifica", R"({"operatii":[)" + a.operatie("t", tinte.string(), true) + "]}");
        ASSERT_FALSE(gazda::control::Afisari().empty());
        EXPECT_NE(gazda::control::Afisari().back().mic.find(
                      "\n\nSchimbarea 1 nu se anulează cu Undo; proiectul nu se salvează singur."),
                  std::string::npos)
            << gazda::control::Afisari().back().mic;
    }
}

// One request whose operations write one file twice: the second would replace the first, which
// neither the dialog nor the answer could say truly. The request is refused whole, nothing written.
TEST_F(Tinte, OCerereNuScrieDeDouaOriAcelasiFisier) {
    for (const Actiune& a : kActiuni)
        for (bool exista : {false, true}) {
            SCOPED_TRACE(std::string(a.nume) + (exista ? ", peste unul existent" : ""));
            Gol();
            const fs::path tinta = tinte / (std::string("t") + a.extensie);
            if (exista) Scrie(tinta, "vechi");
            const std::string op = a.operatie("t", tinte.string(), true);
            EXPECT_EQ(proba::Eroare("modifica", R"({"operatii":[)" + op + "," + op + "]}"),
                      "operatia 2: fișierul „" + tinta.string() + "” e " + (exista ? "înlocuit" : "scris") +
                          " de operatia 1; nu s-a modificat nimic");
            EXPECT_EQ(Continut(), exista ? std::vector<std::string>{tinta.filename().string()} : std::vector<std::string>{});
        }
    // The same file by another spelling of its folder.
    Gol();
    fs::create_directory_symlink(tinte, radacina / "legat");
    EXPECT_NE(proba::Eroare("modifica", R"({"operatii":[)" + kActiuni[1].operatie("t", tinte.string(), false) + "," +
                                            kActiuni[1].operatie("t", (radacina / "legat").string(), false) + "]}")
                  .find("e scris de operatia 1"),
              std::string::npos);
    fs::remove(radacina / "legat");
}

}  // namespace
