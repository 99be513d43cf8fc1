// Counting the model's elements that pass a test: on the floor plan, or in every database a
// project-wide change reaches, leaving out what an earlier item of the request deletes.
#pragma once

#include <vector>

#include "Gazda.hpp"

namespace setari {

// Where a count looks: the floor plan (what stands on a story), or every database a
// project-wide change reaches (the floor plan first, then sections, elevations, interior
// elevations, worksheets, details, layouts and masters).
enum class Unde { Plan, Toate };

// No limit on a count: every element that passes is counted.
inline constexpr int kFaraLimita = 2147483647;

// The number of the model's elements that pass `test`, counted up to `limita` at most, and with
// `guiduri` those elements, the floor plan's first:
//   int n = setari::NumaraElemente(Test, &context, setari::kFaraLimita);
struct NumaraElemente {
    using Test = bool (*)(const API_Elem_Head& cap, void* context);  // fir principal
    static const std::vector<API_ElemTypeID>& Tipuri;                // the element types walked, in order

    NumaraElemente(Test test, void* context, int limita, std::vector<API_Guid>* guiduri = nullptr,
                   Unde unde = Unde::Plan);  // fir principal
    // NOLINTNEXTLINE: reads as a function's result
    operator int() const { return numar; }  // orice fir
    // How many of them stand on the floor plan.
    int PePlan() const { return pePlan; }  // orice fir

private:
    bool Numara(Test test, void* context, int limita, std::vector<API_Guid>* guiduri);  // fir principal
    int numar = 0;
    int pePlan = 0;
};

// The databases beside the floor plan, kind by kind: sections, elevations, interior elevations,
// worksheets, details, layouts and masters, each in the host's order (a kind it does not list is
// left out). Their elements stand apart from the floor plan's.
std::vector<API_DatabaseInfo> Celelalte();  // fir principal

// Elements a change reaches, in every database: the floor plan's first, `pePlan` of them.
struct Gasite {
    std::vector<API_Guid> guiduri;
    std::size_t pePlan = 0;
};

// Every element of every database that passes `test`, uncapped.
Gasite InToateBazele(NumaraElemente::Test test, void* context);  // fir principal

}  // namespace setari
