// A question of a road that acts on consent answered after the user opened another project: the
// yes changes nothing in the project open now, the user is told so in a notice, and the command
// ends with the project-changed refusal. The add-on's own prompts are about no project, and run.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CuPredare.hpp"
#include "Intrebare.hpp"
#include "Legatura/Proiect.hpp"
#include "Proiect/Proiect.hpp"

namespace {

using proba::Asteapta;
using proba::Rezultat;
using proba::Trimite;

// What the add-on's project-event handler does for the connection.
GSErrCode Eveniment(API_NotifyEventID, Int32) {
    legatura::ProiectSchimbat();
    return NoError;
}

class ProiectSchimbat : public proba::ConsimtamintCuPredare {
protected:
    void SetUp() override {
        ConsimtamintCuPredare::SetUp();
        char sablon[] = "/tmp/velto-alta-XXXXXX";
        ASSERT_NE(mkdtemp(sablon), nullptr);
        dosar = sablon;
        alta = dosar / "Alta.pln";
        std::ofstream(alta) << R"({"format":"gazda","etaje":[{"index":0,"nume":"Parter","cota":0}]})";
        ACAPI_ProjectOperation_CatchProjectEvent(APINotify_Open | APINotify_Close, Eveniment);
    }
    void TearDown() override {
        ACAPI_ProjectOperation_CatchProjectEvent(0, nullptr);
        std::filesystem::remove_all(dosar);
        ConsimtamintCuPredare::TearDown();
    }
    // The project the command is sent for, its answers not yet queued.
    static void Casa() {
        proba::Proiect(R"("nume":"Casa","etaje":[{"index":0,"nume":"Parter","cota":0}],"etaj_activ":0,
            "biblioteca":[{"index":1,"nume":"Scaun","tip":4,"a":0.5,"b":0.5}],
            "elemente":[{"tip":"zone","guid":"00000000-0000-0000-0000-0000000000E1","etaj":0,"roomName":"Hol"}])");
        legatura::ProiectSchimbat();
        gazda::control::GolesteRaspunsurile();
        gazda::control::GolesteAfisarile();
    }

    std::filesystem::path dosar, alta;
};

TEST_F(ProiectSchimbat, DaDupaAltProiectNuFaceNimic) {
    const std::string refuz =
        "proiectul deschis in Archicad s-a schimbat cat astepta raspunsul omului (acum e \"Alta\"); nu s-a facut nimic: "
        "trimite comanda din nou pentru proiectul acesta";
    const struct {
        const char* ce;
        const char* comanda;
        const char* parametri;
        bool dupaClicuri;     // the project opens at the click prompt that follows the yes
        const char* da;       // the yes the notice names; none: the command runs
        const char* raspuns;  // the answer of a command that runs
    } cazuri[] = {
        {"dialogul", "modifica", R"({"operatii":[{"tip":"zona","guid":"00000000-0000-0000-0000-0000000000E1","nume":"Living"}]})",
         false, "Modifică", nullptr},
        {"clicurile dupa dialog", "modifica", R"({"operatii":[{"tip":"obiect","obiect":"Scaun","clic":true}]})", true, "Modifică",
         nullptr},
        {"planul", "plan", R"({"titlu":"Pereți","cererea_omului":"fă pereții","pasi":["a"],"tipuri":["perete"],"etaje":[0]})",
         false, "Aprobă planul", nullptr},
        {"cautarea", "_confirma_cautarea", "{}", false, nullptr, R"({"permis":true})"},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.ce);
        Casa();
        const std::size_t jurnal = Jurnal().size();
        if (c.dupaClicuri) {
            gazda::control::Apasa(2);
            gazda::control::DeschideInTimp(alta.string());
            gazda::control::Clic(1, 1);
            gazda::control::Clic(1, 2);
        } else {
            gazda::control::DeschideInTimp(alta.string());
            gazda::control::Apasa(2);
        }
        auto f = Trimite(c.comanda, c.parametri);
        Rezultat r = Asteapta(f);
        EXPECT_EQ(gazda::control::RaspunsuriRamase(), 0u);
        EXPECT_EQ(gazda::control::RaspunsuriLipsa(), 0);
        EXPECT_EQ(proiect::NumeleProiectului(), "Alta");
        const std::string nou = Jurnal().substr(jurnal);
        if (c.da == nullptr) {
            EXPECT_TRUE(r.ok) << r.eroare;
            EXPECT_EQ(r.rezultat, c.raspuns);
        } else {
            EXPECT_FALSE(r.ok) << r.rezultat;
            EXPECT_EQ(r.eroare, refuz);
            const std::string anunt = intrebare::DaAltProiect(c.da);
            EXPECT_NE(nou.find("acord: anunt: Velto, "), std::string::npos) << nou;
            EXPECT_NE(nou.find(anunt), std::string::npos) << nou;
            // Nothing was made, changed or approved in the project open now.
            EXPECT_TRUE(gazda::control::PasiDeUndo().empty());
            EXPECT_TRUE(gazda::control::Elemente(API_ObjectID).empty());
            EXPECT_TRUE(gazda::control::Elemente(API_ZoneID).empty());
            EXPECT_EQ(nou.find(": aprobat"), std::string::npos) << nou;
        }
    }
}

}  // namespace
