// The writers of ACAPI_ProjectOperation_Save, one per file type (Save.cpp).
#pragma once

#include <string>

#include "Project.hpp"

namespace gazda::salvare {

// Writes the file of one type at `cale` (UTF-8); answers 0 or the host's refusal.
using Scriitor = GSErrCode (*)(const API_FileSavePars& pars, const void* parametri, const std::string& cale);

// A writer registers itself for its file type, once, from a static object of its own file.
struct Inregistrare {
    Inregistrare(Int32 tipFisier, Scriitor scriitor);
};

}  // namespace gazda::salvare
