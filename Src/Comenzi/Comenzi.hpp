// The service's commands: one row per command with its handler and what the connection needs to
// know about it. A new command is one handler in the file of its subject and one row here.
// The dispatcher is the top of the add-on's commands: nothing below it includes this header.
#pragma once

#include <string>
#include <vector>

namespace comenzi {

// A command's handler: takes the parameters (a JSON object's text) and returns the answer's
// text; throws Eroare for a refusal.
using Manuitor = std::string (*)(const std::string& parametri);

// How long the connection waits for a command that has no row (seconds).
inline constexpr int TermenImplicit = 45;

struct Comanda {
    const char* nume;
    Manuitor manuitor;
    int termen = TermenImplicit;    // seconds the connection waits for the main thread's answer
    bool peFirulLegaturii = false;  // run by the connection itself, without the hand-off
};

// The row of a command; null for a name no row has.
const Comanda* Gaseste(const std::string& nume);
// The names of every row, in the table's order (the fuzzing and the key check go over them all).
std::vector<std::string> Numele();
// Runs a command's handler and returns its answer; throws Eroare, also for an unknown name.
std::string Executa(const std::string& nume, const std::string& parametri);  // fir principal

}  // namespace comenzi
