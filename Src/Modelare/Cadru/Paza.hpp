// Answering Archicad's own alerts while an approved operation runs: a watcher looks at the
// application's windows ten times a second and presses the expected button.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "Gazda.hpp"

namespace modelare {

// Watches for one alert (window title, a text shown in it, a button) for as long as it lives,
// at most about 60 s. May be made on any thread; the search runs on the main thread.
class PazaDialog {
public:
    struct Stare {
        std::wstring titlu, text, buton;
        std::atomic<bool> opreste{false};
        std::atomic<bool> apasat{false};
    };
    PazaDialog(const std::wstring& titlu, const std::wstring& text, const std::wstring& buton);  // orice fir
    ~PazaDialog();                                                                               // orice fir
    PazaDialog(const PazaDialog&) = delete;
    PazaDialog& operator=(const PazaDialog&) = delete;
    bool Apasat() const { return stare->apasat.load(); }  // orice fir

private:
    std::shared_ptr<Stare> stare;
};

extern std::atomic<std::uint64_t> termen;  // deadline of the "unseen Stories" watcher (platforma::Ms)
extern std::atomic<bool> pazeste;          // its timer runs

// Arms the "unseen Stories" watcher for 180 s from now; any thread; returns at once.
void ContinuaDupaEtajeAscunse();  // orice fir
// Disarms it: its timer stops at the next tick. The pipeline calls it when an operation ends,
// so that the user's own alerts are never answered. Any thread.
void OpresteEtajeAscunse();  // orice fir

// One search over the application's windows: presses the button and answers true when it finds
// the alert.
bool Apasa(const NSString& titlu, const NSString& text, const NSString& buton);  // fir principal
// Depth first inside one view: `gasit` once the text is seen, `potrivire` the last enabled button.
void Cauta(const NSView& vedere, const NSString& text, const NSString& buton, bool& gasit, NSView*& potrivire);  // fir principal
// Empty when the text cannot be converted.
NSString NS(const std::wstring& text);  // orice fir
// A repeating 0.1 s timer on the main run loop, in its common modes.
NSTimerId PeCeas(std::function<void(NSTimerId)> bloc);  // fir principal

}  // namespace modelare
