// What a deletion takes with it, looked up once for every kind that deletes: the doors and windows
// of a wall. Each look-up notes what it found into the effect being recorded (efect), so that a
// "da" after one more opening was added is refused rather than deleting more than was shown.
//
// While a request is prepared (Incepe .. Incheie) the doors and windows are read in one pass, at the
// first wall asked about, and every later wall of the request is looked up in that table: a request
// costs the walls it names, not the walls times the project's openings. Preparing changes nothing
// in the model, so the table says what a pass of its own would.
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
// Notes a list of elements that goes with a change, by its number and its members: `unde` says
// whose they are ("de pe etajul „Etaj”", "din peretele …").
void Noteaza(const std::string& unde, const std::vector<API_Guid>& elemente);  // fir principal
// The same of a list whose fingerprint (efect::Amprenta) is already known.
void Noteaza(const std::string& unde, std::size_t numar, const std::string& amprenta);  // fir principal

// A request begins to be prepared: from now on the openings are read once, for every wall it asks
// about. Incheie forgets them: once the request is applied, the model holds other openings.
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
