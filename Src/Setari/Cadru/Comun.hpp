// What the settings domains share beyond the answer toolkit: counting the model's elements that
// use a setting.
#pragma once

#include <vector>

#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"

namespace setari {

using raspuns::Scriitor;

// The number of the model's elements that pass `test`, counted up to `limita` at most, and with
// `guiduri` those elements:
//   int n = setari::NumaraElemente(Test, &context, 100000);
struct NumaraElemente {
    using Test = bool (*)(const API_Elem_Head& cap, void* context);
    static const std::vector<API_ElemTypeID>& Tipuri;  // the element types walked, in order

    NumaraElemente(Test test, void* context, int limita, std::vector<API_Guid>* guiduri = nullptr);  // fir principal
    // NOLINTNEXTLINE: reads as a function's result
    operator int() const { return numar; }  // orice fir

private:
    int numar = 0;
};

}  // namespace setari
