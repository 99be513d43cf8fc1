// Self-update of the add-on: the signed offer of the service, the user's consent, the download,
// the installation in place of the add-on for the next start, the start-up clean-up and the usage
// file that says which Archicad versions load this copy.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Http.hpp"

namespace actualizare {

// ---- versions and the signed offer (digests: platforma::Sha256Hex, platforma::AceeasiAmprenta) ----

// True when version `a` (dotted numbers) is newer than `b`; a component too long for 64 bits
// counts as the largest value.
bool MaiNoua(const std::string& a, const std::string& b);  // orice fir
// The signature (r then s, 128 hexadecimal digits) of `text` checks against the update-signing key.
bool SemnaturaBuna(const std::string& text, const std::string& semnaturaHex);  // orice fir
// The text the service signs for an offer.
std::string TextDeSemnat(int major, const std::string& versiune, const std::string& sha256);  // orice fir

// ---- the offer ----

// Acts on the update offer in the hello's answer: checks it, asks the user, downloads, installs
// and tells the outcome. May say hello again and replace `*sesiune`.
void OfertaDeActualizare(http::Client& client, const std::string& cheie, std::string* sesiune,
                         const std::string& raspunsSalut);  // firul legaturii
// What the connection does after each hello: once per process the usage file notes this Archicad,
// then the offer of the hello, if any.
void DupaSalut(http::Client& client, const std::string& cheie, std::string* sesiune,
               const std::string& raspunsSalut);  // firul legaturii

// ---- the usage file ----

void NoteazaFolosirea(int major);  // orice fir
// The add-on's path + ".folosit"; empty when unknown.
std::wstring CaleaFolosirii();           // orice fir
std::map<int, std::int64_t> Folosiri();  // orice fir
// The highest other major version that used this add-on within the last 45 days, or 0.
int AltArchicad(int major);  // orice fir
// UTF-8, for messages.
std::string DosarulAddOnului();  // orice fir

// ---- installation and clean-up ----

// Installs the package in place of the add-on for the next start; empty on success, otherwise
// the reason. `*admin` tells whether it went the administrator's way.
std::string Instaleaza(const std::string& pachet, const std::string& sha256, bool* admin);  // firul legaturii
// Clears the replaced versions, moves stray copies out of the Add-Ons folder and deletes what
// installations stopped before their end left in the temporary folder; the work folder of one that
// still runs, in another Archicad, stays.
void CurataDosarul();  // fir principal
// The folder that keeps replaced versions until the next start; created on demand; empty when unavailable.
std::wstring DosarVechi();  // orice fir
// Moves a file or folder out of the way (the old-versions folder, else the Trash); its new
// location, or empty when it could not be moved.
std::wstring Indeparteaza(const std::wstring& cale);  // orice fir
// Empty when the bundle's code signature is valid and made by the product's team; else the reason.
std::string VerificaSemnatura(const std::wstring& pachet);  // orice fir
// Unpacks the zip file into the folder `dosar` (which must not exist); refuses absolute names,
// ".." and links that lead out, and a package of more than 10,000 entries, an entry of more than
// 128 MiB or more than 256 MiB in all (counted as they come out, whatever the archive claims), a
// path more than 32 deep or more than 1,000 folders made. Entries are streamed to disk; it stops
// when the add-on stops. True on success; on failure nothing stays of `dosar`.
bool Dezarhiveaza(const std::wstring& zip, const std::wstring& dosar);  // orice fir

}  // namespace actualizare
