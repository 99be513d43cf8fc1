// The stories of one request being applied: what its own story commands did to them. A story is
// known by the name and level the user saw; a later operation of the same request still finds a
// story that an earlier one renamed, moved or renumbered, while a story changed by anything else
// no longer answers to what the user saw.
#pragma once

#include <optional>
#include <string>

#include "Gazda.hpp"

namespace etaje_cererii {

// A story as the user saw it.
struct Identitate {
    std::string nume;  // UTF-8
    double cota = 0;   // metres above the project zero
};

// While it lives, the story commands given through `Comanda` are the applying request's own and
// are noted; one request at a time (the apply stage of "modifica" holds it).
class Cererea {
public:
    Cererea();   // fir principal
    ~Cererea();  // fir principal
    Cererea(const Cererea&) = delete;
    Cererea& operator=(const Cererea&) = delete;
};

// One story command; while a request applies, what it did to the stories is noted.
GSErrCode Comanda(API_StoryCmdType* comanda);  // fir principal
// The index now of the story the user saw as `vazut`, followed through the applying request's own
// changes; none when that request deleted it or when it no longer stands as seen.
std::optional<Int16> Gaseste(const Identitate& vazut);  // fir principal

}  // namespace etaje_cererii
