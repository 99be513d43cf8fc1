// The settings domain "proprietati": the property groups, with the definitions of the custom
// ones; custom groups and definitions are created and deleted, never changed. A new definition
// is available on every class of every classification system.
#pragma once

#include <string>
#include <vector>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::proprietati {

constexpr int kNiveluri = 13;  // class levels a new definition is made available on

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

std::vector<API_PropertyGroup> Grupuri();                                                             // fir principal
bool Grupul(const std::string& nume, API_PropertyGroup* out);                                         // fir principal
bool Definitia(const API_PropertyGroup& grup, const std::string& nume, API_PropertyDefinition* out);  // fir principal
// A new definition from the request; the type part of the proposal is appended to `descriere`.
std::string Construieste(const rapidjson::Value& operatie, API_PropertyDefinition* def, std::string* descriere);  // orice fir
// The GUIDs of the classes and of every class under them, down to level 13.
void ToateClasele(const GS::Array<API_ClassificationItem>& clase, GS::Array<API_Guid>* guiduri, int nivel);  // fir principal

}  // namespace setari::proprietati
