// The badge's life: starting and stopping it, the tracking step that keeps it on Archicad's main
// window, the placement rule, the notices and the user's hide/show switch.
#include "Bulina/Bulina.hpp"

#include <algorithm>
#include <cmath>
#include <future>

#include "Jurnal.hpp"
#include "Legatura/Stare.hpp"
#include "Paleta/Paleta.hpp"

namespace bulina {

// Keeps two borderless panels, the badge and its notice card, attached as child windows to the
// main window they follow. A repeating timer calls `Urmareste`, which finds that window, computes
// the badge's place and compares the result with `ultim`, so windows are touched only when
// something changed. Notices enter through `Anunta`, are stored first and then shown if the badge
// is on screen. The entry points open to other threads pass their window work to the main thread,
// so the shared state below needs no lock; only `ascunsa` is atomic, as it is read directly.
std::shared_ptr<NSWindow> panou, aviz;
std::shared_ptr<VeltoBulinaVedere> vedere;
std::shared_ptr<VeltoAvizVedere> vedereAviz;
std::unique_ptr<VeltoBulinaTinta> tinta;
std::weak_ptr<NSWindow> principala;
NSTimerId ceas = 0, ceasAviz = 0;
std::deque<std::string> anunturi;
Ultim ultim;
// Distances from the content area's right and bottom edges to the disk, not to the panel, which is
// 8 wider on each side. They count only while `libera` is true.
int dx = DxImplicit, dy = DyImplicit;
bool libera = false;
std::atomic<bool> ascunsa{false};
bool apasat = false, trasa = false, deasupra = false;
NSPoint start, startFereastra;

namespace {

constexpr unsigned kStilPanou = 128;  // non-activating panel
constexpr unsigned kColectie = 320;   // full-screen auxiliary, ignored by the window cycle
constexpr double kLatimeAviz = 356;
constexpr double kLatimeText = 274;
constexpr double kInaltimeText = 110;
constexpr const char* kTitluAviz = "Velto a modificat modelul";

// Halves go away from zero: 10.5 gives 11 and -10.5 gives -11.
int Rotunjit(double v) { return static_cast<int>(std::lround(v)); }

// Clamps before narrowing, so a stored 5000000000 becomes 1000000 instead of wrapping around in an
// int.
int DinValoare(long long v) { return static_cast<int>(std::clamp<long long>(v, -1000000, 1000000)); }

// The shared pointer owns the panel, so closing must not release it as well; hence
// `releasedWhenClosed` is false.
std::shared_ptr<NSWindow> PanouNou(const std::shared_ptr<NSView>& continut) {
    auto p = NSPanel_create(NSMakeRect(0, 0, 1, 1), kStilPanou);
    p->releasedWhenClosed = false;
    p->opaque = false;
    p->hasShadow = false;  // the views draw their own
    p->becomesKeyOnlyIfNeeded = true;
    p->hidesOnDeactivate = false;
    p->floatingPanel = false;
    p->collectionBehavior = kColectie;
    p->canBecomeKey = false;  // never takes the focus from Archicad
    p->canBecomeMain = false;
    p->contentView = continut;
    return p;
}

// An absent dx or dy keeps its current value, because a plain read would give 0, which is a valid
// distance. The two switches need no such check: absent means false.
void CitesteSetarile() {
    if (NSUserDefaults_hasObject(Suita, "dx")) dx = DinValoare(NSUserDefaults_integerForKey(Suita, "dx"));
    if (NSUserDefaults_hasObject(Suita, "dy")) dy = DinValoare(NSUserDefaults_integerForKey(Suita, "dy"));
    ascunsa = NSUserDefaults_boolForKey(Suita, "ascunsa");
    libera = NSUserDefaults_boolForKey(Suita, "libera");
}

// Archicad's main window: the largest visible titled window that is no panel, sheet or child.
std::shared_ptr<NSWindow> CautaPrincipala() {
    std::shared_ptr<NSWindow> cea;
    // Starts below zero so that even a window of zero area can be chosen; on equal areas the first
    // one found stays.
    double arie = -1;
    for (const auto& f : NSApp_windows()) {
        if (!f || f == panou || f == aviz || f->isPanel || f->isSheet || !f->parentWindow.expired()) continue;
        if (!f->visible || (f->styleMask & 1u) == 0) continue;
        const double a = f->frame.size.width * f->frame.size.height;
        if (a > arie) {
            arie = a;
            cea = f;
        }
    }
    return cea;
}

// The main window to follow now; null when there is none.
std::shared_ptr<NSWindow> Principala() {
    auto p = principala.lock();
    // A window already followed is kept while visible or miniaturized, even if a larger one opens,
    // so the badge does not jump between windows.
    if (p && (p->visible || p->miniaturized)) return p;
    auto gasita = CautaPrincipala();
    if (gasita == p) return gasita;
    // Must run before `principala` changes, since `Ascunde` detaches the badge from the window
    // stored there.
    if (p && ultim.aratata) Ascunde();
    principala = gasita;
    if (gasita) jurnal::Scrie("bulina: fereastra principala gasita");
    return gasita;
}

// Checks lead and continuation bytes only, not the code point values. The bytes C3 A9 pass as one
// sequence of 2; a lone C3 at the end fails because the sequence would run past the text. Empty
// text is valid.
bool Utf8Valid(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Newest first; a ninth notice drops the oldest.
void Aminteste(const std::string& text) {
    anunturi.push_front(text);
    while (anunturi.size() > MaxAnunturi) anunturi.pop_back();
}

void ArataAvizul(const std::string& text) {
    auto p = principala.lock();
    if (!panou || !aviz || !p || !ultim.aratata) return;
    // Text that is not valid UTF-8 leaves the card with its title alone.
    const std::string bun = Utf8Valid(text) ? text : std::string();
    const NSSize titlu = NSString_boundingRect(kTitluAviz, {kLatimeText, 1000}, 13);
    const NSSize corp = NSString_boundingRect(bun, {kLatimeText, kInaltimeText}, 12);
    // The 27 is 12 above the title, 3 between title and body and 12 below; 54 leaves room for the
    // 30 high logo with 12 on both sides; 16 is the outer margin for the shadow. A title of 16 and
    // a body of 30 give 73, then 89.
    const double inaltime = std::max(std::ceil(titlu.height) + std::min(std::ceil(corp.height), kInaltimeText) + 27, 54.0) + 16;
    // Right edges align, and the card's frame overlaps the badge's by 10. As both have a margin of
    // 8, the drawn card and the disk stay 6 apart.
    double x = panou->frame.origin.x + panou->frame.size.width - kLatimeAviz;
    double y = panou->frame.origin.y + panou->frame.size.height - 10;
    const auto ecran = panou->screen ? panou->screen : NSScreen_mainScreen();
    if (ecran) {
        const NSRect v = ecran->visibleFrame;
        // The left limit is applied last, so it wins on a screen narrower than the card.
        x = std::max(std::min(x, v.origin.x + v.size.width - kLatimeAviz), v.origin.x);
        y = std::min(y, v.origin.y + v.size.height - inaltime);
    }
    vedereAviz->text = bun;
    NSWindow_setFrame(*aviz, NSMakeRect(Rotunjit(x), Rotunjit(y), kLatimeAviz, inaltime), false);
    ++vedereAviz->needsDisplay;
    if (aviz->parentWindow.lock() != p) {
        NSWindow_orderAbove(*aviz, p->windowNumber);
        NSWindow_addChildWindow(p, aviz);
    } else {
        NSWindow_orderFront(*aviz);
    }
    // A new notice restarts the full display time instead of inheriting what was left of the
    // previous one.
    if (ceasAviz != 0) NSTimer_invalidate(ceasAviz);
    ceasAviz = NSTimer_scheduledOnce(SecundeAviz, [](NSTimerId) {
        ACAPI_KeepInMemory(true);
        // Cleared first, so `AscundeAvizul` does not invalidate the timer that has just fired.
        ceasAviz = 0;
        AscundeAvizul();
    });
    jurnal::Scrie(std::string("bulina: aviz ") + (aviz->visible ? "aratat" : "INVIZIBIL"));
}

// Does nothing when the panels exist. A hidden badge still gets its panels and timer; `Urmareste`
// then keeps it off screen.
void PornesteAici() {
    if (panou) return;
    CitesteSetarile();
    sigla = DecodeazaSigla();
    tinta = std::make_unique<VeltoBulinaTinta>();
    vedere = std::make_shared<VeltoBulinaVedere>();
    vedere->frame = NSMakeRect(0, 0, 1, 1);
    vedere->toolTip = "Asistentul Velto";
    panou = PanouNou(vedere);
    vedereAviz = std::make_shared<VeltoAvizVedere>();
    vedereAviz->frame = NSMakeRect(0, 0, 1, 1);
    aviz = PanouNou(vedereAviz);
    ceas = NSTimer_scheduledRepeating(0.25, [](NSTimerId) {
        ACAPI_KeepInMemory(true);
        Urmareste(false);
    });
    jurnal::Scrie(std::string("bulina: pornita") + (sigla ? "" : " (fara sigla!)") + (ascunsa ? ", ascunsa" : "") +
                  (libera ? ", libera" : ", in colt"));
}

// The timer stops first so no tick meets half-removed windows, and children are detached before
// they close. Resetting `ultim` makes the next start apply everything anew. The notices and
// settings stay in memory.
void OpresteAici() {
    if (ceas != 0) NSTimer_invalidate(ceas);
    ceas = 0;
    AscundeAvizul();
    if (panou) {
        if (auto p = panou->parentWindow.lock()) NSWindow_removeChildWindow(p, panou);
        NSWindow_orderOut(*panou);
        NSWindow_close(panou);
    }
    if (aviz) NSWindow_close(aviz);
    panou = aviz = nullptr;
    vedere = nullptr;
    vedereAviz = nullptr;
    tinta = nullptr;
    sigla = nullptr;
    principala.reset();
    deasupra = trasa = apasat = false;
    ultim = Ultim{};
}

void ComutaAici() {
    ascunsa = !ascunsa;
    if (!ascunsa) libera = false;  // a badge brought back returns to its corner
    // Must come before `PornesteAici`, which reads the settings back and would otherwise undo the
    // switch just made.
    SalveazaSetarile();
    jurnal::Scrie(ascunsa ? "bulina: ascunsa" : "bulina: aratata");
    if (!ascunsa && !panou) PornesteAici();
    Urmareste(true);
}

}  // namespace

void SalveazaSetarile() {
    NSUserDefaults_setInteger(Suita, "dx", dx);
    NSUserDefaults_setInteger(Suita, "dy", dy);
    NSUserDefaults_setBool(Suita, "ascunsa", ascunsa);
    NSUserDefaults_setBool(Suita, "libera", libera);
}

void Porneste() {
    if (NSThread_isMainThread())
        PornesteAici();
    else
        dispatch_async_main(PornesteAici);
}

// Returns only when the windows are gone. From another thread it blocks until the main thread runs
// the work, so the main thread must not be waiting for the caller.
void Opreste() {
    if (NSThread_isMainThread()) {
        OpresteAici();
        return;
    }
    // Shared because the queued function must be copyable and a promise is not.
    auto gata = std::make_shared<std::promise<void>>();
    auto f = gata->get_future();
    dispatch_async_main([gata] {
        OpresteAici();
        gata->set_value();
    });
    f.wait();
}

void Comuta() {
    if (NSThread_isMainThread())
        ComutaAici();
    else
        dispatch_async_main(ComutaAici);
}

bool Ascunsa() { return ascunsa; }

void Anunta(const std::string& text) {
    if (!NSThread_isMainThread()) {
        // Copies the text, as the caller's string may be gone when the main thread gets to it.
        dispatch_async_main([copie = text] { Anunta(copie); });
        return;
    }
    Aminteste(text);
    ArataAvizul(text);
}

// The disk ends 60 from the panel's left edge and starts 8 above its bottom. For a content area at
// 0, 0 of 1200 by 800, the defaults 28 and 60 give x = 1200 - 28 - 60 = 1112 and y = 60 - 8 = 52.
// The result is clamped into the content area; if that is smaller than the badge, the left and
// bottom edges win.
NSRect Calculeaza(const NSWindow& fereastra) {
    const NSRect c = NSWindow_contentRectForFrameRect(fereastra, fereastra.frame);
    const double ddx = libera ? dx : DxImplicit, ddy = libera ? dy : DyImplicit;
    const double x = std::max(c.origin.x, std::min(c.origin.x + c.size.width - Latura, c.origin.x + c.size.width - ddx - 60));
    const double y = std::max(c.origin.y, std::min(c.origin.y + c.size.height - Latura, c.origin.y + ddy - 8));
    return NSMakeRect(Rotunjit(x), Rotunjit(y), Latura, Latura);
}

void Urmareste(bool forteaza) {
    // During a press the mouse handlers own the position; a tick here would pull the badge back
    // from under the pointer.
    if (!panou || apasat) return;
    auto p = Principala();
    if (!p) return;
    if (ascunsa || !p->visible || p->miniaturized || NSApp_isHidden()) {
        if (ultim.aratata) Ascunde();
        return;
    }
    const NSRect cadru = Calculeaza(*p);
    const bool conectat = !legatura::SesiuneActiva().empty();
    const bool paletaVizibila = paleta::Vizibila();
    const bool copil = panou->parentWindow.lock() == p;
    if (!forteaza && cadru == ultim.cadru && conectat == ultim.conectat && paletaVizibila == ultim.paletaVizibila &&
        deasupra == ultim.deasupra && ultim.aratata && copil)
        return;
    if (conectat != ultim.conectat || !ultim.aratata)
        vedere->toolTip = conectat ? "Asistentul Velto" : "Asistentul Velto (neconectat: meniul VELTO > Conectare la Velto-ai)";
    // Compared before `ultim` is overwritten on the next line; drawing later reads its colors from
    // `ultim`.
    const bool redesen = conectat != ultim.conectat || paletaVizibila != ultim.paletaVizibila || deasupra != ultim.deasupra;
    ultim = Ultim{cadru, conectat, paletaVizibila, deasupra, true};
    NSWindow_setFrame(*panou, cadru, false);
    if (forteaza || redesen) ++vedere->needsDisplay;
    // As a child window the badge moves along with its parent between ticks.
    if (!copil) {
        NSWindow_orderAbove(*panou, p->windowNumber);
        NSWindow_addChildWindow(p, panou);
    }
}

void Ascunde() {
    auto p = principala.lock();
    if (p && panou && panou->parentWindow.lock() == p) NSWindow_removeChildWindow(p, panou);
    if (panou) NSWindow_orderOut(*panou);
    AscundeAvizul();
    // Makes the next `Urmareste` show the badge again even if nothing else changed.
    ultim.aratata = false;
}

// Harmless when no card is showing, so the timer, a click, hiding and stopping can all call it.
void AscundeAvizul() {
    if (ceasAviz != 0) NSTimer_invalidate(ceasAviz);
    ceasAviz = 0;
    if (!aviz) return;
    if (auto p = aviz->parentWindow.lock()) NSWindow_removeChildWindow(p, aviz);
    NSWindow_orderOut(*aviz);
}

// False while a modal window or a sheet on the main window is waiting for an answer.
bool PoateFiApasata() {
    auto p = principala.lock();
    return p && !NSApp_modalWindow() && !p->attachedSheet;
}

}  // namespace bulina
