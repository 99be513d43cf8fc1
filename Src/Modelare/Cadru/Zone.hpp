// The room layer: a story's zones as plain values, a room found by its name or number, a point
// inside a room, new automatic zones traced by Archicad around a point, and rooms rebuilt after
// their walls changed.
#pragma once

#include <string>
#include <vector>

#include "Gazda.hpp"

namespace modelare {

// One zone of a story.
struct Zona {
    API_Guid guid{};
    std::string nume;               // UTF-8, as Archicad keeps it
    std::string numar;              // UTF-8, as Archicad keeps it
    std::vector<API_Coord> contur;  // the outer contour without its closing point; empty when unreadable
    bool manuala = false;           // drawn as a polygon, not traced from the walls
    API_Coord punct{};              // reference point (automatic) or stamp position (manual)
    API_AttributeIndex categorie{};
    double arie = 0;  // m², of the outer contour
    Int16 etaj = 0;
};

// Every zone of the story, in Archicad's list order; unreadable zones are left out.
std::vector<Zona> ZoneleEtajului(Int16 etaj);  // fir principal
// The one zone of the story whose name or number is `text` (case, spaces and Romanian diacritics
// not counting); "" and `*out` filled, or the refusal for the assistant. What it found is noted as
// read ("încăperea „Living”" or "încăperea nr. 3": its GUID), so that rooms that swapped names since
// the proposal are told apart.
std::string ZonaDupaNume(Int16 etaj, const std::string& text, Zona* out);  // fir principal
// Lower case ASCII, Romanian diacritics (comma and cedilla forms) dropped, spaces collapsed and trimmed.
std::string Pliaza(const std::string& text);  // orice fir
// Even-odd test over the outer contour.
bool InZona(const API_Coord& punct, const Zona& zona);  // orice fir

// A new zone for the room operations and the "incapere" kind: its record and memo, made and
// created the same way whoever asks.
class ZonaNoua {
public:
    ZonaNoua() = default;
    ~ZonaNoua();  // fir principal
    ZonaNoua(const ZonaNoua&) = delete;
    ZonaNoua& operator=(const ZonaNoua&) = delete;

    // From the Zone tool's defaults on `etaj`; the memo keeps only the stamp's parameters.
    GSErrCode DinImplicite(Int16 etaj);  // fir principal
    // From an existing zone's own record and memo; only its polygon goes.
    GSErrCode DinZona(const API_Guid& zona);  // fir principal
    // Traced by Archicad from the walls around `p`, which becomes its reference point and stamp position.
    void LaPunct(const API_Coord& p);  // orice fir
    // Name and number, cut at 255 and 31 UTF-16 units without splitting a character.
    void Nume(const GS::UniString& nume, const GS::UniString& numar);  // orice fir
    // Creates it with the auto-texts off, on its own story when `peEtajulEi` (the current story
    // comes back after), and Archicad's "No closed polygon" alert answered. `faraContur` tells
    // whether the alert came; a zone Archicad made all the same is deleted, and the code is then
    // the invalid-polygon one. On success the new GUID is in `e.header.guid`.
    GSErrCode Creeaza(bool peEtajulEi, bool& faraContur);  // fir principal

    API_Element e{};
    API_ElementMemo memo{};
};

// A room's name as a request gives it (`numit`: "`nume`"): the one check of a new name, and at most
// the 255 UTF-16 units a room's name holds ("numele e prea lung"); "" when it may be given.
std::string NumeDeZona(const std::string& nume, const std::string& numit);  // orice fir

// An automatic zone on `etaj` traced around `punct`, from the Zone tool's defaults; Archicad's code,
// the new GUID in `*out` on success.
int ZonaAutomata(Int16 etaj, const API_Coord& punct, const std::string& nume, const std::string& numar,
                 const API_AttributeIndex* categorie, API_Guid* out);  // fir principal
// A room made in the place of `vechi` (merged under a new name, or one half of it split): an
// automatic zone traced around `punct` from `vechi`'s own record, so that it keeps its layer,
// renovation status, category and settings, with the name and number given. Archicad's code, the
// new GUID in `*out` on success. What the user gave `vechi` beside its record passes through PreiaDatele.
int ZonaInLocul(const Zona& vechi, const API_Coord& punct, const std::string& nume, const std::string& numar,
                API_Guid* out);  // fir principal

// A room made in the place of `vechi` (traced again, merged, split) takes over what the user gave
// the old one beside its record: its classification items and the property values set on it.
// Archicad's first refusal; what went before it stays on `nou`, which the caller then deletes.
GSErrCode PreiaDatele(const API_Guid& vechi, const API_Guid& nou);  // fir principal
// What of `pierduta`'s classification items and property values `ramasa` does not hold, for a
// sentence ("1 valoare de proprietate și 2 clasificări"); "" when nothing is lost. Noted into the
// effect being recorded, so that what goes cannot grow after the proposal unseen.
std::string DateNepreluate(const Zona& pierduta, const Zona& ramasa);  // fir principal

// The automatic zones of the story (those of `alese` only, when it is not empty) traced again at
// their reference points, each with its record, classes and property values. A room is replaced
// only once its new zone traced and took them; one that does not stays as it was and is named in the
// result. Area changes above 0.05 m² go to `raportArii`, the new GUIDs to `guiduriNoi` (each may be
// null).
std::string RefaZonele(Int16 etaj, const std::vector<API_Guid>& alese, std::string* raportArii,
                       std::vector<API_Guid>* guiduriNoi);  // fir principal
// The rooms RefaZonele traces again, noted into the effect being recorded: their list as read, and
// each as deleted (its GUID changes and what hangs on it is lost). How many: the rooms, and the
// labels that go with them.
Int32 NoteazaRefacerea(Int16 etaj, const std::vector<API_Guid>& alese);  // fir principal
// How RefaZonele's result begins when Archicad refused to delete the old zones (nothing changed).
extern const char* const kRefacereRefuzata;

}  // namespace modelare
