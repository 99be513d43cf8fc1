// The add-on's face towards Archicad: the four entry points, the menu, the module commands,
// the project events and the alert (the connect dialog itself is in DialogCheie.cpp). Everything
// here runs on the main thread.
#include "Acord.hpp"
#include "Activare.hpp"
#include "Actualizare.hpp"
#include "Bulina/Bulina.hpp"
#include "Cheie.hpp"
#include "Comenzi/Comenzi.hpp"
#include "DesenPdf/DesenPdf.hpp"
#include "DialogCheie.hpp"
#include "Gazda.hpp"
#include "Jurnal.hpp"
#include "Legatura/Cautare.hpp"
#include "Legatura/Dispecer.hpp"
#include "Legatura/Legatura.hpp"
#include "Legatura/Predare.hpp"
#include "Legatura/Proiect.hpp"
#include "Legatura/Stare.hpp"
#include "Marcaje.hpp"
#include "Paleta/Paleta.hpp"
#include "Parcele/Index.hpp"
#include "Plan/Plan.hpp"
#include "Platforma/Platforma.hpp"
#include "Resurse.hpp"
#include "Setari/Cadru/Salvare.hpp"
#include "Unelte.hpp"

// Ties the add-on to Archicad's life cycle: environment check, interface registration, start-up
// and release, in that order. Start-up installs the handlers, gives the connection its dispatcher
// and its after-hello step, then starts the connection unless the user has switched it off. From
// then on work arrives through three callbacks: menu clicks, module commands and project events.
// The switched-off state, the stored key and the running connection live in other modules, so the
// handlers here mostly keep the order in which those are stopped, cleared and started again.
#define VELTO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One id serves registration, handler installation, the filter in Meniu and the relabelling in
// TextActivare, so all four must keep using it.
constexpr Int16 kMeniu = 32500;
// Only events in this mask reach EvenimentProiect. Quit shuts things down there; the other four
// all count as a change of project.
constexpr Int32 kEvenimente = APINotify_New | APINotify_NewAndReset | APINotify_Open | APINotify_Close | APINotify_Quit;

}  // namespace

// ==== Messages and the off switch =============================================================

namespace {

void Alerta(const GS::UniString& titlu, const GS::UniString& text) {
    DGAlert(-3, GS::UniString("VELTO"), titlu, text, GS::UniString("OK"), GS::UniString(), GS::UniString());
}

// The label names what a click would do, not the current state. It reads Dezactivat() at the
// moment of the call, so it has to run after every Seteaza, or the menu keeps offering the wrong
// action. Index 3 must stay the item that Meniu sends to ComutaActivarea.
void TextActivare() {
    API_MenuItemRef ref{kMeniu, 3};
    ACAPI_MenuItem_SetMenuItemText(
        &ref, nullptr,
        GS::UniString(activare::Dezactivat() ? "Activează Velto (acum e dezactivat)" : "Dezactivează Velto (pauză)"));
}

// ==== The menu ====================================================================================

void Conecteaza() {
    dialog_cheie::Dialog dialog;
    // Cancelling leaves the running connection and the stored key untouched; everything below
    // assumes a key was confirmed.
    if (!dialog.Invoke()) return;
    legatura::Opreste(true, "");
    paleta::UitaJetonul();                  // a token of the old key must not outlive it
    legatura::UitaPermisiunileDeCautare();  // nor the consent to search given while it was in use
    // Connecting also ends a pause; otherwise the link would run while the menu still offered to
    // activate it.
    if (activare::Dezactivat()) {
        activare::Seteaza(false);
        TextActivare();
    }
    // The link starts again only once the new key is stored. If the save fails it stays stopped,
    // because the old session was already ended above.
    if (cheie::Salveaza(dialog.Cheia())) {
        jurnal::Scrie("cheie noua salvata din dialog");
        legatura::Porneste();
        Alerta("Conectarea a pornit", "Starea se vede in VELTO > Starea legaturii.");
    } else {
        jurnal::Scrie("cheia noua nu s-a putut salva in Keychain");
        Alerta("Cheia nu s-a putut salva", "macOS a refuzat scrierea in Keychain.");
    }
}

// The link is stopped before the key is erased, so both outcomes leave it off. They differ only in
// whether the key remains in the Keychain, and the user is told which.
void Deconecteaza() {
    legatura::Opreste(true, "");
    paleta::UitaJetonul();
    legatura::UitaPermisiunileDeCautare();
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
        // The result says whether the change will survive a restart. A false value does not stop
        // the switch for this run; it only adds a warning to the message.
        bool tine = activare::Seteaza(false);
        TextActivare();
        legatura::Porneste();
        std::string text =
            "Legătura cu Velto-ai pornește din nou: AI-ul vede iar acest Archicad și îl poate schimba doar cu "
            "acordul tău. Starea se vede în VELTO > Starea legăturii.";
        if (!tine) text += "\n\nSemnul de oprire nu s-a putut șterge: la următoarea pornire Velto va fi iar oprit.";
        Alerta("Velto e activat", GS::UniString(text));
        return;
    }
    // The approved plan and the consents go first, then the link, so that nothing granted before
    // the pause is still in force when the user activates again.
    plan::Opreste();
    acord::Uita();
    legatura::Opreste(true, "dezactivat");
    paleta::UitaJetonul();
    legatura::UitaPermisiunileDeCautare();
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
    // Fills `numar` as well as the text; the count chooses between the two alerts below.
    const std::string lista = marcaje::ListaPentruOm(&numar);
    // Runs before the alert, so the colours are already back in the model while the user reads the
    // list.
    marcaje::Reaplica();
    if (numar == 0)
        Alerta("Niciun marcaj",
               "Cere AI-ului să verifice modelul; ce găsește apare colorat: roșu = nu respectă, galben = de verificat.");
    else
        Alerta(GS::UniString(std::to_string(numar) + " elemente marcate"), GS::UniString(lista));
}

void OprestePlanul() {
    // Must be read before Opreste, which ends the plan that the message describes.
    const std::string descriere = plan::Descriere();
    if (plan::Opreste())
        Alerta("Planul AI-ului e oprit", GS::UniString("Planul " + descriere +
                                                       "\n\nAI-ul nu mai poate schimba modelul fără să te întrebe. Ce a făcut "
                                                       "deja rămâne; se anulează pas cu pas cu Undo."));
    else
        Alerta("Niciun plan activ", "AI-ul nu lucrează acum pe un plan aprobat; orice schimbare îi cere confirmarea ta.");
}

// Runs the clicked item and reports success in every case; failures are told to the user by the
// handlers themselves.
GSErrCode Meniu(const API_MenuParams* p) {
    // Archicad may unload an add-on once a call into it returns. This keeps the module, its static
    // state and the running connection in memory, which is why each callback repeats it.
    ACAPI_KeepInMemory(true);
    if (p == nullptr || p->menuItemRef.menuResID != kMeniu) return NoError;
    // Item indexes start at 1 and follow the order of the menu resource, so moving an item there
    // means renumbering the cases here.
    switch (p->menuItemRef.itemIndex) {
        case 1:
            Conecteaza();
            break;
        case 2:
            Deconecteaza();
            break;
        case 3:
            ComutaActivarea();
            break;
        case 4:
            StareaLegaturii();
            break;
        case 5:
            paleta::Comuta();
            break;
        case 6:
            RezumatMarcaje();
            break;
        case 7:
            marcaje::Sterge();
            break;
        case 8:
            OprestePlanul();
            break;
        case 9:
            bulina::Comuta();
            break;
        case 10:
            paleta::Elibereaza();
            break;
        default:
            break;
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

// With VELTO_PALETA_AUTO, the first new or opened project of the run opens the palette.
void DeschidePaletaLaPrimulProiect(API_NotifyEventID ev) {
    static bool deschisa = false;
    // NewAndReset does not count as a first project. The flag is set only when the palette is
    // really toggled, so without the variable each later event checks again.
    if (deschisa || (ev != APINotify_Open && ev != APINotify_New)) return;
    if (platforma::Mediu("VELTO_PALETA_AUTO").starts_with("1")) {
        deschisa = true;
        paleta::Comuta();
    }
}

GSErrCode EvenimentProiect(API_NotifyEventID ev, Int32) {
    ACAPI_KeepInMemory(true);
    // Returns early, since the per-project clearing below has no use at exit.
    if (ev == APINotify_Quit) {
        bulina::Opreste();
        paleta::Distruge();
        legatura::Opreste(true, "");
        return NoError;
    }
    // Marks, parcels, PDF drawings, the plan and the consents belong to the project being left.
    // They are cleared on Close as well as on opening, before the connection hears of the change.
    marcaje::Uita();
    parcele::Uita();
    desen_pdf::Uita();
    plan::Opreste();
    acord::Uita();
    legatura::ProiectSchimbat();
    DeschidePaletaLaPrimulProiect(ev);
    return NoError;
}

// Stops at the first failure and returns its code, so a later success cannot hide an earlier
// error.
GSErrCode InstaleazaManerele() {
    GSErrCode cod = ACAPI_MenuItem_InstallMenuHandler(kMeniu, Meniu);
    if (cod == NoError)
        cod = ACAPI_AddOnIntegration_InstallModulCommandHandler(legatura::Serviciu, legatura::VersiuneServiciu, Serviciu);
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

// Only declares the menu and the two module commands; their handlers come later, in
// InstaleazaManerele. The identifier and version pairs must match there, or the commands would not
// reach their handlers.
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
    // Comes before the connection starts, because the after-hello step can begin a new
    // installation.
    actualizare::CurataDosarul();
    GSErrCode cod = InstaleazaManerele();
    jurnal::Scrie("Initialize, add-on " + std::string(legatura::VersiuneAddOn) + ", cod " + std::to_string(cod));
    // Leaving here means no connection, palette or notice is started without working handlers.
    if (cod != NoError) {
        jurnal::Eroare("Initialize", "GSErrCode " + std::to_string(cod), "add-on-ul nu s-a putut initializa", "");
        return cod;
    }
    ACAPI_KeepInMemory(true);
    // What the connection runs above itself, given before it starts.
    legatura::FolosesteDispecerul(comenzi::Dispecerul());
    legatura::FolosesteDupaSalut(actualizare::DupaSalut);
    // A failure here is only logged: the menu and the connection work without the palette.
    if (GSErrCode p = paleta::Inregistreaza(); p != NoError)
        jurnal::Scrie("paleta nu s-a putut inregistra, cod " + std::to_string(p));
    // The off switch outlives a restart, so the label must be matched to it at each start.
    TextActivare();
    if (activare::Dezactivat())
        jurnal::Scrie("velto dezactivat din meniu: legatura nu porneste");
    else
        legatura::Porneste();
    // Has to precede the loop below, which announces its sentences through it. It starts even when
    // the connection is switched off.
    bulina::Porneste();
    // A save that the last Archicad did not live through: its old file goes back, or the user hears where it is.
    for (const std::string& propozitie : setari::ReparaSalvarile(true)) bulina::Anunta(propozitie);
    return NoError;
}

// Repeats the shutdown done on the Quit event, so these three calls must tolerate being run twice.
VELTO_EXPORT GSErrCode FreeData() {
    bulina::Opreste();
    paleta::Distruge();  // before the host's palette goes, not at the module's unload
    legatura::Opreste(true, "");
    jurnal::Scrie("FreeData");
    return NoError;
}
