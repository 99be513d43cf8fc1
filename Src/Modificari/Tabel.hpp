// The kinds of "modifica": one row per "tip", with all that is known about it. The pipeline's own
// kinds, "setare", the modelling operations and "sterge" are rows of this one table. Every list of kinds (the unknown-kind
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

// Every kind, in its fixed order: the pipeline's own, "setare", the modelling operations, "sterge".
// A new kind is its own file and one row here (the README says which).
extern registru::Tabel<Tip> Tipuri;

// Tests only: while it lives, a kind looked up before the table's own.
using TipDeProba = registru::DeProba<Tip, Tipuri>;

// The kind named `tip`, byte for byte; none for a kind no row names.
std::optional<Tip> Gaseste(const std::string& tip);  // orice fir
// Every kind, in the table's order ("sterge" last, after the tests' rows).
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

// Whether a row of a modelling operation names the kind.
bool EModelare(const std::string& tip);  // orice fir
// Whether a prepared record is a modelling operation's, by the row it carries.
bool EModelare(const Operatie& rec);  // orice fir
// A modelling operation alone, by its "tip", into its own record, as the tests and benchmarks run
// it without the pipeline (modelare::Aplica applies it after): "operație necunoscută" when no row
// of a modelling operation bears the name.
std::string PregatesteModelare(const rapidjson::Value& operatie, modelare::Op* op);  // fir principal

// Prepares one entry of "operatii" into `rec` by its kind's row, found here once and carried in
// `rec.rand`: empty text, or the refusal. Nothing changes in the model.
std::string PregatesteTip(const rapidjson::Value& operatie, Operatie* rec);  // fir principal
// Applies one prepared record by the row it carries: empty text, or the failure for the assistant.
// Runs inside the request's undoable command (or right after it for the records marked so).
std::string Aplica(Operatie& rec);  // fir principal

}  // namespace modificari
