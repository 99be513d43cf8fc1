// Creation from the tools' defaults: an element of the kind's type is read from its tool's
// defaults, takes the record's fields (the kind's own Completare, Modificari/Tip.hpp) and is
// created on the record's story; and what the kinds that make elements share for it.
#pragma once

#include <string>
#include <vector>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"
#include "Modificari/Tip.hpp"

namespace modificari {

// Archicad's code; on success the new element's GUID is in the record. `rand` is the row of a
// kind made from its tool's defaults: its tool (Tip::dinImplicite) and its own fields.
GSErrCode CreeazaDinImplicite(const Tip& rand, Operatie& rec);  // fir principal
// The apply step of the kinds made from their tools' defaults, by the row the record carries.
std::string AplicaDinImplicite(Operatie& rec);  // fir principal

// The corners as the memo's closed polygon (slot 0 unused); with a side material (slabs and roofs)
// the edge trims (zeroed) and side materials (each a copy of `lateral`) are made anew, one per
// coordinate slot.
GSErrCode PoligonInMemo(const std::vector<API_Coord>& colturi, API_Polygon& poligon, API_ElementMemo& memo,
                        const API_OverriddenAttribute* lateral = nullptr);  // orice fir

// Null is left alone.
void Elibereaza(GSHandle h);  // orice fir
// Every memo part but the parameters is dropped, so that only the record's values shape the element.
void DoarParametrii(API_ElementMemo& m);  // fir principal
// A refused creation, logged and queued as an error report under `unde`.
void EroareCreare(const char* unde, GSErrCode err, const std::string& mesaj);  // orice fir

}  // namespace modificari
