// The project's stories as Archicad's story settings give them, and the story that is active.
#pragma once

#include <optional>
#include <vector>

#include "Gazda.hpp"

namespace etaje {

struct Etaj {
    Int16 index = 0;
    GS::UniString nume;
    double cota = 0;
    double inaltime = 0;  // to the story above; unknown for the top story
    bool inaltimeStiuta = false;
};

// The stories from the lowest up; empty when the settings cannot be read. // fir principal
std::vector<Etaj> Etajele();
// The active story's index; none when the settings cannot be read. // fir principal
std::optional<Int16> Activ();

}  // namespace etaje
