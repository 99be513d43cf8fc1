// Attribute import ("import_atribute"): pen sets, line types, fills and zone categories brought
// whole, with their definitions, from another project or template into the open project. The read
// lists the templates of Archicad's "Defaults" and the project files next to the project under ids
// "a1", "a2", ...; a file of the project-file search ("f3") serves as well. An import creates what
// the project lacks and, with "suprascrie", writes the source's attribute over the project's one of
// the same name, which keeps its index and GUID.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::import_atribute {

// One file attributes may come from.
struct Sursa {
    std::string id;    // "a" + its place in the list of the last read; empty until then
    std::string nume;  // the file's name with its extension
    std::string unde;  // "șabloanele Archicad" or "lângă proiect"
    std::wstring cale;
};

// The list of the last read, guarded by `lacat`.
extern std::vector<Sursa> surse;
extern std::mutex lacat;

// Appends the files of the folder whose extension (lower case, no dot) is `extensie`, then those of
// its sub-folders down to `adancime` levels, while the list holds fewer than 60.
void Fisierele(const std::wstring& dosar, const std::wstring& extensie, const std::string& unde, std::vector<Sursa>& lista,
               int adancime);  // orice fir

// One kind that can be imported: its name in requests and its attribute type.
struct Fel {
    const char* nume;
    API_AttrTypeID tip;
};
// "creioane", "linii", "hasuri", "categorii_zone", in the order kinds are read and applied.
extern const Fel Feluri[4];

using Perechi = GS::Array<GS::Pair<API_Attribute, API_AttributeDefExt>>;

// What an import brings. Whoever fills `atribute` releases its definitions (Elibereaza) before the
// plan goes; the plan's own destructor frees only its containers.
struct Plan {
    std::map<API_AttrTypeID, Perechi> atribute;                        // the source's attributes of every kind, in its order
    std::map<API_AttrTypeID, std::map<int, GS::UniString>> numeSursa;  // the source's names by index
    std::vector<std::pair<const Fel*, GS::UniString>> deAdaugat;       // created anew
    std::vector<std::pair<const Fel*, GS::UniString>> deInlocuit;      // written over the project's
    int cuAcelasiNume = 0;                                             // selected names the project already uses, replaced or not
};

// Releases every definition of `atribute` and empties it.
void Elibereaza(Plan& plan);  // fir principal

// The attribute's name: its Unicode name when given, else its UTF-8 field.
GS::UniString Numele(const API_Attribute& a);  // orice fir

// Fills the empty plan from the request; the source is the op's `gasit` when prepare already found
// it, else the request's "sursa" (then `gasit` takes it). `numeAfisat` gets the source's name.
// "" or the refusal.
std::string Pregatit(const rapidjson::Value& operatie, Plan* plan, std::string* numeAfisat, Op::Gasit* gasit);  // fir principal

// The project's attribute of the same name as the source's one at `indexSursa`.
bool Leaga(const Plan& plan, API_AttrTypeID tip, API_AttributeIndex indexSursa, API_AttributeIndex* out);  // fir principal

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace setari::import_atribute
