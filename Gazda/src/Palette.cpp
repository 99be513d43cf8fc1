/*
 * Keeps a palette and its browser as plain records of size, position, visibility, loaded pages and
 * scripts. Each object holds its state through a shared pointer, and one register keeps weak
 * pointers to the latest of each, through which the control functions read and drive them. Calls
 * on the modeless base find the state by the dialog's address, so a palette must be built before
 * the browser that takes its starting size from it. Visibility messages go to the registered
 * callback, while resize and close requests go to the attached observers.
 */
#include "Palette.hpp"

#include <algorithm>
#include <functional>

#include "ControlPalette.hpp"
#include "Model.hpp"

// Lives apart from the Palette so that the register can watch it weakly: once the palette is gone,
// the control functions find nothing instead of a dangling pointer.
struct DG::Palette::Starea {
    bool vizibila = false;
    bool andocata = false;
    bool articoleActive = true;
    Int32 latime = 400, inaltime = 620;
    Int32 x = 80, y = 80;
    int centrari = 0;
    // Begin calls minus End calls, so balanced pairs bring it back to 0.
    int evenimente = 0;
    std::vector<std::pair<Int32, Int32>> mutari;
    // Not owned. An observer has to be detached before it is destroyed, as later notices go
    // straight through these pointers.
    std::vector<PanelObserver*> observatori;
};

struct DG::Browser::Starea {
    Int32 latime = 0, inaltime = 0;
    std::string adresa;
    // Owned here, so registered script objects are destroyed together with the browser's state.
    std::vector<std::unique_ptr<JS::Object>> obiecte;
};

namespace {

// A fixed screen size, used only to work out the position in Center.
constexpr Int32 kEcranLatime = 1920;
constexpr Int32 kEcranInaltime = 1080;

struct Registru {
    bool inregistrata = false;
    Int32 referinta = 0;
    Int32 masca = 0;
    API_Guid guid{};
    APIPaletteControlCallBackProc proc = nullptr;
    // Only one palette and one browser live at a time in this add-on; the last built is "the" one.
    std::weak_ptr<DG::Palette::Starea> paleta;
    std::weak_ptr<DG::Browser::Starea> browser;
    // The modeless windows by their dialog, so that Show/Hide reach the palette's state.
    std::vector<std::pair<const DG::Dialog*, std::weak_ptr<DG::Palette::Starea>>> dupaDialog;
    std::vector<std::string> pagini, scripturi;
    std::function<void(const std::string&)> pagina;  // what the page does with each script
    // Counts constructions in total; destroying a palette does not lower it.
    int construite = 0;
};

Registru& R() {
    static Registru r;
    return r;
}

// Show, Hide and the event calls belong to the base class, which cannot reach the palette's state
// directly. Null comes back for a dialog that is not a palette, and the callers then do nothing.
std::shared_ptr<DG::Palette::Starea> StareaDe(const DG::Dialog* d) {
    for (auto& [dialog, s] : R().dupaDialog)
        if (dialog == d) return s.lock();
    return nullptr;
}

}  // namespace

GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceID, APIPaletteControlCallBackProc callBackProc, Int32 controlFlags,
                                       const API_Guid& guid) {
    if (GSErrCode err = gazda::Intrare("ACAPI_RegisterModelessWindow"); err != NoError) return err;
    // Tested before anything is stored, so a refused registration leaves the previous one intact.
    // A later successful one replaces it.
    if (callBackProc == nullptr) return APIERR_BADPARAMETERS;
    R().inregistrata = true;
    R().referinta = referenceID;
    R().masca = controlFlags;
    R().guid = guid;
    R().proc = callBackProc;
    return NoError;
}

namespace DG {

void PanelObserver::PanelResized(const PanelResizeEvent&) {}
void PanelObserver::PanelCloseRequested(const PanelCloseRequestEvent&, bool*) {}

ModelessBase::~ModelessBase() = default;

void ModelessBase::Show(Int32) {
    if (auto s = StareaDe(this)) s->vizibila = true;
}
void ModelessBase::Hide() {
    if (auto s = StareaDe(this)) s->vizibila = false;
}
bool ModelessBase::IsVisible() const {
    auto s = StareaDe(this);
    return s && s->vizibila;
}
void ModelessBase::BeginEventProcessing() {
    if (auto s = StareaDe(this)) ++s->evenimente;
}
void ModelessBase::EndEventProcessing() {
    if (auto s = StareaDe(this)) --s->evenimente;
}

// Becomes the palette that the control functions see, even if an earlier one is still alive.
Palette::Palette(GSResModule resModule, Int16 resId, GSResModule dialIconResModule, const GS::Guid&)
    : ModelessBase(resModule, resId, dialIconResModule), starea(std::make_shared<Starea>()) {
    R().paleta = starea;
    R().dupaDialog.emplace_back(this, starea);
    ++R().construite;
}

Palette::~Palette() {
    // Without this, a later dialog built at the same address could be matched to the old entry.
    std::erase_if(R().dupaDialog, [this](const auto& p) { return p.first == this; });
}

Int32 Palette::GetClientWidth() const { return starea->latime; }
Int32 Palette::GetClientHeight() const { return starea->inaltime; }
void Palette::SetClientSize(Int32 width, Int32 height, Int32) {
    starea->latime = width;
    starea->inaltime = height;
}
void Palette::BeginMoveResizeItems() {}
void Palette::EndMoveResizeItems() {}
void Palette::Dock() { starea->andocata = true; }
void Palette::UnDock() { starea->andocata = false; }
bool Palette::IsDocked() const { return starea->andocata; }
// Centres by the current size: the default 400 by 620 gives x = (1920 - 400) / 2 = 760 and y =
// (1080 - 620) / 2 = 230. Later size changes do not centre it again.
void Palette::Center() {
    starea->x = (kEcranLatime - starea->latime) / 2;
    starea->y = (kEcranInaltime - starea->inaltime) / 2;
    ++starea->centrari;
}
// The arguments are offsets, not a position: from 80, 80 a move by 10, -5 ends at 90, 75. Each
// move is also recorded in order.
void Palette::Move(Int32 dx, Int32 dy) {
    starea->x += dx;
    starea->y += dy;
    starea->mutari.emplace_back(dx, dy);
}
void Palette::EnableItems() { starea->articoleActive = true; }
void Palette::DisableItems() { starea->articoleActive = false; }
void Palette::Attach(PanelObserver& observer) {
    // Attaching twice keeps a single entry, so an observer hears each event once and one Detach is
    // enough.
    if (std::find(starea->observatori.begin(), starea->observatori.end(), &observer) == starea->observatori.end())
        starea->observatori.push_back(&observer);
}
void Palette::Detach(PanelObserver& observer) { std::erase(starea->observatori, &observer); }

Browser::Browser(const Dialog& panel, Int16) : starea(std::make_shared<Starea>()) {
    // The size is copied once. Later changes to the palette do not reach the browser until SetSize
    // is called; over a dialog that is not a palette it starts at 0 by 0.
    if (auto s = StareaDe(&panel)) {
        starea->latime = s->latime;
        starea->inaltime = s->inaltime;
    }
    R().browser = starea;
}

Browser::~Browser() = default;

void Browser::SetSize(Int32 width, Int32 height) {
    starea->latime = width;
    starea->inaltime = height;
}
Int32 Browser::GetWidth() const { return starea->latime; }
Int32 Browser::GetHeight() const { return starea->inaltime; }
void Browser::LoadURL(const GS::UniString& url) {
    starea->adresa = url.ToUtf8();
    R().pagini.push_back(starea->adresa);
}
GS::UniString Browser::GetURL() const { return GS::UniString(starea->adresa.c_str()); }
void Browser::ExecuteJS(const GS::UniString& script) {
    // Recorded before the page handler runs, so the script is already in the log when the handler
    // looks.
    R().scripturi.push_back(script.ToUtf8());
    if (R().pagina) R().pagina(R().scripturi.back());
}
bool Browser::RegisterAsynchJSObject(JS::Object* object) {
    if (object == nullptr) return false;
    // Takes ownership of the raw pointer, so the caller must not delete the object after a
    // successful call.
    starea->obiecte.emplace_back(object);
    return true;
}

}  // namespace DG

namespace gazda::control {

bool PaletaInregistrata() { return R().inregistrata; }
Int32 ReferintaPaletei() { return R().referinta; }
Int32 MascaPaletei() { return R().masca; }
API_Guid GuidPaletei() { return R().guid; }

// Sends a message to the registered callback as the host would. Only the visibility question has
// an answer; other messages, or no callback, give an empty result.
std::optional<bool> MesajPaleta(API_PaletteMessageID mesaj) {
    if (R().proc == nullptr) return std::nullopt;
    bool vizibila = false;
    // For the visibility question the parameter carries the address of a local flag, so the
    // callback has to write it before returning. If it writes nothing, the answer is false.
    R().proc(R().referinta, mesaj, mesaj == APIPalMsg_IsPaletteVisible ? reinterpret_cast<GS::IntPtr>(&vizibila) : 0);
    if (mesaj == APIPalMsg_IsPaletteVisible) return vizibila;
    return std::nullopt;
}

StarePaleta Paleta() {
    StarePaleta r;
    auto s = R().paleta.lock();
    // No living palette gives the default record, where exista is not set.
    if (!s) return r;
    r.exista = true;
    r.vizibila = s->vizibila;
    r.andocata = s->andocata;
    r.articoleActive = s->articoleActive;
    r.latime = s->latime;
    r.inaltime = s->inaltime;
    r.x = s->x;
    r.y = s->y;
    r.centrari = s->centrari;
    r.evenimente = s->evenimente;
    r.mutari = s->mutari;
    if (auto b = R().browser.lock()) {
        r.browserLatime = b->latime;
        r.browserInaltime = b->inaltime;
    }
    return r;
}

int PaleteConstruite() { return R().construite; }

// Only passes the request on: whether the palette hides or closes is up to its observers, and the
// acceptance flag is not used afterwards.
void InchidePaleta() {
    auto s = R().paleta.lock();
    if (!s) return;
    bool acceptat = false;
    // Walks a copy of the list, because an observer may attach or detach while handling the
    // request, which would invalidate the iteration.
    for (DG::PanelObserver* o : std::vector<DG::PanelObserver*>(s->observatori))
        o->PanelCloseRequested(DG::PanelCloseRequestEvent{}, &acceptat);
}

void RedimensioneazaPaleta(Int32 dw, Int32 dh) {
    auto s = R().paleta.lock();
    if (!s) return;
    // The new size is stored before the observers are told, so they read it already changed: 400
    // widened by 50 reads as 450. The event itself carries only the differences.
    s->latime += dw;
    s->inaltime += dh;
    for (DG::PanelObserver* o : std::vector<DG::PanelObserver*>(s->observatori)) o->PanelResized(DG::PanelResizeEvent(dw, dh));
}

void AndocheazaPaleta(bool andocata) {
    if (auto s = R().paleta.lock()) s->andocata = andocata;
}

// Sets the size outright and, unlike RedimensioneazaPaleta, does not notify the observers.
void MicsoreazaPaleta(Int32 latime, Int32 inaltime) {
    if (auto s = R().paleta.lock()) {
        s->latime = latime;
        s->inaltime = inaltime;
    }
}

std::vector<std::string> PaginiIncarcate() { return R().pagini; }
std::vector<std::string> ScripturiRulate() { return R().scripturi; }
void LaScript(std::function<void(const std::string&)> pagina) { R().pagina = std::move(pagina); }
void GolesteBrowserul() {
    R().pagini.clear();
    R().scripturi.clear();
}

void NavigheazaLa(const std::string& adresa) {
    // Changes only the current address; the list of loaded pages grows through LoadURL alone.
    if (auto b = R().browser.lock()) b->adresa = adresa;
}

// Lists each function as object.function, in order of registration, and gives an empty list when
// no browser is alive.
std::vector<std::string> ObiecteJS() {
    std::vector<std::string> r;
    if (auto b = R().browser.lock())
        for (const auto& o : b->obiecte)
            for (const auto& f : o->Items()) r.push_back(o->GetName().ToUtf8() + "." + f->GetName().ToUtf8());
    return r;
}

// Calls a registered function as the page would, using the first object and function whose names
// match. An empty result covers a missing browser, an unknown name and a result that is not a
// plain value.
std::optional<ValoareJS> CheamaJS(const std::string& obiect, const std::string& functie, std::optional<ValoareJS> argument) {
    auto b = R().browser.lock();
    if (!b) return std::nullopt;
    // Stays null when no argument is given, which differs from passing a JS null, for which an
    // empty Value is built.
    GS::Ref<JS::Base> arg;
    if (argument) {
        switch (argument->fel) {
            case JS::Value::Fel::Text:
                arg = std::make_shared<JS::Value>(GS::UniString(argument->text.c_str()));
                break;
            case JS::Value::Fel::Numar:
                arg = std::make_shared<JS::Value>(argument->numar);
                break;
            case JS::Value::Fel::Bool:
                arg = std::make_shared<JS::Value>(argument->boolean);
                break;
            case JS::Value::Fel::Nul:
                arg = std::make_shared<JS::Value>();
                break;
        }
    }
    for (const auto& o : b->obiecte) {
        if (o->GetName().ToUtf8() != obiect) continue;
        for (const auto& f : o->Items()) {
            if (f->GetName().ToUtf8() != functie) continue;
            auto rez = std::dynamic_pointer_cast<JS::Value>(f->Call(arg));
            if (!rez) return std::nullopt;
            // All the forms of the value are copied; fel tells the caller which one to read.
            ValoareJS v;
            v.fel = rez->GetType();
            v.text = rez->GetString().ToUtf8();
            v.boolean = rez->GetBool();
            v.numar = rez->GetDouble();
            return v;
        }
    }
    return std::nullopt;
}

}  // namespace gazda::control
