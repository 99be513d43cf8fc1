// "plansa": a new layout of the Layout Book on a master layout, with its name and its own number.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modelare/Cadru/Op.hpp"

namespace modelare::plansa {

struct Cerere {
    std::string nume;    // the layout's name in the Layout Book
    std::string numar;   // its own number; empty: Archicad numbers it
    std::string master;  // a pattern for the master's name; empty: the VELTO master, else the first
};

std::string Citeste(const rapidjson::Value& operatie, Cerere* cerere);  // orice fir
std::string Pregateste(const rapidjson::Value& operatie, Op* op);       // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);           // fir principal

}  // namespace modelare::plansa
