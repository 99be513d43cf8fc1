// The internal prompts through which the connection asks the user something, and the compact answer
// object the user's actions give.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

namespace actiuni {

// {cheie: valoare, then each pair as a text member, in order}, compact.
std::string Obiect(const std::vector<std::pair<std::string, std::string>>& perechi, bool valoare,
                   const char* cheie);  // orice fir

// The internal prompts "_confirma_cautarea", "_confirma_actualizare", "_anunta_actualizare".
std::string ConfirmaCautarea(const std::string& parametri);      // fir principal
std::string ConfirmaActualizarea(const std::string& parametri);  // fir principal
std::string AnuntaActualizarea(const std::string& parametri);    // fir principal

}  // namespace actiuni
