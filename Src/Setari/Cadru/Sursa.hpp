// What the domains whose creation copies an attribute share: the attribute a new one starts from
// (the one `din` names, else the first of its type), and its definitions read and released.
#pragma once

#include <rapidjson/document.h>

#include "Atribute/Atribute.hpp"

namespace setari {

// `din` when it is a non-empty text (attributes of the project only, never of the batch), else
// the project's first attribute of the type; false when there is none.
bool Sursa(API_AttrTypeID tip, const rapidjson::Value& operatie, atribute::Atribut& out);  // fir principal

// One attribute's definitions as Archicad gave them (`cod`), released on every path.
struct Definitii {
    API_AttributeDefExt d{};
    GSErrCode cod;
    Definitii(API_AttrTypeID tip, API_AttributeIndex index) : cod(ACAPI_Attribute_GetDefExt(tip, index, &d)) {}  // fir principal
    Definitii(const Definitii&) = delete;
    Definitii& operator=(const Definitii&) = delete;
    ~Definitii() { ACAPI_DisposeAttrDefsHdlsExt(&d); }  // fir principal
};

}  // namespace setari
