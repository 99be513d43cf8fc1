// "incapere": a new room (zone), on the record's outline or around its first point.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari {

// Archicad's code; on success the new zone's GUID is in the record.
GSErrCode CreeazaIncapere(Operatie& rec);  // fir principal

namespace incapere {
// A room on an outline ("puncte") or traced from a point inside walls ("punct"); the proposal.
std::string Pregateste(const rapidjson::Value& op, Operatie* rec);  // fir principal
// Archicad's refusal of a new zone is told with what the user can do instead.
std::string Aplica(Operatie& rec);  // fir principal
}  // namespace incapere

}  // namespace modificari
