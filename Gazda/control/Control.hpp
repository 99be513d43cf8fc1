// The control side of the host: what tests and the host program use to set up the model,
// script failures and people, read the call log, drive the event loop and load the add-on.
// Its folder is given to the host program, the tests and the benchmarks only: the add-on
// cannot include it. A family's own part is Control<Source>.hpp, named after the Gazda/src file that
// implements it; the bigger ones are included at the end of this header.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "AddOn.hpp"
#include "Database.hpp"
#include "ElementTypes.hpp"
#include "GeoLocation.hpp"
#include "Navigator.hpp"
#include "Notify.hpp"
#include "PlaceInfo.hpp"
#include "Selection.hpp"

namespace gazda::control {

// ---- project ----
void ProiectNou();                                  // untitled, story 0, floor plan current; no undo steps
GSErrCode IncarcaProiect(const std::string& cale);  // a project file; the project becomes "saved" at that path
GSErrCode IncarcaProiectDinText(const std::string& json, const std::string& cale = "");
GSErrCode SalveazaProiect(const std::string& cale);
std::string ProiectCaText();
void SeteazaProiect(const std::string& nume, const std::string& cale, bool nesalvat, bool teamwork = false);
void InchideProiectul();  // no project stays open; the Close event follows
// The user opens a project file as from the File menu: the open one closes (the Close event), the
// file opens (the Open event). A file that cannot be read leaves the open project as it was.
GSErrCode DeschideProiectul(const std::string& cale);
// Whether the open project has changes not saved (every change the add-on makes sets it; saving
// and opening clear it).
void SchimbariNesalvate(bool are);
bool AreSchimbariNesalvate();

// ---- hotlinked modules (Hotlink.cpp) ----
struct Modul {
    API_Guid guid{};
    std::string sursa, nume;  // the source file's path, the module's name
    Int16 primulEtaj = 0, ultimulEtaj = 0;
};
std::vector<Modul> Module();  // the project's hotlink nodes, in creation order

// ---- selection ----
void Selecteaza(const std::vector<API_Guid>& elemente);  // fires the selection handler
void SelecteazaCuMarquee(API_SelTypeID tip, const std::vector<API_Coord>& puncte, const API_Box& box, double unghi);

// ---- what the views show ----
GS::HashTable<API_Guid, API_RGBAColor> Evidentiere();  // the highlight table
std::vector<std::vector<API_Guid>> Zoomuri();          // every zoom to elements, in order
std::vector<API_Box> ZoomuriCutie();                   // every zoom to a box, in order
std::vector<API_Guid> Selectia();
API_DatabaseTypeID FereastraCurenta();
void SeteazaFereastra(API_DatabaseTypeID tip);  // as if the user brought another window to the front
API_DatabaseInfo BazaCurenta();                 // the current database: type, id and names
API_DatabaseInfo Fereastra();                   // the window in front: its type, its database's id and names

// ---- the navigator (Navigator.cpp) and the drawing scale (Database.cpp) ----
API_Guid RadacinaNavigator(Int32 harta);  // 1 Project Map, 2 View Map
// A new item under `parinte` (null: the root), after its last child.
API_Guid AdaugaInNavigator(Int32 harta, const API_Guid& parinte, API_NavigatorItemTypeID tip, const std::string& nume,
                           const std::string& id = "", Int16 etaj = 0, const API_DatabaseInfo* baza = nullptr);
// A view's saved settings: its own scale (0: none), and whether it keeps its own layers, pens and
// model view options (then reading them hands out three blocks).
void SetariVedere(const API_Guid& item, double scara, bool proprii);
// All the saved settings of a view at once (the record's blocks are not taken), and as stored:
// the scale is 0 when the view saves none.
void SetariVedereSalvate(const API_Guid& item, const API_NavigatorView& setari);
API_NavigatorView SetariSalvate(const API_Guid& item);
void DosarFaraGuid(bool da);  // a new View Map folder is reported made, but has no GUID
void CloneFaraGuid(bool da);  // a view cloned into the View Map is reported made, but has no GUID
// Model view options combinations, dimension standards and renovation filters (ViewOptions.cpp,
// Renovation.cpp), each list replacing the project's.
void CombinatiiMvo(const std::vector<std::string>& nume, Int16 curenta = 1);
Int16 CombinatiaMvo();
bool StampileAscunse();
void StiluriCote(const std::vector<std::string>& nume);
std::vector<API_Guid> FiltreRenovare(const std::vector<std::string>& nume);  // their GUIDs; the first is active
API_Guid FiltrulActiv();
std::vector<API_NavigatorItem> Navigator(Int32 harta);  // every item below the root, in tree order per parent
void SeteazaScaraDesenului(double scara);               // of the current database

// ---- Project Info auto-texts (AutoText.cpp) ----
// Archicad's own fields (project, site, client, company, layout, scale, date), empty; without
// `cuCodFirma` the company's registration code is not one of them, as in some Archicads.
void AutoTexteDeBaza(bool cuCodFirma = true);
void SeteazaAutoText(const std::string& cheie, const std::string& valoare);
std::vector<std::vector<std::string>> AutoTexte();  // [label, key, value], in the host's order

// ---- drawings on layouts (Drawing.cpp) ----
// What a view shows, on paper at its own scale and around a drawing's anchor (metres): a drawing
// of it measures this times its magnification. A view not set here shows its elements as the
// model holds them (a story's, or what a section cuts), scaled down by the view's own scale.
void IntindereVedere(const API_Guid& vedere, const API_Box& cutie);

// ---- the toolbox ----
API_ElemTypeID UneltaActiva();                    // API_ZombieElemID until a tool is made active
std::vector<API_ElemTypeID> DialoguriDeSetari();  // every settings dialog opened, by tool

// ---- group suspension (Grouping.cpp) ----
bool GrupuriSuspendate();

// ---- loaded libraries (Library.cpp) ----
struct BibliotecaIncarcata {
    std::string cale, nume;
    Int32 tip = 1;  // API_LibraryTypeID: 1 local, 4 embedded, ...
    bool disponibila = true;
};
void SeteazaBiblioteci(const std::vector<BibliotecaIncarcata>& lista);
std::vector<BibliotecaIncarcata> Biblioteci();
// A missing library part is also refused by ACAPI_LibraryPart_Get (APIERR_LIBPARTMISSING).
void PieseLipsaCuEroare(bool cuEroare);

// ---- elements (reading back what the add-on did) ----
std::vector<API_Guid> Elemente(API_ElemTypeID tip);
bool ExistaElementul(const API_Guid& g);

// ---- geolocation (GeoLocation.cpp): the record and the survey point's transformation, set whole ----
void SeteazaGeolocatia(const API_GeoLocation& loc, const API_Tranmat& transformare);
API_GeoLocation Geolocatia();

// ---- trims of elements by another (ElementEdit.cpp), in order ----
struct Taiere {
    std::vector<API_Guid> elemente;
    API_Guid cu{};
    GSType fel = 0;  // 'TRIN'
};
std::vector<Taiere> Taieri();

// ---- element edits (ElementEdit.cpp): the parameters of every edit asked, in order ----
struct Editare {
    GSType fel = 0;  // 'DRAG', 'MIRR', 'ROTZ'
    bool cuStergere = false;
    API_Coord3D orig{}, beg{}, end{};
    std::size_t elemente = 0;  // entries of the neighbour list
};
std::vector<Editare> Editari();

// ---- tool defaults and Archicad's own behaviour on creation ----
void SeteazaImplicite(const API_Element& element);  // the tool of element.header.type
// Archicad's own alerts during creation: "unseen Stories" when an element goes on a story that is
// not the current one ("No closed polygon" for a traced zone is always raised).
void AlerteleLuiArchicad(bool pornite);
void ProiectVechi(bool vechi);              // new zones are refused, as in projects from older versions
void ZonaFaraConturRamane(bool ramane);     // a traced zone without a polygon is made all the same
void GrilaCortineiRefuzata(bool refuzata);  // a curtain wall whose grid is not the tool's is refused

// ---- preferences and the place (Preferences.cpp, PlaceInfo.cpp) ----
void CoteleDinStandard(bool pastrate);                // writing the dimension units leaves them as they are
void NumeleCotelorVechi(bool pastrate);               // writing the reference levels keeps their old names
void SeteazaSoarele(double azimut, double inaltime);  // radians, as the host would compute them
API_PlaceInfo Locul();

// ---- Archicad's own windows (WindowSystem.cpp) ----
struct FereastraArchicad {
    std::string titlu, text, buton;
    bool deschisa = true;
    bool apasata = false;  // closed by a press of its button
};
std::vector<FereastraArchicad> FerestreArchicad();  // every alert raised, in order
void GolesteFerestrele();
// Keeps an alert open this long (without a press) before the next person's answer is taken.
void AsteptareAlerta(std::chrono::milliseconds cat);
// Raises one of Archicad's alerts now (as a call of the add-on would), and returns once it closed.
void RidicaAlerta(const std::string& titlu, const std::string& text, const std::string& buton, bool butonActiv = true);
int Ceasuri();  // timers running on the main loop

// ---- failure script ----
// Fails calls of `functie` with `cod`: after `sari` good calls, `deCate` times (-1: always),
// only for the element `pentru` when it is not null.
void Esueaza(const std::string& functie, GSErrCode cod, int sari = 0, int deCate = 1, const API_Guid& pentru = APINULLGuid);
// The next call of `functie` (after `sari` good ones) throws a standard exception, as a host call can.
void AruncaLa(const std::string& functie, int sari = 0);
void FaraEsecuri();

// ---- call log ----
struct Apel {
    std::string functie;
    API_Guid guid{};
    bool firPrincipal = true;
    bool inPas = false;
};
void JurnalApeluri(bool pornit);
std::vector<Apel> Apeluri();
void GolesteApelurile();
int NumarApeluri(const std::string& functie);

// ---- memory blocks ----
std::size_t BlocuriVii();
void EsueazaAlocarea(int aNumea);  // the n-th allocation from now fails (0: none)

// ---- undo ----
std::vector<std::string> PasiDeUndo();
bool Undo();
// What an undoable command whose function returns an error leaves: kept (the default, undone
// later as one step) or rolled back at once.
void AnuleazaPasulEsuat(bool anuleaza);

// ---- threads and the event loop ----
void SeteazaFirulPrincipal();  // the calling thread becomes Archicad's main thread
bool PeFirulPrincipal();
std::size_t Pompeaza();  // delivers what is queued; returns how many were delivered
bool RuleazaPanaCand(const std::function<bool()>& conditie, std::chrono::milliseconds limita);
void Posteaza(std::function<void()> lucru);           // any thread: run on the main loop
void Ruleaza(const std::function<bool()>& opreste);   // the host's loop, until opreste() is true
void RefuzaApelurile(GSErrCode cod, int deCate = 1);  // CallFromEventLoop refuses with cod
int ApeluriPrimite();
int ApeluriLivrate();
void DeschideModal();  // a modal dialog runs: call-backs wait
void InchideModal();
int KeepInMemory();

// ---- resources and release ----
void InregistreazaResurse(const char* json);
void UitaResursele();  // no strings, menus or dialogs registered
void SeteazaVersiunea(Int32 principala, Int32 build, const std::string& limba);

// ---- the add-on ----
struct AddOn;
// Loads the add-on, given as its bundle folder (NAME.bundle: the module Contents/MacOS/NAME, the
// resources Contents/Resources/*.json) or as the module file itself, registers its resources and
// runs CheckEnvironment, RegisterInterface and Initialize; empty text on success.
std::string IncarcaAddOn(const std::string& cale);
// Close and Quit events, then FreeData and unload.
void DescarcaAddOn();
void* SimbolAddOn(const char* nume);

// ---- events and menus ----
void Eveniment(API_NotifyEventID ev);
GSErrCode AlegeMeniu(Int16 meniu, Int16 articol);
std::string TextMeniu(Int16 meniu, Int16 articol);
GSErrCode ApeleazaModulul(GSType cmd, Int32 versiune);

}  // namespace gazda::control

// ==== People and secrets: alerts, modal dialogs (Dialog.cpp) and the keychain (Keychain.cpp) ====
#include <optional>

#include "Keychain.hpp"

namespace gazda::control {

// ---- people: the answers they give ----
// One queue, taken in order by alerts and modal dialogs. An alert takes one press; a dialog
// takes typing and presses until it closes (a press the add-on refuses leaves it open, and the
// next answer is taken). `catEDeschis` runs while the alert or dialog is open, before the press:
// a test does there whatever should happen meanwhile (the connection giving up, for a late answer).
// While one is open, posted work still runs before each answer is taken; call-backs wait.
struct Raspuns {
    // Inchide: the application closes the alert or dialog without a press, as Archicad does when it
    // quits with one open (an alert answers 0, a dialog Cancel, a click prompt none).
    // Deschide: while it is open, the person opens the project file `text` (DeschideProiectul); the
    // next answer is then taken for it.
    enum class Fel { Apasa, Tasteaza, Clic, Esc, Inchide, Deschide };
    Fel fel = Fel::Apasa;
    int buton = 0;      // Apasa: the button's number (alert 1-3, or the dialog item)
    Int16 articol = 0;  // Tasteaza: the dialog item; 0 = the dialog's first text field
    std::string text;   // Tasteaza: UTF-8
    std::function<void()> catEDeschis;
    double x = 0, y = 0;  // Clic: the point in the plan, metres
};
void Apasa(int buton, std::function<void()> catEDeschis = {});
void Tasteaza(const std::string& text, Int16 articol = 0);
// Answers to a click prompt in the plan (ACAPI_UserInput_GetPoint, GetLine): a click, or Esc.
void Clic(double x, double y);
void Esc();
void InchideFaraRaspuns(std::function<void()> catEDeschis = {});
// While the next alert, dialog or click prompt is open, the person opens another project (Deschide).
void DeschideInTimp(const std::string& cale);
// A JSON array of answers: a number is a press; {"text": "...", "articol": 4} is typing (the item
// is optional); {"clic": [x, y]} a click in the plan, {"esc": true} Esc at a click prompt,
// {"deschide": "path"} a project opened while it is open. Empty text on success, else why the
// file was refused (nothing is queued then).
std::string IncarcaRaspunsuri(const std::string& json);
std::size_t RaspunsuriRamase();
void GolesteRaspunsurile();

// What a person sees when no answer is queued; the host program asks its terminal with it.
struct Afisare;
using Intrebator = std::function<std::optional<Raspuns>(const Afisare& ce)>;
// Without one (the default, in tests) an empty queue never blocks: the alert answers 0 and the
// dialog closes with Cancel; the record is marked `faraRaspuns`, the fact is counted
// (RaspunsuriLipsa) and printed on stderr, so a test that forgot an answer fails loudly.
void IntreabaOamenii(Intrebator intrebator);

// ---- people: what they were shown ----
struct Afisare {
    enum class Fel { Alerta, Dialog, Clic };  // Clic: a prompt for a click in the plan, in `mare`
    Fel fel = Fel::Alerta;
    int tip = 0;        // alert type
    Int16 resursa = 0;  // dialog resource
    std::string titlu;
    std::string mare, mic;             // alert texts
    std::vector<std::string> butoane;  // alert button texts, all three (empty: no button)
    std::vector<std::string> mesaje;   // dialog: every text shown in a static item, in order
    std::vector<int> apasate;          // dialog: presses, in order
    int raspuns = 0;                   // alert: the button; dialog: 1 Accept, 2 Cancel; 0 while open
    bool deschis = true;
    bool faraRaspuns = false;  // an answer was missing or did not fit
};
std::vector<Afisare> Afisari();  // in order of opening; typed text is never recorded
void GolesteAfisarile();
int RaspunsuriLipsa();
int ModaleDeschise();  // alerts and dialogs open now

// ---- keychain ----
struct ElementSeif {
    std::string serviciu, cont, eticheta, date;
};
std::vector<ElementSeif> Seif();
void GolesteSeiful();  // no items, no scripted failures
void PuneInSeif(const ElementSeif& e);
// The next calls of `operatie` ("SecItemCopyMatching", "SecItemUpdate", "SecItemAdd",
// "SecItemDelete") fail with `cod`: after `sari` good calls, `deCate` times (-1: always).
void EsueazaSeiful(const std::string& operatie, OSStatus cod, int sari = 0, int deCate = 1);
int ApeluriSeif(const std::string& operatie);
// The host program: loads the keychain from `cale` and writes it back there (mode 0600) after
// every change. Empty text on success, else the reason; a missing file is an empty keychain.
std::string PastreazaSeifulIn(const std::string& cale);

}  // namespace gazda::control

// ==== The 3D model and its point clouds (Model3D.cpp) ====
#include "ControlModel3D.hpp"

// ==== Stairs and railings (Stair.cpp) ====
#include "ControlStair.hpp"

// ==== Layouts, drawings, saving and special folders (Layout.cpp, Save.cpp) ====
#include "ControlSave.hpp"
