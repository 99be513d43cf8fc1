// The service's commands: one row per command with its handler and what the connection needs to
// know about it. A new command is one handler in the file of its subject and one row here.
// The dispatcher is the top of the add-on's commands: nothing below it includes this header.
#pragma once

#include <string>
#include <vector>

#include "Legatura/Dispecer.hpp"

namespace comenzi {

// A command's handler: takes the parameters (a JSON object's text) and returns the answer's
// text; throws raspuns::Eroare for a refusal.
using Manuitor = std::string (*)(const std::string& parametri);  // fir principal

// A step that the connection runs itself, and how long it waits for a command without a row.
using Pas = legatura::PasComanda;
using legatura::TermenImplicit;

struct Comanda {
    const char* nume;
    Manuitor manuitor;            // on the main thread; null for a command that the connection runs itself
    int termen = TermenImplicit;  // seconds the connection waits for the main thread's answer
    // Before the hand-off: rebuilds the parameters. For a command without a handler, its whole work:
    // what it gives is the answer.
    Pas inainte = nullptr;
    Pas dupa = nullptr;  // after a hand-off that succeeded: turns the handler's answer into the command's

    // Run by the connection itself.
    bool PeFirulLegaturii() const { return manuitor == nullptr; }  // orice fir
};

// The row of a command; null for a name no row has.
const Comanda* Gaseste(const std::string& nume);  // orice fir
// The names of every row, in the table's order (the fuzzing and the key check go over them all).
std::vector<std::string> Numele();  // orice fir
// Runs a command's handler and returns its answer; throws raspuns::Eroare, also for an unknown name.
std::string Executa(const std::string& nume, const std::string& parametri);  // fir principal
// The table as the connection reads it, given to it when the add-on loads.
const legatura::Dispecer* Dispecerul();  // orice fir

}  // namespace comenzi
