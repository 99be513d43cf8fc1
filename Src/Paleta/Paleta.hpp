// The assistant's palette: the chat page of the account portal in a browser control, the
// script object `VELTO` through which the page reaches the add-on (Puntea.cpp), and the two
// page functions through which the add-on reaches the page. Everything here runs on the main
// thread; no function takes a lock.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "Gazda.hpp"

namespace paleta {

// The palette's identity for Archicad, at registration and when the palette is built.
extern const GS::Guid GuidPaleta;

class Paleta : public DG::Palette, public DG::PanelObserver {
public:
    Paleta();            // fir principal
    ~Paleta() override;  // fir principal
    Paleta(const Paleta&) = delete;
    Paleta& operator=(const Paleta&) = delete;

    void PanelResized(const DG::PanelResizeEvent& ev) override;                               // fir principal
    void PanelCloseRequested(const DG::PanelCloseRequestEvent& ev, bool* accepted) override;  // fir principal

    // Builds and registers the script object `VELTO`.
    void Puntea();                                       // fir principal
    void Anunta(const std::string& anunt);               // fir principal
    void AnuntaSelectia();                               // fir principal
    void IncarcaPagina();                                // fir principal
    void Redimensioneaza(Int32 latime, Int32 inaltime);  // fir principal
    // The page shown now lies on the portal's own origin, over a safe scheme.
    bool PePortal() const;  // fir principal

private:
    DG::Browser browser;
};

extern std::unique_ptr<Paleta> instanta;

GSErrCode Inregistreaza();                                                           // fir principal
GSErrCode Mesaj(Int32 referinta, API_PaletteMessageID mesaj, GS::IntPtr parametru);  // fir principal
GSErrCode SelectieSchimbata(const API_Neig* element);                                // fir principal
void Arata();                                                                        // fir principal
void Comuta();                                                                       // fir principal
void Elibereaza();                                                                   // fir principal
void Distruge();                                                                     // fir principal
bool Vizibila();                                                                     // fir principal
void Anunta(const std::string& anunt);                                               // fir principal
// The portal origin: VELTO_PORTAL of 1 to 510 bytes, exactly as set, else the built-in one.
std::wstring AdresaPortalului();  // orice fir
// Origin + "/asistent?mod=paleta".
std::wstring AdresaPaginii();  // orice fir
// The origin may be trusted with the key's token: https, or plain http to this computer only.
bool OrigineSigura(const std::wstring& origine);  // orice fir

// ---- the script bridge (Puntea.cpp) ----
extern std::string jetonTinut;                           // the last good token answer
extern std::chrono::steady_clock::time_point jetonPana;  // when it expires
extern std::string conversatiaDeschisa;                  // the conversation the page keeps, <= 64 bytes
// Forgets the cached token (disconnect, switch-off, a new key).
void UitaJetonul();  // fir principal

GS::Ref<JS::Base> Valoare(const std::string& text);  // fir principal
// The page's text argument in UTF-8, of at most `unitati` UTF-16 units: a longer one is cut before
// it is converted, and `*lung` (when given) says so. Empty for anything but a text.
std::string Parametru(GS::Ref<JS::Base> argument, std::size_t unitati, bool* lung = nullptr);  // fir principal
std::string SirJson(const std::string& text);                                                  // orice fir
std::string Eroare(const char* fel, const std::string& mesaj);                                 // orice fir
bool IncepeCu(const std::wstring& adresa, const std::wstring& origine);                        // orice fir

// The page's functions, as the script object calls them.
std::string Jeton();                                 // fir principal
std::string Context();                               // fir principal
std::string LeagaDosar(GS::Ref<JS::Base> argument);  // fir principal
bool Deschide(const std::string& adresa);            // fir principal
bool Muta(const std::string& text);                  // fir principal

}  // namespace paleta
