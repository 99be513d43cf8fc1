// What the kinds of "modifica" share: numbers read from a request, names and short forms for the
// user's sentences, stories, outlines, and Archicad's error codes as advice. Lengths in their
// sentences are written with raspuns::MetriCuPunct(x, 2) ("%.2f", decimal point) and texts read
// with raspuns::TextIntreg (the full length, a zero byte included).
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari {

// Archicad's error code as advice for the assistant (a name in use, a locked or hidden layer,
// Teamwork), or "cod " + the code. The modelling operations word codes as refusals instead
// (modelare::Cod).
std::string Cod(GSErrCode cod);  // orice fir
// The empty text for NoError, else Cod(err).
std::string Rezultat(GSErrCode err);  // orice fir
// The member `cheie` when it is a number of any kind, else `implicit`.
double Num(const rapidjson::Value& v, const char* cheie, double implicit);  // orice fir
// A-Z lowered, every other byte kept.
std::string Mic(std::string text);  // orice fir
// "peretele", "ușa", … "elementul".
std::string NumeElement(API_ElemTypeID tip);  // orice fir
// The first eight characters of the GUID and "…".
std::string Scurt(const API_Guid& g);  // orice fir
// A warning added to those already in `atentie`, after "; ".
void Adauga(std::string& atentie, const std::string& text);  // orice fir
// The attribute's name between „ and ”; "?" when Archicad does not give it.
std::string NumeAtribut(API_AttrTypeID tip, API_AttributeIndex index);  // fir principal

// "etaj" (an integer) or the active story; empty text, or the refusal when the story does not
// exist.
std::string Etajul(const rapidjson::Value& v, Int16* etaj);  // fir principal

struct RezumatEtaj {
    bool exista = false;
    std::string nume;
    double inaltime = -1;  // up to the next story; -1 for the highest
    double cota = 0;       // the story's level
    Int16 primul = 0;
    Int16 ultimul = 0;
};
RezumatEtaj Etaj(Int16 etaj);  // fir principal

// The JSON value as compact text, as the writer gives it.
std::string Compact(const rapidjson::Value& v);  // orice fir

// "puncte" appended to `colturi`, in metres; empty text, or the refusal.
std::string Puncte(const rapidjson::Value& v, std::vector<API_Coord>* colturi);  // orice fir

// A length or coordinate for the user's sentences: two decimals and a decimal point ("%.2f").
std::string Metri(double x);  // orice fir
// The member `cheie` when it is a number of any kind; false (and `valoare` untouched) otherwise.
bool Numar(const rapidjson::Value& v, const char* cheie, double* valoare);  // orice fir
// "x1", "y1", "x2", "y2", all numbers, into the two points of `rec`; false when one is missing or
// not a number. `lungime` is the distance between the points.
bool DouaPuncte(const rapidjson::Value& v, Operatie* rec, double* lungime);  // orice fir

}  // namespace modificari
