/*
 * Keeps the project's property groups and definitions as two flat lists, where a definition names
 * its group by guid and the elements hold their values by the definition's guid. Calls pass
 * through Intrare first and return its error unchanged. Those that change something check
 * everything, then note the old state for undo, then touch the lists; noting any later would
 * record the change itself. Deleting works downwards, so that no value is left for a definition
 * that is gone.
 */
#include "Property.hpp"

#include <algorithm>

#include "Model.hpp"

using namespace gazda;

namespace {

// The pointer leads into the vector itself, so it is good only until a group is added or erased.
// Null when no group has the guid.
API_PropertyGroup* Grupul(const API_Guid& g) {
    auto& v = P().grupuriProprietati;
    auto it = std::find_if(v.begin(), v.end(), [&](const API_PropertyGroup& x) { return x.guid == g; });
    return it == v.end() ? nullptr : &*it;
}

bool DefinitiaE(const DefinitieProprietate& d, const API_Guid& g) { return d.def.guid == g; }

// Undo puts groups, definitions and the elements' values back as they were.
void NoteazaProprietatile() {
    // Values are noted by element guid and not by pointer, so undo looks each element up again and
    // passes over one that isn't found. Elements without values are left out: the calls here only
    // ever take values away, so those have nothing to get back.
    std::vector<std::pair<API_Guid, std::vector<std::pair<API_Guid, std::optional<API_Variant>>>>> valori;
    for (const auto& b : P().baze)
        for (const auto& e : b->elemente)
            if (!e->proprietati.empty()) valori.emplace_back(e->Guid(), e->proprietati);
    // The captures copy both lists as they are at this moment, which is why callers run this
    // before their change.
    Noteaza([grupuri = P().grupuriProprietati, definitii = P().proprietati, valori] {
        P().grupuriProprietati = grupuri;
        P().proprietati = definitii;
        for (const auto& [g, v] : valori)
            if (Element* e = GasesteElement(g)) e->proprietati = v;
    });
}

// The elements' values of the definitions that `sterse` names go with them.
template <class F>
void StergeDefinitii(F sterse) {
    // The guids are gathered before the erase, since afterwards nothing tells which values
    // belonged to the erased definitions. The predicate runs twice over the list and must answer
    // the same both times.
    std::vector<API_Guid> guiduri;
    for (const auto& d : P().proprietati)
        if (sterse(d)) guiduri.push_back(d.def.guid);
    std::erase_if(P().proprietati, sterse);
    // Goes through every database, not just the current one, because elements of any of them may
    // hold a value.
    for (const auto& b : P().baze)
        for (const auto& e : b->elemente)
            std::erase_if(e->proprietati,
                          [&](const auto& p) { return std::find(guiduri.begin(), guiduri.end(), p.first) != guiduri.end(); });
}

}  // namespace

GSErrCode ACAPI_Property_GetPropertyGroups(GS::Array<API_PropertyGroup>& groups) {
    if (GSErrCode err = Intrare("ACAPI_Property_GetPropertyGroups"); err != NoError) return err;
    groups.Clear();
    for (const auto& g : P().grupuriProprietati) groups.Push(g);
    return NoError;
}

GSErrCode ACAPI_Property_GetPropertyDefinitions(const API_Guid& groupGuid, GS::Array<API_PropertyDefinition>& definitions) {
    if (GSErrCode err = Intrare("ACAPI_Property_GetPropertyDefinitions", &groupGuid); err != NoError) return err;
    // Checked before the Clear, so an unknown group leaves the caller's array as it was.
    if (Grupul(groupGuid) == nullptr) return APIERR_NOTFOUND;
    definitions.Clear();
    for (const auto& d : P().proprietati)
        if (d.def.groupGuid == groupGuid) definitions.Push(d.def);
    return NoError;
}

GSErrCode ACAPI_Property_CreatePropertyGroup(API_PropertyGroup& group) {
    if (GSErrCode err = Intrare("ACAPI_Property_CreatePropertyGroup"); err != NoError) return err;
    if (group.name.IsEmpty() || group.groupType != API_PropertyCustomGroupType) return APIERR_BADPARAMETERS;
    auto& v = P().grupuriProprietati;
    // The name is compared with all groups, custom or not, and the comparison is exact.
    if (std::any_of(v.begin(), v.end(), [&](const API_PropertyGroup& g) { return g.name == group.name; }))
        return APIERR_NAMEINUSE;
    // Replaces whatever guid the caller passed in; the caller reads the new one from the same
    // structure.
    group.guid = GS::Guid::Generate().ToAPIGuid();
    NoteazaProprietatile();
    v.push_back(group);
    return NoError;
}

GSErrCode ACAPI_Property_CreatePropertyDefinition(API_PropertyDefinition& definition) {
    if (GSErrCode err = Intrare("ACAPI_Property_CreatePropertyDefinition"); err != NoError) return err;
    const API_PropertyGroup* g = Grupul(definition.groupGuid);
    if (g == nullptr) return APIERR_NOTFOUND;
    if (g->groupType != API_PropertyCustomGroupType || definition.definitionType != API_PropertyCustomDefinitionType ||
        definition.name.IsEmpty())
        return APIERR_BADPARAMETERS;
    // Names are unique within one group only: two groups may each have a definition "Cod", but a
    // second "Cod" in either gives APIERR_NAMEINUSE.
    for (const auto& d : P().proprietati)
        if (d.def.groupGuid == definition.groupGuid && d.def.name == definition.name) return APIERR_NAMEINUSE;
    definition.guid = GS::Guid::Generate().ToAPIGuid();
    NoteazaProprietatile();
    P().proprietati.push_back(DefinitieProprietate{definition, false});
    return NoError;
}

GSErrCode ACAPI_Property_DeletePropertyGroup(const API_Guid& groupGuid) {
    if (GSErrCode err = Intrare("ACAPI_Property_DeletePropertyGroup", &groupGuid); err != NoError) return err;
    const API_PropertyGroup* g = Grupul(groupGuid);
    if (g == nullptr) return APIERR_NOTFOUND;
    if (g->groupType != API_PropertyCustomGroupType) return APIERR_BADPARAMETERS;
    // One note covers the group, its definitions and their values, so a single undo brings all
    // three back. From here on g must not be used, as the erase below moves or destroys what it
    // points to.
    NoteazaProprietatile();
    StergeDefinitii([&](const DefinitieProprietate& d) { return d.def.groupGuid == groupGuid; });
    std::erase_if(P().grupuriProprietati, [&](const API_PropertyGroup& x) { return x.guid == groupGuid; });
    return NoError;
}

GSErrCode ACAPI_Property_DeletePropertyDefinition(const API_Guid& definitionGuid) {
    if (GSErrCode err = Intrare("ACAPI_Property_DeletePropertyDefinition", &definitionGuid); err != NoError) return err;
    auto& v = P().proprietati;
    auto it = std::find_if(v.begin(), v.end(), [&](const DefinitieProprietate& d) { return DefinitiaE(d, definitionGuid); });
    if (it == v.end()) return APIERR_NOTFOUND;
    // Only custom definitions can be deleted, as with groups. The iterator is not used after the
    // deletion, which invalidates it.
    if (it->def.definitionType != API_PropertyCustomDefinitionType) return APIERR_BADPARAMETERS;
    NoteazaProprietatile();
    StergeDefinitii([&](const DefinitieProprietate& d) { return DefinitiaE(d, definitionGuid); });
    return NoError;
}
