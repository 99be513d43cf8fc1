// The settings domain "versiune_veche": a copy of the open project for an older Archicad (28 to
// 25), as a project file (.pln) or an archive with the library parts it uses (.pla). The save runs
// outside the request's undoable step; Archicad may go on with the copy as the open project.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::versiune_veche {

// The Archicad this add-on is built for; copies go to the versions before it, down to the oldest.
inline constexpr int Archicad = 29;
inline constexpr int CeaMaiVeche = 25;

// Archicad's file type for a copy: 61 for a 25 project, the archive one more, two per version.
int CodFisier(int versiune, bool arhiva);  // orice fir

void Citeste(raspuns::Scriitor& w);                              // fir principal
std::string Pregateste(const rapidjson::Value& cerere, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& cerere, Op* op);      // fir principal

}  // namespace setari::versiune_veche
