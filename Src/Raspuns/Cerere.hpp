// Reading a request: its parameters as one JSON object, and typed members. Readers write through
// the pointer they are given; they answer false and leave `*out` unchanged when the member is absent
// or of another type. Point readers answer ""
// or the refusal for the assistant; a reader that fails may leave part of its output behind.
// All of it is safe from any thread.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"

namespace raspuns {

// The request's parameters, parsed; throws Eroare(refuz) when the text is no JSON object.
rapidjson::Document Parametri(const std::string& text, const std::string& refuz = "parametri invalizi");  // orice fir

// Present and not null.
bool Are(const rapidjson::Value& v, const char* cheie);  // orice fir
// Two number readers: one takes only a finite number, the other any number JSON holds.
bool NumarFinit(const rapidjson::Value& v, const char* cheie, double* out);     // orice fir
bool NumarOarecare(const rapidjson::Value& v, const char* cheie, double* out);  // orice fir
bool Bool(const rapidjson::Value& v, const char* cheie, bool* out);             // orice fir
// No decimal point, no exponent.
bool Intreg32(const rapidjson::Value& v, const char* cheie, int* out);  // orice fir

// Which ends of an interval belong to it.
enum class Capete { Ambele, FaraMinim, Niciunul };
// Two readers within bounds: false, `out` unchanged, also for a value outside them. A finite number
// from `minim` to `maxim`, the ends as `capete` says;
bool NumarIntre(const rapidjson::Value& v, const char* cheie, double minim, double maxim, double* out,
                Capete capete = Capete::Ambele);  // orice fir
// an integer as Intreg32 reads it, from `minim` to `maxim`.
bool Intreg32Intre(const rapidjson::Value& v, const char* cheie, int minim, int maxim, int* out);  // orice fir

// How far a request may reach, in metres: a point from the origin, or a shift of elements.
inline constexpr double kDepartareMaxima = 100000;
// A finite number of at most 100 km either way.
bool InDepartare(double metri);  // orice fir

// Two point readers, side by side:
// the points of `cheie` ([[x, y], ...] in metres, finite, within 100 km), appended to `puncte`;
// at least `minim`, at most 400;
std::string PuncteInMetri(const rapidjson::Value& v, const char* cheie, int minim, std::vector<API_Coord>* puncte);  // orice fir
// the first point of `cheie`, written as a list of one point;
std::string PunctInMetri(const rapidjson::Value& v, const char* cheie, API_Coord* punct);  // orice fir
// the outline of "puncte" ([x, y] or {"x", "y"} in metres) appended to `colturi`: corners closer
// than a centimetre are one, a last corner on the first is dropped; 3 to 200 corners.
std::string ColturiContur(const rapidjson::Value& v, std::vector<API_Coord>* colturi);  // orice fir

}  // namespace raspuns
