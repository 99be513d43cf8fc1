// The modelling operations as kinds of "modifica": each row of modelare::Intrari seen as a kind,
// its steps handed to the row that bears its name.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modificari/Operatie.hpp"
#include "Modificari/Tip.hpp"

namespace modificari::modelari {

// The kind of a modelling operation: its name, plan phrase and columns from the row, and the
// framework's prepare and apply steps below.
Tip Tipul(const modelare::Intrare& rand);  // orice fir

// Reached through the kind's row, so a row of modelare::Intrari bears its name. The operation is
// kept as compact JSON for its apply step, which parses it again.
std::string Pregateste(const rapidjson::Value& operatie, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                        // fir principal

}  // namespace modificari::modelari
