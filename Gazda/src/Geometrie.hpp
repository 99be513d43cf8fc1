// Simple plan geometry the host needs: polygon areas and perimeters, containment, boxes, wall bodies.
#pragma once

#include <utility>
#include <vector>

#include "Model.hpp"

namespace gazda::geometrie {

// Rings of a polygon stored Archicad's way: coordinates from entry 1, ends with entry 0 = 0,
// each ring closed by repeating its first point.
struct Inele {
    std::vector<std::vector<API_Coord>> inele;  // closing point dropped
};
Inele DinPoligon(const std::vector<API_Coord>& coords, const std::vector<Int32>& pends);

double Arie(const std::vector<API_Coord>& inel);  // signed shoelace area
double AriePoligon(const Inele& p);               // outer ring minus the holes
double Perimetru(const Inele& p);
bool Contine(const Inele& p, API_Coord punct);                 // inside the outer ring and outside every hole
bool InInel(const std::vector<API_Coord>& inel, API_Coord p);  // even-odd, one ring
bool Cutie(const std::vector<API_Coord>& puncte, API_Box& box);

// The four corners of a wall's body, from its reference line, thickness and reference-line location.
std::vector<API_Coord> CorpPerete(const API_WallType& w);
double Lungime(API_Coord a, API_Coord b);

// How far a roof rises above its level, by a simple rule: a multi-plane roof by its steepest
// sloped plane over half the narrower side of its plan box; a single-plane roof by its slope over
// the farthest outline point from its pivot line.
double RidicareAcoperis(const Element& e);
// The lowest and highest height of a mesh above its base (its outline and level points); the
// lowest above the highest when it has none.
std::pair<double, double> CoteTeren(const Element& e);

// Whether a slab, roof or mesh outline is one Archicad takes: every contour with three corners or
// more and an area, no contour crossing itself or another, every hole inside the first contour.
bool PoligonValid(const std::vector<API_Coord>& coords, const std::vector<Int32>& pends);

}  // namespace gazda::geometrie
