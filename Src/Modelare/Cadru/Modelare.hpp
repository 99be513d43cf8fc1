// Modelling operations: the record one operation fills while it is prepared and applied, and the
// table through which the "modifica" pipeline reaches each operation by its "tip".
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Registru.hpp"

namespace modelare {

// One modelling operation of a "modifica" request; the pipeline hands the same record to the
// operation's prepare step and, after consent, to its apply step.
struct Op {
    std::string nume;              // the operation's "tip"
    std::string propunere;         // the sentence the user agrees to
    std::string nota;              // what the user should know after applying
    Int16 etaj = 0;                // the story the operation works on
    int numar = 1;                 // how many elements the operation makes or changes, when it says so
    std::vector<Int16> etaje;      // every story it makes or changes elements on, when it says so; else `etaj`
    std::vector<API_Guid> create;  // elements made by apply, in creation order; working in place (`noi` false), those it changed
    bool noi = true;               // this one makes new elements (false: it changes them in place, as a turn without a copy)
    bool inAfaraPasului = false;   // runs after the request's shared undoable step, in steps of its own
};

// A prepare or apply step: the operation's JSON object and its record; the empty text on success,
// otherwise the refusal or error for the assistant.
using Pas = std::string (*)(const rapidjson::Value& operatie, Op* op);  // fir principal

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
// After consent, with the same operation (parsed again) and record.
std::string Aplica(const rapidjson::Value& operatie, Op* op);  // fir principal

// Whether applying the operation meets Archicad's question about stories not in view: it copies
// to other stories ("etaje"), or works on another story than the active one.
bool PeAltEtaj(const rapidjson::Value& operatie, const Op& op);  // fir principal

}  // namespace modelare
