// Settings domains: the record one settings change fills while it is prepared and applied, the
// table of domains, the "setari" command that reads them, and the steps "modifica" takes for an
// operation whose "tip" is "setare".
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Comenzi/Eroare.hpp"
#include "Raspuns.hpp"
#include "Gazda.hpp"

namespace setari {

// One settings change of a "modifica" request ("tip": "setare").
struct Op {
    std::string sectiune;         // the domain
    std::string actiune;          // what the domain is asked to do
    std::string propunere;        // the sentence the user agrees to
    std::string nota;             // what did not take or needs the user's attention
    bool distructiv = false;      // deletes something; a plan counts it as a deletion
    Int16 etaj = 0;               // preset to the active story
    bool inAfaraPasului = false;  // applied after the request's shared undoable step
};

// One domain: its name (the request's "sectiune"), a line for the assistant, and its steps. Read
// writes exactly one JSON value, the domain's state; prepare and apply answer "" or the refusal.
struct Sectiune {
    const char* nume;
    const char* descriere;
    void (*citeste)(raspuns::Scriitor& w);
    std::string (*pregateste)(const rapidjson::Value& operatie, Op* op);
    std::string (*aplica)(const rapidjson::Value& operatie, Op* op);
};

// Every domain there is, in its fixed order; each row lives in the file named after it.
extern const std::vector<Sectiune> Sectiuni;

std::string Citeste(const std::string& parametri);  // fir principal: the "setari" command
std::string Cunoscute();                            // the domains' names, joined with ", "

// fir principal: the domain's prepare step, with the op's story preset to the active one.
std::string Pregateste(const rapidjson::Value& operatie, Op* op);
// fir principal: after consent, with the same operation (parsed again) and record.
std::string Aplica(const rapidjson::Value& operatie, Op* op);

// Tests only: while it lives, a domain looked up before the table's own and listed after them.
class SectiuneDeProba {
public:
    explicit SectiuneDeProba(const Sectiune& rind);
    ~SectiuneDeProba();
    SectiuneDeProba(const SectiuneDeProba&) = delete;
    SectiuneDeProba& operator=(const SectiuneDeProba&) = delete;
};

}  // namespace setari
