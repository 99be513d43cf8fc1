/*
 * Simulates a desktop window system in memory: windows, timers, alerts, the mouse, drawing and
 * context menus, all kept in the one Sistem that W() returns. Drawing calls are recorded as
 * operations, and menu choices come from a queue filled beforehand. Timers fire only inside
 * CeasuriScadente. An alert blocks its caller, pumping the main loop until its button is pressed
 * or the wait runs out. The state has no lock of its own, so callers must keep to one thread.
 */
#include "WindowSystem.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>

#include "Control.hpp"
#include "ControlWindowSystem.hpp"
#include "Model.hpp"

namespace {

using Ceas = std::chrono::steady_clock;

// Held by shared_ptr, so that a block can invalidate its own timer and still finish running.
struct Timer {
    std::chrono::nanoseconds interval;
    Ceas::time_point urmator;
    std::function<void(NSTimerId)> bloc;
    bool odata = false;
};

struct Sistem {
    std::vector<std::shared_ptr<NSWindow>> ferestre;
    std::map<NSTimerId, std::shared_ptr<Timer>> timere;
    NSTimerId urmatorulId = 1;
    std::vector<gazda::control::FereastraArchicad> alerte;
    std::chrono::milliseconds asteptare{3000};
    bool inCeasuri = false;
    std::chrono::nanoseconds decalaj{0};  // how far tests moved the timers' clock
    std::shared_ptr<NSScreen> ecran =
        std::make_shared<NSScreen>(NSScreen{NSMakeRect(0, 0, 1920, 1080), NSMakeRect(0, 0, 1920, 1055)});
    bool ascunsa = false;
    std::shared_ptr<NSWindow> modala;
    // Weak, unlike ferestre: the list remembers panels without keeping closed ones alive.
    std::vector<std::weak_ptr<NSWindow>> panouri;
    int urmatorulNumar = 1;
    NSPoint mouse;
    std::vector<std::string> alegeri;
    std::vector<NSMenu> meniuri;
};

Sistem& W() {
    static Sistem s;
    return s;
}

std::shared_ptr<NSView> Vedere(NSView::Fel fel, const std::string& titlu, const std::string& text) {
    auto v = std::make_shared<NSView>();
    v->fel = fel;
    v->title = titlu;
    v->stringValue = text;
    return v;
}

Ceas::time_point Acum();

}  // namespace

void NSButton_performClick(NSView& buton) {
    if (buton.fel != NSView::Fel::Buton || !buton.enabled || buton.hidden || !buton.action) return;
    // Runs a copy, because the action may replace or clear buton.action, which would destroy the
    // function while it runs.
    auto a = buton.action;
    a();
}

std::vector<std::shared_ptr<NSWindow>> NSApp_windows() { return W().ferestre; }

bool NSThread_isMainThread() { return gazda::control::PeFirulPrincipal(); }

void dispatch_async_main(std::function<void()> bloc) { gazda::control::Posteaza(std::move(bloc)); }

namespace {
// Only timers use this shifted clock; the alert's time limit reads Ceas::now() directly, so
// AvanseazaCeasul does not shorten it.
Ceas::time_point Acum() { return Ceas::now() + W().decalaj; }

NSTimerId Programeaza(double secunde, std::function<void(NSTimerId)> bloc, bool odata) {
    auto t = std::make_shared<Timer>();
    t->interval = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(secunde));
    // The first run comes one interval from now, not at once.
    t->urmator = Acum() + t->interval;
    t->bloc = std::move(bloc);
    t->odata = odata;
    // Ids count up from 1 and are not reused, so a stale id can't stop a newer timer.
    NSTimerId id = W().urmatorulId++;
    W().timere[id] = t;
    return id;
}
}  // namespace

NSTimerId NSTimer_scheduledRepeating(double secunde, std::function<void(NSTimerId)> bloc) {
    return Programeaza(secunde, std::move(bloc), false);
}

NSTimerId NSTimer_scheduledOnce(double secunde, std::function<void(NSTimerId)> bloc) {
    return Programeaza(secunde, std::move(bloc), true);
}

// An unknown or already finished id is ignored, and a block may pass its own id.
void NSTimer_invalidate(NSTimerId timer) { W().timere.erase(timer); }

namespace gazda {

void UitaCeasurile() { W().timere.clear(); }

std::size_t CeasuriScadente() {
    if (W().inCeasuri) return 0;  // a block that opens a modal loop does not re-enter the timers
    W().inCeasuri = true;
    std::size_t n = 0;
    auto acum = Acum();
    // Blocks may add or remove timers, which would upset a loop over the live map. The copy also
    // keeps each running timer alive; timers added in this round wait for the next call.
    auto copie = W().timere;
    for (auto& [id, t] : copie) {
        // The lookup in the live map skips timers that an earlier block of this round has
        // invalidated.
        if (W().timere.count(id) == 0 || t->urmator > acum) continue;
        // Counted from now, so missed runs are not made up: a 1 s timer after a 5 s jump fires
        // once, then again 1 s later.
        t->urmator = acum + t->interval;
        // Removed before its block runs, so inside the block the timer is already gone from the
        // live map.
        if (t->odata) W().timere.erase(id);
        ++n;
        t->bloc(id);
    }
    W().inCeasuri = false;
    return n;
}

void AlertaArchicad(const std::string& titlu, const std::string& text, const std::string& buton) {
    AlertaArchicadCu(titlu, text, buton, true);
}

void AlertaArchicadCu(const std::string& titlu, const std::string& text, const std::string& buton, bool activ) {
    // An index rather than a reference, since another alert raised during the loop may make the
    // vector reallocate.
    std::size_t nr = W().alerte.size();
    W().alerte.push_back(control::FereastraArchicad{titlu, text, buton});
    auto f = std::make_shared<NSWindow>();
    f->title = titlu;
    f->isPanel = true;  // an alert is a panel, never a document window
    f->contentView = Vedere(NSView::Fel::Vedere, "", "");
    auto corp = Vedere(NSView::Fel::Vedere, "", "");
    corp->subviews.push_back(Vedere(NSView::Fel::CampText, "", text));
    auto b = Vedere(NSView::Fel::Buton, buton, "");
    b->enabled = activ;
    bool inchisa = false;
    // Holds a reference to a local variable, so the action must not outlive this call; it is
    // cleared after the loop.
    b->action = [&inchisa, nr] {
        inchisa = true;
        W().alerte[nr].apasata = true;
    };
    corp->subviews.push_back(b);
    f->contentView->subviews.push_back(corp);
    W().ferestre.push_back(f);
    // Must be matched by InchideModal at the end. While the count is above zero, NSApp_modalWindow
    // reports a modal window.
    control::DeschideModal();
    auto pana = Ceas::now() + W().asteptare;
    while (!inchisa) {
        control::Pompeaza();
        // Tested before the time limit, so a press during the last pump counts as a press and not
        // as a timeout.
        if (inchisa) break;
        if (Ceas::now() >= pana) {
            // Nobody pressed: the person at the screen does, and the test hears of it.
            std::fprintf(stderr, "gazda: alerta \"%s\" inchisa de om (nimeni n-a apasat)\n", titlu.c_str());
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Someone may still hold the button; without its action, a late click does nothing instead of
    // writing to the dead local variable.
    b->action = nullptr;
    std::erase(W().ferestre, f);
    // The record stays in the list after the window has gone, until GolesteFerestrele empties it.
    W().alerte[nr].deschisa = false;
    control::InchideModal();
}

}  // namespace gazda

namespace gazda::control {

std::vector<FereastraArchicad> FerestreArchicad() { return W().alerte; }
// Call it with no alert open: a running alert still writes to its record by index.
void GolesteFerestrele() { W().alerte.clear(); }
void AsteptareAlerta(std::chrono::milliseconds cat) { W().asteptare = cat; }
void RidicaAlerta(const std::string& titlu, const std::string& text, const std::string& buton, bool activ) {
    AlertaArchicadCu(titlu, text, buton, activ);
}
int Ceasuri() { return static_cast<int>(W().timere.size()); }

}  // namespace gazda::control

// ==== Floating windows: geometry, order, panels, the mouse, drawing and menus ====

std::shared_ptr<NSScreen> NSScreen_mainScreen() { return W().ecran; }

NSPoint NSEvent_mouseLocation() { return W().mouse; }

NSRect NSWindow_contentRectForFrameRect(const NSWindow& w, NSRect frame) {
    // With style bit 1 set, 28 is taken off the height, never below zero: a frame 300 high leaves
    // 272, one 20 high leaves 0.
    if ((w.styleMask & 1u) != 0) frame.size.height = std::max(0.0, frame.size.height - 28);
    return frame;
}

void NSWindow_setFrame(NSWindow& w, NSRect frame, bool) {
    w.frame = frame;
    // Counts calls, including those that set the same frame again.
    ++w.framesSet;
}

// The stacking level is ignored; ordering a window only makes it visible.
void NSWindow_orderAbove(NSWindow& w, int) { w.visible = true; }
void NSWindow_orderFront(NSWindow& w) { w.visible = true; }
void NSWindow_orderOut(NSWindow& w) { w.visible = false; }

void NSWindow_addChildWindow(const std::shared_ptr<NSWindow>& parent, const std::shared_ptr<NSWindow>& child) {
    if (!parent || !child) return;
    // A child has one parent at a time. Detaching it first also keeps it from being listed twice
    // when it is added again to the same parent.
    if (auto vechi = child->parentWindow.lock()) NSWindow_removeChildWindow(vechi, child);
    child->parentWindow = parent;
    parent->childWindows.push_back(child);
    child->visible = true;
}

void NSWindow_removeChildWindow(const std::shared_ptr<NSWindow>& parent, const std::shared_ptr<NSWindow>& child) {
    if (!parent || !child) return;
    // Entries whose window no longer exists are dropped in the same pass.
    std::erase_if(parent->childWindows, [&](const std::weak_ptr<NSWindow>& c) { return c.lock() == child || c.expired(); });
    // The link is cleared only if it points to this parent, so a call with the wrong parent does
    // not orphan the child.
    if (child->parentWindow.lock() == parent) child->parentWindow.reset();
}

void NSWindow_close(const std::shared_ptr<NSWindow>& w) {
    if (!w) return;
    if (auto p = w->parentWindow.lock()) NSWindow_removeChildWindow(p, w);
    w->visible = false;
    // Drops only this list's hold; the window object lives on while anyone else has a pointer to
    // it.
    std::erase(W().ferestre, w);
}

std::shared_ptr<NSWindow> NSPanel_create(NSRect contentRect, unsigned styleMask) {
    auto f = std::make_shared<NSWindow>();
    f->isPanel = true;
    // A new panel stays hidden until it is ordered in or added as a child window.
    f->visible = false;
    f->styleMask = styleMask;
    f->frame = contentRect;
    f->windowNumber = W().urmatorulNumar++;
    W().ferestre.push_back(f);
    W().panouri.push_back(f);
    return f;
}

bool NSApp_isHidden() { return W().ascunsa; }

std::shared_ptr<NSWindow> NSApp_modalWindow() {
    if (W().modala) return W().modala;
    if (gazda::control::ModaleDeschise() > 0) {  // one of the host's alerts or dialogs runs
        // Stands for the host's own modal window. Being static, it gives the same pointer on each
        // call, and callers need only test for null.
        static auto alerta = std::make_shared<NSWindow>();
        return alerta;
    }
    return nullptr;
}

namespace {

// Runs the item titled `titlu` in this menu or its submenus; false when none matches.
bool Alege(const NSMenu& m, const std::string& titlu) {
    for (const auto& a : m.items) {
        if (a.separator) continue;
        // Depth first in item order: a match inside a submenu wins over a later item of the outer
        // menu.
        if (a.submenu && Alege(*a.submenu, titlu)) return true;
        // A disabled item with the right title does not end the search; a later enabled one can
        // still match.
        if (a.title == titlu && a.enabled && a.action) {
            auto f = a.action;
            f();
            return true;
        }
    }
    return false;
}

std::u16string Utf16(const NSString& t) { return GS::UniString(t).Units(); }

}  // namespace

void NSMenu_popUpContextMenu(const NSMenu& menu, NSView&) {
    W().meniuri.push_back(menu);
    // With no choice queued, the menu is recorded and closes with nothing chosen.
    if (W().alegeri.empty()) return;
    std::string titlu = W().alegeri.front();
    // Taken off the queue before the action runs, so a menu opened by that action gets the next
    // choice. A title that matches nothing is used up too.
    W().alegeri.erase(W().alegeri.begin());
    Alege(menu, titlu);
}

std::size_t NSString_length(const NSString& text) { return Utf16(text).size(); }

NSString NSString_prefix(const NSString& text, std::size_t n) {
    std::u16string u = Utf16(text);
    if (u.size() <= n) return text;
    // A cut must not split a surrogate pair. For "a" followed by an emoji, 3 units in all, a
    // prefix of 2 would end on the high half, so only "a" is returned.
    if (n > 0 && u[n - 1] >= 0xD800 && u[n - 1] <= 0xDBFF) --n;
    return GS::UniString(u.substr(0, n)).ToUtf8();
}

void NSGraphics::Pune(NSDrawOp op) {
    // Each operation carries the clip in force when it was made, so it can be checked without
    // replaying the saves and restores.
    op.decupaj = decupaj;
    ops.push_back(std::move(op));
}
void NSGraphics::fillOval(NSRect r, NSColor c) { Pune({NSDrawOp::Fel::UmpleOval, r, c}); }
void NSGraphics::strokeOval(NSRect r, NSColor c, double width) { Pune({NSDrawOp::Fel::ConturOval, r, c, width}); }
void NSGraphics::fillRoundedRect(NSRect r, double radius, NSColor c) { Pune({NSDrawOp::Fel::UmpleRotunjit, r, c, 0, radius}); }
void NSGraphics::strokeRoundedRect(NSRect r, double radius, NSColor c, double width) {
    Pune({NSDrawOp::Fel::ConturRotunjit, r, c, width, radius});
}
void NSGraphics::drawImage(const std::shared_ptr<const NSImage>& image, NSRect r) {
    if (image) Pune({NSDrawOp::Fel::Imagine, r, {}, 0, 0, {}, image});
}
void NSGraphics::drawText(const NSString& t, NSRect r, double fontSize, NSColor c) {
    Pune({NSDrawOp::Fel::Text, r, c, fontSize, 0, t});
}
// The offset travels in the rectangle's origin, and the blur in the field that holds the line
// width for outlines.
void NSGraphics::setShadow(NSColor c, double blur, NSPoint offset) { Pune({NSDrawOp::Fel::Umbra, {offset, {}}, c, blur}); }
void NSGraphics::saveGState() {
    salvate.push_back(decupaj);
    Pune({NSDrawOp::Fel::Salveaza});
}
void NSGraphics::restoreGState() {
    // A restore without a matching save keeps the clip but is still recorded.
    if (!salvate.empty()) {
        decupaj = std::move(salvate.back());
        salvate.pop_back();
    }
    Pune({NSDrawOp::Fel::Restaureaza});
}
void NSGraphics::clipOval(NSRect r) {
    // Recorded before the oval joins the list, so this operation carries the clip as it was
    // without it.
    Pune({NSDrawOp::Fel::Decupeaza, r});
    decupaj.push_back(r);
}

NSSize NSString_boundingRect(const NSString& text, NSSize box, double fontSize) {
    const double latimeLitera = fontSize * 0.5, linie = fontSize * 1.25;
    const auto peLinie = static_cast<std::size_t>(std::max(1.0, std::floor(box.width / latimeLitera)));
    const std::size_t litere = NSString_length(text);
    std::size_t linii = 0, celMaiLung = 0;
    std::size_t inLinie = 0;
    for (char16_t c : Utf16(text)) {
        if (c == u'\n') {
            ++linii;
            celMaiLung = std::max(celMaiLung, inLinie);
            inLinie = 0;
        } else if (++inLinie == peLinie) {
            ++linii;
            celMaiLung = peLinie;
            inLinie = 0;
        }
    }
    // Counts the unfinished last line; empty text still takes one line's height.
    if (inLinie > 0 || litere == 0) {
        ++linii;
        celMaiLung = std::max(celMaiLung, inLinie);
    }
    const auto vizibile = static_cast<std::size_t>(std::max(1.0, std::floor(box.height / linie)));
    linii = std::min(linii, vizibile);
    return {std::min(box.width, static_cast<double>(celMaiLung) * latimeLitera), static_cast<double>(linii) * linie};
}

namespace gazda::control {

std::shared_ptr<NSWindow> DeschideFereastraPrincipala(NSRect frame, const std::string& titlu) {
    auto f = std::make_shared<NSWindow>();
    f->title = titlu;
    f->frame = frame;
    f->styleMask = 1;
    f->windowNumber = W().urmatorulNumar++;
    f->screen = W().ecran;
    f->contentView = std::make_shared<NSView>();
    W().ferestre.push_back(f);
    return f;
}

void InchideFereastra(const std::shared_ptr<NSWindow>& f) { NSWindow_close(f); }
void AscundeAplicatia(bool ascunsa) { W().ascunsa = ascunsa; }
void SeteazaFereastraModala(const std::shared_ptr<NSWindow>& f) { W().modala = f; }

void SeteazaEcranul(NSRect frame, NSRect visibleFrame) {
    // Changed in place, so windows that already point to this screen see the new size.
    W().ecran->frame = frame;
    W().ecran->visibleFrame = visibleFrame;
}

std::vector<std::shared_ptr<NSWindow>> PanouriAddOn() {
    std::vector<std::shared_ptr<NSWindow>> r;
    for (auto& p : W().panouri)
        if (auto f = p.lock()) r.push_back(f);
    return r;
}

namespace {
NSView* Vederea(NSWindow& p) { return p.contentView.get(); }
}  // namespace

void MouseJos(NSWindow& panou, NSPoint unde) {
    // Set before the handler runs, because the handler may read NSEvent_mouseLocation.
    W().mouse = unde;
    if (NSView* v = Vederea(panou)) v->mouseDown();
}
void MouseTras(NSWindow& panou, NSPoint unde) {
    W().mouse = unde;
    if (NSView* v = Vederea(panou)) v->mouseDragged();
}
void MouseSus(NSWindow& panou, NSPoint unde) {
    W().mouse = unde;
    if (NSView* v = Vederea(panou)) v->mouseUp();
}
void MouseIntra(NSWindow& panou) {
    if (NSView* v = Vederea(panou)) v->mouseEntered();
}
void MouseIese(NSWindow& panou) {
    if (NSView* v = Vederea(panou)) v->mouseExited();
}
void ClickDreapta(NSWindow& panou, NSPoint unde) {
    W().mouse = unde;
    if (NSView* v = Vederea(panou)) v->rightMouseDown();
}

std::vector<NSDrawOp> Deseneaza(NSWindow& panou) {
    NSGraphics g;
    // The view draws in its own coordinates from 0, 0; the panel's place on the screen plays no
    // part.
    if (NSView* v = Vederea(panou)) v->drawRect(g, NSMakeRect(0, 0, panou.frame.size.width, panou.frame.size.height));
    return g.ops;
}

void AlegeInMeniu(const std::string& titlu) { W().alegeri.push_back(titlu); }
std::vector<NSMenu> MeniuriAratate() { return W().meniuri; }
void GolesteMeniurile() {
    W().meniuri.clear();
    W().alegeri.clear();
}

// Fires nothing by itself; timers made due by the jump run at the next CeasuriScadente.
void AvanseazaCeasul(std::chrono::milliseconds cat) { W().decalaj += cat; }

}  // namespace gazda::control
