/*
 * Runs the two template commands from request to answer: "sablon_urca" judges a file, asks the
 * user and answers with what is to be sent, while "_sablon_deschide" makes a new project from a
 * downloaded file and opens it. Each fixture test gets a HOME of its own with the project "casa"
 * open, writes the files it needs, picks the dialog button in advance and then sends the command.
 * The answer is checked together with the files on disk, the dialog's text and the log. Markers,
 * plan and open project are shared with the commands, so their starting state has to be set before
 * sending.
 */
#include <ctime>
#include <filesystem>
#include <fstream>

#include "Proiect/Proiect.hpp"
#include "Raspuns/Raspuns.hpp"
#include "SablonTpl.hpp"
#include "consimtamint/CuPredare.hpp"
#include "platforma/Ajutor.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Same "format" and "versiune" as the project SetUp loads, plus "fel":"sablon" and two storeys at
// levels 0 and 3. The line break is part of the raw string and is harmless between JSON members.
constexpr const char* kSablon = R"({"format":"gazda","versiune":29,"fel":"sablon","etaje":[{"index":0,"nume":"Parter","cota":0},
    {"index":1,"nume":"Etaj","cota":3}]})";

// A JSON object of text members.
std::string Json(std::initializer_list<std::pair<const char*, std::string>> membri) {
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        for (const auto& [cheie, text] : membri) raspuns::Cheie(w, cheie, text);
    });
}
// The inner braces make one pair and the outer ones the list, so this calls the overload above,
// not itself.
std::string Json(const char* cheie, const std::string& text) { return Json({{cheie, text}}); }

// A home of the test's own, whose Documents receive the new projects; a template downloaded into
// its temporary folder; the command run through the hand-off, so that a yes counts.
class SablonTpl : public proba::ConsimtamintCuPredare {
protected:
    // Must stay declared before `home` and `proiecteNoi`, whose initializers read its path.
    // Members are destroyed in reverse order, so `home` also goes before this folder does.
    DosarTest acasa;
    MediuTest home{"HOME", acasa.Cale().c_str()};
    // SetUp makes only "Documents"; the folders below it are left for the command to create.
    fs::path proiecteNoi = fs::path(acasa.Cale()) / "Documents/Velto-ai/Proiecte noi";

    void SetUp() override {
        proba::ConsimtamintCuPredare::SetUp();
        fs::create_directories(fs::path(acasa.Cale()) / "Documents");
        // The tests of refused and failed openings rely on this project: its name must still be
        // "casa" afterwards.
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(R"({"format":"gazda","versiune":29})", acasa.Cale("casa.pln")), NoError);
    }
    // Makes the parent folders too, so "dosar.tpl/x" yields a folder named like a template. The
    // temporary stream closes at the end of its statement, so the bytes are in the file before the
    // path is returned.
    std::string Scrie(const std::string& nume, const std::string& text) {
        const fs::path p = fs::path(acasa.Cale()) / nume;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // The path is the same on each call: a new call puts back the file that an earlier command
    // removed.
    std::string Descarcat() { return Scrie("tmp/VELTO-sabloane/0123456789abcdef.tpl", kSablon); }
    static proba::Rezultat Ruleaza(const std::string& comanda, const std::string& parametri, int buton) {
        // The button is chosen before the command is sent, so the dialog finds its answer ready: 1
        // refuses, 2 agrees.
        gazda::control::Apasa(buton);
        auto f = proba::Trimite(comanda, parametri);
        return proba::Asteapta(f);
    }
    static std::string Deschide(const std::string& temp, const std::string& nume) {
        return Json({{"temp", temp}, {"nume", nume}});
    }
    // Gives an opening something to clear. Without a marker and an active plan beforehand, the
    // later checks that both are empty would prove nothing.
    static void StareDeUitat() {
        marcaje::Adauga({"03BAA0E0-78F0-5AA2-AC82-1D620E4524B8"}, "rosu", "de verificat");
        plan::Activeaza("p0123456789ab", "Pereții", {"perete"}, {}, 50, proba::acum + 30min);
    }
    // The local time as it stands in a new project's name: a part such as 14:05 becomes 14-05.
    static std::string Minutul() {
        std::string d = platforma::DataLocala(static_cast<long long>(std::time(nullptr)), false);
        for (char& c : d)
            if (c == ':') c = '-';
        return d;
    }
};

// A file is refused before the user is asked when it is missing, a folder, too large or no
// template, and a link is judged by the file it points to.
TEST_F(SablonTpl, UrcareaRefuzaInainteDeDialog) {
    const std::string pln = Scrie("casa.pln", "x");
    Scrie("dosar.tpl/x", "");
    const std::string mare = Scrie("Mare.TPL", "");
    // One byte over the limit, which the message still rounds to 90.0 MB. The capital suffix shows
    // that case does not matter: the file gets past the suffix check and is refused for its size.
    fs::resize_file(mare, sablon_tpl::Maxim + 1);
    fs::create_symlink(pln, acasa.Cale("x.tpl"));
    // A link can be made to a target that does not exist; the command then answers as for a
    // missing file.
    fs::create_symlink(acasa.Cale("lipsa.tpl"), acasa.Cale("rupt.tpl"));
    struct Caz {
        std::string parametri, eroare;
    } cazuri[] = {
        {"[1]", "parametri invalizi"},
        {"{}", "fisierul nu mai exista pe calculator"},
        {Json("cale", acasa.Cale("lipsa.tpl")), "fisierul nu mai exista pe calculator"},
        {Json("cale", acasa.Cale("rupt.tpl")), "fisierul nu mai exista pe calculator"},
        {Json("cale", acasa.Cale("dosar.tpl")), "fisierul nu mai exista pe calculator"},
        {Json("cale", pln), "sablonul Archicad e un fisier .tpl (File > Save As > Archicad Template)"},
        {Json("cale", acasa.Cale("x.tpl")), "sablonul Archicad e un fisier .tpl (File > Save As > Archicad Template)"},
        {Json("cale", mare), "Mare.TPL are 90.0 MB; un sablon poate avea cel mult 90 MB (fara biblioteci incorporate)"},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(proba::Eroare("sablon_urca", c.parametri), c.eroare) << c.parametri;
    // None of the eight requests above may have opened a dialog.
    EXPECT_TRUE(gazda::control::Afisari().empty());
}

// Exactly 90 MiB passes; reached through a link, the real file is what the user sees and what
// the upload reads.
TEST_F(SablonTpl, UrcareaCuDaDaFisierulReal) {
    const std::string real = Scrie("sabloane/Birou.TPL", "");
    fs::resize_file(real, sablon_tpl::Maxim);
    fs::create_symlink(real, acasa.Cale("scurt.tpl"));
    const proba::Rezultat r = Ruleaza("sablon_urca", R"({"cale":")" + acasa.Cale("scurt.tpl") + R"(","nume":"Birou RO"})", 2);
    ASSERT_TRUE(r.ok) << r.eroare;
    // 90 * 1024 * 1024 = 94371840 bytes, the limit itself. Both the path and the name are those of
    // the target, not of "scurt.tpl".
    EXPECT_EQ(r.rezultat, R"({"de_trimis":true,"cale":")" + real + R"(","nume_fisier":"Birou.TPL","octeti":94371840})");
    // Stops the test here when no dialog was shown, since back() on an empty list is undefined.
    ASSERT_EQ(gazda::control::Afisari().size(), 1u);
    const auto a = gazda::control::Afisari().back();
    EXPECT_EQ(a.mare, "Trimit șablonul în contul tău Velto-ai?");
    EXPECT_EQ(a.butoane.at(1), "Trimite");
    EXPECT_EQ(a.mic, "AI-ul cere să trimită fișierul:\n" + real +
                         " (90.0 MB)\n\nÎl leagă de șablonul tău personal „Birou RO”: proiectele noi pot porni din el. "
                         "Fișierul se păstrează cifrat în contul tău, ca documentele din dosare.");
    EXPECT_NE(JurnalNou().find("sablon_urca: permis, 94371840 octeti"), std::string::npos);
}

TEST_F(SablonTpl, UrcareaRefuzataDeOm) {
    // Size zero is no reason to refuse: the file reaches the dialog, and the log counts 0 bytes.
    const std::string gol = Scrie("gol.tpl", "");
    EXPECT_EQ(Ruleaza("sablon_urca", Json("cale", gol), 1).rezultat, R"({"trimis":false,"motiv":"omul a refuzat in Archicad"})");
    EXPECT_NE(JurnalNou().find("sablon_urca: refuzat de om, 0 octeti"), std::string::npos);
    // An empty file, once allowed, has no "octeti".
    EXPECT_EQ(Ruleaza("sablon_urca", Json("cale", gol), 2).rezultat,
              R"({"de_trimis":true,"cale":")" + gol + R"(","nume_fisier":"gol.tpl"})");
}

// Leading dots go, and a control character becomes one "_", even U+0085 with its two bytes. The
// part before the suffix is cut to 96 bytes on a character boundary: 95 "a" plus the two-byte "ă"
// would be 97, so 95 remain. An empty stem, a slash, a colon or another suffix gives the default
// name. Literals are split after \x7f and \x85 because the next letter would be read as a hex
// digit, and the length 7 keeps the text after the NUL.
TEST(NumeSablon, CuratCaLaDescarcare) {
    struct Caz {
        std::string nume, asteptat;
    } cazuri[] = {
        {"Birou.tpl", "Birou.tpl"},
        {"Birou.TPL", "Birou.TPL"},
        {"..ascuns.tpl", "ascuns.tpl"},
        {"a\tb\x7f"
         "c.tpl",
         "a_b_c.tpl"},
        {"a\xc2\x85"
         "b.tpl",
         "a_b.tpl"},
        {std::string("a\0b.tpl", 7), "a_b.tpl"},
        {std::string(120, 'x') + ".tpl", std::string(96, 'x') + ".tpl"},
        {std::string(95, 'a') + "ă" + std::string(10, 'b') + ".tpl", std::string(95, 'a') + ".tpl"},  // "ă" across the cut
        {"", "Sablon Velto-ai.tpl"},
        {".tpl", "Sablon Velto-ai.tpl"},
        {"a/b.tpl", "Sablon Velto-ai.tpl"},
        {"a:b.tpl", "Sablon Velto-ai.tpl"},
        {"casa.pln", "Sablon Velto-ai.tpl"},
        {"fara", "Sablon Velto-ai.tpl"},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(sablon_tpl::NumeSablon(c.nume), c.asteptat) << c.nume;
}

// The user agrees: the template, under its new project's name, is the open project; the plan is
// stopped and the markers forgotten. A second one in the same minute gets the next number.
TEST_F(SablonTpl, DeschideProiectNouDinSablon) {
    // The expected names contain the minute, so a try during which it changes is dropped and
    // repeated, at most three times.
    for (int incercare = 0; incercare < 3; ++incercare) {
        StareDeUitat();
        // Files left by a dropped try could take the names this one expects; on the first try
        // there is nothing to remove.
        fs::remove_all(proiecteNoi);
        const std::string minut = Minutul();
        // Dialogs of dropped tries stay in the list, so this count is the index of the first
        // dialog of the current try.
        const std::size_t afisariInainte = gazda::control::Afisari().size();
        const std::string temp = Descarcat();
        const proba::Rezultat r = Ruleaza("_sablon_deschide", Deschide(temp, "a/b.tpl"), 2);
        // Needs a fresh download, as the first command consumed the file. "a/b.tpl" is cleaned to
        // "Sablon Velto-ai.tpl", from which the project's name is built.
        const proba::Rezultat r2 = Ruleaza("_sablon_deschide", Deschide(Descarcat(), "a/b.tpl"), 2);
        if (Minutul() != minut) continue;  // the minute turned between the two: once more
        const std::string nume = "Sablon Velto-ai - proiect nou " + minut;
        ASSERT_TRUE(r.ok) << r.eroare;
        EXPECT_EQ(r.rezultat, R"({"deschis":true,"proiect":")" + nume + R"(","fisier":"Sablon Velto-ai.tpl","proiect_nou":")" +
                                  nume + R"(.pln"})");
        EXPECT_TRUE(fs::is_regular_file(proiecteNoi / (nume + ".pln")));
        EXPECT_FALSE(fs::exists(temp));
        EXPECT_TRUE(marcaje::marcajele.empty());
        EXPECT_TRUE(plan::Descriere().empty());
        const auto a = gazda::control::Afisari().at(afisariInainte);
        EXPECT_EQ(a.mare, "Pornesc un proiect nou din șablonul tău?");
        EXPECT_EQ(a.mic, "AI-ul cere să deschidă un proiect NOU făcut din șablonul Sablon Velto-ai.tpl:\n" +
                             (proiecteNoi / (nume + ".pln")).string() +
                             "\n\nSalvează-l apoi cu numele proiectului (File > Save As).\nATENȚIE: proiectul deschis acum se "
                             "închide FĂRĂ să fie salvat. Dacă ai lucrat în el, apăsă Renunță și salvează-l întâi.");
        ASSERT_TRUE(r2.ok) << r2.eroare;
        // The open project is now the second one: the name without a number was taken, so it got "
        // (2)".
        EXPECT_EQ(proiect::NumeleProiectului(), nume + " (2)");
        EXPECT_EQ(proiect::CaleaProiectului(), (proiecteNoi / (nume + " (2).pln")).string());
        EXPECT_NE(JurnalNou().find("sablon_deschide: cod 0"), std::string::npos);
        return;
    }
    FAIL() << "minutul s-a schimbat de fiecare data";
}

TEST_F(SablonTpl, DeschidereRefuzataSauEsuata) {
    const std::string temp = Descarcat();
    EXPECT_EQ(Ruleaza("_sablon_deschide", Deschide(temp, "Birou.tpl"), 1).rezultat,
              R"({"deschis":false,"motiv":"omul a refuzat in Archicad","fisier":"Birou.tpl"})");
    // The target folder already exists when the user refuses, but no project was left in it; the
    // download is removed as well.
    EXPECT_TRUE(fs::is_empty(proiecteNoi));
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(proiect::NumeleProiectului(), "casa");

    // Archicad does not open it: the error carries the code, the file stays for the user, and the
    // connection has been told; the plan is stopped whatever Archicad answered.
    StareDeUitat();
    // The user agrees this time and the failure comes from Archicad's open call, whose code must
    // reach both the error and the log.
    gazda::control::Esueaza("ACAPI_ProjectOperation_Open", -2130313215);
    const proba::Rezultat r = Ruleaza("_sablon_deschide", Deschide(Descarcat(), "Birou.tpl"), 2);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.eroare,
              "Archicad n-a deschis sablonul (cod -2130313215); poate omul a renuntat la salvarea proiectului vechi, "
              "sau sablonul e dintr-un Archicad mai nou");
    // Counts the folder's entries: the refusal above left none, so the single one is the project
    // kept from the failed opening.
    EXPECT_EQ(std::distance(fs::directory_iterator(proiecteNoi), fs::directory_iterator()), 1);
    EXPECT_EQ(proiect::NumeleProiectului(), "casa");
    EXPECT_TRUE(plan::Descriere().empty());
    EXPECT_NE(JurnalNou().find("sablon_deschide: cod -2130313215"), std::string::npos);
    EXPECT_NE(JurnalNou().find("proiect: casa"), std::string::npos);
}

TEST_F(SablonTpl, DeschidereFaraDosarSauFaraFisier) {
    EXPECT_EQ(proba::Eroare("_sablon_deschide", Deschide(acasa.Cale("lipsa.tpl"), "x.tpl")), "sablonul descarcat lipseste");
    // A request without "temp" is answered like one whose file is missing.
    EXPECT_EQ(proba::Eroare("_sablon_deschide", R"({"nume":"x.tpl"})"), "sablonul descarcat lipseste");
    // Works because "Documents" is still empty: remove() throws on a folder with content. A plain
    // file then takes its name, so no folder can be created below it.
    fs::remove(fs::path(acasa.Cale()) / "Documents");
    Scrie("Documents", "nu e un dosar");
    const std::string temp = Descarcat();
    EXPECT_EQ(proba::Eroare("_sablon_deschide", Deschide(temp, "x.tpl")), "nu pot face dosarul Documente/Velto-ai/Proiecte noi");
    // The download is removed even when the command fails before asking the user.
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_TRUE(gazda::control::Afisari().empty());
}

}  // namespace
