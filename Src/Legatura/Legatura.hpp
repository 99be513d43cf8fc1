// The connection to the Velto-ai service: start and stop, the loop that says hello, long-polls for
// commands and posts the answers, and the running of each command as its row in the dispatcher says.
// The rest of the connection's folder: the shared state (Stare.hpp), the hand-off to the main
// thread (Predare.hpp), the protocol's bodies (Corpuri.hpp), the open project (Proiect.hpp), the
// files sent and fetched (Incarcari.hpp) and the file search (Cautare.hpp).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace legatura {

struct Transfer;

// Set by a stop that asks for a goodbye to the service before the thread ends.
extern std::atomic<bool> laRevedereLaIesire;

void Porneste();                                          // fir principal
void Opreste(bool laRevedere, const std::string& motiv);  // fir principal
// Sleeps until the time is up or the connection stops; true when stopped.
bool Doarme(int secunde);       // firul legaturii
void Bucla(std::string cheie);  // firul legaturii

// Archicad's call-back of the hand-off: runs the handler of the request that waits in the slot.
void ExecutaCerereaInAsteptare();  // fir principal
// Executes one command of the service as its row in the dispatcher says: the connection's step
// before the hand-off, the hand-off, the step after it. `*faraRezultat` (when given) tells whether
// the hand-off ended with no outcome (busy, refused, stopping); `*luata` (when given) is not 0 when
// the main thread had taken it all the same and runs it on (see PeFirulPrincipal).
bool ExecutaComanda(const std::string& fel, std::string parametri, const Transfer& t, std::string* rezultat, std::string* eroare,
                    bool* faraRezultat = nullptr,
                    std::int64_t* luata = nullptr);  // firul legaturii
// Whether the row of `fel` has a step after the hand-off.
bool AreUnPasDupa(const std::string& fel);  // orice fir
// The step after the hand-off of `fel` on the main thread's answer `raspuns` (the answer itself when
// its row has none), for a command whose outcome came after the connection gave it up.
bool DupaPrincipal(const std::string& fel, const Transfer& t, const std::string& raspuns, std::string* rezultat,
                   std::string* eroare);  // firul legaturii
// The seconds the connection waits for the main thread's answer to `fel`.
int TermenPentru(const std::string& fel);  // orice fir

}  // namespace legatura
