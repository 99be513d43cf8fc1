// The settings domain "locatie": where the project stands and when its sun is computed.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::locatie {

void Citeste(raspuns::Scriitor& w);                                                              // fir principal
std::string Pregateste(const rapidjson::Value& cerere, Op* op);                                  // fir principal
std::string Aplica(const rapidjson::Value& cerere, Op* op);                                      // fir principal
std::string Calculeaza(const rapidjson::Value& cerere, API_PlaceInfo* loc, std::string* fraza);  // fir principal

// "AAAA-LL-ZZ" or "AAAA-LL-ZZ HH:MM", nothing before or after, a day that the calendar has;
// the time is 00:00 when not given.
bool DataOra(const std::string& text, API_PlaceInfo* loc);  // orice fir

}  // namespace setari::locatie
