// Site and reference data the assistant reads: where the project sits on the earth ("geo"), the
// plan's linear dimensions ("cote") and the outlines of zones, slabs and walls ("contururi").
// All of it only reads; nothing in the project changes.
#pragma once

#include <string>

#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"

namespace geo {

// The kinds "contururi" lists, searched and listed in this order.
struct Fel {
    const char* nume;
    API_ElemTypeID tip;
};
extern const Fel Feluri[3];

std::string Geo();                                    // fir principal
std::string Cote(const std::string& parametri);       // fir principal
std::string Contururi(const std::string& parametri);  // fir principal

// `cheie` and then Archicad's text as a UTF-8 JSON string.
void Sir(raspuns::Scriitor& w, const char* cheie, const GS::UniString& text);  // orice fir
// "inel", "are_arce" and "goluri" of one polygon, from the element's polygon memo and the record's
// three counts. No index reaches past the blocks the memo really holds.
void Inel(raspuns::Scriitor& w, const API_ElementMemo& memo, Int32 coordonate, Int32 contururi, Int32 arce);  // orice fir

}  // namespace geo
