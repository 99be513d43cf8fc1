// Text for the assistant's sentences: quotes, yes and no, notes joined, Archicad's refusal, colours,
// and names compared and matched the way the host lower-cases them. Safe from any thread.
#pragma once

#include <string>
#include <string_view>

#include "Gazda.hpp"

namespace raspuns {

// „text”.
std::string Ghilimele(const std::string& text);  // orice fir
const char* DaNu(bool da);                       // orice fir
// "Archicad a refuzat (cod …)", whatever the code (a step that did not run may give NoError).
std::string RefuzatCuCod(GSErrCode cod);  // orice fir
// "" for NoError, else RefuzatCuCod(cod).
std::string Refuzat(GSErrCode cod);  // orice fir

// A count with its noun as Romanian says it: "1 perete", "2 pereți", "20 de pereți", "101 pereți".
std::string Numarat(long long n, const std::string& unul, const std::string& multe);  // orice fir
// A number as a total reads: from 10,000 on, its digits grouped by three with a space ("428 400"),
// as the Romanian texts write large numbers; below that, as it is ("1135").
std::string Grupat(long long n);  // orice fir
// Numarat, with the number grouped ("428 400 de pereți").
std::string NumaratGrupat(long long n, const std::string& unul, const std::string& multe);  // orice fir

// Two note joiners, side by side: both add after "; " when the note already says something;
// AdaugaTot adds even an empty text, AdaugaFraza adds nothing for an empty sentence.
void AdaugaTot(std::string* nota, const std::string& text);     // orice fir
void AdaugaFraza(std::string* nota, const std::string& fraza);  // orice fir

// ---- characters a name or a line may not hold as they are ----

// A control character (C0, DEL, C1) or the line or paragraph separator: it breaks a line.
bool RupeRandul(char32_t cp);  // orice fir
// An invisible format character (Unicode's class Cf): the marks and controls that turn the writing
// direction, the zero-width spaces and joiners, the soft hyphen, the byte-order mark.
bool Invizibil(char32_t cp);  // orice fir

// Outside text (from the service or a file) made to stand on one line of a dialog: line breaks, tabs
// and every other control character become a space, and the marks that turn or isolate the writing
// direction are dropped, so it cannot pass for the add-on's own lines. Bytes that are not UTF-8 stay.
std::string PeUnRand(const std::string& text);  // orice fir
// Bytes of a composed sentence on its line: a change's sentence in the dialog, the chat and the answers.
inline constexpr std::size_t kLungimeFraza = 600;

// A composed sentence as the user reads it: on one line (PeUnRand) and within kLungimeFraza bytes,
// its names shortened (Incape).
std::string Fraza(const std::string& text);  // orice fir

// A sentence within `maxim` bytes, shortened in the names it quotes („…”), never in its own words:
// the longest names are cut first, all to one length at a character's end, each with "…" inside its
// quotes, so that every clause (what is lost, moved or replaced) stays whole. A sentence whose own
// words pass `maxim` keeps them, with its names cut to "…".
std::string Incape(const std::string& fraza, std::size_t maxim);  // orice fir

// The one check of a name a change gives (to a story, an attribute, a room, a view, a folder, a
// combination...): "" when it may stand between „ and ” on one line of a dialog, else the refusal,
// `numit` the key as the sentence names it ("`nume`"). Give it the text whole (TextIntreg), so that
// a zero byte is refused rather than cut. It refuses what PeUnRand would change ("`nume` are
// caractere de control", or the sentence for a line separator or a direction mark), invisible
// characters (a joiner or a variation selector stays only inside the scripts and signs that need
// it), spaces at either end or only spaces, and the quotes „ ” that the texts put around a name.
// An empty name passes: each kind says whether it takes one.
std::string NumeNou(const std::string& nume, const std::string& numit);  // orice fir

// A name as it came, shown in a refusal: its C0 controls and DEL written out as JSON writes them
// ("perete\u0000x"), on one line and at most 80 bytes, so that a NUL or a line break cannot leave a
// valid name showing.
std::string Vizibil(const std::string& text);  // orice fir

// "#RRGGBB".
std::string CuloareHex(const API_RGBColor& c);  // orice fir
// Six hex digits, "#" optional.
bool CuloareDinHex(const std::string& text, API_RGBColor* out);  // orice fir

// Host Unicode lower-casing, the form names are compared in.
GS::UniString Mici(GS::UniString s);  // orice fir

// ---- matching: "*" any run, "?" one code unit, the rest itself; no escape ----

// The whole text against the whole pattern, ignoring case.
bool Potriveste(const GS::UniString& tipar, const GS::UniString& text);  // orice fir
// UTF-16 read whole (a zero unit is a unit like any other), case counts. Time grows with pattern
// length times text length at most.
bool Glob(std::u16string_view tipar, std::u16string_view text);  // orice fir

}  // namespace raspuns
