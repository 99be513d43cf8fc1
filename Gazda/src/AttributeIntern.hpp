// What the host's attribute files take from its attributes (Attribute.cpp).
#pragma once

#include "Model.hpp"

namespace gazda {

// The attribute's definitions in fresh blocks, as ACAPI_Attribute_GetDefExt hands them out.
GSErrCode DefinitiiExt(const Atribut& a, API_AttributeDefExt* defs);

}  // namespace gazda
