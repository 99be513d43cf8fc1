// "desen": a view of the project placed as a drawing on a layout, at a scale, cropped to the
// building, the roofs, the terrain or a rectangle, and centred above the title block or on a point.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Modelare/Cadru/Op.hpp"

namespace modelare::desen {

struct Cerere {
    std::string plansa;  // the layout's name, ID or database GUID; a pattern
    API_NavigatorItem vedere{};
    int scara = 100;  // N of 1:N
    bool arePozitie = false;
    API_Coord pozitie{};                // mm on the layout, from its lower-left corner
    std::string decupaj;                // "acoperisuri", "teren", "cladire" or empty
    std::vector<API_Coord> dreptunghi;  // metres in the model: none or two opposite corners
};

std::string Citeste(const rapidjson::Value& operatie, Cerere* cerere);  // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);       // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);           // fir principal
// The plan box of the roofs, the terrain or (any other kind) the walls, widened by its margin;
// false, and the box untouched, when there is none of them.
bool CutiaDecupaj(const std::string& fel, API_Box* cutie);  // fir principal

}  // namespace modelare::desen
