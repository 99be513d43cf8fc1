// Settings domain "vederi_model": the model view options combinations, the one the current view
// uses, and the current view's zone stamps. Its name list also serves the saved settings of views.
#pragma once

#include <string>
#include <vector>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::vederi_model {

struct Combinatie {
    int index = 0;  // 1 to n
    std::string nume;
};

// In index order.
std::vector<Combinatie> Combinatiile();          // fir principal
std::vector<std::string> NumeleCombinatiilor();  // fir principal
// Ignoring case, the lowest index first.
bool Gaseste(const std::string& nume, Combinatie* out);  // fir principal

void Citeste(raspuns::Scriitor& w);                                // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace setari::vederi_model
