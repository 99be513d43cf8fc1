// The settings domain "cote_nivel": the project's two reference levels (±0,00 against sea level).
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::cote_nivel {

// The host record with the two names it points to, owned here; it points into itself, so it is
// neither copied nor moved.
struct Niveluri {
    GS::UniString nume1;
    GS::UniString nume2;
    API_RefLevelsPrefs rec{};

    Niveluri() { Leaga(); }  // orice fir
    Niveluri(const Niveluri&) = delete;
    Niveluri& operator=(const Niveluri&) = delete;

    // Reads the host's levels; a name the host answers in its own string is copied back.
    GSErrCode Citeste();  // fir principal

private:
    void Leaga() {  // orice fir
        rec.refLevel1Name = &nume1;
        rec.refLevel2Name = &nume2;
    }
};

void Citeste(raspuns::Scriitor& w);                                                       // fir principal
std::string Pregateste(const rapidjson::Value& cerere, Op* op);                           // fir principal
std::string Aplica(const rapidjson::Value& cerere, Op* op);                               // fir principal
std::string Calculeaza(const rapidjson::Value& cerere, Niveluri* n, std::string* fraza);  // fir principal

}  // namespace setari::cote_nivel
