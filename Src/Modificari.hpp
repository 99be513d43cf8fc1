// The "modifica" pipeline: the record of one prepared operation and the small helpers that the
// pipeline and the operation kinds share (request keys, stories, outlines, names for the user,
// Archicad's error codes as advice).
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Comenzi/Eroare.hpp"
#include "Raspuns.hpp"
#include "Gazda.hpp"
#include "Modelare/Modelare.hpp"
#include "Setari/Setari.hpp"

namespace modificari {

// One operation of a request, as its preparation worked it out; the apply stage and the answer
// read it back. Only the fields of its kind carry meaning (the kind's comment says which).
struct Operatie {
    std::string tip;                  // the operation's "tip"
    API_Guid guid{};                  // the element changed, or the first one created
    Int16 etaj = 0;                   // the story the operation works on
    bool primul = false;              // "zona": the name changes; "etaj": the story is renamed
    bool alDoilea = false;            // "zona": the number changes
    GS::UniString numeZona;           // "zona", "incapere"
    GS::UniString numarZona;          // "zona", "incapere"
    API_Property proprietate;         // "proprietate": the definition found and the value to write
    API_Elem_Head cap{};              // "muta": the moved element's header
    double dx = 0, dy = 0, dz = 0;    // "muta", metres
    double unghi = 0;                 // degrees: rotation, slope, direction picked by a click
    double centruX = 0, centruY = 0;  // "muta": centre of the rotation
    double x1 = 0, y1 = 0;            // first point
    double x2 = 0, y2 = 0;            // second point
    std::vector<API_Coord> contur;    // corners, without the closing repeat
    double grosime = 0;               // 0: the tool's or the element's own
    double inaltime = 0;              // 0: unchanged or the tool's
    bool areNivel = false;            // the level below was given
    double nivel = 0;
    API_Guid perete{};   // "usa", "fereastra": the wall that receives the opening
    double pozitie = 0;  // along the wall, to the opening's middle
    double latime = 0;   // 0: the default
    double parapet = 0;
    bool areParapet = false;
    API_ElemTypeID tipElement = API_ZombieElemID;
    std::string descriere;                   // the sentence shown to the user
    std::string atentie;                     // what the user is told after applying
    GS::UniString nume;                      // a name as the request spelled it
    API_AttributeIndex atribut{0};           // the existing attribute found under that name
    bool areAscuns = false, ascuns = false;  // "strat"
    bool areBlocat = false, blocat = false;  // "strat"
    bool creeaza = false;                    // "strat": the layer is to be made
    bool dedesubt = false;                   // "etaj_nou": below the reference story
    API_Guid clasa{};                        // "clasificare"
    Int32 unitate = 0;                       // "unitati": Archicad's length unit
    bool areUnitate = false;
    Int16 zecimale = -1;     // "unitati": -1 unchanged
    Int32 piesa = 0;         // library part to place; 0: the tool's default
    double adancime = 0;     // "obiect"; 0: the part's own
    std::string ancora;      // "obiect": "colt", "centru" or "spate"
    bool clic = false;       // the position is picked by the user after consent
    bool dinPunct = false;   // "incapere": the outline is traced from the first point
    std::string motivSarit;  // not empty: not applied, reported as its error
    std::string jsonSetare;  // "setare": the operation object, compact
    setari::Op setare;
    std::string jsonModelare;  // modelling kinds: the operation object, compact
    modelare::Op modelare;
    std::string strat;  // the layer new elements go to
    bool areRenovare = false;
    Int32 renovare = -1;  // 1 existent, 2 nou, 3 demolat; -1 none
};

// Archicad's error code as advice for the assistant, or "cod " + the code.
std::string Cod(GSErrCode cod);
std::string Utf8(const GS::UniString& s);
// The string member `cheie` of an object; empty when missing or not a string.
std::string Text(const rapidjson::Value& v, const char* cheie);
// The member `cheie` when it is a number of any kind, else `implicit`.
double Num(const rapidjson::Value& v, const char* cheie, double implicit);
std::string Metri(double x);                  // two decimals, decimal point
std::string Mic(std::string text);            // A-Z lowered, every other byte kept
std::string NumeElement(API_ElemTypeID tip);  // "peretele", "ușa", … "elementul"
std::string Scurt(const API_Guid& g);         // the first eight characters of the GUID and "…"
// The attribute's name between „ and ”; "?" when Archicad does not give it. // fir principal
std::string NumeAtribut(API_AttrTypeID tip, API_AttributeIndex index);

// "etaj" (an integer) or the active story; empty text, or the refusal when the story does not
// exist. // fir principal
std::string Etajul(const rapidjson::Value& v, Int16* etaj);

struct RezumatEtaj {
    bool exista = false;
    std::string nume;
    double inaltime = -1;  // up to the next story; -1 for the highest
    Int16 primul = 0;
    Int16 ultimul = 0;
};
RezumatEtaj Etaj(Int16 etaj);  // fir principal

// "puncte" appended to `colturi`, in metres; empty text, or the refusal.
std::string Puncte(const rapidjson::Value& v, std::vector<API_Coord>* colturi);
// The text as one JSON string value, with its full length.
void Sir(raspuns::Scriitor& w, const std::string& text);

// Prepares one entry of "operatii" into `rec`: empty text, or the refusal. Nothing changes in the
// model. // fir principal
std::string PregatesteTip(const rapidjson::Value& operatie, Operatie* rec);
// The keys every kind may carry ("strat", "renovare"), checked after the kind accepted. // fir principal
std::string CheiComune(const rapidjson::Value& operatie, Operatie* rec);
// Applies one prepared record: empty text, or the failure for the assistant. Runs inside the
// request's undoable command (or right after it for the records marked so). // fir principal
std::string Aplica(Operatie& rec);
// Puts the new elements of an applied record on its "strat" layer (made when missing) and gives
// them its "renovare" status; what does not take goes into the warning. // fir principal
void PuneStratSiRenovare(Operatie& rec);

// Creation from the tools' defaults; each returns Archicad's code and, on success, writes the new
// element's GUID into the record. // fir principal
GSErrCode CreeazaDinImplicite(API_ElemTypeID tip, Operatie& rec);
GSErrCode CreeazaInvelitoare(Operatie& rec);
GSErrCode CreeazaIncapere(Operatie& rec);
GSErrCode CreeazaObiect(Operatie& rec);
// The corners as the memo's closed polygon (slot 0 unused); with a side material (slabs and roofs)
// the edge trims and side materials are made anew.
GSErrCode PoligonInMemo(const std::vector<API_Coord>& colturi, API_Polygon& poligon, API_ElementMemo& memo);

// The consent road a request took, for its applied answer.
enum class Acord { Chat, Plan, Dialog };
// The apply stage of an agreed request: one undoable step "VELTO: N modificări", the records
// marked to run outside it after it, the plan's count, markers, the log, the notice (chat only)
// and the applied answer. // fir principal
std::string AplicaCererea(std::vector<Operatie>& lista, Acord acord, const std::string& planId, bool inPlan,
                          const std::string& motivPlan);

// The "modifica" command: prepares every operation, then asks for consent by the right road.
// Throws comenzi::Eroare for refusals. // fir principal
std::string Modifica(const std::string& parametri);

}  // namespace modificari
