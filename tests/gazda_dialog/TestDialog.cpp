// The host's alerts and modal dialogs: answers taken from the people queue in order, what was
// shown recorded, call-backs held back while one is open, and no blocking when answers run out.
#include <gtest/gtest.h>

#include <string>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

namespace gc = gazda::control;

// DialogDa opens with this number, and it must stay equal to the "900" key that SetUp registers. A
// dialog built with a number that has no resource is invalid and does not open.
constexpr Int16 kDialog = 900;

class Dialog : public ::testing::Test {
protected:
    // The control state is shared by all the tests, so scripted failures, queued answers and
    // recorded displays are cleared before each one. Resetting IntreabaOamenii also drops a
    // callback that captured locals of an earlier test.
    void SetUp() override {
        gc::FaraEsecuri();
        gc::GolesteRaspunsurile();
        gc::GolesteAfisarile();
        gc::IntreabaOamenii({});
        // Item numbers count from 1 in this list: 1 is OK, 2 is Renunta, 4 is the empty text field
        // and 5 starts as "la inceput". The constructor of DialogDa binds its members by these
        // positions, so reordering the list breaks it.
        gc::InregistreazaResurse(
            R"({"dialoguri": {"900": {"titlu": "Proba", "articole": ["OK", "Renunta", "", "", "la inceput"]}}})");
    }
    void TearDown() override { gc::FaraEsecuri(); }

    // The first button is fixed, so a result of 1 means "Renunta". An empty label means that
    // button is absent: Alerta() can only be answered with 1, while Alerta("Permite") also takes
    // 2.
    static Int16 Alerta(const char* b2 = "", const char* b3 = "") {
        return DGAlert(-2, "VELTO", "Intrebarea", "Amanunte", "Renunta", b2, b3);
    }
};

// A dialog that accepts only the text "da", and says so in its message line otherwise.
class DialogDa : public DG::ModalDialog, public DG::ButtonItemObserver {
public:
    DialogDa() : DG::ModalDialog(1, kDialog, 1), ok(*this, 1), renunta(*this, 2), camp(*this, 4), mesaj(*this, 5) {
        SetTitle("Dialogul de proba");
        // One observer serves both buttons. Without these two calls a press would never reach
        // ButtonClicked.
        ok.Attach(*this);
        renunta.Attach(*this);
    }
    // The members are destroyed after this body has run, so both buttons are still alive when the
    // observer is taken off them.
    ~DialogDa() override {
        ok.Detach(*this);
        renunta.Detach(*this);
    }
    // The source is compared by address to tell the buttons apart. Renunta closes with Cancel
    // whatever the text is. OK closes only on an exact "da"; otherwise it changes the message and
    // posts no close request, which is what keeps the dialog open for another answer.
    void ButtonClicked(const DG::ButtonClickEvent& ev) override {
        if (ev.GetSource() == &renunta) return PostCloseRequest(Cancel);
        if (camp.GetText() == GS::UniString("da")) return PostCloseRequest(Accept);
        mesaj.SetText("scrie da");
    }
    DG::Button ok, renunta;
    DG::TextEdit camp;
    DG::LeftText mesaj;
};

// The handler is passed as a plain function and can't capture, so its count lives at namespace
// scope and the test must zero it first.
int livrate = 0;
GSErrCode Livrat(GSHandle, GSPtr, bool) {
    ++livrate;
    return NoError;
}

TEST_F(Dialog, AlertaIaRaspunsulDinCoadaSiIlInregistreaza) {
    gc::Apasa(2);
    EXPECT_EQ(Alerta("Permite"), 2);
    auto a = gc::Afisari();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].fel, gc::Afisare::Fel::Alerta);
    EXPECT_EQ(a[0].tip, -2);
    EXPECT_EQ(a[0].titlu, "VELTO");
    EXPECT_EQ(a[0].mare, "Intrebarea");
    EXPECT_EQ(a[0].mic, "Amanunte");
    // The unused third button is recorded as an empty string, so the list keeps its three
    // positions.
    EXPECT_EQ(a[0].butoane, (std::vector<std::string>{"Renunta", "Permite", ""}));
    EXPECT_EQ(a[0].raspuns, 2);
    EXPECT_FALSE(a[0].deschis);
    EXPECT_EQ(gc::RaspunsuriLipsa(), 0);
    EXPECT_EQ(gc::ModaleDeschise(), 0);
}

// None of the four cases gives the alert a button it has. Each must return 0, which is no button's
// number, and be counted as one missing answer.
TEST_F(Dialog, AlertaFaraRaspunsPotrivitNuBlocheaza) {
    struct Caz {
        const char* nume;
        std::function<void()> pune;
    } cazuri[] = {
        {"coada goala", [] {}},
        {"butonul 2 al unei alerte cu un buton", [] { gc::Apasa(2); }},
        {"butonul 4", [] { gc::Apasa(4); }},
        {"un text in loc de buton", [] { gc::Tasteaza("x"); }},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.nume);
        gc::GolesteAfisarile();
        c.pune();
        EXPECT_EQ(Alerta(), 0);
        ASSERT_EQ(gc::Afisari().size(), 1u);
        EXPECT_TRUE(gc::Afisari()[0].faraRaspuns);
        // The count is 1 in each round and not a running total, because the displays are cleared
        // at the top of the loop.
        EXPECT_EQ(gc::RaspunsuriLipsa(), 1);
        // An answer that does not fit is used up as well. If it stayed in the queue, it would be
        // taken by the next round.
        EXPECT_EQ(gc::RaspunsuriRamase(), 0u);
    }
}

TEST_F(Dialog, CatAlertaEDeschisaApelurileDinBuclaAsteapta) {
    ASSERT_EQ(ACAPI_AddOnAddOnCommunication_RegisterSupportedService(GSFourCC("PROB"), 1), NoError);
    ASSERT_EQ(ACAPI_AddOnIntegration_InstallModulCommandHandler(GSFourCC("PROB"), 1, Livrat), NoError);
    API_ModulID id{1447382100u, 1447382851u};  // the add-on's, from its resources
    livrate = 0;
    bool rulat = false;
    // The callback runs while the alert is up, before button 1 closes it. It queues a call and
    // pumps the loop, yet nothing is delivered; the same pump after the alert has closed delivers
    // exactly one.
    gc::Apasa(1, [&] {
        rulat = true;
        EXPECT_EQ(gc::ModaleDeschise(), 1);
        EXPECT_TRUE(gc::Afisari().back().deschis);
        EXPECT_EQ(ACAPI_AddOnAddOnCommunication_CallFromEventLoop(&id, GSFourCC("PROB"), 1), NoError);
        gc::Pompeaza();
        EXPECT_EQ(livrate, 0);
    });
    EXPECT_EQ(Alerta(), 1);
    // Without this flag, a callback that never ran would skip its expectations and the test could
    // still pass.
    EXPECT_TRUE(rulat);
    gc::Pompeaza();
    EXPECT_EQ(livrate, 1);
}

TEST_F(Dialog, AlertaEsuataNuSeArata) {
    gc::Esueaza("DGAlert", APIERR_GENERAL);
    gc::Apasa(1);
    EXPECT_EQ(Alerta(), 0);
    EXPECT_TRUE(gc::Afisari().empty());
    // A scripted failure comes before the queue is read, so the answer remains for a later alert.
    // This differs from an answer that does not fit, which is consumed.
    EXPECT_EQ(gc::RaspunsuriRamase(), 1u);
}

// Four answers drive one dialog: "nu" and OK are refused with "scrie da", then "da" in item 4 and
// OK are accepted. The whole exchange is a single record, whose message list begins with the
// resource's own text and whose press list holds both presses of button 1.
TEST_F(Dialog, DialogulRefuzatRamaneDeschisPanaLaUrmatorulRaspuns) {
    gc::Tasteaza("nu");
    gc::Apasa(1);
    gc::Tasteaza("da", 4);
    gc::Apasa(1);
    DialogDa d;
    EXPECT_TRUE(d.Invoke());
    auto a = gc::Afisari();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].fel, gc::Afisare::Fel::Dialog);
    EXPECT_EQ(a[0].resursa, kDialog);
    EXPECT_EQ(a[0].titlu, "Dialogul de proba");
    EXPECT_EQ(a[0].mesaje, (std::vector<std::string>{"la inceput", "scrie da"}));
    EXPECT_EQ(a[0].apasate, (std::vector<int>{1, 1}));
    EXPECT_EQ(a[0].raspuns, DG::ModalDialog::Accept);
    // The dialog object outlives Invoke, so its fields can still be read after it has closed.
    EXPECT_EQ(d.camp.GetText(), GS::UniString("da"));
    EXPECT_EQ(gc::RaspunsuriRamase(), 0u);
    EXPECT_EQ(gc::ModaleDeschise(), 0);
}

TEST_F(Dialog, DialogulSeInchideCuRenuntaSauCandRaspunsurileSeTermina) {
    gc::Apasa(2);
    EXPECT_FALSE(DialogDa().Invoke());
    EXPECT_EQ(gc::RaspunsuriLipsa(), 0);

    // The refused "nu" leaves the dialog open with nothing left in the queue. It then closes as
    // cancelled and counts one missing answer, whereas the press on Renunta above counted none.
    gc::Tasteaza("nu");
    gc::Apasa(1);
    EXPECT_FALSE(DialogDa().Invoke());
    auto a = gc::Afisari();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_TRUE(a[1].faraRaspuns);
    EXPECT_EQ(a[1].raspuns, DG::ModalDialog::Cancel);
    EXPECT_EQ(gc::RaspunsuriLipsa(), 1);
}

// The application closing an alert or a dialog (Archicad quitting with one open): no press, and
// no missing answer either.
TEST_F(Dialog, AplicatiaLeInchideFaraRaspuns) {
    int vazut = 0;
    gc::InchideFaraRaspuns([&] { ++vazut; });
    EXPECT_EQ(Alerta("Permite"), 0);
    // The field already holds the accepted text when the application closes the dialog, but OK was
    // not pressed, so the result is still Cancel.
    gc::Tasteaza("da");
    gc::InchideFaraRaspuns();
    EXPECT_FALSE(DialogDa().Invoke());
    auto a = gc::Afisari();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(vazut, 1);
    EXPECT_EQ(a[0].raspuns, 0);
    EXPECT_EQ(a[1].raspuns, DG::ModalDialog::Cancel);
    for (const auto& x : a) {
        EXPECT_FALSE(x.deschis);
        EXPECT_FALSE(x.faraRaspuns);
    }
    EXPECT_EQ(gc::RaspunsuriLipsa(), 0);
    EXPECT_EQ(gc::ModaleDeschise(), 0);
}

TEST_F(Dialog, DialogFaraResursaNuSeDeschide) {
    // Number 901 has no registered resource. Construction itself goes through, and the failure
    // shows in IsValid and in an Invoke that returns false and records nothing.
    DG::ModalDialog d(1, 901, 1);
    EXPECT_FALSE(d.IsValid());
    EXPECT_FALSE(d.Invoke());
    EXPECT_TRUE(gc::Afisari().empty());
}

TEST_F(Dialog, CandCoadaEGoalaIntrebaOamenii) {
    std::vector<std::string> vazute;
    // The callback is asked once for each answer needed, not once per window. The alert is call 1;
    // the dialog is call 2, which types "da", and call 3, which presses OK. That is why its title
    // appears twice in the list.
    gc::IntreabaOamenii([&](const gc::Afisare& a) -> std::optional<gc::Raspuns> {
        vazute.push_back(a.titlu);
        if (a.fel == gc::Afisare::Fel::Alerta) return gc::Raspuns{gc::Raspuns::Fel::Apasa, 1, 0, {}, {}};
        if (vazute.size() == 2) return gc::Raspuns{gc::Raspuns::Fel::Tasteaza, 0, 0, "da", {}};
        return gc::Raspuns{gc::Raspuns::Fel::Apasa, 1, 0, {}, {}};
    });
    EXPECT_EQ(Alerta(), 1);
    EXPECT_TRUE(DialogDa().Invoke());
    EXPECT_EQ(vazute, (std::vector<std::string>{"VELTO", "Dialogul de proba", "Dialogul de proba"}));
    EXPECT_EQ(gc::RaspunsuriLipsa(), 0);
}

TEST_F(Dialog, RaspunsuriDinJson) {
    // The dialog takes the first four answers: "nu", OK, "da" in item 4, OK. The final 2 is left
    // for the alert.
    EXPECT_EQ(gc::IncarcaRaspunsuri(R"([{"text": "nu"}, 1, {"text": "da", "articol": 4}, 1, 2])"), "");
    EXPECT_EQ(gc::RaspunsuriRamase(), 5u);
    EXPECT_TRUE(DialogDa().Invoke());
    EXPECT_EQ(Alerta("Permite"), 2);

    // In order: not an array, a bare string, an item without text, text that is not a string, item
    // 0 although items count from 1, and JSON cut short. A refused list leaves nothing queued.
    for (const char* rau :
         {"{}", "[\"text\"]", "[{\"articol\": 4}]", "[{\"text\": 1}]", "[{\"text\": \"x\", \"articol\": 0}]", "[1,"}) {
        SCOPED_TRACE(rau);
        EXPECT_NE(gc::IncarcaRaspunsuri(rau), "");
        EXPECT_EQ(gc::RaspunsuriRamase(), 0u);
    }
}

// The person opens another project while an alert or a dialog is open: the Close and Open events
// come while it stays open, and the answer after it closes it. A file that does not open leaves the
// project as it was, and is counted as an answer that did not fit.
TEST_F(Dialog, UnProiectDeschisCatIntrebareaEDeschisa) {
    const std::string dosar = ::testing::TempDir();
    const std::string alta = dosar + "/Alta-dialog.pln";
    ASSERT_EQ(gc::IncarcaProiectDinText(R"({"format":"gazda","nume":"Alta","etaje":[{"index":0,"nume":"P","cota":0}]})"),
              NoError);
    ASSERT_EQ(gc::SalveazaProiect(alta), NoError);
    // The event handler is a lambda without captures, so it can only reach a static. Being static,
    // it also keeps its contents between runs and is cleared first.
    static std::vector<std::pair<API_NotifyEventID, int>> evenimente;
    evenimente.clear();
    ASSERT_EQ(ACAPI_ProjectOperation_CatchProjectEvent(APINotify_Open | APINotify_Close,
                                                       [](API_NotifyEventID ev, Int32) {
                                                           // Recording the number of open windows with each
                                                           // event proves the timing: a 1 means the alert was
                                                           // still open when the project changed.
                                                           evenimente.emplace_back(ev, gc::ModaleDeschise());
                                                           return NoError;
                                                       }),
              NoError);
    // Starting from a new project ensures that the name checked below comes from the file opened
    // by the answer, not from the project just saved.
    gc::ProiectNou();
    // The alert takes the first two answers, a file that opens and then button 2. The dialog takes
    // the other three: a path that does not open, then "da" and OK.
    EXPECT_EQ(gc::IncarcaRaspunsuri(R"([{"deschide": ")" + alta + R"("}, 2, {"deschide": "/nu/exista.pln"}, {"text": "da"}, 1])"),
              "");
    EXPECT_EQ(Alerta("Permite"), 2);
    EXPECT_EQ(evenimente, (std::vector<std::pair<API_NotifyEventID, int>>{{APINotify_Close, 1}, {APINotify_Open, 1}}));
    API_ProjectInfo info{};
    ASSERT_EQ(ACAPI_ProjectOperation_Project(&info), NoError);
    EXPECT_FALSE(info.untitled);
    ASSERT_NE(info.projectName, nullptr);
    EXPECT_EQ(info.projectName->ToUtf8(), "Alta-dialog");
    // The pointers filled in by the project call belong to the caller, and deleting a null one
    // does nothing.
    delete info.location;
    delete info.location_team;
    delete info.projectPath;
    delete info.projectName;
    EXPECT_EQ(gc::RaspunsuriLipsa(), 0);

    evenimente.clear();
    // The failed open raises no event and costs one missing answer, but the dialog carries on and
    // is accepted by the answers after it.
    EXPECT_TRUE(DialogDa().Invoke());
    EXPECT_TRUE(evenimente.empty());
    EXPECT_EQ(gc::RaspunsuriLipsa(), 1);
    EXPECT_TRUE(gc::Afisari().back().faraRaspuns);
    // Ends the subscription, so project changes in later tests no longer reach this handler.
    ACAPI_ProjectOperation_CatchProjectEvent(0, nullptr);
    // The error text numbers answers from 1.
    EXPECT_EQ(gc::IncarcaRaspunsuri(R"([{"deschide": ""}])"),
              "raspunsul 1 nu e nici un numar de buton, nici {\"text\": ...}, "
              "{\"clic\": [x, y]}, {\"esc\": true} sau {\"deschide\": \"cale\"}");
}

}  // namespace
