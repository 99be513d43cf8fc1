// Surfaces ("suprafete"): colour, transparency and shine. A new surface is a copy of one that
// exists (its texture and the rest kept), with the requested values written over it.
#pragma once

#include <string>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::suprafete {

// The change one request item asks for.
struct Cerere {
    bool areCuloare = false;
    bool areTransparenta = false;
    bool areLuciu = false;
    API_RGBColor culoare{};
    int transparenta = 0;
    int luciu = 0;
};

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal

}  // namespace setari::suprafete
