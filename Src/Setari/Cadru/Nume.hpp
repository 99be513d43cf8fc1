// Names within what the host keeps, and the attributes' names as the request's earlier items
// leave them (renamed, taken, looked up under their name now).
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Atribute/Atribute.hpp"
#include "Gazda.hpp"

namespace setari {

// The refusal when the text under `cheie` is longer, in UTF-16 units, than the host keeps of `ce`
// ("într-un nume de etaj"): "`nume` are 300 de caractere: Archicad păstrează cel mult 255 într-un
// nume de etaj"; "" when it is absent or fits.
std::string PreaLung(const rapidjson::Value& operatie, const char* cheie, UInt32 maxim, const char* ce);  // orice fir
// The same for a text the sentence names as `numit` ("valoarea lui „Adresă”").
std::string PreaLung(const std::string& text, const std::string& numit, UInt32 maxim, const char* ce);  // orice fir
// The names an attribute domain gives or looks up (`nume`, `nume_nou`, `set`), within what the
// host keeps of an attribute's name.
std::string NumeDeAtribut(const rapidjson::Value& operatie);  // orice fir
// The names of an attribute domain's change: within what the host keeps, and for a "modifica",
// a `nume_nou` that names no other attribute of the kind as the request's earlier operations leave
// them (NumeOcupat; a change of letter case only is a rename like any). "" or the refusal.
std::string NumeleAtributului(const rapidjson::Value& operatie, API_AttrTypeID tip, const std::string& actiune);  // fir principal
// The attribute of the kind that `nume` names, ignoring case, once the request's earlier operations
// are applied (one they make or rename to it, or the project's unless they rename or delete it),
// as it is spelled; "" when the name is free.
std::string NumeOcupat(API_AttrTypeID tip, const std::string& nume);  // fir principal

// An attribute renamed: a later operation of the request that reads it by its old name is refused,
// and one that looks it up by its new name, or by a pattern, finds it (DupaNumeAcum, DupaTipar).
void AtributRedenumit(API_AttrTypeID tip, const std::string& nume, const std::string& numeNou);  // fir principal
// The attribute named `nume` once the request's earlier operations are applied: one they rename to
// it (under that name), else the project's own, as DupaNumeAfisat finds it.
bool DupaNumeAcum(API_AttrTypeID tip, const std::string& nume, atribute::Atribut& out);  // fir principal

}  // namespace setari
