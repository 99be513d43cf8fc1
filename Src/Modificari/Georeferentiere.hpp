// "georeferentiere": a point of the model tied to the national grid Stereo '70 (EPSG:3844), with
// its easting, northing, optional elevation and the rotation of the model's X axis.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modificari/Operatie.hpp"

namespace modificari::georeferentiere {

// "x", "y", "est" (100000 to 900000), "nord" (200000 to 800000), "cota", "rotatie_grade".
std::string Pregateste(const rapidjson::Value& op, Operatie* rec);  // fir principal
std::string Aplica(Operatie& rec);                                  // fir principal

}  // namespace modificari::georeferentiere
