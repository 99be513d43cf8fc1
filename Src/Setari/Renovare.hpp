// Settings domain "renovare": the renovation filters, the active one, and the renovation status of
// chosen elements. Its filter lookups also serve the saved settings of views.
#pragma once

#include <string>
#include <vector>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::renovare {

void Citeste(raspuns::Scriitor& w);                                // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

// "" when not given.
std::string NumeFiltru(const API_Guid& filtru);  // fir principal
// Ignoring case.
bool FiltrulDupaNume(const std::string& nume, API_Guid* out);  // fir principal
// In the host's order.
std::vector<std::string> NumeleFiltrelor();  // fir principal
// "existent", "nou", "demolat".
bool Statut(const std::string& cuvant, API_RenovationStatusType* out);  // orice fir
// The selection (with "selectia": true), then the listed "guiduri".
std::vector<API_Guid> Elementele(const rapidjson::Value& operatie);  // fir principal

}  // namespace setari::renovare
