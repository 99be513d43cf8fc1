// Settings domain "etaje": the project's stories, read, and one story made, changed or deleted per
// operation.
#pragma once

#include <string>
#include <vector>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::etaje {

// One story as read.
struct Etaj {
    Int16 index = 0;
    std::string nume;
    double cota = 0;       // metres above the project zero
    double inaltime = -1;  // to the next story; -1 for the highest one
    bool liniaInSectiuni = false;
};

// The stories from the lowest up; `activ` receives the active story when the host answered.
std::vector<Etaj> Lista(Int16* activ);  // fir principal

void Citeste(raspuns::Scriitor& w);                                // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal
// The counting test of setari::NumaraElemente: the element lies on the story `etaj` points to.
bool PeEtaj(const API_Elem_Head& cap, void* etaj);  // orice fir
// One story command; the host's code.
GSErrCode Comanda(API_StoryCmdID actiune, Int16 index, const std::string& nume, double valoare, bool linia);  // fir principal

}  // namespace setari::etaje
