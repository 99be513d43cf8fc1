// Libraries ("biblioteci"): the project's loaded libraries, the library parts it misses, and the
// library folders found on this computer (in Archicad's installations and next to the project),
// ranked against the missing parts and kept by id ("b1", "b2", ...) until the next read, so that
// an "adauga" can name one. "scoate" removes a local library, "reincarca" reloads them. Every
// change runs after the request's undoable step: Undo does not take it back.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::biblioteci {

// The project's missing library parts.
struct Lipsuri {
    std::vector<std::string> obiecte;  // names of missing parts, each once, in the order found
    int elemente_fara_obiect = 0;      // placed elements whose part is missing and has no name
    std::vector<std::string> guiduri;  // the first 20 of those elements
};

// One library folder found on this computer.
struct Propunere {
    std::string id;        // "b" + its place in the ranked list
    std::string nume;      // the folder's name; "S/N" for a folder two levels below the project's
    std::wstring cale;     // the full path
    int versiune = 0;      // the Archicad version read from `nume`, 0 for none
    bool migrare = false;  // found in an installation's migration folder
    std::string unde;      // "<installation> (instalat)" or "lângă proiect"
    int instalare = 0;     // the installation's Archicad version; 0 next to the project
};

// The ranked list of the last read, guarded by `lacat`.
extern std::vector<Propunere> propuneri;
extern std::mutex lacat;

Lipsuri Lipsa();  // fir principal
// The first number from 13 to 29 anywhere in the text ("Biblioteca 2024" gives 20), else 0.
int VersiuneaDin(const std::wstring& text);  // orice fir
// Of the folder that holds the running Archicad.
int VersiuneaRulata();                                           // orice fir
std::vector<std::wstring> Subdosare(const std::wstring& dosar);  // orice fir
// The folder directly holds a file with that extension (lower case, no dot).
bool AreFisiere(const std::wstring& dosar, const wchar_t* extensie);  // orice fir
// Adds one candidate, or merges it with an earlier one of the same path or name.
void Adauga(std::vector<Propunere>& lista, const std::wstring& cale, const std::wstring& nume, bool migrare,
            const std::string& unde, int instalare);  // orice fir
// Stable, highest score first; `versiuniLipsa` counts the missing names by the version they end in.
void Ordoneaza(std::vector<Propunere>& lista, const std::map<int, int>& versiuniLipsa);  // orice fir
// A copy of the stored folder with that id.
bool Propunerea(const std::string& id, Propunere* out);  // orice fir

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace setari::biblioteci
