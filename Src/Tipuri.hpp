// The element kinds the add-on names, in one table: each kind's Archicad type with every name
// the answers and messages give it. The lists that answers walk in their own order are views of
// this table. Safe from any thread (nothing here changes).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Gazda.hpp"

namespace tipuri {

// One element kind. A name a kind does not have is null.
struct Tip {
    API_ElemTypeID api;
    const char* parametru;     // in command parameters and answers: "pereti"
    const char* unealta;       // the "unealta" command's key: "perete"
    const char* eticheta;      // the tool's name for the user: "Perete"
    const char* articulat;     // a change's description: "peretele"
    const char* plural;        // a modelling message: "pereți"
    const char* numaratUnul;   // a count for the user: "1 perete"
    const char* numaratMulte;  // "2 pereți"
};

// Every kind, in the order of Archicad's type codes; the element counting walks them so.
std::span<const Tip> Toate();  // orice fir
// The kinds named in command parameters, in the order answers list them.
const std::vector<const Tip*>& CuParametru();  // orice fir
// The tools the "unealta" command knows, in the order it lists them.
const std::vector<const Tip*>& Unelte();  // orice fir
// The types the element counting walks, in order.
const std::vector<API_ElemTypeID>& Numarate();  // orice fir

// Null for a type not in the table.
const Tip* DupaApi(API_ElemTypeID api);  // orice fir
// Null for no kind's name.
const Tip* DupaParametru(std::string_view parametru);  // orice fir
// Null for no tool's key.
const Tip* DupaUnealta(std::string_view unealta);  // orice fir

// "altele" for a kind without one.
const char* Parametru(API_ElemTypeID api);  // orice fir
// "1 perete", "3 pereți" for a kind's "parametru"; "element(e)" for a kind without a name for people.
std::string NumePentruOm(const std::string& parametru, int n);  // orice fir
// "elemente" for a kind without one.
const char* Plural(API_ElemTypeID api);  // orice fir
// "elementul" for a kind without one.
const char* Articulat(API_ElemTypeID api);  // orice fir

}  // namespace tipuri
