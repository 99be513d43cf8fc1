// The request's batch: names that earlier operations of one "modifica" will create, so that a later
// operation may already name them. The settings domains and the modelling operations note and ask;
// the command empties it at the start of every request.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Gazda.hpp"

namespace lot {

// What a noted name is: an attribute of one type (the key is the type's number), or one of the
// further kinds, numbered above every attribute type.
enum Cheie : Int32 {
    Straturi = API_LayerID,
    Linii = API_LinetypeID,
    Hasuri = API_FilltypeID,
    Compozite = API_CompWallID,
    Suprafete = API_MaterialID,
    CombinatiiStraturi = API_LayerCombID,
    CategoriiZone = API_ZoneCatID,
    Profile = API_ProfileID,
    TabeleCreioane = API_PenTableID,
    Materiale = API_BuildingMaterialID,

    Planse = 1000,                  // the layouts' names
    GrupuriProprietati = 1001,      // property groups' names
    DefinitiiProprietati = 1002,    // the group's name, the character 31, the definition's name
    Clase = 1003,                   // the system's name, the character 31, the class's id
    Favorite = 1004,                // favourites' names
    ReguliSuprascriere = 1005,      // graphic override rules' names
    CombinatiiSuprascriere = 1006,  // graphic override combinations' names
    Vederi = 1007,                  // the views' names
};

// The key of an attribute type.
constexpr Cheie DeAtribut(API_AttrTypeID tip) { return static_cast<Cheie>(tip); }  // orice fir

// The noted names by key; the main thread only.
extern std::map<Cheie, std::vector<GS::UniString>> nume;

// Empties it; once at the start of every "modifica".
void Incepe();                                         // fir principal
void Noteaza(Cheie cheie, const std::string& numele);  // fir principal
// Ignoring case.
bool Are(Cheie cheie, const std::string& numele);  // fir principal
// How many noted names the pattern matches.
int Potriveste(Cheie cheie, const GS::UniString& tipar);  // fir principal

}  // namespace lot
