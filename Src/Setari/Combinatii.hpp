// Layer combinations ("combinatii_straturi"): the state each gives to every layer.
#pragma once

#include <map>
#include <string>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::combinatii {

// One layer's state in a combination.
struct StareStrat {
    Int16 flags = 0;  // 1 hidden, 2 locked, 16 wireframe
    Int32 grup = 1;   // intersection group
};

// Layer index → state, ascending by index.
using Tabel = std::map<int, StareStrat>;

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

// The states the combination records, for the layers that still exist.
Tabel Citite(API_AttributeIndex index);  // fir principal
// The states the request gives, over those of `din`, else of `combinatie`, else the layers' own;
// `schimbate` counts the layers that `straturi` matched.
std::string Calculeaza(const rapidjson::Value& operatie, const API_Attribute* combinatie, Tabel& tabel,
                       int& schimbate);  // fir principal
// A state word ("vizibil", "ascuns", "blocat", "ascuns_blocat", "wireframe") as flags.
bool Flags(const std::string& cuvant, Int16& flags);  // orice fir

// Makes the combination the current one: the one host call for "activeaza" and for the
// "combinatie_straturi" kind of "modifica".
GSErrCode FaCurenta(API_AttributeIndex index);  // fir principal

}  // namespace setari::combinatii
