// What the user gave an element beside its record, read back as one line: its classes' ids, then
// its property values set by hand ("Wall | Rezistență la foc: EI 60"); "(lipsă)" without the element.
#pragma once

#include <string>

#include "Gazda.hpp"

namespace proba {

inline std::string DateElement(const API_Guid& g) {
    GS::Array<GS::Pair<API_Guid, API_Guid>> clase;
    if (ACAPI_Element_GetClassificationItems(g, clase) != NoError) return "(lipsă)";
    std::string r;
    for (const auto& c : clase) {
        API_ClassificationItem articol{};
        articol.guid = c.second;
        if (ACAPI_Classification_GetClassificationItem(articol) == NoError) r += (r.empty() ? "" : ", ") + articol.id.ToUtf8();
    }
    GS::Array<API_PropertyDefinition> definitii;
    GS::Array<API_Property> valori;
    if (ACAPI_Element_GetPropertyDefinitions(g, API_PropertyDefinitionFilter_UserDefined, definitii) != NoError ||
        ACAPI_Element_GetPropertyValues(g, definitii, valori) != NoError)
        return r + " | (nu se citesc)";
    std::string p;
    for (const API_Property& v : valori) {
        if (v.isDefault || v.value.variantStatus != API_VariantStatusNormal) continue;
        GS::UniString text;
        ACAPI_Property_GetPropertyValueString(v, &text);
        p += (p.empty() ? "" : ", ") + v.definition.name.ToUtf8() + ": " + text.ToUtf8();
    }
    return r + " | " + p;
}

}  // namespace proba
