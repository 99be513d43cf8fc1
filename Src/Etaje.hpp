// The project's stories as Archicad's story settings give them, and the story that is active.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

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

    Setari();   // fir principal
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
// The story at `index` noted, by its name and level, into the effect being recorded (efect).
void Noteaza(Int16 index);  // fir principal
// Every story's index, lowest first; empty when Archicad gives no stories.
std::vector<Int16> Indexurile();  // fir principal

// Two readers of a request's "etaj", side by side; each answers "" or the refusal. Both note the
// story they give into the effect being recorded and follow it through the applying request's own
// story changes (efect::EtajAcum).
// The modelling operations': a 32-bit whole number that is a story of the model, else (not given,
// not such a number) the active story; `etaj` is left as it was when the active one cannot be read.
std::string CerutInt32SauActiv(const rapidjson::Value& v, Int16& etaj);  // fir principal
// The kinds of "modifica"': any whole number, checked before it is narrowed to 16 bits, else the
// active story (story 0 when the settings cannot be read); the story must exist.
std::string CerutOriceIntregSauActiv(const rapidjson::Value& v, Int16* etaj);  // fir principal
// The floor plan brought to the front when another window is, then the story made active; the
// story command's code (a failed window switch is not reported).
GSErrCode InPlanLa(Int16 etaj);  // fir principal

}  // namespace etaje
