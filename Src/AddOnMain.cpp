// The add-on's face towards Archicad: the four entry points, the menu, the module commands,
// the project events, the alert and the connect dialog. Everything here runs on the main thread.
#include <cstdlib>
#include <cstring>

#include "Acord.hpp"
#include "Activare.hpp"
#include "Cheie.hpp"
#include "Comenzi/Comenzi.hpp"
#include "Gazda.hpp"
#include "Jurnal.hpp"
#include "Legatura.hpp"
#include "Marcaje.hpp"
#include "Plan.hpp"
#include "Platforma.hpp"
#include "Resurse.hpp"
#include "Unelte.hpp"

#define VELTO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr Int16 kMeniu = 32500;
constexpr Int32 kEvenimente = APINotify_New | APINotify_NewAndReset | APINotify_Open | APINotify_Close | APINotify_Quit;

}  // namespace

// ==== Connect dialog: the user pastes the service key ========================================
// Resource 32600: 1 OK, 2 Cancel, 4 the key field, 5 the message line. After Invoke returned
// true, Cheia() holds the accepted key. fir principal
class DialogConectare : public DG::ModalDialog, public DG::ButtonItemObserver {
public:
    DialogConectare();
    ~DialogConectare() override;
    const std::string& Cheia() const { return cheia; }

protected:
    void ButtonClicked(const DG::ButtonClickEvent& ev) override;

private:
    DG::Button ok;
    DG::Button renunta;
    DG::TextEdit camp;
    DG::LeftText mesaj;
    std::string cheia;
};

DialogConectare::DialogConectare()
    : DG::ModalDialog(ACAPI_GetOwnResModule(), 32600, ACAPI_GetOwnResModule()),
      ok(*this, 1),
      renunta(*this, 2),
      camp(*this, 4),
      mesaj(*this, 5) {
    SetTitle("VELTO 0.9.58 - conectare la Velto-ai");
    ok.Attach(*this);
    renunta.Attach(*this);
}

DialogConectare::~DialogConectare() {
    ok.Detach(*this);
    renunta.Detach(*this);
}

namespace {

// Spaces and tabs go from both ends; any other white space stays and fails the form check.
std::string FaraSpatiiLaCapete(std::string text) {
    auto spatiu = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && spatiu(text.back())) text.pop_back();
    std::size_t inceput = 0;
    while (inceput < text.size() && spatiu(text[inceput])) ++inceput;
    return text.substr(inceput);
}

}  // namespace

void DialogConectare::ButtonClicked(const DG::ButtonClickEvent& ev) {
    if (ev.GetSource() == &renunta) {
        PostCloseRequest(DG::ModalDialog::Cancel);
        return;
    }
    std::string text = FaraSpatiiLaCapete(camp.GetText().ToCStr(CC_System).Get());
    if (!cheie::FormaBuna(text)) {
        mesaj.SetText(std::string("Cheia arata altfel: incepe cu ") + cheie::Prefix + " si o gasesti in " + cheie::Portal + ".");
        return;
    }
    cheia = std::move(text);
    PostCloseRequest(DG::ModalDialog::Accept);
}

// ==== Messages and the off switch =============================================================

namespace {

void Alerta(const GS::UniString& titlu, const GS::UniString& text) {
    DGAlert(-3, GS::UniString("VELTO"), titlu, text, GS::UniString("OK"), GS::UniString(), GS::UniString());
}

void TextActivare() {
    API_MenuItemRef ref{kMeniu, 3};
    ACAPI_MenuItem_SetMenuItemText(&ref, nullptr,
                                   GS::UniString(activare::Dezactivat() ? "Activează Velto (acum e dezactivat)"
                                                                        : "Dezactivează Velto (pauză)"));
}

// ==== The menu ====================================================================================

void Conecteaza() {
    DialogConectare dialog;
    if (!dialog.Invoke()) return;
    legatura::Opreste(true, "");
    if (activare::Dezactivat()) {
        activare::Seteaza(false);
        TextActivare();
    }
    if (cheie::Salveaza(dialog.Cheia())) {
        jurnal::Scrie("cheie noua salvata din dialog");
        legatura::Porneste();
        Alerta("Conectarea a pornit", "Starea se vede in VELTO > Starea legaturii.");
    } else {
        jurnal::Scrie("cheia noua nu s-a putut salva in Keychain");
        Alerta("Cheia nu s-a putut salva", "macOS a refuzat scrierea in Keychain.");
    }
}

void Deconecteaza() {
    legatura::Opreste(true, "");
    if (cheie::Sterge()) {
        jurnal::Scrie("deconectat din meniu; cheia stearsa");
        Alerta("Deconectat", "Cheia a fost stearsa de pe acest calculator. AI-ul nu mai vede acest Archicad.");
    } else {
        jurnal::Scrie("deconectat din meniu; cheia NU s-a putut sterge din Keychain");
        Alerta("Deconectat",
               "Legătura e oprită, dar cheia nu s-a putut șterge din Keychain: rămâne pe acest calculator. "
               "AI-ul nu mai vede acest Archicad până la o nouă conectare.");
    }
}

void ComutaActivarea() {
    if (activare::Dezactivat()) {
        bool tine = activare::Seteaza(false);
        TextActivare();
        legatura::Porneste();
        std::string text = "Legătura cu Velto-ai pornește din nou: AI-ul vede iar acest Archicad și îl poate schimba doar cu "
                           "acordul tău. Starea se vede în VELTO > Starea legăturii.";
        if (!tine) text += "\n\nSemnul de oprire nu s-a putut șterge: la următoarea pornire Velto va fi iar oprit.";
        Alerta("Velto e activat", GS::UniString(text));
        return;
    }
    plan::Opreste();
    acord::Uita();
    legatura::Opreste(true, "dezactivat");
    bool tine = activare::Seteaza(true);
    TextActivare();
    std::string text = "AI-ul nu mai vede și nu mai poate schimba acest Archicad. Cheia rămâne pe calculator, iar ";
    text += tine ? "Velto rămâne oprit și după ce repornești Archicad."
                 : "Velto e oprit doar până închizi Archicad: semnul de oprire nu s-a putut scrie.";
    text += "\n\nÎl pornești din VELTO > Activează Velto.";
    Alerta("Velto e dezactivat", GS::UniString(text));
}

void StareaLegaturii() {
    std::string text = activare::Dezactivat() ? "Velto e DEZACTIVAT din meniul VELTO: AI-ul nu vede și nu schimbă acest "
                                                "Archicad. Îl pornești din VELTO > Activează Velto."
                                              : legatura::Stare();
    GS::UniString mesaj(text);
    mesaj += GS::UniString("\n\nJurnal: ");
    mesaj += platforma::Uni(jurnal::Calea());
    Alerta("Starea legaturii", mesaj);
}

void RezumatMarcaje() {
    int numar = 0;
    const std::string lista = marcaje::ListaPentruOm(&numar);
    marcaje::Reaplica();
    if (numar == 0)
        Alerta("Niciun marcaj",
               "Cere AI-ului să verifice modelul; ce găsește apare colorat: roșu = nu respectă, galben = de verificat.");
    else Alerta(GS::UniString(std::to_string(numar) + " elemente marcate"), GS::UniString(lista));
}

void OprestePlanul() {
    const std::string descriere = plan::Descriere();
    if (plan::Opreste())
        Alerta("Planul AI-ului e oprit", GS::UniString("Planul " + descriere +
                                                       "\n\nAI-ul nu mai poate schimba modelul fără să te întrebe. Ce a făcut "
                                                       "deja rămâne; se anulează pas cu pas cu Undo."));
    else
        Alerta("Niciun plan activ", "AI-ul nu lucrează acum pe un plan aprobat; orice schimbare îi cere confirmarea ta.");
}

GSErrCode Meniu(const API_MenuParams* p) {
    ACAPI_KeepInMemory(true);
    if (p == nullptr || p->menuItemRef.menuResID != kMeniu) return NoError;
    switch (p->menuItemRef.itemIndex) {
        case 1: Conecteaza(); break;
        case 2: Deconecteaza(); break;
        case 3: ComutaActivarea(); break;
        case 4: StareaLegaturii(); break;
        case 6: RezumatMarcaje(); break;
        case 7: marcaje::Sterge(); break;
        case 8: OprestePlanul(); break;
        default: break;
    }
    return NoError;
}

// ==== Module commands and project events ===========================================================

GSErrCode Serviciu(GSHandle, GSPtr, bool) {
    ACAPI_KeepInMemory(true);
    legatura::ExecutaCerereaInAsteptare();
    return NoError;
}

GSErrCode ServiciuSetari(GSHandle, GSPtr, bool) {
    ACAPI_KeepInMemory(true);
    unelte::DeschideSetarileProgramate();
    return NoError;
}

GSErrCode EvenimentProiect(API_NotifyEventID ev, Int32) {
    ACAPI_KeepInMemory(true);
    if (ev == APINotify_Quit) {
        legatura::Opreste(true, "");
        return NoError;
    }
    marcaje::Uita();
    plan::Opreste();
    acord::Uita();
    legatura::ProiectSchimbat();
    return NoError;
}

GSErrCode InstaleazaManerele() {
    GSErrCode cod = ACAPI_MenuItem_InstallMenuHandler(kMeniu, Meniu);
    if (cod == NoError) cod = ACAPI_AddOnIntegration_InstallModulCommandHandler(legatura::Serviciu, legatura::VersiuneServiciu, Serviciu);
    if (cod == NoError) cod = ACAPI_AddOnIntegration_InstallModulCommandHandler(GSFourCC("VLTU"), 1, ServiciuSetari);
    if (cod == NoError) cod = ACAPI_ProjectOperation_CatchProjectEvent(kEvenimente, EvenimentProiect);
    return cod;
}

}  // namespace

// ==== Entry points ===================================================================================

VELTO_EXPORT API_AddonType CheckEnvironment(API_EnvirParams* envir) {
    RSGetIndString(&envir->addOnInfo.name, 32000, 1, ACAPI_GetOwnResModule());
    RSGetIndString(&envir->addOnInfo.description, 32000, 2, ACAPI_GetOwnResModule());
    jurnal::Scrie("CheckEnvironment, Archicad " + std::to_string(envir->serverInfo.mainVersion) + " build " +
                  std::to_string(envir->serverInfo.buildNum));
    return APIAddon_Normal;
}

VELTO_EXPORT GSErrCode RegisterInterface() {
    GSErrCode cod = ACAPI_MenuItem_RegisterMenu(kMeniu, 0, 5, 0);
    jurnal::Scrie("RegisterInterface: meniu, cod " + std::to_string(cod));
    if (cod != NoError) return cod;
    cod = ACAPI_AddOnAddOnCommunication_RegisterSupportedService(legatura::Serviciu, legatura::VersiuneServiciu);
    jurnal::Scrie("RegisterInterface: serviciu, cod " + std::to_string(cod));
    if (cod != NoError) return cod;
    return ACAPI_AddOnAddOnCommunication_RegisterSupportedService(GSFourCC("VLTU"), 1);
}

VELTO_EXPORT GSErrCode Initialize() {
    GSErrCode cod = InstaleazaManerele();
    jurnal::Scrie("Initialize, add-on " + std::string(legatura::VersiuneAddOn) + ", cod " + std::to_string(cod));
    if (cod != NoError) {
        jurnal::Eroare("Initialize", "GSErrCode " + std::to_string(cod), "add-on-ul nu s-a putut initializa", "");
        return cod;
    }
    ACAPI_KeepInMemory(true);
    TextActivare();
    if (activare::Dezactivat()) jurnal::Scrie("velto dezactivat din meniu: legatura nu porneste");
    else legatura::Porneste();
    return NoError;
}

VELTO_EXPORT GSErrCode FreeData() {
    legatura::Opreste(true, "");
    jurnal::Scrie("FreeData");
    return NoError;
}

// For the host's command line: runs one command on the main thread, as the service would ask it.
// Returns 1 with the answer, or 0 with the error text; the text is the caller's to free.
VELTO_EXPORT int VeltoExecutaComanda(const char* nume, const char* parametri, char** raspuns) {
    std::string text;
    int ok = 1;
    try {
        text = comenzi::Executa(nume, parametri != nullptr ? parametri : "{}");
    } catch (const std::exception& e) {
        text = e.what();
        ok = 0;
    }
    *raspuns = strdup(text.c_str());
    return ok;
}
