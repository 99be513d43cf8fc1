// Selection and tools: "selecteaza" selects and shows elements, "unealta" makes a tool active
// and can open its settings dialog a moment later, from Archicad's event loop.
#pragma once

#include <string>

#include "Gazda.hpp"

namespace unelte {

// The add-on's own module command that opens the pending settings dialog.
constexpr GSType Serviciu = GSFourCC("VLTU");
constexpr Int32 VersiuneServiciu = 1;

// The pending settings dialog. Main thread only.
extern API_ToolBoxItem programata;
extern bool areProgramata;

// "selecteaza" and "unealta"; throw raspuns::Eroare.
std::string Selecteaza(const std::string& parametri);  // fir principal
std::string Unealta(const std::string& parametri);     // fir principal
void DeschideSetarileProgramate();                     // fir principal
// The tools' keys, in the order the tool list gives them.
std::string Cunoscute();  // orice fir

}  // namespace unelte
