// Layers ("straturi"): their state, one at a time or by a name pattern.
#pragma once

#include <string>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::straturi {

// The requested state; only what is given is written.
struct Stare {
    bool areAscuns = false;
    bool ascuns = false;
    bool areBlocat = false;
    bool blocat = false;
    bool areWireframe = false;
    bool wireframe = false;
    bool areGrup = false;
    Int32 grup = 1;
};

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

std::string CitesteStare(const rapidjson::Value& operatie, Stare& stare);  // orice fir
// ", ascuns, blocat…"; empty when nothing is given.
std::string DescrieStare(const Stare& stare);  // orice fir
// The layers that `nume` (exact, ignoring case) or else `tipar` names, in the host's order.
std::vector<atribute::Atribut> Vizate(const rapidjson::Value& operatie);  // fir principal
// For NumaraElemente: the element stands on the layer whose index is *(int*)context.
bool PeStrat(const API_Elem_Head& cap, void* context);  // orice fir

}  // namespace setari::straturi
