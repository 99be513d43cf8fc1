/*
 * Writes one user-defined property of an element, chosen by name and, when several share that
 * name, by group. Pregateste reads the current property, puts the new value into a copy and keeps
 * that copy in the record together with an old-to-new sentence. Aplica hands the stored copy to
 * Archicad without searching again.
 */
#include "Modificari/Proprietate.hpp"

#include <cstdio>

#include "Efect.hpp"
#include "Modificari/Comun.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modificari::proprietate {

namespace {

// The new value of a property, by the definition's type; the text shown, or a refusal in `motiv`.
bool ValoareNoua(const rapidjson::Value& v, API_Property& p, std::string* text, std::string* motiv) {
    API_Variant& var = p.value.singleVariant;
    // The old value is cleared first, and the type comes from the definition and not from the
    // JSON, so the request can't change what the property holds.
    var = API_Variant{};
    var.type = p.definition.valueType;
    char buf[64];
    switch (p.definition.valueType) {
        case API_PropertyIntegerValueType:
            // RapidJSON counts only 32-bit whole numbers as Int: 3 passes, while 3.0 and
            // 3000000000 are refused.
            if (!v.IsInt()) return *motiv = "proprietatea cere un număr întreg", false;
            var.intValue = v.GetInt();
            *text = std::to_string(var.intValue);
            return true;
        case API_PropertyRealValueType:
            if (!v.IsNumber()) return *motiv = "proprietatea cere un număr", false;
            var.doubleValue = v.GetDouble();
            // The six decimals and the buffer limit affect only the text shown; the value to be
            // written keeps its full precision.
            std::snprintf(buf, sizeof buf, "%f", var.doubleValue);
            *text = buf;
            return true;
        case API_PropertyStringValueType:
            if (!v.IsString()) return *motiv = "proprietatea cere text", false;
            *text = std::string(v.GetString(), v.GetStringLength());
            var.uniStringValue = GS::UniString(*text);
            return true;
        case API_PropertyBooleanValueType:
            if (!v.IsBool()) return *motiv = "proprietatea cere da/nu (true/false)", false;
            var.boolValue = v.GetBool();
            *text = var.boolValue ? "da" : "nu";
            return true;
        // Types without a case above are refused, not converted.
        default:
            return *motiv = "tipul proprietății nu e suportat", false;
    }
}

// The group's name of a definition; its GUID when the groups cannot be read.
std::string Grupul(const API_PropertyDefinition& d, const GS::Array<API_PropertyGroup>& grupuri) {
    for (const auto& g : grupuri)
        if (g.guid == d.groupGuid) return raspuns::Utf8(g.name);
    return raspuns::GuidText(d.groupGuid);
}

// Several definitions of the element answer to the name: "grup" picks one; without it, or when it
// names none of them, the request is refused with the groups, never applied to the first.
std::string AlegeGrupul(const rapidjson::Value& op, const std::string& cerut, GS::Array<API_PropertyDefinition>& alese) {
    GS::Array<API_PropertyGroup> grupuri;
    // If this read fails the list stays empty and Grupul falls back to GUIDs, which `grup` can
    // then match as well.
    ACAPI_Property_GetPropertyGroups(grupuri);
    std::string grup = raspuns::TextIntreg(op, "grup");
    GS::Array<API_PropertyDefinition> dinGrup;
    std::string lista;
    for (const auto& d : alese) {
        std::string g = Grupul(d, grupuri);
        if (!grup.empty() && MicAscii(g) == MicAscii(grup)) dinGrup.Push(d);
        // Each candidate's group is listed, matching or not, so the refusal can show the full
        // choice: groups A and B give „A”, „B”.
        lista += (lista.empty() ? "„" : ", „") + g + "”";
    }
    // Exactly one match is required; two definitions whose groups have the same name are still
    // refused.
    if (dinGrup.size() == 1) {
        alese = dinGrup;
        return {};
    }
    return "proprietatea „" + cerut + "” e în mai multe grupuri (" + lista + "); dă și `grup` cu numele grupului";
}

}  // namespace

std::string Pregateste(const rapidjson::Value& op, const API_Element& e, Operatie* rec) {
    auto nume = op.FindMember("proprietate");
    // `valoare` is checked here because op["valoare"] below requires the member to exist.
    if (nume == op.MemberEnd() || !nume->value.IsString() || !op.HasMember("valoare"))
        return "la proprietate dai `proprietate` (numele ei) și `valoare`";
    std::string cerut(nume->value.GetString(), nume->value.GetStringLength());
    GS::Array<API_PropertyDefinition> definitii;
    if (ACAPI_Element_GetPropertyDefinitions(e.header.guid, API_PropertyDefinitionFilter_UserDefined, definitii) != NoError)
        return "proprietățile elementului nu se pot citi";
    GS::Array<API_PropertyDefinition> alese;
    // Names are compared after MicAscii on both sides, and all matches are kept so that a shared
    // name is noticed.
    for (const auto& d : definitii)
        if (MicAscii(raspuns::Utf8(d.name)) == MicAscii(cerut)) alese.Push(d);
    if (alese.empty()) return "elementul nu are proprietatea „" + cerut + "”";
    if (alese.size() > 1)
        if (std::string m = AlegeGrupul(op, cerut, alese); !m.empty()) return m;
    GS::Array<API_Property> valori;
    if (ACAPI_Element_GetPropertyValues(e.header.guid, alese, valori) != NoError || valori.empty())
        return "valoarea proprietății nu se poate citi";
    API_Property p = valori.front();
    efect::Citit("proprietatea " + raspuns::Ghilimele(cerut), raspuns::GuidText(p.definition.guid));
    // These two refusals come before the new value is looked at: a calculated property cannot be
    // written, and ValoareNoua fills only a single value.
    if (!p.definition.canValueBeEditable) return "proprietatea e calculată (nu se poate scrie)";
    if (p.definition.collectionType != API_PropertySingleCollectionType)
        return "proprietatea are o listă de valori; deocamdată se scriu doar text, număr, da/nu";
    GS::UniString vechi;
    // Without a normal value the old text stays empty, and the sentence shows „” before the arrow.
    if (p.value.variantStatus == API_VariantStatusNormal) ACAPI_Property_GetPropertyValueString(p, &vechi);
    std::string nou;
    std::string motiv;
    // The value goes into the local copy, so a refusal leaves the record's property untouched.
    if (!ValoareNoua(op["valoare"], p, &nou, &motiv)) return motiv;
    p.value.variantStatus = API_VariantStatusNormal;
    // While a property is marked as default, Archicad uses the definition's default and not the
    // value stored with it, so the mark has to go for the new value to count.
    p.isDefault = false;
    rec->proprietate = p;
    rec->descriere = cerut + ": „" + raspuns::Utf8(vechi) + "” → „" + nou + "” (" + Scurt(e.header.guid) + ")";
    return {};
}

// The target is rec.guid, which has to be filled in outside Pregateste, since that sets only the
// property and the sentence.
std::string Aplica(Operatie& rec) { return Rezultat(ACAPI_Element_SetProperty(rec.guid, rec.proprietate)); }

}  // namespace modificari::proprietate
