// What the operations of one request read of the project, read once for all of them: the rooms of
// the stories, the slabs by place, the walls and what stands in them, the building's extent. Each
// kind keeps its own index here, made at the first item that asks and found again by every later
// item of the request, so that a request costs its items plus the project, not their product.
//
// While a request is prepared (Incepe .. Incheie) nothing changes the model: an index says what a
// walk of its own would. What an earlier item deletes or changes stays where it was until the
// request is applied; the pipeline refuses or passes over it by what that item noted (luate, lot),
// for an index as for a walk. Each index belongs to the database current when it was asked for: a
// look-up in another database makes another. Outside a request there is none, and each look-up
// walks the model itself.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "Gazda.hpp"

namespace modelare::cuprins {

// A request begins to be prepared: from now on an index is kept for it. Incheie forgets them.
void Incepe();   // fir principal
void Incheie();  // fir principal

// Notes a list of elements that goes with a change, as luate::Noteaza does, from a list read once
// for the request: its number and fingerprint are worked out once, at the first note.
struct Lista {
    std::vector<API_Guid> elemente;
    std::string amprenta;  // empty until first noted
};
void Noteaza(const std::string& unde, Lista& lista);  // fir principal

namespace detaliu {
// The request's index of the type for the current database, made by `fa` at the first ask.
void* Loc(std::type_index tip, std::shared_ptr<void> (*fa)());  // fir principal
}  // namespace detaliu

// The request's index of type T for the current database, empty (default made) at the first ask;
// none outside a request or when the current database is not known.
template <class T>
T* Al() {  // fir principal
    return static_cast<T*>(detaliu::Loc(std::type_index(typeid(T)), [] { return std::shared_ptr<void>(std::make_shared<T>()); }));
}

}  // namespace modelare::cuprins
