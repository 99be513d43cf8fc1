// The connection's shared state as the rest of the add-on reads it: what the status line says, the
// session, the folder the service knows, the service's address and the key sent to it. One mutex
// guards it all; the accessors take it themselves.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

namespace legatura {

// Guards all connection state and the request slot; `semnal` wakes the waits on it.
extern std::mutex lacat;
extern std::condition_variable semnal;
// Set when the connection stops: every wait of the connection thread ends.
extern std::atomic<bool> opreste;

constexpr const char* VersiuneAddOn = "0.9.58";

std::string Stare();                         // orice fir
void SeteazaStare(const std::string& text);  // orice fir
// The id of the last accepted hello; kept after the connection stops or loses it.
std::string Sesiune();  // orice fir
// The session the connection holds now: empty unless it is connected (what the badge and the
// palette's page show).
std::string SesiuneActiva();  // orice fir
// Keeps the id that a new hello gave outside the loop (the update's download says hello again).
void PastreazaSesiunea(const std::string& id);  // orice fir
// The folder the service last named for this project; empty when it named none.
std::string Dosar();  // orice fir
// Takes `cod` as the project's folder when it is the one the service last named; false otherwise.
bool AlegeDosarul(const std::string& cod);  // orice fir
// The open project's file as the connection knows it; empty when unsaved.
std::string CaleaProiectului();  // orice fir
// The major version of the running Archicad (the leading number of its version text), 0 when unknown.
int MajorArchicad();              // orice fir
std::wstring AdresaServerului();  // orice fir
std::wstring Adresa();            // orice fir
// The key to send to `adresa`: the stored key never travels over plain http, only the test key does.
std::string CheiaPentru(const std::wstring& adresa);  // orice fir

}  // namespace legatura
