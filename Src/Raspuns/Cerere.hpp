// Reading a request: its parameters as one JSON object, and typed members. Readers answer false
// and leave `out` unchanged when the member is absent or of another type. Point readers answer ""
// or the refusal for the assistant; a reader that fails may leave part of its output behind.
// All of it is safe from any thread.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"

namespace raspuns {

// The request's parameters, parsed; throws Eroare(refuz) when the text is no JSON object.
rapidjson::Document Parametri(const std::string& text, const std::string& refuz = "parametri invalizi");

bool Are(const rapidjson::Value& v, const char* cheie);  // present and not null
// Two number readers: one takes only a finite number, the other any number JSON holds.
bool NumarFinit(const rapidjson::Value& v, const char* cheie, double& out);
bool NumarOarecare(const rapidjson::Value& v, const char* cheie, double* out);
bool Bool(const rapidjson::Value& v, const char* cheie, bool& out);
bool Intreg32(const rapidjson::Value& v, const char* cheie, int& out);  // no decimal point, no exponent

// Two point readers, side by side:
// the points of `cheie` ([[x, y], ...] in metres, finite, within 100 km), appended to `puncte`;
// at least `minim`, at most 400;
std::string PuncteInMetri(const rapidjson::Value& v, const char* cheie, int minim, std::vector<API_Coord>& puncte);
// the first point of `cheie`, written as a list of one point;
std::string PunctInMetri(const rapidjson::Value& v, const char* cheie, API_Coord& punct);
// the outline of "puncte" ([x, y] or {"x", "y"} in metres) appended to `colturi`: corners closer
// than a centimetre are one, a last corner on the first is dropped; 3 to 200 corners.
std::string ColturiContur(const rapidjson::Value& v, std::vector<API_Coord>* colturi);

}  // namespace raspuns
