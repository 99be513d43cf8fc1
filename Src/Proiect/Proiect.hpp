// The open project as Archicad's project information gives it: its name and its file.
#pragma once

#include <string>

#include "Gazda.hpp"

namespace proiect {

// The project information, its owned parts released whatever happens.
struct InfoProiect {
    API_ProjectInfo info{};
    GSErrCode cod;
    InfoProiect();   // fir principal
    ~InfoProiect();  // fir principal
    InfoProiect(const InfoProiect&) = delete;
    InfoProiect& operator=(const InfoProiect&) = delete;
};

// The project's name; "(proiect nesalvat)" for an untitled one.
std::string NumeleProiectului();  // fir principal
// The project file's path; empty for an untitled one.
std::string CaleaProiectului();  // fir principal

}  // namespace proiect
