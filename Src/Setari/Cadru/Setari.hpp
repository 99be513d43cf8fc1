// Settings domains: the record one settings change fills while it is prepared and applied, the
// table of domains, the "setari" command that reads them, and the steps "modifica" takes for an
// operation whose "tip" is "setare".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Registru.hpp"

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
    std::string amprenta;         // what prepare saw of a file the apply step reads again (SHA-256)
    // "etaje": the story the user saw, by name and level; the change is applied to that story only.
    bool areEtajVazut = false;
    std::string etajVazutNume;
    double etajVazutCota = 0;
    // "renovare": the elements the proposal counted, taken once at prepare.
    bool areElemente = false;
    std::vector<API_Guid> elemente;
    // The folder or file that an id of a read ("b3", "a2", "f1") named when the change was first
    // prepared, as the user was shown it. Apply works on it, never on what a later read gave the
    // same id; a stored chat proposal carries it (the operation's "_gasit").
    struct Gasit {
        std::string cale;  // UTF-8 path
        std::string nume;
        std::string unde;
    } gasit;
};

// What a read's id ("b3", "a2", "f1") named, found by `cauta`, as the change's context: while a
// stored proposal is prepared again (and applied), what the id named when it was proposed, whatever
// a later read gave the same id. False when the id names nothing.
bool DupaId(const std::string& id, const std::function<bool(const std::string&, Op::Gasit*)>& cauta,
            Op::Gasit* gasit);  // fir principal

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
