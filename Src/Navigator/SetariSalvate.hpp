// The saved settings of a navigator view: the project's names each setting can take, the view's
// settings read into an answer, described for a proposal and written, and the release of what
// Archicad hands out with them. Everything here asks the host anew on every call.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"

namespace navigator {

// ---- the project's names ----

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

// One model view options combination.
struct Combinatie {
    int index = 0;  // 1 to n
    std::string nume;
};

// The model view options combinations, in index order.
std::vector<Combinatie> Combinatiile();          // fir principal
std::vector<std::string> NumeleCombinatiilor();  // fir principal

// The renovation filter's name; "" when not given.
std::string NumeFiltru(const API_Guid& filtru);  // fir principal
// The renovation filter of that name, ignoring case; noted into the effect being recorded by its
// GUID, or as missing.
bool FiltrulDupaNume(const std::string& nume, API_Guid* out);  // fir principal
// The renovation filters' names, in the host's order.
std::vector<std::string> NumeleFiltrelor();  // fir principal

// The setting's entry equal to `nume` ignoring case, as the project writes it; "" when none. An
// attribute is looked up as every attribute is (atribute::DupaNumeAfisat); any other entry is
// noted into the effect being recorded by what it is (a model view options combination or a
// dimension style by its index, a renovation filter or an override combination by its GUID), or
// as missing.
std::string Gaseste(const CampSalvat& camp, const std::string& nume);  // fir principal

// ---- a view's settings ----

// The refusal when a name the request sets, as the project writes it, is longer than the view's
// record keeps of it (a layer combination's or pen set's name past 255 bytes of UTF-8, a model view
// options' or dimension style's past 127): the view would name nothing. "" when every one fits.
std::string NuIncape(const rapidjson::Value& cerere);  // fir principal

// The View Map's views whose saved settings name `nume` (ignoring case) under the setting of the
// key ("combinatie_straturi", "set_creioane"), as "vederea „X”", in the map's order; noted into the
// effect being recorded.
std::vector<std::string> VederiCareNumesc(const char* cheie, const std::string& nume);  // fir principal

// The view's saved settings, as members of the object the caller has open.
void ScrieSetarile(raspuns::Scriitor& w, API_NavigatorItem& item);  // fir principal
// The request asks for a setting (and, with `cuScara`, "scara" is present and not null).
bool AreSetari(const rapidjson::Value& cerere, bool cuScara);  // orice fir
// The requested settings for the proposal; the names the project lacks appended to `lipsa`.
std::string DescrieSetarile(const rapidjson::Value& cerere, std::string* lipsa, bool cuScara);  // fir principal
// Writes the requested scale and named settings into the view; "" or the error. Names the project
// lacks are left as they were and told in `nota`.
std::string PuneSetarile(const rapidjson::Value& cerere, API_NavigatorItem* item, std::string* nota);  // fir principal

// Releases the three blocks Archicad gives with a view's saved settings (model view options,
// layer states, pen table) and leaves their pointers empty; call it after every read of them.
void ElibereazaVedere(API_NavigatorView* vedere);  // fir principal

}  // namespace navigator
