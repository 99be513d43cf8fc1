// What a deletion takes with it, looked up once for every kind that deletes: the doors and windows
// of a wall. Each look-up notes what it found into the effect being recorded (efect), so that a
// "da" after one more opening was added is refused rather than deleting more than was shown.
#pragma once

#include <vector>

#include "Gazda.hpp"

namespace luate {

// The doors and windows set in the wall, in Archicad's order.
std::vector<API_Guid> Golurile(const API_Guid& perete);  // fir principal
// Notes a list of elements that goes with a change, by its number and its members: `unde` says
// whose they are ("de pe etajul „Etaj”", "din peretele …").
void Noteaza(const std::string& unde, const std::vector<API_Guid>& elemente);  // fir principal

}  // namespace luate
