// The work plan the user approved: which kinds of change the assistant may make without asking,
// on which stories, how many and until when. Deletions are never covered.
#pragma once

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "Gazda.hpp"

namespace plan {

using Clipa = std::chrono::steady_clock::time_point;

struct Stare {
    bool activ = false;
    std::string id;     // "p" + 12 lower-case hexadecimal digits
    std::string titlu;  // UTF-8
    std::set<std::string> tipuri;
    std::set<Int16> etaje;  // empty: every story
    Int32 maxim = 0;        // operations the plan may cover in total
    Int32 folosite = 0;     // operations applied under it so far
    Int32 pasi = 0;         // requests applied under it so far
    Clipa expira{};
};

// The monotonic clock the plan reads; tests put a clock of their own here.
extern Clipa (*ceas)();

// The kinds of "modifica" (modificari::Gaseste): those a plan may name, and the deletion.
bool TipCunoscut(const std::string& tip);  // orice fir
// The kind as the user reads it; the kind itself when it has no phrase.
std::string NumeTip(const std::string& tip);  // orice fir
// A story as the user reads it: "2 (Etaj 2)", or the bare index when it has no name.
std::string NumeEtaj(Int16 etaj);  // fir principal

// Makes this the active plan (every field new, nothing used yet), replacing any other.
void Activeaza(const std::string& id, const std::string& titlu, const std::set<std::string>& tipuri, const std::set<Int16>& etaje,
               Int32 maxim, Clipa expira);  // fir principal
// Whether a request naming plan `id`, with one kind and one story per operation, lies wholly
// within the active plan; on refusal `*motiv` gets the sentence for the assistant.
bool Acopera(const std::string& id, const std::vector<std::string>& tipuri, const std::vector<Int16>& etaje, std::string* motiv);  // fir principal
// Counts a covered request that applied `numar` operations.
void Numara(const std::string& id, Int32 numar);  // fir principal
// Stops the plan; true when an active, unexpired plan was stopped.
bool Opreste();  // fir principal
// Ends the active plan before a new one is proposed (whatever the user answers next).
void Inlocuieste();  // fir principal
// The assistant ends plan `id` once its steps are done: true, with what was used under it, when
// that is the active, unexpired plan.
bool Termina(const std::string& id, Int32* folosite, Int32* pasi);  // fir principal
// One line for the user about the active plan; empty without one.
std::string Descriere();  // fir principal

}  // namespace plan
