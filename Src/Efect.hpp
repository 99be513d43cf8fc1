// What one change of the model does, as its prepare step works it out: what it read of the model
// and depends on, where it acts, how much it makes or changes, whether it deletes or overwrites
// anything and whether it is bound to no story. The user agrees to this effect, on every road: a
// stored chat proposal keeps it and a "da" whose fresh preparation gives another is refused; a work
// plan covers a change only from it; the dialog shows it.
//
// The look-ups shared by every kind (stories, elements, the selection, rooms, attributes, library
// parts, layouts and views, files) note what they read into the effect being recorded, so no
// operation lists its facts by hand:
//   efect::Efect e;
//   { efect::Inregistrare r(e); PregatesteTip(op, &rec); }
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"

namespace efect {

// One thing read: its subject as the user reads it ("etajul 1", "materialul „Tencuială”") and what
// it was ("„Etaj”, la 3,00 m"). A value that is a fingerprint is not shown, only said to differ.
struct Fapt {
    std::string despre;
    std::string valoare;
    bool arata = true;
    bool operator==(const Fapt&) const = default;
};

// An element the host deletes along with another (a wall's door), kept by its kind and GUID so
// that the dialog can name it or count it.
struct Insotit {
    API_ElemTypeID tip = API_ZombieElemID;
    API_Guid guid = APINULLGuid;
    bool operator==(const Insotit&) const = default;
};

struct Efect {
    std::vector<Fapt> citite;       // what it read of the model, each subject once, in reading order
    std::vector<Fapt> context;      // what it took from where the user stood: the active story, the selection, a read's id
    std::vector<Int16> etaje;       // the stories it creates, changes or deletes elements on, the stories it moves included
    std::vector<Int16> mutate;      // of those, the stories it only moves (a height above, a story inserted below)
    std::vector<Int16> deElemente;  // the stories of the elements it looked up: known by those elements, not by name or level
    bool areEtaje = false;          // the step said where it acts (else the pipeline's default: the operation's story)
    Int32 elemente = 0;             // elements made or changed, with those the host makes or deletes along
    bool areElemente = false;       // the step counted them (else the pipeline's default)
    Int32 atribute = 0;             // attributes it creates
    bool distructiv = false;        // deletes or overwrites something: never covered by a plan
    bool global = false;            // bound to no story: covered only by a plan for every story
    bool faraUndo = false;          // Undo does not take it back (wholly or in part)
    std::vector<Fapt> schimbate;    // subjects it deletes, renames or moves: {despre, "șters" / "redenumit" / "mutat"}
    std::vector<Insotit> cuEl;      // what the host deletes along, shown to the user ("fereastra … din el")
    // Every element it deletes, those the host deletes along included, and of those it changes,
    // the ones it lists (what moves off a deleted attribute). Not kept beside a stored proposal (the
    // lists they come from are noted as read): the request's later items are prepared without what
    // it deletes, and count once what it changes.
    std::vector<API_Guid> luate;
    std::vector<API_Guid> atinse;
};

// While it lives, the look-ups of the main thread note what they read into `e`. With `reluare`
// (the context a stored proposal recorded), the look-ups of the context give back what was recorded
// instead of reading it again: the "da" is prepared, and applied, where the user stood.
class Inregistrare {
public:
    explicit Inregistrare(Efect& e, const std::vector<Fapt>* reluare = nullptr);  // fir principal
    ~Inregistrare();                                                              // fir principal
    Inregistrare(const Inregistrare&) = delete;
    Inregistrare& operator=(const Inregistrare&) = delete;

private:
    Efect* inainte_;
    const std::vector<Fapt>* reluareInainte_;
};

// Whether an effect is being recorded now.
bool Activ();  // fir principal

// The shared look-ups' notes; nothing without a recording. A subject noted twice keeps its first value.
void Citit(const std::string& despre, const std::string& valoare, bool arata = true);  // fir principal
// A value of the user's context (`cheie`): while a stored proposal is prepared again, the recorded
// value; else none, and the look-up reads it and gives it to Context.
std::optional<std::string> DinContext(const std::string& cheie);     // fir principal
void Context(const std::string& cheie, const std::string& valoare);  // fir principal

// An element looked up by its GUID, noted with its kind and story: "elementul <GUID>" is "peretele
// de pe etajul 1"; none: "lipsă".
void Element(const API_Guid& guid, const API_Elem_Head* cap);  // fir principal

// The operation's own notes of where it acts and how much.
void PeEtaj(Int16 etaj);  // fir principal
// A story the change moves or renumbers without acting on its elements.
void MutaEtaj(Int16 etaj);   // fir principal
void Elemente(Int32 numar);  // fir principal
void Atribute(Int32 numar);  // fir principal
void Global();               // fir principal
void FaraUndo();             // fir principal
// Deletes or overwrites what the subject names; `cum` is "șters" (or "înlocuit"), the subject as read.
void Sterge(const std::string& despre, const std::string& cum = "șters");  // fir principal
// Renames or moves what the subject names, without deleting it.
void Schimba(const std::string& despre, const std::string& cum);  // fir principal
// An element the host deletes along with the one deleted; each once.
void CuEl(API_ElemTypeID tip, const API_Guid& guid);  // fir principal
// Elements the change deletes, whoever names them: the one it names, those that go along.
void Ia(const API_Guid& element);                // fir principal
void Ia(const std::vector<API_Guid>& elemente);  // fir principal
// Elements the change changes, listed.
void Atinge(const std::vector<API_Guid>& elemente);  // fir principal

// While a request is applied, the index now of the story that was `index` before the request: its
// own earlier operations may have inserted, deleted or moved stories (none: deleted). Outside, or
// before any such change, `index` itself. The story readers of every kind go through it.
std::optional<Int16> EtajAcum(Int16 index);  // fir principal
// Set by the pipeline while it applies a request; cleared (nullptr) after.
void UrmaresteEtajele(std::function<std::optional<Int16>(Int16)> harta);  // fir principal

// A list of elements as one value: their number and a fingerprint of their GUIDs.
std::string Amprenta(const std::vector<API_Guid>& elemente);  // orice fir

// The effect as JSON, kept beside a stored proposal, and read back; false for a text that is not one.
void Scrie(rapidjson::Value& iesire, const Efect& e, rapidjson::Document::AllocatorType& a);  // orice fir
bool Citeste(const rapidjson::Value& intrare, Efect* e);                                      // orice fir

// The first way the fresh effect `acum` differs from the proposal's `atunci`, as a sentence for the
// assistant ("de la propunere, etajul 1 e „Mezanin”, nu „Etaj”"); empty when they agree.
std::string Diferenta(const Efect& atunci, const Efect& acum);  // orice fir

}  // namespace efect
