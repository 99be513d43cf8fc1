// What the files of the connection's folder share and nobody else reads: the fields of the shared
// state and the connection's clock. Code outside this folder reads the state through Stare.hpp.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace legatura {

// The fields of the state that both threads read, all under `lacat` (kept by Stare.cpp).
extern std::string versiuneArchicad;
extern std::string proiectCurent;
extern std::string amprentaCurenta;
extern std::string caleCurenta;
extern std::string dosarProjectInfo;
extern std::string dosarServer;
extern std::string sesiuneComuna;
// The session the loop holds now; empty while it has none (before the hello, after a failure or a
// refusal, when stopped).
extern std::string sesiuneActiva;
extern bool proiectSchimbat;
// Moves on at every project event (ProiectSchimbat): a request runs on the project it was taken on
// while the number holds.
extern std::uint64_t proiectulNr;
// The project the service knows (name + "|" + fingerprint), as the loop last told it; empty while the
// loop has told none.
extern std::string proiectStiut;

// The time `secunde` from now; tests shorten every wait of the connection with VELTO_PROBA_SCARA_TIMP.
std::chrono::steady_clock::time_point Termen(double secunde);  // orice fir
// The soak harness shortens the time-outs of the connection's requests with VELTO_PROBA_SCARA_HTTP.
double ScaraHttp();  // orice fir
// The service's address came from VELTO_SERVER: a test service.
bool CuProba();  // orice fir
// A copy of a field, taken under `lacat`.
std::string Copie(const std::string& camp);  // orice fir
// What CheiaPentru gives for a key already read.
std::string CheiaDeTrimis(const std::wstring& adresa, std::string k);  // orice fir

}  // namespace legatura
