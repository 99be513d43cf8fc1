// The answer toolkit every command and operation shares: the JSON writer, members written with
// their full length, members read back from a request, text between UTF-8 and Archicad's strings,
// rounding and lengths formatted for sentences. It knows no command; everything above uses it.
// All of it is safe from any thread.
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Gazda.hpp"

namespace raspuns {

// RapidJSON's writer, with one difference: a number that is not finite is written null. JSON has no
// value for it, and the writer would leave an empty place ("[,]"); a far coordinate in a project
// must not make an answer that is no JSON. A document accepted into it goes through here as well.
class Scriitor : public rapidjson::Writer<rapidjson::StringBuffer> {
public:
    using Writer::Writer;
    bool Double(double x) { return std::isfinite(x) ? Writer::Double(x) : Writer::Null(); }  // orice fir
};

// ---- writing ----

// The text as one JSON string value, with its full length (a zero byte does not cut it).
void Sir(Scriitor& w, const std::string& text);  // orice fir
// Halves away from zero.
double Rotunjeste(double x, int zecimale);  // orice fir
// One number value rounded to `zecimale` decimals, halves away from zero; a number too large to be
// scaled for rounding has no decimals to round and goes as it is; null when not finite.
void Real(Scriitor& w, double x, int zecimale);  // orice fir
// The number as it is; null when not finite.
void Real(Scriitor& w, double x);  // orice fir
// One number member, as Real writes it.
void Numar(Scriitor& w, const char* nume, double x, int zecimale);  // orice fir
// One compact JSON object whose members `membri` writes; numbers keep at most 10 decimals.
std::string Obiect(const std::function<void(Scriitor&)>& membri);  // orice fir
// The JSON value as compact text, as the writer gives it.
std::string Compact(const rapidjson::Value& v);  // orice fir

// Members: the name, then the value. A text goes with its full length (a zero byte does not cut it);
// a null `text` is written as "".
void Cheie(Scriitor& w, const char* cheie, const std::string& text);  // orice fir
void Cheie(Scriitor& w, const char* cheie, const char* text);         // orice fir
// Rounded to 4 decimals, halves away from zero; null when not finite.
void Cheie(Scriitor& w, const char* cheie, double numar);  // orice fir
void Cheie(Scriitor& w, const char* cheie, int numar);     // orice fir
void Cheie(Scriitor& w, const char* cheie, bool da);       // orice fir

// ---- reading a request's members ----

// The member `cheie` of an object; null when `v` is no object or has no such member.
const rapidjson::Value* Membru(const rapidjson::Value& v, const char* cheie);  // orice fir
// The string member `cheie` with its full length, a zero byte included; empty when missing or not
// a string. Every text of a request is read so, never cut at a zero byte: a name that holds one is
// refused (NumeNou), a look-up finds nothing by it, and a sentence shows it as a space (PeUnRand).
std::string TextIntreg(const rapidjson::Value& v, const char* cheie);  // orice fir
// The boolean member `cheie`; `implicit` when missing or of another type.
bool Logic(const rapidjson::Value& v, const char* cheie, bool implicit);  // orice fir
// The integer member `cheie` into `*out`; false, `*out` untouched, when missing or no 64-bit integer.
bool Intreg(const rapidjson::Value& v, const char* cheie, Int64* out);  // orice fir

// ---- text ----

// The whole text, a zero character kept.
std::string Utf8(const GS::UniString& s);    // orice fir
GS::UniString Uni(const std::string& utf8);  // orice fir

// A length for a sentence, "%.*f" as the C locale writes it, whatever the locale says:
// "3.25".
std::string MetriCuPunct(double x, int zecimale);  // orice fir
// "3,25".
std::string MetriCuVirgula(double x, int zecimale);  // orice fir
// The UTF-8 text up to its first zero character (library part names and paths).
std::string Utf8PanaLaZero(const GS::UniString& s);  // orice fir

// A GUID as the assistant reads and gives it: 36 capitals and dashes, no braces.
std::string GuidText(const API_Guid& g);  // orice fir
// The GUID a text names: 8-4-4-4-12 hex digits in either case, bare or in braces; the null GUID for
// anything else, a zero byte included.
API_Guid GuidDinText(const std::string& text);  // orice fir

}  // namespace raspuns
