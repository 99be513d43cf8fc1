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
// that comes to match it later is seen too.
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

// An attribute renamed: a later operation of the request that reads it by its old name is refused.
void AtributRedenumit(API_AttrTypeID tip, const std::string& nume);  // fir principal

}  // namespace setari
