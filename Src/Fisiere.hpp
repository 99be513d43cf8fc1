// The search for Archicad files on this computer ("fisiere"): a few well-known folders, or one that
// the user named, walked within a time budget; every file of an answer gets an id ("f3") that later
// commands use in place of its path. Full paths never leave the add-on.
// Safe from any thread: the ids are guarded by `lacat`; a search touches nothing else shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace fisiere {

// A folder where the search starts, and what the answer calls it instead of its path.
struct Radacina {
    std::wstring cale;
    std::wstring eticheta;
};

// One file found, for one search.
struct Gasit {
    std::wstring cale;
    std::wstring nume;
    std::wstring extensie;  // lower case, without the dot
    std::wstring loc;       // the root's label, then "/" and the folder below the root
    std::uint64_t marime = 0;
    std::int64_t modificat = 0;  // seconds since 1970 UTC
};

// The ids handed out since Archicad started; never shrunk. Both maps hold the same pairs.
extern std::mutex lacat;
extern std::map<std::string, std::wstring> caiDupaId;
extern std::map<std::wstring, std::string> idDupaCale;  // lower-cased path -> id

// What a search asks of the system; tests put their own clock, probe and stop.
struct Sistem {
    // Monotonic milliseconds.
    std::function<std::uint64_t()> ms;  // orice fir
    // 0 readable, 1 not, 2 no answer.
    std::function<int(const std::wstring& dosar, unsigned ms)> poateCiti;  // orice fir
    // True: end the walk now.
    std::function<bool()> oprit;  // orice fir
};
// The real clock and probe, and no stop.
Sistem SistemulReal();  // orice fir

inline constexpr std::uint64_t BugetMs = 5000;  // no listing starts later than this after the start
inline constexpr unsigned SondaMs = 2000;       // the longest wait for one root's probe
inline constexpr std::size_t Maxim = 60;        // files in one answer
inline constexpr int Adancime = 6;              // levels of subfolders walked below a root

// The search: the parameters' JSON ("dosar" already absolute), the open project's file (empty when
// never saved). Returns the answer's JSON; throws raspuns::Eroare for bad input.
std::string Cauta(const std::string& parametri, const std::wstring& caleProiect,
                  const Sistem& sistem = SistemulReal());  // orice fir
// The path of a file that a search of this run handed out under `id` (exact match).
bool Calea(const std::string& id, std::wstring* cale);  // orice fir
// The text with the letters A to Z lower-cased, every other byte kept.
std::string MiciAscii(std::string text);  // orice fir
// Lower case, then the Romanian letters with diacritics folded to their plain letters.
std::wstring FaraDiacritice(std::wstring text);  // orice fir

}  // namespace fisiere
