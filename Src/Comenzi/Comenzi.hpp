// The service's commands: one row per command with its handler and what the connection needs to
// know about it. A new command is one handler in the file of its subject and one row here.
// The dispatcher is the top of the add-on's commands: nothing below it includes this header.
#pragma once

#include <string>
#include <vector>

namespace legatura {
struct Transfer;
}

namespace comenzi {

// A command's handler: takes the parameters (a JSON object's text) and returns the answer's
// text; throws raspuns::Eroare for a refusal.
using Manuitor = std::string (*)(const std::string& parametri);

// A step that the connection runs itself (connection thread), around the hand-off or in place of
// it: takes a text (the parameters, or the main thread's answer) and gives the next one in `iesire`;
// false with `eroare` set ends the command with that error.
using Pas = bool (*)(const legatura::Transfer& t, const std::string& intrare, std::string* iesire, std::string* eroare);

// How long the connection waits for a command that has no row (seconds).
inline constexpr int TermenImplicit = 45;

struct Comanda {
    const char* nume;
    Manuitor manuitor;  // on the main thread; null for a command that the connection runs itself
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

}  // namespace comenzi
