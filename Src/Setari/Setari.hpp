// Settings domains: the record one settings change fills while it is prepared and applied.
#pragma once

#include <string>

#include "Gazda.hpp"

namespace setari {

// One settings change of a "modifica" request ("tip": "setare").
struct Op {
    std::string sectiune;         // the domain
    std::string actiune;          // what the domain is asked to do
    std::string propunere;        // the sentence the user agrees to
    std::string nota;             // what did not take or needs the user's attention
    bool distructiv = false;      // deletes something; a plan counts it as a deletion
    Int16 etaj = 0;               // preset to the active story
    bool inAfaraPasului = false;  // applied after the request's shared undoable step
};

}  // namespace setari
