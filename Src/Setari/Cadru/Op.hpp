// The record one settings change fills while it is prepared and applied, and what a read's id
// named when the change was first prepared. A domain's header needs only this, not the table.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Gazda.hpp"

namespace setari {

struct AtributPregatit;

// One settings change of a "modifica" request ("tip": "setare").
struct Op {
    std::string sectiune;         // the domain
    std::string actiune;          // what the domain is asked to do
    std::string propunere;        // the sentence the user agrees to
    std::string nota;             // what did not take or needs the user's attention
    bool distructiv = false;      // deletes something; a plan counts it as a deletion
    Int16 etaj = 0;               // preset to the active story
    bool inAfaraPasului = false;  // applied after the request's shared undoable step
    std::string amprenta;         // what prepare saw of a file the apply step reads again (SHA-256)
    std::string tintaVazuta;      // what prepare saw at the file it writes (NoteazaInlocuirea); checked after the yes
    // "etaje": the story the user saw, by name and level; the change is applied to that story only.
    bool areEtajVazut = false;
    std::string etajVazutNume;
    double etajVazutCota = 0;
    // "renovare": the elements the proposal counted, taken once at prepare.
    bool areElemente = false;
    std::vector<API_Guid> elemente;
    // The folder or file that an id of a read ("b3", "a2", "f1") named when the change was first
    // prepared, as the user was shown it (DupaId). Apply works on it, never on what a later read
    // gave the same id; a stored chat proposal keeps it in the context of its effect, and its
    // prepare after the yes reads it back from there.
    struct Gasit {
        std::string cale;  // UTF-8 path
        std::string nume;
        std::string unde;
    } gasit;
    // An attribute domain's: what its prepare found, which its apply acts on (Atribut.hpp).
    std::shared_ptr<const AtributPregatit> atribut;
};

// What a read's id ("b3", "a2", "f1") named, found by `cauta`, as the change's context: while a
// stored proposal is prepared again (and applied), what the id named when it was proposed, whatever
// a later read gave the same id. False when the id names nothing.
bool DupaId(const std::string& id, const std::function<bool(const std::string&, Op::Gasit*)>& cauta,
            Op::Gasit* gasit);  // fir principal

}  // namespace setari
