// The settings domain "suprascrieri": Archicad's graphic overrides. Combinations (named, ordered
// lists of rules that a view uses) are created, changed and deleted; rules are copied, renamed
// and deleted, their style and criterion left to Archicad.
#pragma once

#include <string>
#include <vector>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::suprascrieri {

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

// Every rule, in the host's order, read afresh.
std::vector<API_OverrideRule> Regulile();  // fir principal
// The first rule, or combination, whose name equals `nume` ignoring case.
bool Regula(const std::string& nume, API_OverrideRule* out);             // fir principal
bool Combinatia(const std::string& nume, API_OverrideCombination* out);  // fir principal
// The rules that the request's "reguli" lists, in order: the GUIDs of those in the project, and
// every accepted name joined with ", ". "" or the refusal.
std::string RegulileCerute(const rapidjson::Value& operatie, GS::Array<API_Guid>* guiduri, std::string* nume);  // fir principal

}  // namespace setari::suprascrieri
