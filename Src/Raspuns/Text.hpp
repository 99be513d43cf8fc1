// Text for the assistant's sentences: quotes, yes and no, notes joined, Archicad's refusal, colours,
// and names compared and matched the way the host lower-cases them. Safe from any thread.
#pragma once

#include <string>

#include "Gazda.hpp"

namespace raspuns {

std::string Ghilimele(const std::string& text);  // „text”
const char* DaNu(bool da);
// "" for NoError, else "Archicad a refuzat (cod …)".
std::string Refuzat(GSErrCode cod);

// Two note joiners, side by side: both add after "; " when the note already says something;
// AdaugaTot adds even an empty text, AdaugaFraza adds nothing for an empty sentence.
void AdaugaTot(std::string& nota, const std::string& text);
void AdaugaFraza(std::string& nota, const std::string& fraza);

std::string CuloareHex(const API_RGBColor& c);                   // "#RRGGBB"
bool CuloareDinHex(const std::string& text, API_RGBColor& out);  // six hex digits, "#" optional

// Host Unicode lower-casing, the form names are compared in.
GS::UniString Mici(GS::UniString s);

// ---- matching: "*" any run, "?" one code unit, the rest itself; no escape ----

// The whole text against the whole pattern, ignoring case.
bool Potriveste(const GS::UniString& tipar, const GS::UniString& text);
// Zero-terminated UTF-16, case counts. Time grows with pattern length times text length at most.
bool Glob(const char16_t* tipar, const char16_t* text);

}  // namespace raspuns
