// Pen sets and their pens ("creioane"). The project transfer file writes what Citeste writes and
// imports pens through Pregateste and Aplica, so the read object is also a file format.
#pragma once

#include <string>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::creioane {

// One pen as read.
struct Creion {
    int index = 0;
    API_RGBColor culoare{};
    double grosime = 0;  // mm on paper
    std::string descriere;
};

// One requested pen change.
struct CereCreion {
    int index = 0;  // 1..255
    bool areCuloare = false;
    bool areGrosime = false;
    bool areDescriere = false;
    API_RGBColor culoare{};
    double grosime = 0;
    std::string descriere;
};

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

// The first pen set in use on the model.
bool SetulActiv(atribute::Atribut& out);  // fir principal
// The set that `set` names (ignoring case), or the one in use on the model when it is empty.
std::string Setul(const rapidjson::Value& operatie, atribute::Atribut& out);  // fir principal
// Reads `creioane` and appends the description of every pen to `text`.
std::string Creioanele(const rapidjson::Value& operatie, std::vector<CereCreion>& cereri, std::string& text);  // orice fir

}  // namespace setari::creioane
