// What a deletion takes with it, looked up once for every kind that deletes: the doors and windows
// of a wall, and the labels of whatever goes. Each look-up notes what it found into the effect being recorded (efect), so that a
// "da" after one more opening was added is refused rather than deleting more than was shown.
//
// While a request is prepared (Incepe .. Incheie) the doors, windows and skylights are read in one
// pass, at the first wall asked about, and every later wall of the request is looked up in that table: a request
// costs the walls it names, not the walls times the project's openings. The labels are read the same
// way, in every database, at the first deletion that asks, into a table by the element they label.
// Preparing changes nothing in the model, so the tables say what a pass of their own would.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Gazda.hpp"

namespace luate {

// The doors and windows set in the wall, in Archicad's order, but for those an earlier item of
// the request deletes.
std::vector<API_Guid> Golurile(const API_Guid& perete);  // fir principal
// The doors, windows and skylights of the current database set in one of the elements and not among
// them, element by element, but for those an earlier item of the request deletes.
std::vector<API_Guid> GolurileDin(const std::vector<API_Guid>& elemente);  // fir principal
// The labels of the elements, in every database, and the labels of those in turn: Archicad deletes
// an element's labels with it, whatever their layer or story. But for the elements themselves and
// those an earlier item of the request deletes; each once, in the order found. `cu` names what they
// go with ("elementul …", "stratul „Pereți”"), for the note of what was read.
std::vector<API_Guid> Etichetele(const std::vector<API_Guid>& elemente, const std::string& cu);  // fir principal
// What the host deletes along with one element of the kind: the doors and windows set in it when it
// is a wall, then the labels of it and of those.
std::vector<API_Guid> CuElementul(const API_Guid& element, API_ElemTypeID tip);  // fir principal
// Notes a list of elements that goes with a change, by its number and its members: `unde` says
// whose they are ("de pe etajul „Etaj”", "din peretele …").
void Noteaza(const std::string& unde, const std::vector<API_Guid>& elemente);  // fir principal
// The same of a list whose fingerprint (efect::Amprenta) is already known.
void Noteaza(const std::string& unde, std::size_t numar, const std::string& amprenta);  // fir principal

// A request begins to be prepared: from now on the openings and the labels are read once, for every
// element it asks about. Incheie forgets them: once the request is applied, the model holds others.
void Incepe();   // fir principal
void Incheie();  // fir principal

// The elements item `operatia` (counted from 0) of the request being prepared deletes: the later
// items are prepared without them (their look-ups of openings and the settings' counts pass them
// over), and one that names one of them is refused.
void Sterse(std::size_t operatia, const std::vector<API_Guid>& elemente);  // fir principal
// The first item of the request being prepared that deletes the element; none when none does.
std::optional<std::size_t> StersDe(const API_Guid& element);  // fir principal
// Elements an item of the request being prepared changes; whether an earlier item deletes or
// changes the element, so that the request counts it once.
void Atinse(const std::vector<API_Guid>& elemente);  // fir principal
bool Numarat(const API_Guid& element);               // fir principal

}  // namespace luate
