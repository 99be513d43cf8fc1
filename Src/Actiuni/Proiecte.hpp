// Opening another project file in place of the open one ("deschide") and placing one in it as a
// hotlinked module ("importa"), each after the user agreed in a native dialog. The connection has
// turned the assistant's file id into the file's path ("cale") before these run.
#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Platforma/Platforma.hpp"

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
// The file the user is shown for a path: the regular file its links lead to, which file it is on
// disk, and its size and modification time, so that one swapped or rewritten in place differs.
struct FisierAratat {
    platforma::FisierReal fisier;
    std::int64_t marime = 0;
    std::int64_t modificat = 0;  // nanoseconds since 1970 UTC
    bool operator==(const FisierAratat&) const = default;
};
FisierAratat Arata(const std::string& cale);  // orice fir

// Opens the project file in place of the open one (a ".pla" as an archive); Archicad's code.
GSErrCode DeschideFisierul(const std::string& cale, const std::string& extensia);  // fir principal

}  // namespace actiuni
