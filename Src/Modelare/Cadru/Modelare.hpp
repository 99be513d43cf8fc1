// The framework every modelling operation runs through: its prepare step with its record made
// ready, its apply step with Archicad's question about stories not in view answered. The record an
// operation fills, and its steps' type, are in Op.hpp; its row is in the kinds' table of "modifica".
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modelare/Cadru/Op.hpp"

namespace modelare {

// The operation's own prepare step `pregateste`, its apply step `aplica` kept in the record.
std::string Pregateste(const rapidjson::Value& operatie, Op* op, Pas pregateste, Pas aplica);  // fir principal
// After consent, with the same operation and the record its preparation filled: the apply step it
// kept, or "operație necunoscută" for a record never prepared.
std::string Aplica(const rapidjson::Value& operatie, Op* op);  // fir principal

// Whether applying the operation meets Archicad's question about stories not in view: it copies
// to other stories ("etaje"), or works on another story than the active one.
bool PeAltEtaj(const rapidjson::Value& operatie, const Op& op);  // fir principal

}  // namespace modelare
