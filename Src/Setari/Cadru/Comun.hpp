// What the settings domains share beyond the answer toolkit: counting the model's elements that
// use a setting, and what a change does to attributes and elements, noted into the effect being
// recorded (efect) while it is prepared.
#pragma once

#include <string>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"

namespace setari {

using raspuns::Scriitor;

// The number of the model's elements that pass `test`, counted up to `limita` at most, and with
// `guiduri` those elements:
//   int n = setari::NumaraElemente(Test, &context, 100000);
struct NumaraElemente {
    using Test = bool (*)(const API_Elem_Head& cap, void* context);  // fir principal
    static const std::vector<API_ElemTypeID>& Tipuri;                // the element types walked, in order

    NumaraElemente(Test test, void* context, int limita, std::vector<API_Guid>* guiduri = nullptr);  // fir principal
    // NOLINTNEXTLINE: reads as a function's result
    operator int() const { return numar; }  // orice fir

private:
    int numar = 0;
};

// ---- the effect of a change ----

// The attributes of the kind whose names, as Atributele gives them, match `tipar` (* and ?), in
// the host's order: each noted as found, and the whole list as one fact, so that an attribute
// that comes to match it later is seen too. While a request is prepared, under the names its
// earlier operations leave them (lot::Acum), without those they delete.
std::vector<atribute::Atribut> DupaTipar(API_AttrTypeID tip, const std::string& tipar);  // fir principal

// The model's elements that use the attribute as the host counts them when it goes: those on a
// layer, the lines and fills drawn with a line type or fill, the walls, slabs, roofs and shells
// built of a composite or building material, the walls of a profile, the zones of a category.
std::vector<API_Guid> CuAtributul(API_AttrTypeID tip, API_AttributeIndex index);  // fir principal

// The elements that go or change with a change (`unde`: "de pe stratul „X”"): their list, their
// number and the stories they stand on. Nothing for an empty list.
void CuElementele(const std::string& unde, const std::vector<API_Guid>& elemente);  // fir principal

// An attribute deleted, named as the project spells it: deleted in the effect, project-wide, and
// the elements that go with it (on a layer) or move to another attribute (any other kind) noted
// with their stories. `index` 0: an attribute an earlier operation of the request makes. Returns
// the number of those elements.
int AtributSters(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex index);  // fir principal

// The name of what takes a deleted attribute's place in what used it, as the host picks it: the
// first of its kind that remains once the request's earlier operations are applied, a solid line
// type among line types. Empty for a profile (its elements fall
// back to a basic structure) and when nothing of the kind remains. What it found is noted into the
// effect being recorded, so a "da" whose replacement differs is refused.
std::string Inlocuitor(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex sters);  // fir principal

// The tools whose defaults name the attribute, as "implicitele uneltei Perete", in type order.
std::vector<std::string> UneltePeAtribut(API_AttrTypeID tip, API_AttributeIndex index);  // fir principal

// What names the attribute: elements, tools' defaults and other attributes (a composite's skins and
// lines, a building material's cut fill and surface, a combination's layer states), as words
// ("3 elemente, implicitele uneltei Perete, compozitul „X”"); "" when nothing does.
std::string Folositori(API_AttrTypeID tip, API_AttributeIndex index);  // fir principal

// A deletion's prepare: the refusal when the attribute is in use and nothing would take its place,
// else "" with `*inlocuitor` the name of what does (empty when nothing).
std::string FaraInlocuitor(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex index,
                           std::string* inlocuitor);  // fir principal

// Deletes the attribute, then checks that nothing names it any more: "" or the sentence that says
// what Archicad refused or what still names it.
std::string StergeAtributul(const API_Attr_Head& cap);  // fir principal

// ---- names within what the host keeps ----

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
