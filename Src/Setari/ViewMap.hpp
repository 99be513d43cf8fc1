// Settings domain "view_map": the View Map's folders and views with their saved settings, as the
// navigator walks and writes them; a new folder path, or one view's settings, name and folder
// changed. Everything here asks the host anew on every call and runs on the main thread.
#pragma once

#include <string>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::view_map {

void Citeste(raspuns::Scriitor& w);                                // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal
// The one view the request names by "id" or "vedere", into `item`; "" or the refusal.
std::string Vederea(const rapidjson::Value& operatie, API_NavigatorItem* item);  // fir principal

}  // namespace setari::view_map
