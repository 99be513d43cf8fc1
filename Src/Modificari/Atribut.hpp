// Attributes named by the request: the preparation and the look-up when applying that the kinds
// naming an attribute share.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari {

// The attribute of kind `tip` named by the request's `cheie`, ignoring case: its index and the
// name as the request wrote it go into the record; one that an earlier operation of the request
// makes (the request's batch) is taken by its name, its index left 0 until applied. The refusal names `eticheta` and the list
// `lista` of the attribute listing where the exact names are; a name that several attributes
// answer to (and none exactly) is refused with them.
std::string PregatesteAtribut(const rapidjson::Value& op, Operatie* rec, API_AttrTypeID tip, const char* cheie,
                              const std::string& eticheta, const std::string& lista);  // fir principal

// When applying: the attribute the record names, the one found when it was prepared or else one an
// earlier operation of the request made under its name; "" or the failure.
std::string Atributul(Operatie& rec, API_AttrTypeID tip);  // fir principal

}  // namespace modificari
