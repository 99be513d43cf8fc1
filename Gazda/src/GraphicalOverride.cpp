/*
 * Answers the calls that read and change graphical override rules, their groups and the
 * combinations that list them. The records live in three vectors of the model and refer to one
 * another by guid: a rule names its group, a combination lists its rules. A changing call makes
 * its checks first, then snapshots all three vectors for undo and only then writes, so a refused
 * call leaves neither a change nor an undo step from here. Lookups scan the vectors and return
 * null for an unknown guid.
 */
#include "GraphicalOverride.hpp"

#include <algorithm>

#include "Model.hpp"

using namespace gazda;

namespace {

// Returns a pointer into the vector itself, so callers can edit in place. It must not be kept past
// an insertion or removal, which may move the elements.
template <class T, class F>
auto* DupaGuid(std::vector<T>& v, const API_Guid& g, F guidul) {
    auto it = std::find_if(v.begin(), v.end(), [&](const T& x) { return guidul(x) == g; });
    return it == v.end() ? nullptr : &*it;
}

RegulaSuprascriere* Regula(const API_Guid& g) {
    return DupaGuid(P().reguli, g, [](const RegulaSuprascriere& r) { return r.rec.guid; });
}
CombinatieSuprascriere* Combinatie(const API_Guid& g) {
    return DupaGuid(P().combinatii, g, [](const CombinatieSuprascriere& c) { return c.rec.guid; });
}
API_OverrideRuleGroup* Grup(const API_Guid& g) {
    return DupaGuid(P().grupuriDeReguli, g, [](const API_OverrideRuleGroup& x) { return x.guid; });
}

// alta is the rule being changed, which may keep its own name. On creation the default null guid
// stands there, so rules with generated guids are all compared.
bool RegulaNumita(const GS::UniString& nume, const API_Guid& alta = APINULLGuid) {
    return std::any_of(P().reguli.begin(), P().reguli.end(),
                       [&](const RegulaSuprascriere& r) { return r.rec.name == nume && r.rec.guid != alta; });
}
bool CombinatieNumita(const GS::UniString& nume, const API_Guid& alta = APINULLGuid) {
    return std::any_of(P().combinatii.begin(), P().combinatii.end(),
                       [&](const CombinatieSuprascriere& c) { return c.rec.name == nume && c.rec.guid != alta; });
}

// Undo puts rules, groups and combinations back as they were before the change.
void NoteazaSuprascrierile() {
    // Call it before the change: the lambda copies the vectors as they are now. All three go back
    // together because they refer to each other by guid, and restoring one alone could leave a
    // combination listing a rule that is gone.
    Noteaza([reguli = P().reguli, combinatii = P().combinatii, grupuri = P().grupuriDeReguli] {
        P().reguli = reguli;
        P().combinatii = combinatii;
        P().grupuriDeReguli = grupuri;
    });
}

void Lista(GS::Array<API_Guid>* dest, const std::vector<API_Guid>& v) {
    dest->Clear();
    for (const auto& g : v) dest->Push(g);
}

}  // namespace

GSErrCode ACAPI_GraphicalOverride_GetOverrideCombinationList(GS::Array<API_Guid>* combinations) {
    if (combinations == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_GraphicalOverride_GetOverrideCombinationList"); err != NoError) return err;
    combinations->Clear();
    for (const auto& c : P().combinatii) combinations->Push(c.rec.guid);
    return NoError;
}

GSErrCode ACAPI_GraphicalOverride_GetOverrideCombination(API_OverrideCombination* combination, GS::Array<API_Guid>* rules) {
    if (combination == nullptr) return APIERR_BADPARAMETERS;
    // The null check has to come before this line, which already takes an address inside the
    // record.
    if (GSErrCode err = Intrare("ACAPI_GraphicalOverride_GetOverrideCombination", &combination->guid); err != NoError) return err;
    const CombinatieSuprascriere* c = Combinatie(combination->guid);
    if (c == nullptr) return APIERR_NOTFOUND;
    *combination = c->rec;
    // The rule list is optional: callers wanting only the record pass null.
    if (rules != nullptr) Lista(rules, c->reguli);
    return NoError;
}

GSErrCode ACAPI_GraphicalOverride_CreateOverrideCombination(API_OverrideCombination* combination,
                                                            const GS::Array<API_Guid>& rules) {
    if (combination == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_GraphicalOverride_CreateOverrideCombination"); err != NoError) return err;
    if (combination->name.IsEmpty()) return APIERR_BADPARAMETERS;
    if (CombinatieNumita(combination->name)) return APIERR_NAMEINUSE;
    CombinatieSuprascriere c;
    // An unknown rule ends the call while c is still a local, so the model is untouched. Order and
    // repeats in the caller's list are kept.
    for (const auto& g : rules) {
        if (Regula(g) == nullptr) return APIERR_NOTFOUND;
        c.reguli.push_back(g);
    }
    c.rec.name = combination->name;
    // The new guid is generated here; one the caller put in the record is ignored and overwritten
    // on success.
    c.rec.guid = GS::Guid::Generate().ToAPIGuid();
    NoteazaSuprascrierile();
    P().combinatii.push_back(c);
    combination->guid = c.rec.guid;
    return NoError;
}

// Passing null for rules keeps the present list, while an empty array clears it.
GSErrCode ACAPI_GraphicalOverride_ChangeOverrideCombination(const API_OverrideCombination& combination,
                                                            const GS::Array<API_Guid>* rules) {
    if (GSErrCode err = Intrare("ACAPI_GraphicalOverride_ChangeOverrideCombination", &combination.guid); err != NoError)
        return err;
    CombinatieSuprascriere* c = Combinatie(combination.guid);
    if (c == nullptr) return APIERR_NOTFOUND;
    if (combination.name.IsEmpty()) return APIERR_BADPARAMETERS;
    if (CombinatieNumita(combination.name, combination.guid)) return APIERR_NAMEINUSE;
    // The new list is gathered aside, so an unknown rule further along cannot leave the
    // combination half changed.
    std::vector<API_Guid> noi;
    if (rules != nullptr)
        for (const auto& g : *rules) {
            if (Regula(g) == nullptr) return APIERR_NOTFOUND;
            noi.push_back(g);
        }
    NoteazaSuprascrierile();
    c->rec.name = combination.name;
    if (rules != nullptr) c->reguli = noi;
    return NoError;
}

GSErrCode ACAPI_GraphicalOverride_DeleteOverrideCombination(const API_Guid& combination) {
    if (GSErrCode err = Intrare("ACAPI_GraphicalOverride_DeleteOverrideCombination", &combination); err != NoError) return err;
    if (Combinatie(combination) == nullptr) return APIERR_NOTFOUND;
    NoteazaSuprascrierile();
    // Only the combination goes; the rules it listed stay in the model.
    std::erase_if(P().combinatii, [&](const CombinatieSuprascriere& c) { return c.rec.guid == combination; });
    return NoError;
}

GSErrCode ACAPI_GraphicalOverride_GetOverrideRuleList(GS::Array<API_Guid>* rules) {
    if (rules == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_GraphicalOverride_GetOverrideRuleList"); err != NoError) return err;
    rules->Clear();
    for (const auto& r : P().reguli) rules->Push(r.rec.guid);
    return NoError;
}

// The guid in the record is the key on entry, and the whole record is overwritten on success.
GSErrCode ACAPI_GraphicalOverride_GetOverrideRuleById(API_OverrideRule* rule) {
    if (rule == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_GraphicalOverride_GetOverrideRuleById", &rule->guid); err != NoError) return err;
    const RegulaSuprascriere* r = Regula(rule->guid);
    if (r == nullptr) return APIERR_NOTFOUND;
    *rule = r->rec;
    return NoError;
}

GSErrCode ACAPI_GraphicalOverride_CreateOverrideRule(API_OverrideRule* rule, const API_Guid& group) {
    if (rule == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_GraphicalOverride_CreateOverrideRule"); err != NoError) return err;
    if (rule->name.IsEmpty()) return APIERR_BADPARAMETERS;
    if (RegulaNumita(rule->name)) return APIERR_NAMEINUSE;
    // A null group means the first group in the model, and the call fails when there is none. A
    // group that is named must exist.
    API_Guid grup = group;
    if (grup == APINULLGuid) {
        if (P().grupuriDeReguli.empty()) return APIERR_NOTFOUND;
        grup = P().grupuriDeReguli.front().guid;
    } else if (Grup(grup) == nullptr) {
        return APIERR_NOTFOUND;
    }
    // Takes the caller's whole record, then replaces its guid, so two rules made from the same
    // record remain distinct.
    RegulaSuprascriere r{*rule, grup};
    r.rec.guid = GS::Guid::Generate().ToAPIGuid();
    NoteazaSuprascrierile();
    P().reguli.push_back(r);
    rule->guid = r.rec.guid;
    return NoError;
}

GSErrCode ACAPI_GraphicalOverride_ChangeOverrideRule(const API_OverrideRule& rule) {
    if (GSErrCode err = Intrare("ACAPI_GraphicalOverride_ChangeOverrideRule", &rule.guid); err != NoError) return err;
    RegulaSuprascriere* r = Regula(rule.guid);
    if (r == nullptr) return APIERR_NOTFOUND;
    if (rule.name.IsEmpty()) return APIERR_BADPARAMETERS;
    if (RegulaNumita(rule.name, rule.guid)) return APIERR_NAMEINUSE;
    NoteazaSuprascrierile();
    // The whole record is replaced. The guid stays the same, since it was the key of the lookup,
    // and the rule's group is stored outside rec and does not change.
    r->rec = rule;
    return NoError;
}

GSErrCode ACAPI_GraphicalOverride_DeleteOverrideRule(const API_Guid& rule) {
    if (GSErrCode err = Intrare("ACAPI_GraphicalOverride_DeleteOverrideRule", &rule); err != NoError) return err;
    if (Regula(rule) == nullptr) return APIERR_NOTFOUND;
    NoteazaSuprascrierile();
    std::erase_if(P().reguli, [&](const RegulaSuprascriere& r) { return r.rec.guid == rule; });
    // Removes every mention of the rule from the combinations as well, so none is left listing a
    // guid that Regula no longer finds. The snapshot above covers this too.
    for (auto& c : P().combinatii) std::erase(c.reguli, rule);
    return NoError;
}

GSErrCode ACAPI_GraphicalOverride_GetOverrideRuleGroupList(GS::Array<API_Guid>* groups) {
    if (groups == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_GraphicalOverride_GetOverrideRuleGroupList"); err != NoError) return err;
    groups->Clear();
    for (const auto& g : P().grupuriDeReguli) groups->Push(g.guid);
    return NoError;
}

GSErrCode ACAPI_GraphicalOverride_GetOverrideRuleGroup(API_OverrideRuleGroup* group, GS::Array<API_Guid>* rules) {
    if (group == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_GraphicalOverride_GetOverrideRuleGroup", &group->guid); err != NoError) return err;
    const API_OverrideRuleGroup* g = Grup(group->guid);
    if (g == nullptr) return APIERR_NOTFOUND;
    *group = *g;
    // A group holds no list of its own: its members are found by scanning the rules for its guid,
    // and come out in the order of the rules.
    if (rules != nullptr) {
        rules->Clear();
        for (const auto& r : P().reguli)
            if (r.grup == g->guid) rules->Push(r.rec.guid);
    }
    return NoError;
}
