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

// Archicad's story settings, read when made and released with the object:
//   etaje::Setari s;
//   if (const API_StoryType* e = s.Cu(2)) ...
struct Setari {
    API_StoryInfo info{};
    GSErrCode err = NoError;

    Setari();  // fir principal
    ~Setari();  // orice fir
    Setari(const Setari&) = delete;
    Setari& operator=(const Setari&) = delete;

    // Read, with its list of stories.
    bool Date() const { return err == NoError && info.data != nullptr; }  // orice fir
    // Null outside the list.
    const API_StoryType* Cu(Int16 index) const;  // orice fir
};

// The stories from the lowest up; empty when the settings cannot be read.
std::vector<Etaj> Etajele();  // fir principal
// The active story's index; none when the settings cannot be read.
std::optional<Int16> Activ();  // fir principal
// The floor plan brought to the front when another window is, then the story made active; the
// story command's code (a failed window switch is not reported).
GSErrCode InPlanLa(Int16 etaj);  // fir principal

}  // namespace etaje
