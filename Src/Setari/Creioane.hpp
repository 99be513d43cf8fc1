// Pen sets and their pens ("creioane"): the sets and pens read, pens changed, sets made and deleted.
// Their JSON form is the attributes' (Atribute/Creioane.hpp), which the transfer file writes too.
#pragma once

#include <string>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::creioane {

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

// The set that `set` names (ignoring case), or the one in use on the model when it is empty.
std::string Setul(const rapidjson::Value& operatie, atribute::Atribut& out);  // fir principal

}  // namespace setari::creioane
