/*
 * Looks up names in Archicad by index: NumeAtribut returns an attribute's name as text, NumePiesa
 * writes a library part's name into the open object.
 */
#include "Comenzi/Nume.hpp"

#include "Platforma/Platforma.hpp"
#include "Raspuns/Raspuns.hpp"

namespace comenzi {

using raspuns::Cheie;
using raspuns::Scriitor;
using raspuns::Utf8;

// Empty on failure, which callers test to leave the member out.
std::string NumeAtribut(API_AttrTypeID tip, const API_AttributeIndex& index) {
    API_Attribute a{};
    GS::UniString nume;
    a.header.typeID = tip;
    a.header.index = index;
    a.header.uniStringNamePtr = &nume;
    if (ACAPI_Attribute_Get(&a) != NoError) return {};
    return Utf8(nume);
}

void NumePiesa(Scriitor& w, Int32 libInd) {
    if (libInd <= 0) return;
    API_LibPart piesa{};
    piesa.index = libInd;
    GSErrCode cod = ACAPI_LibraryPart_Get(&piesa);
    // The caller owns this location, so it is released before the result is checked.
    delete piesa.location;
    if (cod == NoError) Cheie(w, "obiect", Utf8(GS::UniString(piesa.docu_UName)));
}

}  // namespace comenzi
