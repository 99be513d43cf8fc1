// The command "harta_sub": a satellite picture under the project, on a layer of the add-on's
// own, placed or removed as one undoable step without asking, and the state of it together with
// the view's trace reference.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace harta_sub {

// Answers "stare", "pune" or "scoate"; throws raspuns::Eroare for a refusal.
std::string Executa(const std::string& parametri);  // fir principal

// The bytes of strict base64 (RFC 4648 alphabet, padding only at the end, white space skipped);
// false for any other character or a malformed end, or above `maxim` bytes.
bool DinBase64(std::string_view text, std::size_t maxim, std::vector<unsigned char>* octeti);  // orice fir
// What the check of a picture found: one whole JPEG image that libjpeg can read, of sensible size;
// anything else; a picture that would need more memory to read than a map picture may take; one of
// more scans than any encoder writes (each scan is a pass over the whole picture); or a reading
// stopped because the connection gave the command up.
enum class Jpeg { Da, Nu, PreaMare, PreaMulteScanari, Parasita };
// The scans a picture may have.
inline constexpr int ScanariMaxime = 500;
// `*scanari` (when given): the scans begun before the reading ended.
Jpeg CitesteJpeg(const std::vector<unsigned char>& octeti, int* scanari = nullptr);  // orice fir
bool EJpeg(const std::vector<unsigned char>& octeti);                                // orice fir

}  // namespace harta_sub
