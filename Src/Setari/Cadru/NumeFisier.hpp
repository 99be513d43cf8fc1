// File names and folders that the assistant gives to the domains which write or read project
// files ("transfer", "sablon", "versiune_veche"): what a name may hold, which extension is dropped,
// which folder is accepted, and when an existing file may be replaced.
#pragma once

#include <initializer_list>
#include <string>

namespace setari {

// The refusal of a name that cannot be a file's name.
inline constexpr const char* NumeFisierGresit = "`nume` nu poate avea \\ / : * ? \" < > | (e un nume de fișier)";
inline constexpr std::size_t NumeFisierMaxim = 120;  // bytes

// "" when `nume` may be a file's name: 1 to 120 bytes, none of \ / : * ? " < > |, no control
// character, not made only of dots, not ending in a space or a dot. Otherwise NumeFisierGresit, or
// the refusal of the one check of a new name (raspuns::NumeNou) for what else it holds.
std::string NumeFisierRefuzat(const std::string& nume);  // orice fir

// The name without its last extension when that is one of `proprii` (each with its dot, compared
// ignoring ASCII case): "Casa.velto" gives "Casa", "Casa etapa 2.1" stays whole.
std::string FaraExtensia(const std::string& nume, std::initializer_list<const char*> proprii);  // orice fir

// The folder "unde" given by the assistant: "" and the normalised absolute path in `dosar`, or the
// refusal. A relative path or one holding a control character is refused; so is a folder that
// does not exist ("folderul „…” nu există", also when `unde` is empty).
std::string DosarRefuzat(const std::string& unde, std::string& dosar);  // orice fir

// "" when `cale` may be written: nothing is there, or `suprascrie` is the JSON value true and a
// file or a link is there (a link is replaced itself, never written through). Never the open
// project's own file, however its path is spelt (a link, a hard link): writing there would change
// the project the user goes on working in. Otherwise the refusal, for an existing entry "există
// deja „cale”: alt `nume` sau `suprascrie`: true (cu acordul omului)".
std::string PoateScrie(const std::string& cale, bool suprascrie);  // fir principal

// Notes into the effect being recorded that the operation writes `cale`: the file is read (what is
// there now, so that a "da" that finds another entry there is refused), and written, so that a later
// operation of the request that reads or writes it is refused. When something is there, also that
// writing replaces it: a deletion no plan covers, which Undo does not take back. `*vazuta` keeps
// what is there now (`CeEsteLa`), for the apply step to check after the user's yes. Gives the
// clause the proposal's sentence carries for it ("; înlocuiește fișierul existent „cale”"), empty
// when nothing is there.
std::string NoteazaInlocuirea(const std::string& cale, std::string* vazuta);  // fir principal

// What is at `cale` now, as one value: "" for nothing, else the entry itself (a link is not
// followed) by its place on disk, size and modification time.
std::string CeEsteLa(const std::string& cale);  // orice fir
// After the user's yes: the refusal when the entry at `cale` is no longer `vazuta`, what the user
// was shown (one that appeared, went or was rewritten meanwhile); empty when it is the same.
std::string SchimbataDupaIntrebare(const std::string& cale, const std::string& vazuta);  // orice fir

}  // namespace setari
