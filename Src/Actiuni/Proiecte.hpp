// Opening another project file in place of the open one ("deschide") and placing one in it as a
// hotlinked module ("importa"), each after the user agreed in a native dialog. The connection has
// turned the assistant's file id into the file's path ("cale") before these run.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"

namespace actiuni {

// "deschide" and "importa"; throw raspuns::Eroare on a refusal.
std::string Deschide(const std::string& parametri);  // fir principal
std::string Importa(const std::string& parametri);   // fir principal

// The parameters' "cale" when it is a non-empty text; otherwise throws raspuns::Eroare("lipseste fisierul").
std::string CaleaDin(const rapidjson::Value& d);  // orice fir
// The text after the path's last '.', A to Z lower-cased; empty without a '.'.
std::string Extensia(const std::string& cale);  // orice fir
// What the user is told about the project that closes when another opens: its unsaved changes,
// when it has any; that it closes without being saved; nothing when no project is open.
std::string AvertismentInchidere();  // fir principal
// Opens the project file in place of the open one (a ".pla" as an archive); Archicad's code.
GSErrCode DeschideFisierul(const std::string& cale, const std::string& extensia);  // fir principal

}  // namespace actiuni
