// The command "desen_pdf": a drawing read off a PDF page redrawn as Archicad 2D elements. The
// service proposes it, the user approves it with "da" in the chat, and the add-on draws it in
// numbered batches on the redraw's layers; it can delete a redraw again, with the user's yes.
// Everything here runs on Archicad's main thread.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"

namespace desen_pdf {

// One drawing category of a redraw: where and how its elements are drawn.
struct Categorie {
    API_AttributeIndex strat{1};
    short creion = 1;
    API_AttributeIndex tipLinie{1};
    std::string culoare = "#000000";
    double grosime = 0;  // mm, 0..5
};

// The state of one redraw, made by its first approved batch.
struct Rulare {
    std::string propunere;
    short etaj = 0;
    int loturi = 0;  // 0: not told
    std::map<int, Categorie> categorii;
    std::set<int> loturiFacute;
    GS::Array<API_Guid> create;
    std::string cod;
    bool etajAscuns = false;
    int mutatePeAscuns = 0;
    int nemutate = 0;
    // The story's elements moved onto the hidden layer, each with its own layer; those that could
    // not be put back stay here after a delete.
    std::vector<std::pair<API_Guid, API_AttributeIndex>> mutateCuStratul;
    // The hidden layer, and its flags before the redraw when it was a layer of the project already.
    API_AttributeIndex stratAscuns{0};
    bool stratAscunsExista = false;
    unsigned steaguriStratAscuns = 0;
};

// The runs by redo code, and the tool defaults of one batch. Main thread only.
extern std::map<std::string, Rulare> rulari;
extern std::map<API_ElemTypeID, API_Element> implicite;

// ---- the command (Comanda.cpp) ----
std::string Executa(const std::string& parametri);                           // fir principal
void Uita();                                                                 // fir principal
std::string Pregateste(const rapidjson::Value& pregateste);                  // fir principal
std::string Raspuns(const std::function<void(raspuns::Scriitor&)>& membri);  // orice fir
// A redo code: 1 to 20 bytes, without " - ", so its layer prefix matches no other code's layers.
bool CodBun(const std::string& cod);  // orice fir
// The first `maxim` bytes of a UTF-8 text, not cutting a character.
std::string Taie(const std::string& s, std::size_t maxim);  // orice fir
// The layers of a redo code begin with it.
std::string Prefix(const std::string& cod);  // orice fir

// ---- batches (Lot.cpp) ----
std::string Lot(const rapidjson::Document& d);  // fir principal
// A point list: an array of 2 to 40000 numbers, x and y; consecutive repeats dropped.
bool Puncte(const rapidjson::Value& v, std::vector<API_Coord>* puncte);  // orice fir
std::string Hex(const rapidjson::Value& operatie);                       // orice fir

// ---- pens and fill patterns (Paleta.cpp) ----
struct Creion {
    short index = 0;
    double r = 0, g = 0, b = 0;
    double latime = 0;  // mm
};
// The nearest pen of the model's pen table for a colour and a weight; one per batch.
class Paleta {
public:
    short Creionul(const std::string& culoare, double grosime);  // fir principal

private:
    std::vector<Creion> creioane;
    std::map<std::string, short> alegeri;
};
// "#RRGGBB" as 0..1 channels; black for any other text.
API_RGBColor Culoare(const std::string& text);  // orice fir
// The vector fill of a hatching pattern, found by name or made; empty text or the refusal.
std::string ModelHasura(const rapidjson::Value& model, API_AttributeIndex* index);  // fir principal

// ---- element builders (Elemente.cpp); each returns Archicad's code ----
GSErrCode Implicit(API_ElemTypeID tip, API_Element* element);  // fir principal
GSErrCode Inele(const std::vector<std::vector<API_Coord>>& inele, bool inchis, API_ElementMemo* memo,
                API_Polygon* poly);                                                                              // orice fir
GSErrCode Linie(const Categorie& c, short creion, short etaj, const std::vector<API_Coord>& p, API_Guid* guid);  // fir principal
GSErrCode Polilinie(const Categorie& c, short creion, short etaj, const std::vector<API_Coord>& p, bool inchis,
                    API_Guid* guid);                                                                         // fir principal
GSErrCode Cerc(const Categorie& c, short creion, short etaj, double x, double y, double r, API_Guid* guid);  // fir principal
GSErrCode Text(const Categorie& c, short creion, short etaj, double x, double y, const std::string& text, double inaltimeMm,
               double unghiGrade, API_Guid* guid);  // fir principal
GSErrCode Hasura(const Categorie& c, short creion, short etaj, const std::vector<std::vector<API_Coord>>& inele,
                 const std::string& culoare, const API_AttributeIndex* plina, GS::Array<API_Guid>* guiduri, bool arie,
                 const API_AttributeIndex* goala, const API_AttributeIndex* model);  // fir principal

// ---- layers and the hidden story (Straturi.cpp) ----
constexpr unsigned kAscuns = 1, kBlocat = 2;
// Layers made writable for one change; whoever opened them gives each its saved flags again.
class StraturiDeschise {
public:
    void Deschide(API_AttributeIndex strat);  // fir principal
    // Every saved word, by layer number.
    void Restaureaza();  // fir principal
    std::map<int, std::pair<API_AttributeIndex, unsigned>> straturi;
};
void PuneSteaguri(API_AttributeIndex strat, unsigned steaguri);  // fir principal
bool Steaguri(API_AttributeIndex strat, unsigned* steaguri);     // fir principal
// The group suspension on for a change, as it was afterwards.
class GrupuriSuspendate {
public:
    GrupuriSuspendate();   // fir principal
    ~GrupuriSuspendate();  // fir principal
    GrupuriSuspendate(const GrupuriSuspendate&) = delete;
    GrupuriSuspendate& operator=(const GrupuriSuspendate&) = delete;

private:
    bool era = false;
};
// The layer of that exact name, made when missing; the refusal text when it cannot be made.
std::string StratulNumit(const std::string& nume, API_AttributeIndex* index, bool* exista);  // fir principal
std::string AscundeEtaj(short etaj, const std::string& strat, Rulare& rulare);               // fir principal

// ---- deleting (Sterge.cpp) ----
std::string Sterge(const std::string& cod);  // fir principal

}  // namespace desen_pdf
