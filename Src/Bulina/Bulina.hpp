// The floating badge beside Archicad's main window: its state dot shows the connection, its ring
// the palette, a click toggles the palette, a drag places it, a right click lists the latest
// notices, and each notice shows for 12 s in a card above it. Window work runs on the main
// thread; `Porneste`, `Opreste`, `Comuta`, `Ascunsa` and `Anunta` may be called from any thread.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <span>
#include <string>

#include "Gazda.hpp"

namespace bulina {

// The badge's view: draws the disk, ring and dot, and takes the mouse.
struct VeltoBulinaVedere : NSView {
    void drawRect(NSGraphics& g, NSRect bounds) override;  // fir principal
    void mouseDown() override;                             // fir principal
    void mouseDragged() override;                          // fir principal
    void mouseUp() override;                               // fir principal
    void mouseEntered() override;                          // fir principal
    void mouseExited() override;                           // fir principal
    void rightMouseDown() override;                        // fir principal
};

// The notice card; a click closes it.
struct VeltoAvizVedere : NSView {
    std::string text;
    void drawRect(NSGraphics& g, NSRect bounds) override;  // fir principal
    void mouseUp() override;                               // fir principal
};

// What the context menu's items do.
struct VeltoBulinaTinta {
    void comutaPaleta();  // fir principal
    void inapoiInColt();  // fir principal
    void ascunde();       // fir principal
};

// The state last applied to the badge.
struct Ultim {
    NSRect cadru;
    bool conectat = false;
    bool paletaVizibila = false;
    bool deasupra = false;
    bool aratata = false;  // the badge is on screen
};

// The user-defaults suite and keys.
inline constexpr const char* Suita = "ai.velto.archicad";
inline constexpr int DxImplicit = 28;
inline constexpr int DyImplicit = 60;
inline constexpr double Latura = 68;
inline constexpr std::size_t MaxAnunturi = 8;
inline constexpr double SecundeAviz = 12;

extern std::shared_ptr<NSWindow> panou, aviz;
extern std::shared_ptr<VeltoBulinaVedere> vedere;
extern std::shared_ptr<VeltoAvizVedere> vedereAviz;
extern std::unique_ptr<VeltoBulinaTinta> tinta;
extern std::weak_ptr<NSWindow> principala;
extern NSTimerId ceas, ceasAviz;
extern std::shared_ptr<const NSImage> sigla;  // null when the logo did not decode
extern std::deque<std::string> anunturi;
extern Ultim ultim;
extern int dx, dy;
extern bool libera;
extern std::atomic<bool> ascunsa;
extern bool apasat, trasa, deasupra;
extern NSPoint start, startFereastra;

void Porneste();                               // orice fir
void Opreste();                                // orice fir
void Comuta();                                 // orice fir
bool Ascunsa();                                // orice fir
void Anunta(const std::string& text);          // orice fir
void Urmareste(bool forteaza);                 // fir principal
NSRect Calculeaza(const NSWindow& fereastra);  // fir principal
void Ascunde();                                // fir principal
void AscundeAvizul();                          // fir principal
bool PoateFiApasata();                         // fir principal
void CercCuSigla(NSGraphics& g, NSRect r);     // fir principal
// The four keys, written together.
void SalveazaSetarile();  // fir principal

// The logo: a PNG decoded into 8-bit RGBA; null when the bytes are no PNG that libpng reads, or
// the image is empty or wider or higher than 1024.
std::shared_ptr<const NSImage> Decodeaza(std::span<const unsigned char> png);  // orice fir
// The built-in `SiglaPng`, decoded (what `Porneste` shows).
std::shared_ptr<const NSImage> DecodeazaSigla();  // fir principal

// Tests only: while it lives, `DecodeazaSigla` decodes `png` in place of the built-in logo.
class SiglaDeProba {
public:
    explicit SiglaDeProba(std::span<const unsigned char> png);  // fir principal
    ~SiglaDeProba();                                            // fir principal
    SiglaDeProba(const SiglaDeProba&) = delete;
    SiglaDeProba& operator=(const SiglaDeProba&) = delete;

private:
    std::span<const unsigned char> inainte;
};

}  // namespace bulina
