// The settings domain "favorite": Archicad's favourites of twenty-one tools, listed per tool,
// applied, made from an element of the model, renamed and deleted. A favourite is named alone;
// the tool it belongs to is found by its name.
#pragma once

#include <array>
#include <string>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::favorite {

struct Rand {
    const char* nume;  // the tool's name in answers and sentences
    API_ElemTypeID tip;
};
extern const std::array<Rand, 21> Unelte;

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

// The tool of the first favourite whose name equals `nume` ignoring case ("" when none), and
// its element type into `tip` when given.
std::string Unealta(const std::string& nume, API_ElemTypeID* tip = nullptr);  // fir principal
// That favourite's own name, or `nume` unchanged when none matches.
std::string NumeleExact(const std::string& nume);  // fir principal

}  // namespace setari::favorite
