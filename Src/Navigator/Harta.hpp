// The navigator's maps: the one walk of the Project Map and the View Map into views and folders
// with their folder paths, the lookup and making of View Map folders, and the placing of items.
// Paths are folder names in UTF-8 from the walk root down. Everything here that reads the maps asks
// the host anew on every call and runs on the main thread.
#pragma once

#include <string>
#include <vector>

#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"

namespace navigator {

// ---- the walk ----

// One folder found by the walk: its path, its own name last.
struct Dosar {
    std::vector<std::string> cale;
    API_Guid guid{};
};

// One view found by the walk: the host's item, marked with its map, and the path of the folder
// holding it.
struct Vedere {
    API_NavigatorItem item{};
    std::vector<std::string> cale;
};

// What one walk gathers: the items it keeps as views, the folders when `dosare` is given, and
// whether the limits left items out when `taiat` is given.
struct Parcurgere {
    Int32 harta = 0;                                       // 1 the Project Map, 2 the View Map
    bool (*pastreaza)(API_NavigatorItemTypeID) = nullptr;  // orice fir
    std::vector<Vedere>* vederi = nullptr;
    std::vector<Dosar>* dosare = nullptr;
    bool* taiat = nullptr;
};

// One level of the walk: the children of `item` at `adancime` below the walk root, depth first, a
// folder ahead of its content, each marked with the map. The walk goes at most nine levels below
// the root, and a level that begins with more than 500 views kept lists nothing; only an item with
// something below it tells `taiat` that items were left out.
void Parcurge(const API_NavigatorItem& item, std::vector<std::string>& cale, int adancime,
              const Parcurgere& p);  // fir principal

// The kinds of view a layout can show: stories, sections, details, elevations, interior
// elevations, worksheets, 3D documents.
bool Pastrat(API_NavigatorItemTypeID tip);  // orice fir

// The views of the Project Map (the kinds Pastrat keeps), in the navigator's order, each marked
// with map 1; `taiat`, when given, tells whether the limits of the walk left items out.
std::vector<API_NavigatorItem> VederiProiect(bool* taiat = nullptr);  // fir principal
// The same walk over the public View Map (map 2), from its root; `radacina` receives the root's GUID.
std::vector<API_NavigatorItem> VederiViewMap(API_Guid* radacina = nullptr, bool* taiat = nullptr);  // fir principal

// The View Map's views of every kind in walk order, with their folder paths; the folders appended
// to `dosare` and the walk root's GUID written to `radacina` when given. The walk root is the map's
// root, or its only child when that child is a folder the host named (not by hand).
std::vector<Vedere> Vederile(std::vector<Dosar>* dosare, API_Guid* radacina);  // fir principal

// ---- folder paths ----

// "01 Planuri / DTAC".
std::string TextCale(const std::vector<std::string>& cale);  // orice fir
// The path under `cheie` ("dosar": ["A", "B"] or "A/B"); "" or the refusal.
std::string CitesteCale(const rapidjson::Value& cerere, const char* cheie, std::vector<std::string>* cale);  // orice fir
void ScrieCale(raspuns::Scriitor& w, const char* cheie, const std::vector<std::string>& cale);               // orice fir
// The folders as a list of paths under `cheie`.
void ScrieDosare(raspuns::Scriitor& w, const char* cheie, const std::vector<Dosar>& dosare);  // orice fir

// ---- View Map folders and places ----

// The folder at the path below the walk root, ignoring case; the missing folders made when
// `creeaza`. The null GUID when not found (error untouched) or on a failure (error written).
API_Guid Dosarul(const std::vector<std::string>& cale, bool creeaza, std::string* eroare);  // fir principal
// Puts the item, already in the folder, after the folder's last other child; the host's code.
GSErrCode LaCoada(const API_Guid& item, const API_Guid& dosar);  // fir principal
// The parent's last child other than `exclus`; the null GUID when none.
API_Guid UltimulCopil(const API_Guid& parinte, const API_Guid& exclus);  // fir principal
// Moves the item, with what lies below it, under `parinte` right after `frate` (the null GUID:
// first); the host's code.
GSErrCode MutaInViewMap(const API_Guid& item, const API_Guid& parinte, const API_Guid& frate);  // fir principal

}  // namespace navigator
