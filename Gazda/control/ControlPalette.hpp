// The test side of palettes and the browser control (Palette.cpp): Archicad's palette messages,
// what a person does to a palette, the pages loaded and scripts run, and calls of the page into
// the script objects the add-on registered.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Palette.hpp"

namespace gazda::control {

// ---- registration and Archicad's messages ----
bool PaletaInregistrata();  // ACAPI_RegisterModelessWindow was called
Int32 ReferintaPaletei();
Int32 MascaPaletei();
API_Guid GuidPaletei();
// Sends a palette message through the registered callback; for message 7 the answer is returned.
std::optional<bool> MesajPaleta(API_PaletteMessageID mesaj);

// ---- the palette as a person sees it ----
struct StarePaleta {
    bool exista = false;
    bool vizibila = false;
    bool andocata = false;
    bool articoleActive = true;
    Int32 latime = 0, inaltime = 0;  // client area
    Int32 x = 0, y = 0;              // position on the screen
    Int32 browserLatime = 0, browserInaltime = 0;
    int centrari = 0;
    int evenimente = 0;                           // event processing begun minus ended
    std::vector<std::pair<Int32, Int32>> mutari;  // Move(dx, dy) calls, in order
};
StarePaleta Paleta();
int PaleteConstruite();                               // palettes built in this process
void InchidePaleta();                                 // the close button: the observers decide
void RedimensioneazaPaleta(Int32 dw, Int32 dh);       // a person drags its corner
void AndocheazaPaleta(bool andocata);                 // a person docks or undocks it
void MicsoreazaPaleta(Int32 latime, Int32 inaltime);  // shrinks it (no observer is told)

// ---- the browser ----
std::vector<std::string> PaginiIncarcate();  // every LoadURL, in order (UTF-8)
std::vector<std::string> ScripturiRulate();  // every ExecuteJS, in order (UTF-8)
void GolesteBrowserul();                     // forgets both lists
// The page's answer to each script as it runs (null: none), so a test sees what stood before it.
void LaScript(std::function<void(const std::string&)> pagina);
void NavigheazaLa(const std::string& adresa);  // the page moved on by itself
std::vector<std::string> ObiecteJS();          // "NAME.Function" of every registered item, in order

// What the page passes and what it gets back.
struct ValoareJS {
    JS::Value::Fel fel = JS::Value::Fel::Nul;
    std::string text;
    bool boolean = false;
    double numar = 0;
    static ValoareJS Text(const std::string& t) { return {JS::Value::Fel::Text, t, false, 0}; }
    static ValoareJS Numar(double n) { return {JS::Value::Fel::Numar, {}, false, n}; }
    static ValoareJS Bool(bool b) { return {JS::Value::Fel::Bool, {}, b, 0}; }
};
// Calls obiect.functie as the page does (std::nullopt: no argument at all); the answer, or
// std::nullopt when no such function is registered or it gave no value back.
std::optional<ValoareJS> CheamaJS(const std::string& obiect, const std::string& functie,
                                  std::optional<ValoareJS> argument = std::nullopt);

}  // namespace gazda::control
