// Chat proposals: requests kept until the user answers "da" in the chat and the assistant quotes
// their id, and the notices that tell the user what a command did.
// All of it runs on the main thread.
#pragma once

#include <chrono>
#include <map>
#include <string>

namespace acord {

using Clipa = std::chrono::steady_clock::time_point;

// One stored proposal: the command kind that stored it, its request (JSON text, opaque here)
// and the moment it stops being valid.
struct Propunere {
    std::string fel;
    std::string continut;
    Clipa expira;
};

// The store, by id ("a" + 10 lower-case hexadecimal digits); at most 20 after every store.
extern std::map<std::string, Propunere> propuneri;

// The monotonic clock the store reads; tests put a clock of their own here.
extern Clipa (*ceas)();

inline constexpr int MinuteValabile = 10;

// Stores the request and returns its new id. // fir principal
std::string Tine(const std::string& fel, const std::string& continut);
// Takes a live proposal of this id and kind: writes its request into `*continut` and forgets it.
// False, with `*continut` untouched, for any other id or kind. // fir principal
bool Ia(const std::string& id, const std::string& fel, std::string* continut);
// What the assistant is told when a quoted id cannot be taken.
std::string NuMaiE(const std::string& id);
// Forgets every proposal (another project, or the add-on switched off). // fir principal
void Uita();

// Stamps the sentence with the time and shows it to the user. // fir principal
void Anunta(const std::string& propozitie);
// "Velto, HH:MM: " + the sentence, the time taken from a "YYYY-MM-DD HH:MM" text; without the
// time when that text is shorter.
std::string TextAnunt(const std::string& dataLocala, const std::string& propozitie);

}  // namespace acord
