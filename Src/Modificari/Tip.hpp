// A kind of "modifica" as one row: its steps and every question the pipeline asks of it. The row
// is found once, when an operation is prepared, and carried in its record (Operatie::rand), so
// that whatever reads the record after (its apply step, creation from the tools' defaults, the
// plan's check) asks the row, never the table. The table of rows is in Tabel.hpp.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modelare/Cadru/Op.hpp"
#include "Modificari/Operatie.hpp"

namespace modificari {

// A kind's prepare step: empty text, or the refusal for the assistant. Nothing in the model changes.
using Pregatire = std::string (*)(const rapidjson::Value& operatie, Operatie* rec);  // fir principal
// The prepare step of a kind that works on one existing element, handed the element named by "guid".
using PregatireElement = std::string (*)(const rapidjson::Value& operatie, const API_Element& element,
                                         Operatie* rec);  // fir principal
// A kind's apply step: empty text, or the failure for the assistant.
using Aplicare = std::string (*)(Operatie& rec);  // fir principal
// Fills an element of the kind's type, read from its tool's defaults, from the record before it
// is created; `simpla` is set when a composite was traded for a basic structure to get the
// asked thickness.
using Completare = GSErrCode (*)(API_Element& element, API_ElementMemo& memo, const Operatie& rec,
                                 bool& simpla);  // fir principal

struct Tip {
    const char* nume;                              // the operation's "tip", byte for byte
    const char* fraza = nullptr;                   // the kind as a plan names it to the user; null: its own name
    Pregatire pregateste = nullptr;                // null (and no element step): refused as unknown
    PregatireElement pregatesteElement = nullptr;  // set only for the kinds on one existing element
    Aplicare aplica = nullptr;                     // null: not applied by this version
    bool noi = false;                              // makes new elements: takes "strat" and "renovare" for them
    bool cheiProprii = false;                      // "strat" and "renovare" are its own keys, not the common ones
    bool verificaGrosimea = false;                 // the asked "grosime" is read back after applying
    bool stergere = false;                         // deletes its element: no plan covers it, nothing is marked
    bool global = false;  // bound to no story (preferences, attributes): only a plan for every story covers it
    API_ElemTypeID dinImplicite = API_ZombieElemID;  // made from this tool's defaults
    Completare completeaza = nullptr;                // with dinImplicite: the kind's own fields
    // A modelling operation (Modelare/): its own steps on its own record, Operatie::modelare, which
    // `pregateste` and `aplica` (Modificari/Modelari.hpp) run through the framework of Modelare/Cadru.
    modelare::Pas modelarePregateste = nullptr;
    modelare::Pas modelareAplica = nullptr;
    int inMesaj = 0;  // its place in the list of the unknown-kind message, from 1; 0: not named there
};

// The kind as a plan names it to the user: its phrase, else its own name.
inline std::string FrazaRandului(const Tip& t) { return t.fraza != nullptr ? t.fraza : t.nume; }  // orice fir

}  // namespace modificari
