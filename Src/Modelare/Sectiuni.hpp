// Sections and elevations on a story's plan: "sectiune" and "fatada" from a line, "fatade" the
// four elevations around the building. Each marker brings its view into the Navigator.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modelare/Cadru/Op.hpp"

namespace modelare {

namespace sectiune {
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal
}  // namespace sectiune

namespace fatada {
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal
}  // namespace fatada

namespace fatade {

// The building's plan box, and how many elements gave it.
struct Cutie {
    double xMin = 1e30, yMin = 1e30, xMax = -1e30, yMax = -1e30;
    int numar = 0;
};

// "departare" and the building's box, then the story; "" or the refusal.
std::string Citeste(const rapidjson::Value& operatie, double* departare, Int16* etaj, Cutie* cutie);  // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);                                     // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);                                         // fir principal

}  // namespace fatade

}  // namespace modelare
