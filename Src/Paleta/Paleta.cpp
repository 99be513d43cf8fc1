// The palette itself: registration, showing and hiding, Archicad's palette messages, the notices
// and the selection changes passed to the page, and the trial hooks an automated run drives
// through the environment.
#include "Paleta/Paleta.hpp"

#include <cstring>

#include "Jurnal.hpp"
#include "Platforma/Platforma.hpp"

namespace paleta {

const GS::Guid GuidPaleta("{6B2C9E41-7F3A-4D8B-9A51-3C0E2D7B8A64}");
// Null until Arata first builds the palette. Hiding keeps the object and its page; only Distruge
// clears it, so other functions test it before use.
std::unique_ptr<Paleta> instanta;

namespace {

constexpr Int16 kResursa = 32700;
constexpr Int16 kArticolBrowser = 1;
constexpr Int32 kMasca = 1015;
constexpr Int32 kLatime = 400;
constexpr Int32 kInaltime = 620;
constexpr Int32 kMinim = 100;
constexpr Int32 kAfisare = -32768;
constexpr const char* kPortalImplicit = "https://velto.ai";
constexpr const char* kCalePagina = "/asistent?mod=paleta";

// Reads the first character alone: "1" and "10" switch a hook on, "true" and an empty value do
// not.
bool IncepeCu1(const std::string& valoare) { return !valoare.empty() && valoare[0] == '1'; }

// The wrapping sum of the GUID's four 32-bit words.
Int32 Referinta() {
    // The words are copied out with memcpy because reading the structure through a UInt32 pointer
    // would break aliasing rules, and summed unsigned because signed overflow is undefined.
    const API_Guid g = GuidPaleta.ToAPIGuid();
    UInt32 cuvinte[4] = {};
    static_assert(sizeof cuvinte == sizeof g);
    std::memcpy(cuvinte, &g, sizeof g);
    UInt32 suma = 0;
    for (UInt32 c : cuvinte) suma += c;
    return static_cast<Int32>(suma);
}

const char* DaNu(bool b) { return b ? "da" : "nu"; }

// The loopback hosts a test portal may use over plain http.
bool Loopback(const std::wstring& gazda) { return gazda == L"127.0.0.1" || gazda == L"localhost" || gazda == L"[::1]"; }

}  // namespace

// ---- the palette ----

Paleta::Paleta()
    : DG::Palette(ACAPI_GetOwnResModule(), kResursa, ACAPI_GetOwnResModule(), GuidPaleta), browser(*this, kArticolBrowser) {
    // The palette observes its own panel, which brings PanelResized and PanelCloseRequested here.
    // The destructor undoes these two steps in reverse order.
    DG::Palette::Attach(*this);
    BeginEventProcessing();
    // The script object is registered before the page loads, so that the page's scripts can find
    // `VELTO` when they start.
    Puntea();
    IncarcaPagina();
}

Paleta::~Paleta() {
    EndEventProcessing();
    DG::Palette::Detach(*this);
}

void Paleta::IncarcaPagina() {
    const std::wstring adresa = AdresaPaginii();
    jurnal::Scrie("paleta: incarc " + platforma::Ingust(adresa));
    browser.LoadURL(platforma::Uni(adresa));
}

void Paleta::Redimensioneaza(Int32 latime, Int32 inaltime) {
    BeginMoveResizeItems();
    SetClientSize(latime, inaltime, 1);
    browser.SetSize(latime, inaltime);
    EndMoveResizeItems();
}

// The browser takes the same change as the panel and so keeps filling it: at 400 x 620, widening
// by 50 gives 450 x 620.
void Paleta::PanelResized(const DG::PanelResizeEvent& ev) {
    BeginMoveResizeItems();
    browser.SetSize(browser.GetWidth() + ev.GetHorizontalChange(), browser.GetHeight() + ev.GetVerticalChange());
    EndMoveResizeItems();
}

// Closing only hides the palette, so the next Arata brings back the same object with its page.
void Paleta::PanelCloseRequested(const DG::PanelCloseRequestEvent&, bool* accepted) {
    Hide();
    if (accepted != nullptr) *accepted = true;
}

// The URL is read at each call because the page can navigate away. IncepeCu wants the origin to be
// followed by '/', '?' or nothing, so a longer host name that merely starts with it does not
// match.
bool Paleta::PePortal() const {
    const std::wstring origine = AdresaPortalului();
    return OrigineSigura(origine) && IncepeCu(platforma::DinUni(browser.GetURL()), origine);
}

// SirJson turns the text into a quoted, escaped script string, so quotes or line breaks in it
// cannot end the literal. The && test makes the call do nothing on a page without that function.
void Paleta::Anunta(const std::string& anunt) {
    browser.ExecuteJS(GS::UniString("window.veltoAnunt && window.veltoAnunt(" + SirJson(anunt) + ")"));
}

// Tells the page, then advances the trial run. Each selection change performs at most one of three
// steps, in this order: send the question, reload the page, ask for the move. The static flags
// outlive the palette, so rebuilding it does not repeat a finished step.
void Paleta::AnuntaSelectia() {
    static bool trimisa = false;
    static bool reincarcata = false;
    static bool mutata = false;
    static std::uint64_t reincarcataLa = 0;

    browser.ExecuteJS(GS::UniString("window.veltoSelectie && window.veltoSelectie()"));
    const std::string dosar = platforma::Mediu("VELTO_PALETA_DOSAR");
    // This does not set `trimisa`, so the folder is chosen again at each selection change until
    // the question goes out.
    if (!trimisa && !dosar.empty()) {
        browser.ExecuteJS(GS::UniString("(function(){var s=document.getElementById('alegeDosar');s.value=" + SirJson(dosar) +
                                        ";s.dispatchEvent(new Event('change'));})()"));
        jurnal::Scrie("paleta: dosar de proba ales: " + dosar);
    }
    const std::string intrebare = platforma::Mediu("VELTO_PALETA_INTREBARE");
    if (!trimisa && !intrebare.empty()) {
        trimisa = true;
        // The input event lets the page notice the text before the form is submitted 300 ms later;
        // a browser without requestSubmit gets a click on the button instead.
        browser.ExecuteJS(
            GS::UniString("(function(){var t=document.getElementById('text');t.value=" + SirJson(intrebare) +
                          ";t.dispatchEvent(new Event('input'));setTimeout(function(){var f=document.getElementById('formular');"
                          "if(f.requestSubmit)f.requestSubmit();else document.getElementById('trimite').click();},300);})()"));
        jurnal::Scrie("paleta: intrebare de proba trimisa");
        return;
    }
    const std::string muta = platforma::Mediu("VELTO_PALETA_MUTA");
    // There is no timer: the move waits for a selection change at least 10001 ms after the reload.
    // It goes through the page's own VELTO.Muta, so the script bridge is exercised as well.
    if (reincarcata && !mutata && platforma::Ms() - reincarcataLa >= 10001 && !muta.empty()) {
        mutata = true;
        browser.ExecuteJS(GS::UniString("window.VELTO && window.VELTO.Muta && window.VELTO.Muta(" + SirJson(muta) + ")"));
        jurnal::Scrie("paleta PROBA: mutare ceruta din pagina: " + muta);
        return;
    }
    if (trimisa && !reincarcata && IncepeCu1(platforma::Mediu("VELTO_PALETA_REINCARCA"))) {
        reincarcata = true;
        // Taken before loading starts, so the wait above includes the loading time. The
        // conversation id lives in the add-on, not the page, and survives the reload.
        reincarcataLa = platforma::Ms();
        jurnal::Scrie("paleta PROBA: reincarc pagina (conversatia tinuta: '" + conversatiaDeschisa + "')");
        IncarcaPagina();
    }
}

// ---- the palette's life ----

std::wstring AdresaPortalului() {
    const std::string env = platforma::Mediu("VELTO_PORTAL");
    if (!env.empty() && env.size() <= 510) return platforma::Lat(env);
    return platforma::Lat(kPortalImplicit);
}

std::wstring AdresaPaginii() { return AdresaPortalului() + platforma::Lat(kCalePagina); }

bool OrigineSigura(const std::wstring& origine) {
    if (origine.starts_with(L"https://")) return true;
    if (!origine.starts_with(L"http://")) return false;
    std::wstring gazda = origine.substr(7);
    gazda = gazda.substr(0, gazda.find_first_of(L"/?#"));
    // A bracketed IPv6 host has colons of its own, so it is cut after ']' and not at the first
    // colon: "[::1]:8080" gives "[::1]", while "localhost:3000" gives "localhost".
    if (!gazda.empty() && gazda.front() != L'[')
        gazda = gazda.substr(0, gazda.find(L':'));
    else
        gazda = gazda.substr(0, gazda.find(L']') == std::wstring::npos ? gazda.size() : gazda.find(L']') + 1);
    return Loopback(gazda);
}

// Selection changes are requested only once the palette is registered; the first failing code goes
// back to the caller.
GSErrCode Inregistreaza() {
    GSErrCode cod = ACAPI_RegisterModelessWindow(Referinta(), Mesaj, kMasca, GuidPaleta.ToAPIGuid());
    if (cod != NoError) return cod;
    return ACAPI_Notification_CatchSelectionChange(SelectieSchimbata);
}

void Arata() {
    static bool probata = false;
    if (!instanta) instanta = std::make_unique<Paleta>();
    instanta->Show(kAfisare);
    // Checked after Show. One side under 100 is enough to reset both: 400 x 60 becomes 400 x 620.
    if (instanta->GetClientWidth() < kMinim || instanta->GetClientHeight() < kMinim)
        instanta->Redimensioneaza(kLatime, kInaltime);
    // Archicad may unload an add-on after a call returns; the palette's object and callbacks need
    // it to stay loaded.
    ACAPI_KeepInMemory(true);
    if (!probata && IncepeCu1(platforma::Mediu("VELTO_PALETA_ANDOCARE"))) {
        // Set before Elibereaza, which calls Arata again; otherwise the two would call each other
        // without end.
        probata = true;
        instanta->Dock();
        jurnal::Scrie(std::string("paleta PROBA: andocata = ") + DaNu(instanta->IsDocked()));
        Elibereaza();
    }
}

void Comuta() {
    if (Vizibila())
        instanta->Hide();
    else
        Arata();
}

// Arata comes first because it guarantees that `instanta` exists. A docked palette is released
// before it is given its default size and centred.
void Elibereaza() {
    Arata();
    const bool inainte = instanta->IsDocked();
    if (inainte) instanta->UnDock();
    instanta->Redimensioneaza(kLatime, kInaltime);
    instanta->Center();
    jurnal::Scrie(std::string("paleta: scoasa in mijloc din meniu (andocata: ") + DaNu(inainte) + " -> " +
                  DaNu(instanta->IsDocked()) + ")");
}

// The object moves to a local first, so `instanta` is already null while the destructor runs, and
// anything called back meanwhile finds no palette.
void Distruge() {
    std::unique_ptr<Paleta> p = std::move(instanta);
    instanta = nullptr;
}

bool Vizibila() { return instanta && instanta->IsVisible(); }

void Anunta(const std::string& anunt) {
    if (instanta) instanta->Anunta(anunt);
}

// Message codes without a case here are accepted with NoError and change nothing.
GSErrCode Mesaj(Int32, API_PaletteMessageID mesaj, GS::IntPtr parametru) {
    ACAPI_KeepInMemory(true);
    switch (mesaj) {
        case APIPalMsg_ClosePalette:
            if (instanta) instanta->Hide();
            break;
        case APIPalMsg_HidePalette_Begin:
            if (Vizibila()) instanta->Hide();
            break;
        case APIPalMsg_HidePalette_End:
            if (instanta && !instanta->IsVisible()) instanta->Show(kAfisare);
            break;
        case APIPalMsg_DisableItems_Begin:
            if (Vizibila()) instanta->DisableItems();
            break;
        case APIPalMsg_DisableItems_End:
            if (Vizibila()) instanta->EnableItems();
            break;
        case APIPalMsg_OpenPalette:
            Arata();
            break;
        case APIPalMsg_IsPaletteVisible:
            // For this message the parameter carries the address of the bool to fill in; zero
            // means there is nowhere to write.
            if (parametru != 0) *reinterpret_cast<bool*>(parametru) = Vizibila();
            break;
    }
    return NoError;
}

// Does nothing until the palette has been built once, even with VELTO_PALETA_AUTO set. That switch
// only brings back a hidden palette, and a page that stays hidden is not told of the change.
GSErrCode SelectieSchimbata(const API_Neig*) {
    if (!instanta) return NoError;
    if (!instanta->IsVisible() && IncepeCu1(platforma::Mediu("VELTO_PALETA_AUTO"))) Arata();
    if (Vizibila()) instanta->AnuntaSelectia();
    return NoError;
}

}  // namespace paleta
