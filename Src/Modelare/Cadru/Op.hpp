// The record one modelling operation fills while it is prepared and applied, and the type of its
// steps. An operation's header needs only this; its row is in the kinds' table of "modifica".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"

namespace modelare {

// A prepare or apply step: the operation's JSON object and its record; the empty text on success,
// otherwise the refusal or error for the assistant.
struct Op;
using Pas = std::string (*)(const rapidjson::Value& operatie, Op* op);  // fir principal

// What an operation's prepare step worked out for its apply step beyond the common record: each
// operation that keeps anything derives its own type from this and reads it back with Al<>.
struct Propriu {
    virtual ~Propriu() = default;
};

// One modelling operation of a "modifica" request; the pipeline hands the same record to the
// operation's prepare step and, after consent, to its apply step.
struct Op {
    std::string nume;                 // the operation's "tip"
    Pas aplicarea = nullptr;          // its apply step, kept from its row when it is prepared
    std::string propunere;            // the sentence the user agrees to
    std::string nota;                 // what the user should know after applying
    Int16 etaj = 0;                   // the story the operation works on
    int numar = 1;                    // how many elements the operation makes or changes, when it says so
    std::vector<Int16> etaje;         // every story it makes or changes elements on, when it says so; else `etaj`
    std::vector<API_Guid> create;     // elements made by apply, in creation order
    std::vector<API_Guid> schimbate;  // elements apply changed in place, in the order it changed them
    bool noi = true;                  // this one makes new elements (false: it changes them in place, as a turn without a copy)
    bool inAfaraPasului = false;      // runs after the request's shared undoable step, in steps of its own
    std::shared_ptr<const Propriu> propriu;  // the operation's own part, set by its prepare step; null: none

    // The operation's own part as its type `T`; null when the prepare step kept none of that type.
    template <class T>
    const T* Al() const {  // orice fir
        return dynamic_cast<const T*>(propriu.get());
    }
};

}  // namespace modelare
