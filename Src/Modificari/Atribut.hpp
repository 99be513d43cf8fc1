// Attributes named by the request: the preparation that the kinds share, the active layer combination
// ("combinatie_straturi") and the Fill tool's default fill ("hasura_implicita").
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

namespace combinatie {
std::string Pregateste(const rapidjson::Value& op, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                  // fir principal
}  // namespace combinatie

namespace hasura_implicita {
std::string Pregateste(const rapidjson::Value& op, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                  // fir principal
}  // namespace hasura_implicita

}  // namespace modificari
