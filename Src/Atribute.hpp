// Attributes, working units and classifications: the "atribute" and "preferinte" commands, and
// the lookups by name that the preparation of changes uses.
#pragma once

#include <string>
#include <vector>

#include "Gazda.hpp"

namespace atribute {

struct Fel {
    const char* cheie;
    API_AttrTypeID tip;
};
// The attribute kinds that "atribute" lists, in the order of its answer.
extern const Fel Feluri[9];

struct Lungime {
    const char* nume;
    API_LengthTypeID cod;
};
// The metric length units; row i holds code i.
extern const Lungime Lungimi[4];

// "atribute" and "preferinte"; throw comenzi::Eroare.
std::string Lista(const std::string& parametri);  // fir principal
std::string Preferinte();                         // fir principal

// An attribute of the kind whose name equals `nume` ignoring case; the record is copied out
// (its name pointer cleared) only when found.
bool DupaNume(API_AttrTypeID tip, const std::string& nume, API_Attribute* out);  // fir principal
// Every attribute of the kind whose name equals `nume` ignoring case, in the host's order, with
// its name as the project spells it (records with their name pointer cleared).
struct Potrivire {
    API_Attribute rec;
    std::string nume;
};
std::vector<Potrivire> TotiDupaNume(API_AttrTypeID tip, const std::string& nume);  // fir principal
bool UnitateLungime(const std::string& nume, API_LengthTypeID* out);               // orice fir
std::string NumeLungime(API_LengthTypeID cod);                                     // orice fir
// A classification item by system name (empty: every system) and item id or name.
bool Clasa(const std::string& sistem, const std::string& articol, API_Guid* guid, std::string* eticheta);  // fir principal
// Depth-first search of one level of a tree for an item whose id or name, lower-cased, is `text`.
bool CautaInArbore(const GS::Array<API_ClassificationItem>& articole, const GS::UniString& text, API_ClassificationItem* out,
                   int adancime);  // fir principal
// 0 for a text that is no kind's key.
API_AttrTypeID Tip(const std::string& cheie);  // orice fir

}  // namespace atribute
