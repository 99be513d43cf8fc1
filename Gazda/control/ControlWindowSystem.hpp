// The test side of the window system that floating windows live in (WindowSystem.cpp) and of the
// user defaults (UserDefaults.cpp): Archicad's main window, the screens, the application's state,
// the panels the add-on made, the mouse, drawing, context menus and the timers' clock.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UserDefaults.hpp"
#include "WindowSystem.hpp"

namespace gazda::control {

// Archicad's main window: titled and visible, with this frame; listed among the windows.
std::shared_ptr<NSWindow> DeschideFereastraPrincipala(NSRect frame, const std::string& titlu = "Archicad");
void InchideFereastra(const std::shared_ptr<NSWindow>& f);  // it leaves the application's windows
void AscundeAplicatia(bool ascunsa);
void SeteazaFereastraModala(const std::shared_ptr<NSWindow>& f);  // null: none
void SeteazaEcranul(NSRect frame, NSRect visibleFrame);           // the main screen
std::vector<std::shared_ptr<NSWindow>> PanouriAddOn();            // panels made by NSPanel_create, in order

// The mouse: its position (screen coordinates) moves first, then the view under it hears the event.
void MouseJos(NSWindow& panou, NSPoint unde);
void MouseTras(NSWindow& panou, NSPoint unde);
void MouseSus(NSWindow& panou, NSPoint unde);
void MouseIntra(NSWindow& panou);
void MouseIese(NSWindow& panou);
void ClickDreapta(NSWindow& panou, NSPoint unde);

// What the panel's view draws now.
std::vector<NSDrawOp> Deseneaza(NSWindow& panou);

// Context menus: the item the person picks in the next menu (by title, submenus included; an
// unknown or missing choice closes the menu), and every menu shown.
void AlegeInMeniu(const std::string& titlu);
std::vector<NSMenu> MeniuriAratate();
void GolesteMeniurile();

// Timers run on a clock that tests may move forward; the next pump fires what fell due.
void AvanseazaCeasul(std::chrono::milliseconds cat);

// ---- user defaults ----
std::optional<long long> ValoareImplicita(const std::string& suite, const std::string& cheie);
void GolesteValorileImplicite();
// The host program: loads them from `cale` and writes them back there after every change.
std::string PastreazaValorileImpliciteIn(const std::string& cale);

}  // namespace gazda::control
