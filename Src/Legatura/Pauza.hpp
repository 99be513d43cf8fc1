// The connection's waits after a failure: a back-off whose steps double from 2 s up to 60 s, each
// gap drawn between half its step and the whole step (so installations cut off by one outage do
// not come back together), and never shorter than what the service asked for in "Retry-After",
// within the same 60 s.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace legatura {

inline constexpr double PauzaMinima = 2;
inline constexpr double PauzaMaxima = 60;

// The seconds that a "Retry-After" value asks for: a number of seconds, or an HTTP date taken
// against `acum`; a date already past asks for 0. Nothing for an absent or unreadable value.
std::optional<double> SecundeCerute(const std::string& valoare, std::time_t acum);  // orice fir

class Pauza {
public:
    // The wait before the next try, and the step after it doubles (up to the cap). `ceruta` is
    // what the service asked for; it lengthens the wait, never past PauzaMaxima.
    double Urmatoarea(std::optional<double> ceruta = std::nullopt);  // orice fir
    void Reseteaza();                                                // orice fir

private:
    double treapta = PauzaMinima;
};

// A number in [0, 1) for the spread of the gaps; tests give their own (null: the default source).
using Zar = double (*)();      // firul legaturii
void FolosesteZarul(Zar zar);  // orice fir

// The connection thread's timed waits (the back-off, the pauses after a refusal): sleeps up to that
// many seconds and ends early only when the connection stops; true when it stopped. Tests replace it
// with one that notes the seconds and returns at once (null: the real one).
using Adormitor = bool (*)(double secunde);  // firul legaturii
void FolosesteAdormitorul(Adormitor a);      // orice fir
bool AsteaptaSecunde(double secunde);        // firul legaturii

}  // namespace legatura
