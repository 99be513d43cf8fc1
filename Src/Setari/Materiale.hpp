// Building materials ("materiale"): fill, priority, pens, surface and the physical values. A new
// material starts as a copy of one that exists, made here, with the requested fields over it.
#pragma once

#include <string>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::materiale {

// One building material with the four texts its record points to. A local of one call.
struct Material {
    API_Attribute rec{};
    GS::UniString nume, id, producator, descriere;

    Material() = default;
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // Zeroes the record and asks Archicad for the material of that index.
    bool Citeste(API_AttributeIndex index);  // fir principal
    // Points the record at the four texts again.
    void Leaga();  // orice fir
};

// The change one item asks for; what it does not give keeps its sentinel.
struct Cerere {
    std::string id, producator, descriere;
    std::string hasura, suprafata;
    bool areId = false, areProducator = false, areDescriere = false;
    int prioritate = -1;
    int creionHasura = -1;
    int creionFundal = -9;  // -1 is transparent
    double conductivitate = -1, densitate = -1, caldura = -1, energie = -1, carbon = -1;
    API_AttributeIndex indexHasura{}, indexSuprafata{};
};

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal

}  // namespace setari::materiale
