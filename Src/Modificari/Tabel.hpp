// The kinds of "modifica": one row per "tip", with all that is known about it. The pipeline's own
// kinds, "setare" and "sterge" are rows of this table; each modelling operation is a kind through
// its one row of modelare::Intrari, which carries its columns. Every list of kinds (the unknown-kind
// message, a plan's kinds and their phrases, the kinds on one existing element, the kinds that make
// new elements, creation from the tools' defaults) and every question the pipeline asks of a kind
// is read from the rows, never from a kind's name; a kind's steps live in the file named after it
// (`Modificari/Sterge.cpp` for "sterge").
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modificari/Operatie.hpp"
#include "Modificari/Tip.hpp"
#include "Registru.hpp"

namespace modificari {

// The kinds that are not modelling operations, in their fixed order: the pipeline's own, "setare",
// then "sterge", which is listed after the modelling operations.
extern registru::Tabel<Tip> Tipuri;

// Tests only: while it lives, a kind looked up before the table's own.
using TipDeProba = registru::DeProba<Tip, Tipuri>;

// The kind named `tip`, byte for byte: a row of Tipuri, else the row of modelare::Intrari, seen
// as a kind; none for a kind no row names.
std::optional<Tip> Gaseste(const std::string& tip);  // orice fir
// Every kind, in its fixed order: the pipeline's own, "setare", the modelling operations in the
// order of modelare::Intrari, "sterge" (the tests' rows after those of their table).
std::vector<Tip> Toate();  // orice fir
// Whether the kind's row sets the column, e.g. Are(tip, &Tip::stergere); false for an unknown kind.
bool Are(const std::string& tip, bool Tip::*coloana);  // orice fir
// Whether the row carried by a prepared record sets the column.
bool Are(const Operatie& rec, bool Tip::*coloana);  // orice fir
// Whether a row names the kind: those a plan may name, and the deletion.
bool Cunoscut(const std::string& tip);  // orice fir
// The kind as the user reads it in a plan; the kind itself when it has no phrase or no row.
std::string Fraza(const std::string& tip);  // orice fir
// Works on one existing element ("guid").
bool PeElement(const std::string& tip);  // orice fir
// Only these take "strat" and "renovare".
bool FaceElementeNoi(const std::string& tip);  // orice fir
// The kind that a change counting as a deletion is counted as by an approved plan.
std::string TipulStergerii();  // orice fir
// The refusal of a kind that is not prepared: "operație necunoscută: " + tip + the kinds that work.
std::string Necunoscut(const std::string& tip);  // orice fir

// Prepares one entry of "operatii" into `rec` by its kind's row, found here once and carried in
// `rec.rand`: empty text, or the refusal. Nothing changes in the model.
std::string PregatesteTip(const rapidjson::Value& operatie, Operatie* rec);  // fir principal
// Applies one prepared record by the row it carries: empty text, or the failure for the assistant.
// Runs inside the request's undoable command (or right after it for the records marked so).
std::string Aplica(Operatie& rec);  // fir principal

}  // namespace modificari
