// Simple plan geometry the host needs: polygon areas and perimeters, containment, boxes, wall bodies.
#pragma once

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
bool Contine(const Inele& p, API_Coord punct);    // inside the outer ring and outside every hole
bool Cutie(const std::vector<API_Coord>& puncte, API_Box& box);

// The four corners of a wall's body, from its reference line, thickness and reference-line location.
std::vector<API_Coord> CorpPerete(const API_WallType& w);
double Lungime(API_Coord a, API_Coord b);

}  // namespace gazda::geometrie

namespace gazda::geometrie {
// A fill's rings are a regular polygon: the first ring simple and of some area, the others holes
// inside it that cross neither it nor each other (Polygon.cpp).
bool InelePlane(const std::vector<API_Coord>& coords, const std::vector<Int32>& pends);
}  // namespace gazda::geometrie
