// The layout settings of a database in the project file (Layout.cpp).
#pragma once

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "Model.hpp"

namespace gazda {

// "hartie":{"latime","inaltime","stanga","sus","dreapta","jos"}, "nume_plansa", "numar_propriu",
// "date":{key: value}; each member optional.
void CitesteSetariPlansa(const rapidjson::Value& baza, SetariPlansa& setari);
void ScrieSetariPlansa(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w, const Baza& baza);

}  // namespace gazda
