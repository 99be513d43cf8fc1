// "vedere_noua": a view of the project cloned into a folder of the View Map, with its own name,
// scale and saved settings; for a roof plan, the roofs of the stories below shown on its story.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "Modelare/Cadru/Op.hpp"

namespace modelare::vedere_noua {

struct Cerere {
    API_NavigatorItem sursa{};
    std::string nume;  // UTF-8, 1 to 120 bytes
    int scara = 100;   // N of 1:N, kept as the view's own
    bool aratAcoperisurile = false;
    std::vector<std::string> dosar;  // folder names from the View Map's root down
};

std::string Citeste(const rapidjson::Value& operatie, Cerere* cerere);  // fir principal
// A View Map view has exactly this name (UTF-8 bytes, case counts).
bool Exista(const std::string& nume);  // fir principal
// The roofs of lower stories not yet drawn on `etaj`, each with how many stories up it must show.
std::vector<std::pair<API_Guid, short>> AcoperisuriDeAratat(short etaj);  // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);         // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);             // fir principal

}  // namespace modelare::vedere_noua
