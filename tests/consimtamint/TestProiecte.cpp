#include <filesystem>
#include <fstream>
#include <functional>

#include "Actiuni/Proiecte.hpp"
#include "CuPredare.hpp"
#include "Intrebare.hpp"
#include "Platforma/Platforma.hpp"
#include "Proiect/Proiect.hpp"
#include "platforma/Ajutor.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using proba::Asteapta;
using proba::Rezultat;
using proba::Trimite;

constexpr const char* kProiect = R"({"format":"gazda","versiune":29,"etaje":[{"index":-1,"nume":"Subsol","cota":-3},
    {"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj","cota":3}]})";
constexpr const char* kAvertisment =
    "ATENȚIE: proiectul deschis acum se închide FĂRĂ să fie salvat. Dacă ai lucrat în el, apăsă Renunță și salvează-l întâi.";
constexpr const char* kAvertismentSchimbari =
    "ATENȚIE: proiectul deschis acum are schimbări nesalvate. Se închide FĂRĂ să fie salvat și schimbările se pierd. Apasă "
    "Renunță și salvează-l întâi.";

std::string Json(const std::string& cheie, const std::string& text) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    w.StartObject();
    w.Key(cheie.c_str());
    w.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    w.EndObject();
    return b.GetString();
}

// Project files in a folder of the test's own: the open project "casa.pln", others beside it.
class Proiecte : public proba::ConsimtamintCuPredare {
protected:
    DosarTest temporar;
    fs::path dosar = temporar.Cale();

    void SetUp() override {
        proba::ConsimtamintCuPredare::SetUp();
        ASSERT_FALSE(dosar.empty());
        for (const char* nume : {"casa.pln", "CASA.pln", "alt.pln", "arhiva.PLA", "modul.mod", "sablon.tpl"})
            Scrie(nume, kProiect);
        Scrie("stricat.pln", "nu e un proiect");
        fs::create_directories(dosar / "dosar.pln");
        fs::create_directories(dosar / "sub.d");
        Scrie("sub.d/fara", kProiect);
        fs::create_symlink(dosar / "casa.pln", dosar / "legatura.pln");
        ASSERT_EQ(gazda::control::IncarcaProiect(Cale("casa.pln")), NoError);
        gazda::control::SchimbariNesalvate(false);
    }
    void TearDown() override { proba::ConsimtamintCuPredare::TearDown(); }
    void Scrie(const std::string& nume, const std::string& text) { std::ofstream(dosar / nume) << text; }
    std::string Cale(const std::string& nume) const { return (dosar / nume).string(); }

    // Through the hand-off, as the connection sends it, with the dialog answered by `buton`.
    static Rezultat CuDialog(const std::string& comanda, const std::string& parametri, int buton) {
        gazda::control::Apasa(buton);
        auto f = Trimite(comanda, parametri);
        return Asteapta(f);
    }
    // A marker and an active plan, which only another project may reset.
    static void StareDeUitat() {
        marcaje::Adauga({"03BAA0E0-78F0-5AA2-AC82-1D620E4524B8"}, "rosu", "de verificat");
        plan::Activeaza("p0123456789ab", "Pereții", {"perete"}, {}, 50, proba::acum + 30min);
    }
    static std::string Proiectul() { return proiect::NumeleProiectului(); }
};

TEST_F(Proiecte, ExtensiaSiCalea) {
    EXPECT_EQ(actiuni::Extensia("/a/b/Casa.PLN"), "pln");
    EXPECT_EQ(actiuni::Extensia("/a/b.d/fara"), "d/fara");  // the search runs over the whole path
    EXPECT_EQ(actiuni::Extensia("/a/b/fara"), "");
    EXPECT_EQ(actiuni::Extensia("/a/b/x.Ăpln"), "Ăpln");  // only A to Z are lowered
}

// Two spellings of one file are one file; two files whose names differ in letter case on a
// volume that tells them apart are two.
TEST_F(Proiecte, AcelasiFisierPeCaileRezolvate) {
    EXPECT_TRUE(platforma::AcelasiFisier(Cale("casa.pln"), Cale("casa.pln")));
    EXPECT_TRUE(platforma::AcelasiFisier(Cale("legatura.pln"), Cale("casa.pln")));
    EXPECT_TRUE(platforma::AcelasiFisier(Cale("sub.d/../casa.pln"), Cale("casa.pln")));
    EXPECT_TRUE(platforma::AcelasiFisier(Cale("./casa.pln"), Cale("casa.pln")));
    EXPECT_FALSE(platforma::AcelasiFisier(Cale("CASA.pln"), Cale("casa.pln")));
    EXPECT_FALSE(platforma::AcelasiFisier(Cale("alt.pln"), Cale("casa.pln")));
    EXPECT_FALSE(platforma::AcelasiFisier(Cale("alt.pln"), Cale("lipsa.pln")));
}

// Every bad request is refused before the user is asked, and nothing changes.
TEST_F(Proiecte, DeschideRefuzaInainteDeDialog) {
    StareDeUitat();
    struct Caz {
        std::string parametri, eroare;
    } cazuri[] = {
        {"[1]", "parametri invalizi"},
        {"{}", "lipseste fisierul"},
        {R"({"cale":5})", "lipseste fisierul"},
        {R"({"cale":""})", "lipseste fisierul"},
        {Json("cale", Cale("modul.mod")), "se deschid doar proiecte .pln sau .pla"},
        {Json("cale", Cale("sub.d/fara")), "se deschid doar proiecte .pln sau .pla"},
        {Json("cale", Cale("lipsa.pln")), "fisierul nu mai exista pe calculator"},
        {Json("cale", Cale("dosar.pln")), "fisierul nu mai exista pe calculator"},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(proba::Eroare("deschide", c.parametri), c.eroare) << c.parametri;
    EXPECT_TRUE(gazda::control::Afisari().empty());
    EXPECT_EQ(marcaje::marcajele.size(), 1u);
    EXPECT_FALSE(plan::Descriere().empty());
}

// The open project asked for again, by another spelling of its path: no dialog, nothing changes.
TEST_F(Proiecte, DeschideProiectulDejaDeschis) {
    StareDeUitat();
    for (const char* nume : {"casa.pln", "legatura.pln", "sub.d/../casa.pln"})
        EXPECT_EQ(comenzi::Executa("deschide", Json("cale", Cale(nume))),
                  R"({"deschis":true,"proiect":"casa","nota":"era deja deschis"})")
            << nume;
    EXPECT_TRUE(gazda::control::Afisari().empty());
    EXPECT_EQ(marcaje::marcajele.size(), 1u);
    EXPECT_FALSE(plan::Descriere().empty());
}

// The dialog names the file and warns about the project that closes: its unsaved changes when it
// has any. "Renunță" changes nothing: a file that differs from the open one only in letter case is
// another file here, and is asked for.
TEST_F(Proiecte, DeschideIntreabaSiRefuzulNuSchimbaNimic) {
    struct Caz {
        const char* stare;
        std::function<void()> pregateste;
        std::string avertisment;
    } cazuri[] = {
        {"salvat", [] {}, kAvertisment},
        {"cu schimbari", [] { gazda::control::SchimbariNesalvate(true); }, kAvertismentSchimbari},
        {"nesalvat", [] { gazda::control::ProiectNou(); }, kAvertisment},
        {"niciunul", [] { gazda::control::InchideProiectul(); }, ""},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.stare);
        ASSERT_EQ(gazda::control::IncarcaProiect(Cale("casa.pln")), NoError);
        c.pregateste();
        StareDeUitat();
        gazda::control::GolesteAfisarile();
        gazda::control::Apasa(1);
        EXPECT_EQ(comenzi::Executa("deschide", Json("cale", Cale("CASA.pln"))),
                  R"({"deschis":false,"motiv":"omul a refuzat in Archicad"})");
        auto a = gazda::control::Afisari();
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0].mare, "Deschid proiectul?");
        EXPECT_EQ(a[0].mic, "AI-ul cere să deschidă:\n" + Cale("CASA.pln") + "\n\n" + c.avertisment);
        EXPECT_EQ(a[0].butoane, (std::vector<std::string>{"Renunță", "Deschide", ""}));
        EXPECT_EQ(marcaje::marcajele.size(), 1u);
        EXPECT_FALSE(plan::Descriere().empty());
    }
    EXPECT_NE(JurnalNou().find("deschide: refuzat de om"), std::string::npos);
}

// Agreed: the file opens in place of the project; markers and the plan belong to the old one.
TEST_F(Proiecte, DeschideCuAcord) {
    for (const char* nume : {"alt.pln", "arhiva.PLA"}) {
        SCOPED_TRACE(nume);
        ASSERT_EQ(gazda::control::IncarcaProiect(Cale("casa.pln")), NoError);
        StareDeUitat();
        gazda::control::JurnalApeluri(true);
        gazda::control::GolesteApelurile();
        Rezultat r = CuDialog("deschide", Json("cale", Cale(nume)), 2);
        gazda::control::JurnalApeluri(false);
        ASSERT_TRUE(r.ok) << r.eroare;
        const std::string proiect = fs::path(nume).stem().string();
        EXPECT_EQ(r.rezultat, R"({"deschis":true,"proiect":")" + proiect + R"("})");
        EXPECT_EQ(Proiectul(), proiect);
        EXPECT_EQ(proiect::CaleaProiectului(), Cale(nume));
        EXPECT_EQ(gazda::control::NumarApeluri("ACAPI_ProjectOperation_Open"), 1);
        EXPECT_TRUE(marcaje::marcajele.empty());
        EXPECT_EQ(plan::Descriere(), "");
        EXPECT_NE(JurnalNou().find("] proiect: " + proiect + "\r\n"), std::string::npos);  // the connection was told
    }
    EXPECT_NE(JurnalNou().find("deschide: cod 0"), std::string::npos);
}

// A file Archicad cannot open: the old project stays open, and with it its markers and its plan;
// the connection is not told of a project change.
TEST_F(Proiecte, DeschidereEsuataLasaTotCumEra) {
    StareDeUitat();
    const std::size_t inainte = JurnalNou().size();
    Rezultat r = CuDialog("deschide", Json("cale", Cale("stricat.pln")), 2);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.eroare, "Archicad n-a deschis proiectul (cod " + std::to_string(APIERR_BADPARAMETERS) +
                            "); poate omul a renuntat la salvarea celui vechi");
    EXPECT_EQ(Proiectul(), "casa");
    EXPECT_EQ(marcaje::marcajele.size(), 1u);
    EXPECT_FALSE(plan::Descriere().empty());

    gazda::control::Esueaza("ACAPI_ProjectOperation_Open", APIERR_GENERAL);
    r = CuDialog("deschide", Json("cale", Cale("alt.pln")), 2);
    EXPECT_EQ(r.eroare, "Archicad n-a deschis proiectul (cod -2130313215); poate omul a renuntat la salvarea celui vechi");
    EXPECT_EQ(Proiectul(), "casa");
    EXPECT_EQ(marcaje::marcajele.size(), 1u);
    EXPECT_NE(JurnalNou().find("deschide: cod -2130313215"), std::string::npos);
    EXPECT_EQ(JurnalNou().find("] proiect: ", inainte), std::string::npos);
}

// The user is shown the file a link leads to, and that file is opened; a link to a file that is no
// project is refused before the dialog, whatever the link is called.
TEST_F(Proiecte, DeschideFisierulRealAlLegaturii) {
    Scrie("notite.txt", kProiect);
    fs::create_symlink(dosar / "notite.txt", dosar / "notite.pln");
    EXPECT_EQ(proba::Eroare("deschide", Json("cale", Cale("notite.pln"))), "se deschid doar proiecte .pln sau .pla");
    EXPECT_TRUE(gazda::control::Afisari().empty());

    fs::create_symlink(dosar / "alt.pln", dosar / "spre-alt.pln");
    Rezultat r = CuDialog("deschide", Json("cale", Cale("spre-alt.pln")), 2);
    ASSERT_TRUE(r.ok) << r.eroare;
    EXPECT_EQ(r.rezultat, R"({"deschis":true,"proiect":"alt"})");
    EXPECT_EQ(gazda::control::Afisari().back().mic, "AI-ul cere să deschidă:\n" + Cale("alt.pln") + "\n\n" + kAvertisment);
    EXPECT_EQ(proiect::CaleaProiectului(), Cale("alt.pln"));
}

// A file swapped for another while the question is open (a link put in its place, or another file
// renamed over it) is not opened: the user agreed to the one shown.
TEST_F(Proiecte, DeschideRefuzaFisierulSchimbatCatEDialogul) {
    const std::function<void()> schimbari[] = {
        [&] {
            fs::remove(dosar / "alt.pln");
            fs::create_symlink(dosar / "arhiva.PLA", dosar / "alt.pln");
        },
        [&] {
            Scrie("nou.pln", kProiect);
            fs::rename(dosar / "nou.pln", dosar / "alt.pln");
        },
        [&] { std::ofstream(dosar / "alt.pln", std::ios::app) << " "; },  // rewritten in place: the same file
    };
    for (const auto& schimba : schimbari) {
        StareDeUitat();
        gazda::control::JurnalApeluri(true);
        gazda::control::GolesteApelurile();
        gazda::control::Apasa(2, schimba);
        auto f = Trimite("deschide", Json("cale", Cale("alt.pln")));
        Rezultat r = Asteapta(f);
        gazda::control::JurnalApeluri(false);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.eroare, "fisierul aratat omului s-a schimbat pe disc cat astepta intrebarea; nu s-a deschis nimic");
        EXPECT_EQ(gazda::control::NumarApeluri("ACAPI_ProjectOperation_Open"), 0);
        EXPECT_EQ(Proiectul(), "casa");
        EXPECT_EQ(marcaje::marcajele.size(), 1u);
        fs::remove(dosar / "alt.pln");
        Scrie("alt.pln", kProiect);
    }
}

// Archicad closing the question as it quits is no refusal of the user's: the assistant is told so.
TEST_F(Proiecte, IntrebareaInchisaDeArchicadNuEUnRefuz) {
    const struct {
        const char* comanda;
        std::string fisier, raspuns, jurnal;
    } cazuri[] = {
        {"deschide", "alt.pln", std::string(R"({"deschis":false,"motiv":")") + intrebare::FaraRaspuns + "\"}",
         "deschide: intrebarea s-a inchis fara raspuns"},
        {"importa", "modul.mod", std::string(R"({"importat":false,"motiv":")") + intrebare::FaraRaspuns + "\"}",
         "importa: intrebarea s-a inchis fara raspuns"},
    };
    for (const auto& c : cazuri) {
        gazda::control::InchideFaraRaspuns();
        EXPECT_EQ(comenzi::Executa(c.comanda, Json("cale", Cale(c.fisier))), c.raspuns);
        EXPECT_NE(JurnalNou().find(c.jurnal), std::string::npos);
        EXPECT_EQ(Proiectul(), "casa");
    }
    EXPECT_EQ(gazda::control::RaspunsuriLipsa(), 0);
}

// A file's name is shown on its one line: its line breaks and direction marks do not reach the dialog.
TEST_F(Proiecte, NumeleFisieruluiPeUnRand) {
    const std::string nume = "ev\xE2\x80\xAEnlp.lla\nDeschide.pln";
    Scrie(nume, kProiect);
    gazda::control::Apasa(1);
    EXPECT_EQ(comenzi::Executa("deschide", Json("cale", Cale(nume))),
              R"({"deschis":false,"motiv":"omul a refuzat in Archicad"})");
    EXPECT_EQ(gazda::control::Afisari().back().mic,
              "AI-ul cere să deschidă:\n" + Cale("evnlp.lla Deschide.pln") + "\n\n" + kAvertisment);
}

// ---- importa ----

TEST_F(Proiecte, ImportaRefuzaInainteDeDialog) {
    struct Caz {
        std::string parametri, eroare;
    } cazuri[] = {
        {"nu", "parametri invalizi"},
        {R"({"x":1})", "lipseste fisierul"},
        {Json("cale", Cale("sablon.tpl")), "se importa doar .pln, .pla sau .mod (ca modul legat)"},
        {Json("cale", Cale("lipsa.mod")), "fisierul nu mai exista pe calculator"},
        {Json("cale", Cale("casa.pln")), "un proiect nu se poate importa in el insusi"},
        {Json("cale", Cale("legatura.pln")), "un proiect nu se poate importa in el insusi"},
        {Json("cale", Cale("sub.d/../casa.pln")), "un proiect nu se poate importa in el insusi"},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(proba::Eroare("importa", c.parametri), c.eroare) << c.parametri;
    const std::string alt = Json("cale", Cale("alt.pln"));
    for (const char* xy : {R"("x":100000.5)", R"("y":-100000.5)", R"("x":-1e300)"})
        EXPECT_EQ(proba::Eroare("importa", alt.substr(0, alt.size() - 1) + "," + xy + "}"),
                  "coordonatele sint in metri; peste 100 km e sigur o greseala")
            << xy;
    gazda::control::InchideProiectul();
    EXPECT_EQ(proba::Eroare("importa", alt), "nu e niciun proiect deschis in Archicad");
    EXPECT_TRUE(gazda::control::Afisari().empty());
}

// The dialog says where the module goes; a value of another type counts as absent, 100000 m is
// still allowed. "Renunță" places nothing.
TEST_F(Proiecte, ImportaIntreabaUndeSiRefuzul) {
    struct Caz {
        const char* membri;
        const char* pozitia;
    } cazuri[] = {
        {"", "x = 0.00 m, y = 0.00 m, rotire 0.0°"},
        {R"(,"x":"12","y":null,"rotire_grade":[1])", "x = 0.00 m, y = 0.00 m, rotire 0.0°"},
        {R"(,"x":100000,"y":-100000,"rotire_grade":-45.25)", "x = 100000.00 m, y = -100000.00 m, rotire -45.2°"},
        {R"(,"x":1.005,"y":2,"rotire_grade":1e300)", nullptr},
    };
    const std::string alt = Json("cale", Cale("modul.mod"));
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.membri);
        gazda::control::GolesteAfisarile();
        gazda::control::Apasa(1);
        EXPECT_EQ(comenzi::Executa("importa", alt.substr(0, alt.size() - 1) + c.membri + "}"),
                  R"({"importat":false,"motiv":"omul a refuzat in Archicad"})");
        auto a = gazda::control::Afisari();
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0].mare, "Import proiectul ca modul?");
        EXPECT_EQ(a[0].butoane, (std::vector<std::string>{"Renunță", "Importă", ""}));
        const std::string deInceput =
            "AI-ul cere să aducă în proiectul deschis, ca modul legat (hotlink):\n" + Cale("modul.mod") + "\n\nLa ";
        const std::string sfarsit = ", pe toate etajele. Se poate anula cu Undo; fișierul sursă nu se modifică.";
        ASSERT_EQ(a[0].mic.rfind(deInceput, 0), 0u) << a[0].mic;
        const std::string pozitia = a[0].mic.substr(deInceput.size(), a[0].mic.size() - deInceput.size() - sfarsit.size());
        if (c.pozitia != nullptr)
            EXPECT_EQ(pozitia, c.pozitia);
        else
            EXPECT_EQ(pozitia.size(), 95u) << pozitia;  // a huge angle: the text is cut
    }
    EXPECT_TRUE(gazda::control::Module().empty());
    EXPECT_TRUE(gazda::control::Elemente(API_HotlinkID).empty());
    EXPECT_NE(JurnalNou().find("importa: refuzat de om"), std::string::npos);
}

// Agreed: one undo step links the source and places the module, turned about its origin.
TEST_F(Proiecte, ImportaCuAcord) {
    Scrie("sursa\\modul.mod", kProiect);  // a name with a backslash: the module is named after it
    StareDeUitat();
    Rezultat r =
        CuDialog("importa", Json("cale", Cale("sursa\\modul.mod")).insert(1, R"("x":10,"y":-5.5,"rotire_grade":90,)"), 2);
    ASSERT_TRUE(r.ok) << r.eroare;
    auto elemente = gazda::control::Elemente(API_HotlinkID);
    ASSERT_EQ(elemente.size(), 1u);
    const std::string guid = GS::Guid(elemente[0]).ToUniString().ToUtf8();
    EXPECT_EQ(r.rezultat, R"({"importat":true,"modul":"modul.mod","guid":")" + guid + R"("})");

    auto module = gazda::control::Module();
    ASSERT_EQ(module.size(), 1u);
    EXPECT_EQ(module[0].sursa, Cale("sursa\\modul.mod"));
    EXPECT_EQ(module[0].nume, "modul.mod");
    EXPECT_EQ(module[0].primulEtaj, -1);
    EXPECT_EQ(module[0].ultimulEtaj, 1);

    API_Element e{};
    e.header.guid = elemente[0];
    ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
    EXPECT_EQ(e.header.layer, APIApplicationLayerAttributeIndex);
    EXPECT_EQ(e.header.floorInd, 0);
    EXPECT_EQ(e.hotlink.type, APIHotlink_Module);
    EXPECT_EQ(e.hotlink.hotlinkNodeGuid, module[0].guid);
    const double asteptat[12] = {0, -1, 0, 10, 1, 0, 0, -5.5, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(e.hotlink.transformation.tmx[i], asteptat[i], 1e-12) << i;

    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: import modul.mod");
    EXPECT_NE(JurnalNou().find("importa: nod 0, element 0, total 0"), std::string::npos);
    EXPECT_EQ(marcaje::marcajele.size(), 1u);  // nothing else follows a placed module
    EXPECT_FALSE(plan::Descriere().empty());

    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_TRUE(gazda::control::Module().empty());
    EXPECT_TRUE(gazda::control::Elemente(API_HotlinkID).empty());
}

// The user is shown the file a link leads to; that file is linked only as it was shown: one swapped
// while the question is open (for a link to the open project itself, for another file renamed over
// it, or rewritten in place) places nothing.
TEST_F(Proiecte, ImportaFisierulAratatSiNeschimbat) {
    fs::create_symlink(dosar / "modul.mod", dosar / "spre-modul.mod");
    Rezultat r = CuDialog("importa", Json("cale", Cale("spre-modul.mod")), 1);
    ASSERT_TRUE(r.ok) << r.eroare;
    EXPECT_EQ(gazda::control::Afisari().back().mic.rfind(
                  "AI-ul cere să aducă în proiectul deschis, ca modul legat (hotlink):\n" + Cale("modul.mod") + "\n\nLa ", 0),
              0u)
        << gazda::control::Afisari().back().mic;

    const std::function<void()> schimbari[] = {
        [&] {
            fs::remove(dosar / "modul.mod");
            fs::create_symlink(dosar / "casa.pln", dosar / "modul.mod");
        },
        [&] {
            Scrie("nou.mod", kProiect);
            fs::rename(dosar / "nou.mod", dosar / "modul.mod");
        },
        [&] { std::ofstream(dosar / "modul.mod", std::ios::app) << " "; },
    };
    for (const auto& schimba : schimbari) {
        gazda::control::Apasa(2, schimba);
        auto f = Trimite("importa", Json("cale", Cale("spre-modul.mod")));
        r = Asteapta(f);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.eroare, "fisierul aratat omului s-a schimbat pe disc cat astepta intrebarea; nu s-a importat nimic");
        EXPECT_TRUE(gazda::control::Module().empty());
        EXPECT_TRUE(gazda::control::Elemente(API_HotlinkID).empty());
        fs::remove(dosar / "modul.mod");
        Scrie("modul.mod", kProiect);
    }
}

// A source Archicad cannot link, or a module it cannot place, reaches the assistant with the code.
TEST_F(Proiecte, ImportaEsuat) {
    Scrie("nou.pln", R"({"format":"gazda","versiune":30})");
    struct Caz {
        const char* fisier;
        const char* functie;
        std::string eroare;
    } cazuri[] = {
        {"nou.pln", nullptr,
         "Archicad n-a putut lega fisierul (cod " + std::to_string(APIERR_REFUSED) +
             "); poate e deschis in alta parte sau e din alta versiune"},
        {"alt.pln", "ACAPI_Hotlink_CreateHotlinkNode",
         "Archicad n-a putut lega fisierul (cod -2130313215); poate e deschis in alta parte sau e din alta versiune"},
        {"alt.pln", "ACAPI_Element_Create", "modulul n-a putut fi plasat (cod -2130313215)"},
        {"alt.pln", "ACAPI_CallUndoableCommand", "modulul n-a putut fi plasat (cod -2130313215)"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.fisier + std::string(" ") + (c.functie ? c.functie : ""));
        if (c.functie != nullptr) gazda::control::Esueaza(c.functie, APIERR_GENERAL);
        Rezultat r = CuDialog("importa", Json("cale", Cale(c.fisier)), 2);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.eroare, c.eroare);
        gazda::control::FaraEsecuri();
        EXPECT_TRUE(gazda::control::Elemente(API_HotlinkID).empty());
    }
}

}  // namespace
