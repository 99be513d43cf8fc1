// Modelling operations: the record one operation fills while it is prepared and applied.
#pragma once

#include <string>
#include <vector>

#include "Gazda.hpp"

namespace modelare {

// One modelling operation of a "modifica" request; the pipeline hands the same record to the
// operation's prepare step and, after consent, to its apply step.
struct Op {
    std::string nume;              // the operation's "tip"
    std::string propunere;         // the sentence the user agrees to
    std::string nota;              // what the user should know after applying
    Int16 etaj = 0;                // the story the operation works on
    int numar = 1;                 // how many elements the operation makes or changes, when it says so
    std::vector<API_Guid> create;  // elements made by apply, in creation order
    bool inAfaraPasului = false;   // runs after the request's shared undoable step, in steps of its own
};

}  // namespace modelare
