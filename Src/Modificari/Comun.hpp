// What the kinds of "modifica" share: numbers read from a request, names and short forms for the
// user's sentences, stories, and Archicad's error codes as advice. Lengths in their sentences are
// written with raspuns::MetriCuPunct(x, 2) ("%.2f", decimal point), texts read with
// raspuns::TextIntreg (the full length, a zero byte included), numbers with raspuns::NumarOarecare,
// outlines with raspuns::ColturiContur and the story with etaje::CerutOriceIntregSauActiv.
#pragma once

#include <memory>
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
// A-Z lowered, every other byte kept (raspuns::Mici lowers every letter of Unicode).
std::string MicAscii(std::string text);  // orice fir
// "peretele", "ușa", … "elementul".
std::string NumeElement(API_ElemTypeID tip);  // orice fir
// The first eight characters of the GUID and "…".
std::string Scurt(const API_Guid& g);  // orice fir
// The attribute's name between „ and ”; "?" when Archicad does not give it.
std::string NumeAtribut(API_AttrTypeID tip, API_AttributeIndex index);  // fir principal

struct RezumatEtaj {
    bool exista = false;
    std::string nume;
    double inaltime = -1;  // up to the next story; -1 for the highest
    double cota = 0;       // the story's level
    Int16 primul = 0;
    Int16 ultimul = 0;
};
RezumatEtaj Etaj(Int16 etaj);  // fir principal

// "x1", "y1", "x2", "y2", all numbers, into the two points of `rec`; false when one is missing or
// not a number. `lungime` is the distance between the points.
bool DouaPuncte(const rapidjson::Value& v, Operatie* rec, double* lungime);  // orice fir

// The operation object copied as it was prepared, which its apply step reads (Operatie::json).
std::shared_ptr<const rapidjson::Document> Pastrat(const rapidjson::Value& operatie);  // orice fir

}  // namespace modificari
