// The View Map: its walk into views and folders with their folder paths, the lookup and making
// of folders, the placing of items; the saved settings of its views; and the settings domain
// "view_map" that reads and changes them. Paths are folder names in UTF-8 from the walk root down.
// Everything here asks the host anew on every call and runs on the main thread.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::view_map {

// ---- the walk and folder paths ----

// One folder found by the walk: its path, its own name last.
struct Dosar {
    std::vector<std::string> cale;
    API_Guid guid{};
};

// One view found by the walk: the host's item (map 2) and the path of the folder holding it.
struct Vedere {
    API_NavigatorItem item{};
    std::vector<std::string> cale;
};

// The views in walk order (depth first, a folder ahead of its content); the folders appended to
// `dosare` and the walk root's GUID written to `radacina` when given. The walk root is the map's
// root, or its only child when that child is a folder the host named (not by hand). At most nine levels; a visit that begins
// with more than 500 views listed lists nothing.
std::vector<Vedere> Vederile(std::vector<Dosar>* dosare, API_Guid* radacina);  // fir principal
// The recursive visit of the walk.
void Parcurge(API_NavigatorItem& item, std::vector<std::string>& cale, int adancime, std::vector<Vedere>* vederi,
              std::vector<Dosar>* dosare);  // fir principal

// "01 Planuri / DTAC".
std::string TextCale(const std::vector<std::string>& cale);  // orice fir
// The path under `cheie` ("dosar": ["A", "B"] or "A/B"); "" or the refusal.
std::string CitesteCale(const rapidjson::Value& cerere, const char* cheie, std::vector<std::string>* cale);  // orice fir
void ScrieCale(raspuns::Scriitor& w, const char* cheie, const std::vector<std::string>& cale);               // orice fir
// The folders as a list of paths under `cheie`.
void ScrieDosare(raspuns::Scriitor& w, const char* cheie, const std::vector<Dosar>& dosare);  // orice fir
// The folder at the path below the walk root, ignoring case; the missing folders made when
// `creeaza`. The null GUID when not found (error untouched) or on a failure (error written).
API_Guid Dosarul(const std::vector<std::string>& cale, bool creeaza, std::string* eroare);  // fir principal
// Puts the item, already in the folder, after the folder's last other child; the host's code.
GSErrCode LaCoada(const API_Guid& item, const API_Guid& dosar);  // fir principal
// The parent's last child other than `exclus`; the null GUID when none.
API_Guid UltimulCopil(const API_Guid& parinte, const API_Guid& exclus);  // fir principal

// ---- saved view settings ----

// A list of the project's names for one setting, in the host's order.
using Camp = std::vector<std::string> (*)();  // fir principal

struct CampSalvat {
    const char* cheie;     // the request's and the answer's key
    const char* eticheta;  // how texts name it
    Camp nume;
    API_AttrTypeID atribut = API_ZombieAttrID;  // the attribute kind it names, if it names one
};

// The six named settings, in the order they are described, checked and written.
extern const std::array<CampSalvat, 6> Campuri;

std::vector<std::string> NumeleAtributelor(API_AttrTypeID tip);  // fir principal
std::vector<std::string> CombinatiileDeStraturi();               // fir principal
std::vector<std::string> SeturileDeCreioane();                   // fir principal
std::vector<std::string> StilurileDeCote();                      // fir principal
std::vector<std::string> CombinatiileDeSuprascrieri();           // fir principal
// The setting's entry equal to `nume` ignoring case, as the project writes it; "" when none. An
// attribute is looked up as every attribute is (atribute::DupaNumeAfisat); any other entry is
// noted into the effect being recorded as found or missing.
std::string Gaseste(const CampSalvat& camp, const std::string& nume);  // fir principal

// The view's saved settings, as members of the object the caller has open.
void ScrieSetarile(raspuns::Scriitor& w, API_NavigatorItem& item);  // fir principal
// The request asks for a setting (and, with `cuScara`, "scara" is present and not null).
bool AreSetari(const rapidjson::Value& cerere, bool cuScara);  // orice fir
// The requested settings for the proposal; the names the project lacks appended to `lipsa`.
std::string DescrieSetarile(const rapidjson::Value& cerere, std::string* lipsa, bool cuScara);  // fir principal
// Writes the requested scale and named settings into the view; "" or the error. Names the project
// lacks are left as they were and told in `nota`.
std::string PuneSetarile(const rapidjson::Value& cerere, API_NavigatorItem* item, std::string* nota);  // fir principal

// ---- the settings domain ----

void Citeste(raspuns::Scriitor& w);                                // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal
// The one view the request names by "id" or "vedere", into `item`; "" or the refusal.
std::string Vederea(const rapidjson::Value& operatie, API_NavigatorItem* item);  // fir principal

}  // namespace setari::view_map
