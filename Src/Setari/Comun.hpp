// What the settings domains and the modelling operations share: typed readers of request members,
// writers of answer members, text for the proposal sentences, wildcard matching, attributes by
// name, the stories, colours, counting elements, and the batch of names that a request will
// create. Texts are read with raspuns::TextPanaLaZero, lengths written with
// raspuns::MetriCuVirgula, and text converted with raspuns::Utf8 and raspuns::Uni.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Raspuns.hpp"

namespace setari {

using raspuns::Scriitor;

// ---- readers: absence and a wrong type leave `out` unchanged and answer false ----

// Present and not null.
bool Are(const rapidjson::Value& v, const char* cheie);  // orice fir
// True only when finite.
bool Numar(const rapidjson::Value& v, const char* cheie, double& out);  // orice fir
bool Bool(const rapidjson::Value& v, const char* cheie, bool& out);     // orice fir
// 32-bit, no decimal point.
bool Intreg(const rapidjson::Value& v, const char* cheie, int& out);  // orice fir
// The string member with its full length; "" when absent or not a string.
inline std::string Text(const rapidjson::Value& v, const char* cheie) { return raspuns::TextIntreg(v, cheie); }  // orice fir

// ---- writers: the member's name, then its value ----

void Cheie(Scriitor& w, const char* cheie, const std::string& text);  // orice fir
void Cheie(Scriitor& w, const char* cheie, const char* text);         // orice fir
// Rounded to 4 decimals, halves away from zero.
void Cheie(Scriitor& w, const char* cheie, double numar);  // orice fir
void Cheie(Scriitor& w, const char* cheie, int numar);     // orice fir
void Cheie(Scriitor& w, const char* cheie, bool da);       // orice fir

// ---- text ----

// „text”.
std::string Ghilimele(const std::string& text);  // orice fir
const char* DaNu(bool da);                       // orice fir
// Host Unicode lower-casing, the form names are compared in.
GS::UniString Mici(GS::UniString s);  // orice fir

// ---- matching: "*" any run, "?" one code unit, the rest itself; no escape ----

// The whole text against the whole pattern, ignoring case.
bool Potriveste(const GS::UniString& tipar, const GS::UniString& text);  // orice fir
// Zero-terminated UTF-16, case counts. Time grows with pattern length times text length at most.
bool Glob(const char16_t* tipar, const char16_t* text);  // orice fir

// ---- stories ----


// ---- attributes ----

// One attribute as Archicad gave it: the record (its name pointer cleared) and its name.
struct Atribut {
    API_Attribute rec{};
    GS::UniString nume;
};

std::vector<Atribut> Atributele(API_AttrTypeID tip);  // fir principal
// The first attribute of the type whose name equals `nume` ignoring case.
bool AtributDupaNume(API_AttrTypeID tip, const std::string& nume, API_Attribute& out);  // fir principal
bool AtributDupaNume(API_AttrTypeID tip, const std::string& nume, Atribut& out);        // fir principal
// Empty when not given.
std::string NumeAtributUtf8(API_AttrTypeID tip, API_AttributeIndex index);  // fir principal
// The names joined as "A, B…", at most `maxim` of them.
std::string NumeleAtributelor(API_AttrTypeID tip, int maxim);  // fir principal
int IndexCaNumar(API_AttributeIndex index);                    // orice fir

// A change of an attribute and its definitions; returns the refusal, or empty to write it.
using Schimbare = std::function<std::string(API_Attribute& atribut, API_AttributeDefExt& definitii)>;
// Edits the attribute, or writes a copy of it as a new one (`caNou`), renamed when `numeNou` is
// not empty; empty text on success, else the refusal or Archicad's error.
std::string CuDefinitii(API_AttrTypeID tip, API_AttributeIndex index, bool caNou, const std::string& numeNou,
                        const Schimbare& schimba);  // fir principal
GSErrCode StergeAtribut(const API_Attr_Head& cap);  // fir principal
// "" for NoError, else "Archicad a refuzat (cod …)".
std::string Refuzat(GSErrCode cod);  // orice fir

// ---- colours ----

// "#RRGGBB".
std::string CuloareHex(const API_RGBColor& c);  // orice fir
// Six hex digits, "#" optional.
bool CuloareDinHex(const std::string& text, API_RGBColor& out);  // orice fir

// ---- counting ----

// The number of the model's elements that pass `test`, counted up to `limita` at most:
//   int n = setari::NumaraElemente(Test, &context, 100000);
struct NumaraElemente {
    using Test = bool (*)(const API_Elem_Head& cap, void* context);
    static const std::vector<API_ElemTypeID>& Tipuri;  // the element types walked, in order

    NumaraElemente(Test test, void* context, int limita);  // fir principal
    // NOLINT: reads as a function's result.
    operator int() const { return numar; }  // orice fir

private:
    int numar = 0;
};

// ---- the batch: names that earlier operations of the request will create ----
// Keys are attribute types, or the further keys above 1000 the callers agree on.

// Main thread only.
extern std::map<int, std::vector<GS::UniString>> lot;

// Empties it; once at the start of every "modifica".
void IncepeLot();  // fir principal
void NoteazaInLot(int cheie, const std::string& nume);  // fir principal
// Ignoring case.
bool InLot(int cheie, const std::string& nume);  // fir principal
// How many noted names the pattern matches.
int PotrivesteInLot(int cheie, const GS::UniString& tipar);  // fir principal

}  // namespace setari
