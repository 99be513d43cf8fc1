// The settings domain "unitati": the working, calculation and dimension units.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::unitati {

// The three host records, which of them the request changes, and the whole proposal.
struct Schimbari {
    API_WorkingUnitPrefs lucru{};
    API_CalcUnitPrefs calcul{};
    API_DimensionPrefs cote{};
    bool lucruSchimbat = false;
    bool calculSchimbat = false;
    bool coteSchimbate = false;
    std::string fraza;
};

void Citeste(raspuns::Scriitor& w);                                    // fir principal
std::string Pregateste(const rapidjson::Value& cerere, Op* op);        // fir principal
std::string Aplica(const rapidjson::Value& cerere, Op* op);            // fir principal
std::string Calculeaza(const rapidjson::Value& cerere, Schimbari* s);  // fir principal
// Decimals from 0 to 5 under the key, when present and not null; "" or the refusal.
std::string Zecimale(const rapidjson::Value& obiect, const char* cheie, Int16* out, bool* schimbat);  // orice fir

}  // namespace setari::unitati
