// Parcel names and numbers as survey drawings write them: folded to ASCII, upper-cased, without
// the prefixes and unit words written in front, cut into tokens. Plain functions without state,
// safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace parcele {

// The nine separators: TAB, LF, CR, space, "(", ")", ",", ":" and ";".
bool Separator(char c);  // orice fir

// Every non-ASCII character folded to one ASCII byte (Romanian and Latin-1 letters to their base
// letter, anything else to a space).
std::string FaraDiacritice(const std::string& text);  // orice fir
// Upper-case alphanumeric words separated by single spaces.
std::string NormNume(const std::string& text);  // orice fir
// NormNume without the leading unit words ("MUNICIPIUL", "COMUNA", ...).
std::string NormUat(const std::string& text);  // orice fir
// The parcel number, without prefixes such as "nr. cad."; what follows its first word goes to *rest.
std::string NormNumar(const std::string& text, std::string* rest);  // orice fir
// The text without separators at either end.
std::string Trim(const std::string& text);  // orice fir
// Whether a word of the text (words separated by single spaces) begins with `prefix`.
bool IncepeCuvint(const std::string& text, const char* prefix);  // orice fir

// The tokens of a text: the maximal runs of bytes that are not separators, in order.
std::vector<std::string_view> Tokeni(std::string_view text);  // orice fir
// 64-bit FNV-1a over the bytes, ASCII lower-case letters taken as upper case.
std::uint64_t HashToken(std::string_view token);  // orice fir
// A label token equals an (upper-case) number: same length, bytes equal with ASCII lower case
// taken as upper case.
bool TokenEgal(std::string_view token, std::string_view numar);  // orice fir

}  // namespace parcele
