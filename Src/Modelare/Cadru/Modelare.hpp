// Modelling operations: the table through which the "modifica" pipeline reaches each operation by
// its "tip". The record an operation fills, and its steps' type, are in Op.hpp.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modelare/Cadru/Op.hpp"
#include "Registru.hpp"

namespace modelare {

// One modelling operation: its steps and all that the "modifica" pipeline knows of it, which reads
// the operation through this row alone (it is a kind of "modifica" as this row says).
struct Intrare {
    const char* nume;  // matched byte for byte against "tip"
    Pas pregateste;
    Pas aplica;
    const char* fraza = nullptr;  // the operation as a work plan names it to the user; null: its own name
    bool noi = true;              // takes "strat" and "renovare", put on the elements it creates (Op::create)
};

// Every modelling operation there is, in its fixed order: one row per operation, whose steps live
// in the file named after it (`Modelare/Pereti.cpp` for "pereti"). Adding an operation is its file
// and its row here; the kinds of "modifica" list it from this table.
extern registru::Tabel<Intrare> Intrari;

// Tests only: while it lives, a row looked up before the table's own.
using IntrareDeProba = registru::DeProba<Intrare, Intrari>;

// Exactly one of the operations' names.
bool EOperatie(const std::string& nume);  // orice fir

// The row's step for the operation's "tip", or "operație necunoscută".
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
// After consent, with the same operation and the record its preparation filled (its row found then).
std::string Aplica(const rapidjson::Value& operatie, Op* op);  // fir principal

// Whether applying the operation meets Archicad's question about stories not in view: it copies
// to other stories ("etaje"), or works on another story than the active one.
bool PeAltEtaj(const rapidjson::Value& operatie, const Op& op);  // fir principal

}  // namespace modelare
