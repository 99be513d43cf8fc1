// The files that travel between this computer and the user's account, on the connection thread
// around the hand-off: a file id turned back into its path before a command that opens, places or
// sends a file; the upload of exported files and of a template after the main thread produced or
// chose them; the download of a template that the main thread then opens.
#pragma once

#include <string>

#include "Http.hpp"

namespace legatura {

// What the connection's own steps of a command need to talk to the service: the loop's client (a
// stop cancels it), the key, the session and the id of the command being answered.
struct Transfer {
    http::Client* client = nullptr;
    std::string cheie;
    std::string sesiune;
    std::string id;
};

// Upload of an exported file and of a template: the longest a request may take (ms).
inline constexpr unsigned long TimpPlansaMs = 120000;
inline constexpr unsigned long TimpSablonMs = 180000;
// The largest template sent (90 MiB).
inline constexpr unsigned long long SablonMaxim = 94371840ull;

// Steps of the dispatcher's rows (connection thread). "deschide", "importa", "sablon_urca": the
// service's "fisier" id becomes "cale"; only the members the handlers read are kept.
bool ParametriCuCale(const Transfer& t, const std::string& parametri, std::string* noi,
                     std::string* eroare);  // firul legaturii
// After an export: each file of the answer's "fisiere" is uploaded, the answer becomes
// {"trimise", "erori"}. Only files inside the add-on's own export folders are read; a file is
// deleted once the service has it.
bool TrimitePlanse(const Transfer& t, const std::string& rezultat, std::string* iesire,
                   std::string* eroare);  // firul legaturii
// After "sablon_urca": uploads the template that the user agreed to send and checks the digest.
bool UrcaSablonul(const Transfer& t, const std::string& rezultat, std::string* iesire,
                  std::string* eroare);  // firul legaturii
// "sablon_deschide": downloads the template, checks its digest, stores it and hands
// "_sablon_deschide" to the main thread; the stored file is deleted afterwards.
bool DescarcaSablonul(const Transfer& t, const std::string& parametri, std::string* rezultat,
                      std::string* eroare);  // firul legaturii

// The content type that fits a file's first bytes (PDF, PNG, JPEG, IFC, zip; otherwise raw bytes).
const char* TipContinut(const std::string& octeti);  // orice fir
// A downloaded template's name as the main thread may use it: empty when it holds a control or an
// invisible format character (a mark that turns the text around), a path separator, begins with a
// dot or is no valid UTF-8.
std::string NumeSablonSigur(const std::string& nume);  // orice fir
// The parameters of "_sablon_deschide" for the stored file.
std::string ParametriDeschidere(const std::string& temp, const std::string& nume);  // orice fir
// Whether a path names a regular file inside the add-on's own export folders (the per-user
// temporary folder's "VELTO-planse" and "VELTO-ifc"), links resolved.
bool InDosarulDeExport(const std::string& cale);  // orice fir

}  // namespace legatura
