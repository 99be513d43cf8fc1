/*
 * Presses a button in Archicad's alerts from 0.1 s timers, with one window search serving two
 * kinds of watcher. A guard object keeps its own state and watches for one given alert until it is
 * destroyed, has pressed the button or runs out of ticks. The watcher for unseen stories is shared
 * by the whole process: a deadline and a running flag, both atomic, let any thread arm, extend or
 * disarm it while its timer works on the main thread.
 */
#include "Modelare/Cadru/Paza.hpp"

#include "Jurnal.hpp"
#include "Platforma/Platforma.hpp"

namespace modelare {

std::atomic<std::uint64_t> termen{0};
std::atomic<bool> pazeste{false};

namespace {

constexpr std::uint64_t kArmat = 180000;  // ms
constexpr int kTicuriMaxime = 600;        // about 60 s at 0.1 s
constexpr std::uint64_t kPauzaApasare = 500;

// On the main thread: at once when already there, else queued on the main queue.
void PePrincipal(std::function<void()> f) {
    if (NSThread_isMainThread())
        f();
    else
        dispatch_async_main(std::move(f));
}

void PornesteEtajeAscunse() {
    auto urmator = std::make_shared<std::uint64_t>(0);
    PeCeas([urmator](NSTimerId t) {
        std::uint64_t acum = platforma::Ms();
        if (acum >= termen.load()) {
            NSTimer_invalidate(t);
            pazeste.store(false);
            // An arming that falls between the deadline test and the clearing of the flag finds
            // the flag still set and starts no timer. Reading the deadline again after the
            // clearing catches it.
            if (termen.load() > platforma::Ms() && !pazeste.load()) ContinuaDupaEtajeAscunse();
            return;
        }
        // After a press the search rests 500 ms, about five ticks, so a dialog still closing is
        // not pressed again.
        if (acum < *urmator) return;
        ACAPI_KeepInMemory(true);
        if (Apasa("Information", "unseen Stories", "Continue")) {
            jurnal::Scrie("modelare: dialogul „unseen Stories” al lui Archicad, apasat Continue (operatie aprobata)");
            *urmator = acum + kPauzaApasare;
        }
    });
}

}  // namespace

NSString NS(const std::wstring& text) {
    try {
        return platforma::Ingust(text);
    } catch (...) {
        return {};
    }
}

NSTimerId PeCeas(std::function<void(NSTimerId)> bloc) { return NSTimer_scheduledRepeating(0.1, std::move(bloc)); }

void Cauta(const NSView& v, const NSString& text, const NSString& buton, bool& gasit, NSView*& potrivire) {
    if (v.fel == NSView::Fel::Buton && v.title == buton && v.enabled && !v.hidden) potrivire = const_cast<NSView*>(&v);
    if ((v.fel == NSView::Fel::CampText || v.fel == NSView::Fel::VedereText) && v.stringValue.find(text) != NSString::npos)
        gasit = true;
    for (const auto& s : v.subviews)
        if (s) Cauta(*s, text, buton, gasit, potrivire);
}

bool Apasa(const NSString& titlu, const NSString& text, const NSString& buton) {
    for (const auto& f : NSApp_windows()) {
        if (!f || !f->visible || !f->contentView) continue;
        // Only a different, non-empty title rules a window out; an untitled one is still judged by
        // its text and button.
        if (!f->title.empty() && f->title != titlu) continue;
        bool gasit = false;
        NSView* potrivire = nullptr;
        Cauta(*f->contentView, text, buton, gasit, potrivire);
        if (gasit && potrivire != nullptr) {
            NSButton_performClick(*potrivire);
            return true;
        }
    }
    return false;
}

PazaDialog::PazaDialog(const std::wstring& titlu, const std::wstring& text, const std::wstring& buton)
    : stare(std::make_shared<Stare>()) {
    stare->titlu = titlu;
    stare->text = text;
    stare->buton = buton;
    // The queued block and the timer share ownership of the state, so it stays valid when the
    // guard is destroyed first.
    std::shared_ptr<Stare> s = stare;
    PePrincipal([s] {
        auto ticuri = std::make_shared<int>(0);
        NSString t = NS(s->titlu), x = NS(s->text), b = NS(s->buton);
        PeCeas([s, ticuri, t, x, b](NSTimerId id) {
            if (s->opreste.load() || (*ticuri)++ >= kTicuriMaxime) {
                NSTimer_invalidate(id);
                return;
            }
            ACAPI_KeepInMemory(true);
            if (Apasa(t, x, b)) {
                s->apasat.store(true);
                NSTimer_invalidate(id);
                jurnal::Scrie("modelare: dialogul lui Archicad cu \"" + x + "\" inchis automat");
            }
        });
    });
}

PazaDialog::~PazaDialog() { stare->opreste.store(true); }

void ContinuaDupaEtajeAscunse() {
    // The deadline goes in before the flag is tested: a running timer then simply works on to the
    // later deadline.
    termen.store(platforma::Ms() + kArmat);
    if (pazeste.exchange(true)) return;
    PePrincipal(PornesteEtajeAscunse);
}

void OpresteEtajeAscunse() { termen.store(0); }

}  // namespace modelare
