// The hand-off of a command from the connection thread to Archicad's main thread, through the one
// request slot and Archicad's call-back from its event loop.
//
// The hand-off's rule for changes: a command that changes the project claims its request
// (`Revendica`) on the main thread right before it applies anything. A request that is claimed is
// no longer given up at the deadline: the connection waits for its outcome and answers what
// happened. A request that the connection gave up before the claim cannot be claimed, and the
// command then changes nothing. So an applied change is never answered as a failure, and a change
// answered as "busy" was never applied. A command that changes nothing it must claim (a reading, a
// placement without consent) may still run on after the busy answer: the connection then answers the
// same command sent again with its outcome, and never runs it twice.
#pragma once

#include <cstdint>
#include <string>

#include "Gazda.hpp"

namespace legatura {

// The module command through which the connection thread asks to be called back on the main thread.
constexpr GSType Serviciu = GSFourCC("VLTC");
// The identifier under which Archicad knows this add-on (its resources say the same).
constexpr API_ModulID Modul{1447382100u, 1447382851u};
constexpr Int32 VersiuneServiciu = 1;
// The answer to a command the main thread did not answer in time.
inline constexpr const char* kOcupat = "Archicad e ocupat (poate un dialog deschis sau o operatie lunga)";

// Puts the command in the slot, asks for the call-back and waits `secunde` for its outcome (past
// that while the request is claimed); false with `eroare` when it failed, was given up or the
// connection stops. `*faraRezultat` (when given) tells whether it ended with no outcome: Archicad
// refused the call-back, the wait was given up ("busy") or the connection stops; the command then
// changed nothing, and the same command may be run again.
// `*luata` (when given) is the request's number when the main thread had taken it before it was given
// up: it runs on, and SoartaCererii tells its outcome once it ends; 0 otherwise.
bool PeFirulPrincipal(const std::string& nume, std::string parametri, int secunde, std::string* rezultat, std::string* eroare,
                      bool* faraRezultat = nullptr, std::int64_t* luata = nullptr);  // firul legaturii
// What became of a request given up after the main thread took it (`luata` above).
enum class Soarta {
    Ruleaza,     // the main thread still runs it
    Gata,        // it ended: its outcome in `*ok`, `*rezultat`, `*eroare` (given once)
    Reia,        // it ended refused, having seen that it was given up: it changed nothing, it may run again
    Spune,       // the same, with a reason the service must hear (`*eroare`): told to the command sent again
    Necunoscuta  // not known (any more): it ran, its outcome is not kept
};
Soarta SoartaCererii(std::int64_t luata, bool* ok, std::string* rezultat, std::string* eroare);  // firul legaturii
// The request that the main thread runs is still waited for (a handler asks before it acts on a "yes").
bool CerereaInCurs();  // orice fir
// The main thread runs a request that is no longer waited for: its deadline passed (the service
// was answered busy) or the connection stops. A long reading asks now and then, and stops. False
// outside a request's call-back.
bool CerereaParasita();  // orice fir
// The request that the main thread runs was given up and ends refused with a reason of its own,
// which the service must hear (a preparation that outlasted the deadline, not to be run again and
// again unheard): the same command sent again is answered with it, and may run once more after.
void SpuneMotivul();  // fir principal
// Claims the request that the main thread runs, before a change is applied: false when the
// connection no longer waits for it (then nothing may be changed). See the rule at the top.
bool Revendica();  // fir principal

// The request that the main thread runs was taken while another project was open than now: the user
// opened or closed one while a question of the command was open. The refusal that says so (it begins
// with ProiectAltul, so that the service hears of the project before it), else empty; empty outside
// a request and for the add-on's own steps (their names begin with "_"), which run whatever is open.
std::string ProiectulCereriiSchimbat();  // fir principal

// The main thread's side of the slot, for the call-back: takes the request that waits (false when
// none does or it has its outcome), then gives back its outcome.
bool IaCererea(std::int64_t* id, std::string* nume, std::string* parametri);                            // fir principal
void IncheieCererea(std::int64_t id, bool ok, const std::string& rezultat, const std::string& eroare);  // fir principal

}  // namespace legatura
