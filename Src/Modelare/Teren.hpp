// The modelling operation "teren": a terrain mesh from survey points, over their hull or over a
// given contour whose corner heights come from the nearest points.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Modelare/Cadru/Op.hpp"

namespace modelare::teren {

std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

// ---- the searches behind it, for the tests and the benchmark ----

struct Punct3 {
    double x, y, z;  // metres; z above the story
};

// The first pair closer than 1 cm in plan, by the first point and then the second (positions
// from 0), as comparing every pair in that order would find it; none when all lie apart.
std::optional<std::pair<std::size_t, std::size_t>> PrimaPereche(const std::vector<Punct3>& puncte);  // orice fir

// The corners of the points' convex hull (positions), counter-clockwise from the lowest x, then
// the lowest y; points in line with their neighbours are not corners.
std::vector<std::size_t> Infasuratoare(const std::vector<Punct3>& puncte);  // orice fir

// The points around a place in plan, bucketed once for many questions. One question at a time:
// the scratch lists are the caller's.
class Vecinatate {
public:
    explicit Vecinatate(const std::vector<Punct3>& puncte);  // orice fir
    // The min(n, 6) nearest points as (distance in plan, height), nearest first and equal
    // distances by height: the head of every point's pair sorted that way.
    std::vector<std::pair<double, double>> Cei6(API_Coord loc) const;  // orice fir
    // The same, into `gasite`, with `patrate` as scratch; many questions in a row reuse both.
    void Cei6(API_Coord loc, std::vector<std::pair<double, std::size_t>>& patrate,
              std::vector<std::pair<double, double>>& gasite) const;  // orice fir
    // What `PrimaPereche` answers for these points.
    std::optional<std::pair<std::size_t, std::size_t>> PrimaPereche() const;  // orice fir

private:
    const std::vector<Punct3>& p;
    double x0 = 0, y0 = 0, latura = 1, invers = 1;  // `invers` is 1 / `latura`
    long nx = 1, ny = 1;
    std::vector<std::size_t> inceput;  // per cell, where its points begin in `ordine`
    std::vector<std::size_t> ordine;   // point positions, cell after cell, ascending within a cell
    // The cell of a place along one side, clamped to the grid: the floor of the cells counted
    // from the corner (a cut, where the count is positive).
    static long Celula(double f, long n) {  // orice fir
        if (!(f >= 1)) return 0;
        return f >= static_cast<double>(n - 1) ? n - 1 : static_cast<long>(f);
    }
};

}  // namespace modelare::teren
