// Walls and rooms: a story's straight walls, the side of a wall a room lies on, the walls that
// separate two rooms, and the pair of rooms a request names. The room operations stand on them;
// none changes the model.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modelare/Cadru/Zone.hpp"

namespace modelare {

// One straight wall with the geometry the side test needs.
struct Perete {
    API_Element element{};
    API_Coord inceput{};  // reference line, metres
    API_Coord capat{};
    double lungime = 0;
    double grosime = 0;    // at its start
    API_Coord directie{};  // unit, from inceput to capat
    API_Coord normala{};   // unit, to the left of directie
};

// The straight walls of the story in Archicad's list order (curved, polygonal and zero-length
// walls left out).
std::vector<Perete> PeretiiEtajului(Int16 etaj);  // fir principal
// +1 when the room lies left of the wall, -1 right, 0 undecided: six samples beyond its faces vote.
int Partea(const Perete& perete, const Zona& zona);  // orice fir
// The walls with one room on each side.
std::vector<Perete> PeretiiDintre(Int16 etaj, const Zona& a, const Zona& b);  // fir principal
// "incaperi": [two names or numbers] and "etaj": the story and the two rooms, or the refusal.
std::string DouaZone(const rapidjson::Value& operatie, Int16* etaj, Zona* a, Zona* b);  // fir principal

}  // namespace modelare
