// The modelling operations as kinds of "modifica": a row of the kinds' table made from an
// operation's own steps, and the steps every such row shares, which hand the operation its own
// record (Operatie::modelare) and run it through the framework of Modelare/Cadru.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modelare/Cadru/Op.hpp"
#include "Modificari/Operatie.hpp"
#include "Modificari/Tip.hpp"

namespace modificari::modelari {

// The row of the modelling operation `nume`: its steps, the phrase a plan shows for it (null: its
// own name), and whether it makes new elements (false for those that change elements in place or
// work in another database than the floor plan's), which then take "strat" and "renovare".
Tip Rand(const char* nume, modelare::Pas pregateste, modelare::Pas aplica, const char* fraza,
         bool noi = true);  // orice fir

// The operation is kept as compact JSON for its apply step, which parses it again.
std::string Pregateste(const rapidjson::Value& operatie, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                        // fir principal

}  // namespace modificari::modelari
