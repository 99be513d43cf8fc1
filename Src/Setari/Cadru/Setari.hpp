// Settings domains: the table of domains, the "setari" command that reads them, and the steps
// "modifica" takes for an operation whose "tip" is "setare". The record a change fills is in Op.hpp.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Raspuns/Raspuns.hpp"
#include "Registru.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari {

// One domain: its name (the request's "sectiune"), a line for the assistant, and its steps. Read
// writes exactly one JSON value, the domain's state; prepare and apply answer "" or the refusal.
struct Sectiune {
    const char* nume;
    const char* descriere;
    void (*citeste)(raspuns::Scriitor& w);                                // fir principal
    std::string (*pregateste)(const rapidjson::Value& operatie, Op* op);  // fir principal
    std::string (*aplica)(const rapidjson::Value& operatie, Op* op);      // fir principal
};

// Every domain there is, in its fixed order: one row per domain, whose steps live in the file
// named after it (`Setari/Creioane.cpp` for "creioane").
extern registru::Tabel<Sectiune> Sectiuni;

// Tests only: while it lives, a domain looked up before the table's own and listed after them.
using SectiuneDeProba = registru::DeProba<Sectiune, Sectiuni>;

// The "setari" command; throws raspuns::Eroare for a domain it does not know.
std::string Citeste(const std::string& parametri);  // fir principal
// The domains' names, joined with ", ".
std::string Cunoscute();  // orice fir

// The domain's prepare step, with the op's story preset to the active one.
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
// After consent, with the same operation (parsed again) and record.
std::string Aplica(const rapidjson::Value& operatie, Op* op);  // fir principal

}  // namespace setari
