// Settings domain "vederi_model": the model view options combinations, the one the current view
// uses, and the current view's zone stamps. Its name list also serves the saved settings of views.
#pragma once

#include <string>
#include <vector>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Setari.hpp"

namespace setari::vederi_model {

struct Combinatie {
    int index = 0;  // 1 to n
    std::string nume;
};

std::vector<Combinatie> Combinatiile();             // in index order; fir principal
std::vector<std::string> NumeleCombinatiilor();     // fir principal
bool Gaseste(const std::string& nume, Combinatie* out);  // ignoring case, the lowest index first; fir principal

void Citeste(raspuns::Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace setari::vederi_model
