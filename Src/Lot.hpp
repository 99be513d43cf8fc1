// The request's batch: names that earlier operations of one "modifica" will create, so that a later
// operation may already name them, and what they rename and delete of the project, so that a later
// pattern or successor sees the project as they leave it, with the layers' states they set and the
// stories they add. The settings domains and the modelling operations note and ask; the command
// empties it at the start of every request.
#pragma once

#include <map>
#include <optional>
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

// The noted names by key, as they are after the request's renames and deletions; the main thread only.
extern std::map<Cheie, std::vector<GS::UniString>> nume;

// Empties it; once at the start of every "modifica". Until Incheie, what is renamed and deleted of
// the project is seen (Acum, DinProiect).
void Incepe();  // fir principal
// The request is prepared: at apply the project itself holds what its operations did, so the
// renames and deletions, the layers' states and the stories added are forgotten; the names made stay.
void Incheie();                                        // fir principal
void Noteaza(Cheie cheie, const std::string& numele);  // fir principal
// Ignoring case.
bool Are(Cheie cheie, const std::string& numele);  // fir principal
// How many noted names the pattern matches.
int Potriveste(Cheie cheie, const GS::UniString& tipar);  // fir principal

// What the request knows of a name it makes beyond the name (a favourite's tool), kept with it
// through renames; none for a name it does not make.
void Detaliu(Cheie cheie, const std::string& numele, const std::string& detaliu);  // fir principal
std::optional<std::string> Detaliu(Cheie cheie, const std::string& numele);        // fir principal
// A name the request makes, as its maker spelled it; none when it makes none such.
std::optional<GS::UniString> Facut(Cheie cheie, const std::string& numele);  // fir principal
// An earlier operation puts new elements on the layer now named `numele`.
void ElementePe(const std::string& numele);     // fir principal
bool AreElementePe(const std::string& numele);  // fir principal

// The stories as the earlier operations leave them. A story is added next to `fata`: a story of the
// project by its index as the user saw it, or (`fataFacut`) one the request adds, by its index then;
// `dinProiect`: the project's stories' indexes, from the lowest, taken at the first story added.
void EtajNou(Int16 fata, bool fataFacut, bool dedesubt, const std::string& numele,
             const std::vector<Int16>& dinProiect);  // fir principal
// An earlier operation changes the stories in another way (deletes one): the added ones' places are
// no longer known, and none is given.
void EtajeNecunoscute();  // fir principal
// The name of the story that an earlier operation adds and that has this index once the earlier
// operations are applied; none for any other index (the project's own stories are read as the user
// saw them).
std::optional<std::string> EtajFacut(Int16 index);  // fir principal

// An earlier operation renames what is named `vechi` (made by the request, or the project's) to
// `nou`, or deletes what is named `numele`.
void Redenumeste(Cheie cheie, const std::string& vechi, const std::string& nou);  // fir principal
void Sterge(Cheie cheie, const std::string& numele);                              // fir principal
// What the project's `numele` is called once the earlier operations are applied: its new name,
// none when one deletes it, else itself.
std::optional<GS::UniString> Acum(Cheie cheie, const GS::UniString& numele);  // fir principal
// Whether an earlier operation renames or deletes any of the project's names of the key: when none
// does, every name is itself now.
bool Schimbate(Cheie cheie);  // fir principal
// The project's name of what an earlier operation renames to `numele`; none when none does.
std::optional<GS::UniString> DinProiect(Cheie cheie, const GS::UniString& numele);  // fir principal

// An earlier operation deletes an attribute (`index`, or 0 for one the request makes, and its
// name) and what used it moves to another (the project's by its index, else one the request makes,
// by its name); what had moved onto the deleted one moves on with it. Kept from Incepe to Incheie.
void Muta(Cheie cheie, API_AttributeIndex index, const GS::UniString& numele, API_AttributeIndex pe,
          const GS::UniString& numelePe);  // fir principal
// The project's attributes that earlier operations delete whose users are now on the one given
// (by its index, or 0 and its name).
std::vector<API_AttributeIndex> MutatePe(Cheie cheie, API_AttributeIndex index, const GS::UniString& numele);  // fir principal
// A layer's hidden and locked states as the earlier operations leave them, by the layer's name now;
// a state none of them gives is the project's (none here).
struct StareStrat {
    std::optional<bool> ascuns;
    std::optional<bool> blocat;
};
// An earlier operation gives the layer now named `numele` these states (a state not given stays).
void Stare(const std::string& numele, std::optional<bool> ascuns, std::optional<bool> blocat);  // fir principal
StareStrat Stare(const std::string& numele);                                                    // fir principal

}  // namespace lot
