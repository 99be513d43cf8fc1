// The settings domain "implicite": what a newly placed element of twenty tools gets by default.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::implicite {

struct Unealta {
    const char* nume;  // the request's `unealta` and the key of the read answer
    API_ElemTypeID tip;
};

extern const Unealta Unelte[20];

// What the request asks, checked and with its attributes found.
struct Cerere {
    const Unealta* unealta = nullptr;
    bool strat = false, grosime = false, inaltime = false, material = false, compozit = false, categorie = false, hasura = false;
    API_AttributeIndex indexStrat{}, indexMaterial{}, indexCompozit{}, indexCategorie{}, indexHasura{};
    double valoareGrosime = 0;
    double valoareInaltime = 0;
    std::string fraza;
};

void Citeste(raspuns::Scriitor& w);                              // fir principal
std::string Pregateste(const rapidjson::Value& cerere, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& cerere, Op* op);      // fir principal
// The check and merge. Before consent a name that an earlier operation of the request will
// create is taken on trust; at apply (`laAplicare`) every name must exist by then.
std::string Calculeaza(const rapidjson::Value& cerere, Cerere* out, bool laAplicare = false);  // fir principal
void Structura(raspuns::Scriitor& w, API_ModelElemStructureType tip, API_AttributeIndex material,
               API_AttributeIndex compozit);  // fir principal

}  // namespace setari::implicite
