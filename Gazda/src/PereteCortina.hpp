// Curtain walls: their polyline and their two grid patterns, in and out of the memo.
#pragma once

#include "Model.hpp"

namespace gazda::cortina {

// The tool's own grid and polyline, for a curtain wall's factory defaults.
void ImpliciteDeFabrica(Element& e);
// The grid patterns (and, for the defaults, the polyline's contour ends) handed out in the memo.
GSErrCode InMemo(const Element& e, API_ElementMemo* memo);
// The patterns of a memo onto the stored element; missing patterns keep what it had.
void DinMemo(const API_ElementMemo& m, Element& e);
void Elibereaza(API_ElementMemo* memo);
// A new curtain wall: refused when a test refuses grids that differ from the tool's.
GSErrCode Valideaza(const Element& e);

}  // namespace gazda::cortina
