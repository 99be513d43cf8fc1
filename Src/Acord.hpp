// Chat proposals: requests kept until the user answers "da" in the chat and the assistant quotes
// their id, and the notices that tell the user what a command did.
// The store lives on the main thread; the texts are safe from any thread.
#pragma once

#include <chrono>
#include <map>
#include <random>
#include <string>

namespace acord {

using Clipa = std::chrono::steady_clock::time_point;

// One stored proposal: the command kind that stored it, its request (JSON text, opaque here),
// the moment it stops being valid, and what the kind keeps beside the request of what the user was
// shown (opaque here too; it never travels to the service nor comes from it).
struct Propunere {
    std::string fel;
    std::string continut;
    Clipa expira;
    std::string insotire;
};

// The store, by id ("a" + 10 lower-case hexadecimal digits); at most 20 after every store. Main thread only.
extern std::map<std::string, Propunere> propuneri;

// The monotonic clock the store reads; tests put a clock of their own here.
extern Clipa (*ceas)();  // fir principal

inline constexpr int MinuteValabile = 10;

// A consent id: `prefix` and `cifre` lower-case hexadecimal digits of one 64-bit draw, the least
// significant first; the draw is seeded from two values of `aleator` mixed with the steady clock.
std::string IdAleator(char prefix, int cifre, std::random_device& aleator);  // orice fir

// Stores the request, with what the kind keeps beside it, and returns its new id.
std::string Tine(const std::string& fel, const std::string& continut, const std::string& insotire = {});  // fir principal
// Takes a live proposal of this id and kind: writes its request into `*continut` (and what was kept
// beside it into `*insotire`) and forgets it. False, with both untouched, for any other id or kind.
bool Ia(const std::string& id, const std::string& fel, std::string* continut, std::string* insotire = nullptr);  // fir principal
// Reads a live proposal of this id and kind as Ia does, and keeps it: a request that acts on its "da"
// takes it for good (Aplicata) only once it applies, so that a "da" that ends with nothing applied
// (its preparation outlasted the connection's wait) leaves it to the same id sent again.
bool Vezi(const std::string& id, const std::string& fel, std::string* continut, std::string* insotire);  // fir principal
// The proposal is applied: forgotten, and a quote of its id is told so.
void Aplicata(const std::string& id);  // fir principal
// Its "da" was refused with `motiv` (what it showed no longer holds): forgotten, and a quote of its
// id is told why.
void Refuzata(const std::string& id, const std::string& motiv);  // fir principal
// What the assistant is told when a quoted id cannot be taken.
std::string NuMaiE(const std::string& id);  // orice fir
// The same, with the true reason where the store knows what became of the id (applied, expired,
// made room for newer ones, forgotten with the project); NuMaiE for an id it never held since it
// started.
std::string Motiv(const std::string& id);  // fir principal
// Forgets every proposal (another project, or the add-on switched off).
void Uita();  // fir principal

// Stamps the sentence with the time and shows it to the user.
void Anunta(const std::string& propozitie);  // fir principal
// "Velto, HH:MM: " + the sentence on one line (it may quote names from the model or the request),
// the time taken from a "YYYY-MM-DD HH:MM" text; without the time when that text is shorter.
std::string TextAnunt(const std::string& dataLocala, const std::string& propozitie);  // orice fir

}  // namespace acord
