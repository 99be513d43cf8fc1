// The connection to the Velto-ai service: its shared state, start and stop, the loop that says
// hello, long-polls for commands and posts the answers, and the hand-off of each command to
// Archicad's main thread.
//
// The hand-off's rule for changes: a command that changes the project claims its request
// (`Revendica`) on the main thread right before it applies anything. A request that is claimed is
// no longer given up at the deadline: the connection waits for its outcome and answers what
// happened. A request that the connection gave up before the claim cannot be claimed, and the
// command then changes nothing. So an applied change is never answered as a failure, and a change
// answered as "busy" was never applied.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "Gazda.hpp"
#include "Http.hpp"

namespace legatura {

// Guards all connection state and the request slot; `semnal` wakes the waits on it.
extern std::mutex lacat;
extern std::condition_variable semnal;
extern std::atomic<bool> opreste;
extern std::atomic<bool> laRevedereLaIesire;

// The module command through which the connection thread asks to be called back on the main thread.
constexpr GSType Serviciu = GSFourCC("VLTC");
// The identifier under which Archicad knows this add-on (its resources say the same).
constexpr API_ModulID Modul{1447382100u, 1447382851u};
constexpr Int32 VersiuneServiciu = 1;

constexpr const char* VersiuneAddOn = "0.9.58";

// The one request slot between the connection thread and the main thread.
struct Cerere {
    std::int64_t id = 0;
    std::string nume;
    std::string parametri;
    bool gata = false;
    bool ok = false;
    std::string rezultat;
    std::string eroare;
    bool revendicata = false;  // the main thread is applying a change for it; the sender waits for the end
};

// What a long poll's answer holds, read without trusting it.
struct ComandaPrimita {
    bool comanda = false;   // the body holds a command to act on (run it, or refuse it)
    std::string id;         // a usable id: a non-empty text
    std::string fel;        // the command's name
    std::string parametri;  // the parameters as compact JSON text ("{}" when missing)
    std::string refuz;      // not empty: answer this refusal and run nothing
    std::string jurnal;     // not empty: why the body was dropped or refused, for the log
};

// ---- state, start and stop ----
void Porneste();                                         // fir principal
void Opreste(bool laRevedere, const std::string& motiv);  // fir principal
// The accessors below take the lock and may be called from either thread.
std::string Stare();                         // orice fir
void SeteazaStare(const std::string& text);  // orice fir
std::string Sesiune();                       // orice fir
std::string Dosar();                         // orice fir
// The open project's file as the connection knows it; empty when unsaved.
std::string CaleaProiectului();   // orice fir
std::wstring AdresaServerului();  // orice fir
std::wstring Adresa();            // orice fir
void CitesteProiectul();   // fir principal
void ProiectSchimbat();    // fir principal
// Sleeps until the time is up or the connection stops; true when stopped.
bool Doarme(int secunde);  // firul legaturii
// The key to send to `adresa`: the stored key never travels over plain http, only the test key does.
std::string CheiaPentru(const std::wstring& adresa);  // orice fir

// ---- the protocol and the loop ----
void Bucla(std::string cheie);  // firul legaturii
// The protocol's bodies and small texts; safe from any thread (the shared fields under the lock).
// The hello's body; marks the project as told and gives the key of the project it names.
std::string CorpSalut(std::string* cheieProiect);                 // orice fir
std::string SirJson(const std::string& text);                     // orice fir
std::string CampText(const std::string& json, const char* nume);  // orice fir
void DosarDinRaspuns(const std::string& corp);                    // orice fir
std::string MotivRefuz(const http::Raspuns& r);                   // orice fir
std::wstring CodUrl(const std::string& text);                     // orice fir
std::string Instanta();                                           // orice fir
// The major version of the running Archicad (the leading number of its version text), 0 when unknown.
int MajorArchicad();  // orice fir
// Keeps the id that a new hello gave outside the loop (the update's download says hello again).
void PastreazaSesiunea(const std::string& id);  // orice fir
// Reads a long poll's answer: a body that does not parse, nests too deeply or holds no usable id runs
// nothing; one that has an id is refused with a reason.
ComandaPrimita CitesteComanda(const std::string& corp);  // orice fir

// ---- the hand-off ----
bool PeFirulPrincipal(const std::string& nume, const std::string& parametri, int secunde, std::string* rezultat,
                      std::string* eroare);  // firul legaturii
void ExecutaCerereaInAsteptare();            // fir principal
bool CerereaInCurs();                        // orice fir
// Claims the request that the main thread runs, before a change is applied: false when the
// connection no longer waits for it (then nothing may be changed). See the rule at the top.
bool Revendica();  // fir principal
// What the connection's own steps of a command need to talk to the service: the loop's client (a
// stop cancels it), the key, the session and the id of the command being answered.
struct Transfer {
    http::Client* client = nullptr;
    std::string cheie;
    std::string sesiune;
    std::string id;
};
// Executes one command of the service as its row in the dispatcher says: the connection's step
// before the hand-off, the hand-off, the step after it.
bool ExecutaComanda(const std::string& fel, const std::string& parametri, const Transfer& t, std::string* rezultat,
                    std::string* eroare);  // firul legaturii
bool Permis(const std::string& json);      // orice fir
// Seconds the connection waits for the main thread.
int TermenPentru(const std::string& fel);  // orice fir

// ---- the chosen project folder ----
std::string DosarAles(const std::string& cod);  // fir principal

}  // namespace legatura
