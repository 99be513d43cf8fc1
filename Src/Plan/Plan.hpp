// The work plan the user approved: which kinds of change the assistant may make without asking,
// on which stories, how many elements and until when. Deletions are never covered. A story is
// approved as the user read it, by its name and level: a story that another one has taken the
// index of, or that was renamed or moved, is no longer in the plan.
#pragma once

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Gazda.hpp"

namespace plan {

using Clipa = std::chrono::steady_clock::time_point;

// A story as the user read it in the plan: its index then, its name and its level.
struct EtajVazut {
    Int16 index = 0;
    std::string nume;  // UTF-8
    double cota = 0;
};

// One change of a request as a plan weighs it, from its effect and its kind's row: its kind, every
// story it makes, changes or deletes elements on (the stories it moves included), how many
// elements, whether it deletes or overwrites anything (its kind a deletion included), whether it is
// bound to no story, and its kind as the user reads it.
struct Schimbare {
    std::string tip;
    std::vector<Int16> etaje;
    Int32 elemente = 1;
    bool distructiv = false;
    bool global = false;
    std::string fraza;          // empty: the kind itself
    std::vector<Int16> mutate;  // of `etaje`, those it moves (their level and index change, with their elements)
};

// A kind of change as a plan knows it from the kinds table: its phrase for the user (the kind
// itself when it has none) and whether it deletes.
struct Fel {
    std::string fraza;
    bool stergere = false;
};
// The kind named `tip`, byte for byte; none for a kind no row names.
using Feluri = std::optional<Fel> (*)(const std::string& tip);  // orice fir

struct Stare {
    bool activ = false;
    std::string id;     // "p" + 12 lower-case hexadecimal digits
    std::string titlu;  // UTF-8
    std::set<std::string> tipuri;
    std::vector<EtajVazut> etaje;  // empty: every story
    Int32 maxim = 0;               // elements the plan may cover in total
    Int32 folosite = 0;            // elements made or changed under it so far
    Int32 pasi = 0;                // requests applied under it so far
    Clipa expira{};
};

// The monotonic clock the plan reads; tests put a clock of their own here.
extern Clipa (*ceas)();  // fir principal

// A story as the user reads it: "2 (Etaj 2)", or the bare index when it has no name; the name on
// one line, as every text that shows it needs it.
std::string NumeEtaj(Int16 etaj);  // fir principal
// The story at `etaj` as it is now; none when there is no such story.
std::optional<EtajVazut> Vazut(Int16 etaj);  // fir principal
// The index now of the story the user read as `v`: the one with its name and level; none when no
// story has them any more.
std::optional<Int16> Regaseste(const EtajVazut& v);  // fir principal

// Makes this the active plan (every field new, nothing used yet), replacing any other; the stories
// are kept as they are now.
void Activeaza(const std::string& id, const std::string& titlu, const std::set<std::string>& tipuri, const std::set<Int16>& etaje,
               Int32 maxim, Clipa expira);  // fir principal
// Whether a request naming plan `id` lies wholly within the active plan: nothing in it deletes,
// every kind named in it, every story it touches one the user approved, a change bound to no story
// only under a plan for every story, its elements within what is left; on refusal `*motiv` gets
// the sentence for the assistant.
bool Acopera(const std::string& id, const std::vector<Schimbare>& schimbari, std::string* motiv);  // fir principal
// Counts a covered request that made or changed `numar` elements.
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
