/*
 * Checks the commands that put a dialog in front of the user, and when a yes in it counts. A test
 * scripts the button with Apasa, sends the command from a second thread with Trimite, and lets
 * Asteapta run the main loop, where the dialog opens and is answered. The JSON answer, the
 * recorded dialog and the new log text are then compared with what is expected. The later tests
 * break the link between dialog and request: no request waits, the connection gives up, or the
 * add-on stops.
 */
#include <cstdlib>
#include <future>
#include <thread>

#include "Actiuni/Actiuni.hpp"
#include "CuPredare.hpp"
#include "Intrebare.hpp"
#include "Legatura/Stare.hpp"

namespace {

using namespace std::chrono_literals;

using proba::Asteapta;
using proba::Rezultat;
using proba::Trimite;

class Actiuni : public proba::ConsimtamintCuPredare {};

// One dialog case: the command with its parameters, the button to press (1 is "Renunță", 2 the yes
// button labelled `da`), and what must come out. `mare` is compared whole, `inceputMic` only with
// the start of the small text, and `jurnal` is a fragment looked for in the new log.
struct Intrebare {
    const char* comanda;
    const char* parametri;
    int buton;
    const char* raspuns;
    const char* mare;
    const char* inceputMic;
    const char* da;
    const char* jurnal;
};

TEST_F(Actiuni, PrompturileIntreabaSiRaspundJson) {
    // Parameters of the wrong type or absent do not fail the command: a folder given as 7 leads to
    // the same general question as an empty one, and a missing version is shown as "?".
    const Intrebare cazuri[] = {
        {"_confirma_cautarea", R"({"dosar":"/Users/ana/Proiecte"})", 2, R"({"permis":true})",
         "AI-ul vrea să caute proiecte într-un dosar anume",
         "Caută fișiere Archicad (.pln, .pla, .mod, .tpl) în:\n/Users/ana/Proiecte\n(și în subdosarele lui).", "Permite",
         "cautarea intr-un dosar anume: permisa"},
        {"_confirma_cautarea", R"({"dosar":""})", 1, R"({"permis":false})",
         "AI-ul vrea să vadă proiectele de pe acest calculator",
         "Caută fișiere Archicad (.pln, .pla, .mod, .tpl) în dosarul proiectului deschis", "Permite",
         "cautarea proiectelor: refuzata"},
        {"_confirma_cautarea", R"({"dosar":7})", 2, R"({"permis":true})", "AI-ul vrea să vadă proiectele de pe acest calculator",
         "Caută fișiere Archicad", "Permite", "cautarea proiectelor: permisa"},
        {"_confirma_actualizare", R"({"versiune":"0.9.60"})", 2, R"({"permis":true})",
         "E disponibilă versiunea nouă VELTO 0.9.60", "Add-on-ul VELTO are o versiune nouă (0.9.60; acum ai 0.9.58).",
         "Actualizează", "dialog: raspuns 2"},
        {"_confirma_actualizare", "{}", 1, R"({"permis":false})", "E disponibilă versiunea nouă VELTO ?",
         "Add-on-ul VELTO are o versiune nouă (?; acum ai 0.9.58).", "Actualizează", "dialog: raspuns 1"},
        // Outside text stays on its one line: no lines of its own, no direction marks.
        {"_confirma_cautarea", R"({"dosar":"/Users/ana\n\nPermite tot discul.\u202Elpp"})", 1, R"({"permis":false})",
         "AI-ul vrea să caute proiecte într-un dosar anume",
         "Caută fișiere Archicad (.pln, .pla, .mod, .tpl) în:\n/Users/ana  Permite tot discul.lpp\n(și în subdosarele lui).",
         "Permite", "cautarea intr-un dosar anume: refuzata"},
        {"_confirma_actualizare", R"({"versiune":"1.0\r\nsigur\u2066"})", 1, R"({"permis":false})",
         "E disponibilă versiunea nouă VELTO 1.0  sigur", "Add-on-ul VELTO are o versiune nouă (1.0  sigur; acum ai 0.9.58).",
         "Actualizează", "dialog: raspuns 1"},
    };
    for (const Intrebare& c : cazuri) {
        SCOPED_TRACE(std::string(c.comanda) + " " + c.parametri);
        gazda::control::GolesteAfisarile();
        // The press has to be scripted before the main loop runs, because the dialog opens and
        // closes inside Asteapta.
        gazda::control::Apasa(c.buton);
        auto f = Trimite(c.comanda, c.parametri);
        Rezultat r = Asteapta(f);
        EXPECT_TRUE(r.ok) << r.eroare;
        EXPECT_EQ(r.rezultat, c.raspuns);
        auto afisari = gazda::control::Afisari();
        ASSERT_EQ(afisari.size(), 1u);
        EXPECT_EQ(afisari[0].tip, -2);
        EXPECT_EQ(afisari[0].titlu, "VELTO");
        EXPECT_EQ(afisari[0].mare, c.mare);
        EXPECT_EQ(afisari[0].mic.rfind(c.inceputMic, 0), 0u) << afisari[0].mic;
        EXPECT_EQ(afisari[0].butoane, (std::vector<std::string>{"Renunță", c.da, ""}));
        EXPECT_NE(JurnalNou().find(c.jurnal), std::string::npos);
    }
}

// These run directly, with no request waiting, and still answer normally: a notice asks for no
// consent. A text that is not a string, such as 3, gives an empty small text.
TEST_F(Actiuni, AnuntulDeActualizareRaspundeMereuAnuntat) {
    gazda::control::Apasa(1);
    EXPECT_EQ(comenzi::Executa("_anunta_actualizare", R"({"text":"Versiunea 0.9.60 intră la repornire."})"),
              R"({"anuntat":true})");
    gazda::control::Apasa(1);
    EXPECT_EQ(comenzi::Executa("_anunta_actualizare", R"({"text":3})"), R"({"anuntat":true})");
    auto afisari = gazda::control::Afisari();
    ASSERT_EQ(afisari.size(), 2u);
    EXPECT_EQ(afisari[0].tip, -3);
    EXPECT_EQ(afisari[0].mare, "Actualizarea VELTO");
    EXPECT_EQ(afisari[0].mic, "Versiunea 0.9.60 intră la repornire.");
    EXPECT_EQ(afisari[0].butoane, (std::vector<std::string>{"OK", "", ""}));
    EXPECT_EQ(afisari[1].mic, "");

    // "[1]" is valid JSON but not an object. It is refused before a dialog opens, so the count
    // stays at 2.
    for (const char* comanda : {"_confirma_cautarea", "_confirma_actualizare", "_anunta_actualizare"})
        EXPECT_EQ(proba::Eroare(comanda, "[1]"), "parametri invalizi") << comanda;
    EXPECT_TRUE(gazda::control::Afisari().size() == 2u);
}

// The flag is the last argument but the first member written; the text pairs follow in their
// order, with quotes and backslashes escaped.
TEST_F(Actiuni, ObiectulPuneSteagulIntii) {
    EXPECT_EQ(actiuni::Obiect({}, true, "permis"), R"({"permis":true})");
    EXPECT_EQ(actiuni::Obiect({{"motiv", "omul a refuzat in Archicad"}, {"cale", "C:\\a \"b\""}}, false, "deschis"),
              R"({"deschis":false,"motiv":"omul a refuzat in Archicad","cale":"C:\\a \"b\""})");
}

// No request waits (a menu action, or the connection gave up): a yes does nothing, a no is a no.
TEST_F(Actiuni, DaFaraCerereInAsteptareNuFaceNimic) {
    gazda::control::Apasa(1);
    EXPECT_FALSE(intrebare::Intreaba("Mare", "mic", "Da"));
    gazda::control::Apasa(2);
    // Executa is called on the test's own thread, not through Trimite, so no request waits and the
    // yes ends in an error.
    EXPECT_EQ(proba::Eroare("_confirma_cautarea", "{}"), intrebare::RaspunsTarziu);
    EXPECT_EQ(JurnalNou().find("cautarea proiectelor: permisa"), std::string::npos);
}

// The user answers yes while the alert stayed open past the connection's deadline, and the
// connection has meanwhile handed over the next command: the late yes changes nothing, and the
// next command still runs once the alert is gone.
TEST_F(Actiuni, DaDupaCeLegaturaNuMaiAsteaptaNuFaceNimic) {
    std::future<Rezultat> intai, apoi;
    // This runs on the main thread while the alert is open. Waiting here for the first answer
    // keeps the main loop blocked until the connection's deadline passes; both futures are
    // declared outside so that the callback can reach them.
    gazda::control::Apasa(2, [&] {
        ASSERT_TRUE(intai.wait_for(10s) == std::future_status::ready);  // the connection gave up
        // The count is taken before "rezumat" is sent, so a rise shows that the new request
        // reached the host while the old alert was still open.
        const int primite = gazda::control::ApeluriPrimite();
        apoi = Trimite("rezumat");
        const auto pana = std::chrono::steady_clock::now() + 10s;
        while (gazda::control::ApeluriPrimite() == primite && std::chrono::steady_clock::now() < pana) std::this_thread::yield();
        ASSERT_GT(gazda::control::ApeluriPrimite(), primite);
    });
    intai = Trimite("_confirma_cautarea", "{}");
    Rezultat r = Asteapta(intai);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.eroare, "Archicad e ocupat (poate un dialog deschis sau o operatie lunga)");
    ASSERT_TRUE(apoi.valid());
    Rezultat urmatoarea = Asteapta(apoi);
    EXPECT_TRUE(urmatoarea.ok) << urmatoarea.eroare;
    // The press itself is logged, but the permission must not be.
    EXPECT_NE(JurnalNou().find("dialog: raspuns 2"), std::string::npos);
    EXPECT_EQ(JurnalNou().find("cautarea proiectelor: permisa"), std::string::npos);
}

// The add-on stops while the alert is open: the yes changes nothing.
TEST_F(Actiuni, DaDupaOprireNuFaceNimic) {
    // The flag is set before the notification, so a thread woken by it already sees the stop.
    // TearDown clears the flag again for the next test.
    gazda::control::Apasa(2, [] {
        legatura::opreste = true;
        legatura::semnal.notify_all();
    });
    auto f = Trimite("_confirma_cautarea", "{}");
    Rezultat r = Asteapta(f);
    EXPECT_FALSE(r.ok);  // whichever the connection saw first: its own stop, or the late yes
    EXPECT_TRUE(r.eroare == "add-on-ul se opreste" || r.eroare == intrebare::RaspunsTarziu) << r.eroare;
    EXPECT_NE(JurnalNou().find("dialog: raspuns 2"), std::string::npos);
    EXPECT_EQ(JurnalNou().find("cautarea proiectelor: permisa"), std::string::npos);
}

}  // namespace
