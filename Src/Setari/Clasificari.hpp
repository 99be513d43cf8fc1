// The settings domain "clasificari": the classification systems with their class trees; classes
// are created, changed and deleted inside a system that exists. Systems themselves and the
// elements' classifications are left alone.
#pragma once

#include <string>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::clasificari {

constexpr int kMaxClase = 400;      // classes written by the read, in all
constexpr int kNiveluriCitite = 3;  // levels listed; the one below is only counted
constexpr int kNiveluriCautate = 13;

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

// The system named `nume` ignoring case; with one system in the project, an empty name is it.
bool Sistemul(const std::string& nume, API_ClassificationSystem* out);  // fir principal
// The class whose id equals `id` ignoring case, at levels 1 to 13 of the system.
bool Clasa(const API_ClassificationSystem& sistem, const std::string& id, API_ClassificationItem* out);  // fir principal
std::string CheieLot(const API_ClassificationSystem& sistem, const std::string& id);                     // orice fir

}  // namespace setari::clasificari
