// Settings domain "renovare": the renovation filters, the active one, and the renovation status of
// chosen elements. The filters are found by name as a view's saved settings find them
// (navigator::FiltrulDupaNume).
#pragma once

#include <string>
#include <vector>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::renovare {

void Citeste(raspuns::Scriitor& w);                                // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

// "existent", "nou", "demolat".
bool Statut(const std::string& cuvant, API_RenovationStatusType* out);  // orice fir
// The selection (with "selectia": true), then the listed "guiduri".
std::vector<API_Guid> Elementele(const rapidjson::Value& operatie);  // fir principal

}  // namespace setari::renovare
