// The consent oracle: a "modifica" request prepared on both consent roads (Archicad's dialog and
// the chat's proposal), applied on both, and what the user was told held against what the model
// then holds. It needs no test framework, so that the fuzz target runs it as the tests do.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace oracol {

// ---- the model, whole: what the host's project text holds, and the tools' defaults ----

struct ElementVazut {
    std::string text;         // its record as the project text writes it, but for its story
    std::string tip;          // "wall", "zone", ...
    std::string strat;        // its layer's name
    int renovare = 0;         // its renovation status
    std::string clasificari;  // its classification items, as written
    std::string proprietati;  // its property values, as written
    std::string proprietar;   // the wall of an opening
    std::string nume;         // a zone's name
};

// A named thing, by its kind ("stratul", "etajul", "favoritul", ...) and its name.
using Numit = std::pair<std::string, std::string>;

struct Instantaneu {
    std::string text;                              // the project text, without the view's active story
    std::map<std::string, ElementVazut> elemente;  // the floor plan's, by GUID
    std::multiset<Numit> numite;                   // every named thing
    std::map<std::string, std::string> favorite;   // a favourite's record, by name
    std::map<int, std::string> implicite;          // a tool's defaults, by element type
    std::vector<std::string> straturi;             // layer names, for requests drawn at random
    std::vector<std::string> etaje;                // story names, in index order
};

Instantaneu Ia();

// What a change did, found by comparing two pictures of the model.
struct Diferenta {
    std::vector<std::string> sterse, facute, schimbate;  // element GUIDs
    std::vector<std::string> mutate;                     // of schimbate: layer, renovation, classification or property changed
    std::vector<Numit> numiteSterse, numiteFacute;
    std::vector<int> impliciteSchimbate;  // tools whose defaults changed
    std::vector<std::string> favoriteSchimbate;
};

Diferenta Compara(const Instantaneu& inainte, const Instantaneu& dupa);

// ---- one request through both roads ----

struct Drum {
    bool refuzat = false;
    std::string refuz;               // the refusal, when refused
    std::vector<std::string> linii;  // what the user read, line by line
    std::string total, undo;         // its "În total" line and its footer
    std::string raspuns;             // the answer after the yes
    Diferenta diferenta;             // what the yes did to the model
};

struct Verdict {
    Drum dialog, chat;
    std::vector<std::string> greseli;  // each: the invariant, the object, the line
    bool Aplicat() const { return !dialog.refuzat && !chat.refuzat; }
};

// Where a request runs: the project's text and path, and what is set up before (may be empty).
struct Proiect {
    std::string nume;
    std::string text;
    std::string cale;
};

// Prepares and applies `operatii` (a JSON array) on `proiect` after `pregatire` on both roads and
// checks what each road said against what it did; `catEDeschis` runs while the dialog is open.
// The model is left as the chat's "da" made it (the dialog's, when the chat refused).
Verdict Verifica(const Proiect& proiect, const std::function<void()>& pregatire, const std::string& operatii,
                 const std::function<void()>& catEDeschis = {});

// A "modifica" sent as the connection sends it, from a thread of its own while the main thread runs
// Archicad's loop: its answer, or its refusal (false).
bool Executa(const std::string& parametri, std::string* raspuns);

// The checks on their own, for a picture and texts the caller already has.
std::vector<std::string> Liniile(const std::string& text);
std::string ProblemaDeLinie(const std::string& linie);     // "" or why the line may not be shown
std::string ProblemaDeCaractere(const std::string& text);  // the same, whatever its length

// The oracle's stage: the host's main thread, the add-on's resources, every proposal forgotten.
void Pregateste();

}  // namespace oracol
