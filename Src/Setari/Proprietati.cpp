/*
 * Lists property groups and, in two phases, creates or deletes custom groups and their
 * definitions. Pregateste checks one operation, notes its effects and words the proposal without
 * touching the project; Aplica then looks the names up again and makes the Archicad call. Names
 * proposed earlier in the same request are kept in `lot`, so a definition can go into a group that
 * does not exist yet. Both phases build a new definition through Construieste, so the same checks
 * run twice.
 */
#include "Setari/Proprietati.hpp"
#include "Efect.hpp"
#include "Lot.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace setari::proprietati {

using raspuns::Bool;
using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::Intreg32;
using raspuns::Mici;
using raspuns::NumarFinit;
using raspuns::Refuzat;

namespace {

using raspuns::Membru;
using raspuns::TextIntreg;
using raspuns::Uni;
using raspuns::Utf8;

// Only custom groups have their definitions listed, accept new ones or can be deleted here.
bool Propriu(const API_PropertyGroup& g) { return g.groupType == API_PropertyCustomGroupType; }

// The collection type is tested first because a list also has a value type: the lists made here
// hold strings and would otherwise read as "text". The words are those Construieste accepts,
// except "lista_multipla" and "alt", which are only ever read.
const char* TipCitit(const API_PropertyDefinition& d) {
    if (d.collectionType == API_PropertyMultipleChoiceEnumerationCollectionType) return "lista_multipla";
    if (d.collectionType == API_PropertySingleChoiceEnumerationCollectionType) return "lista";
    switch (d.valueType) {
        case API_PropertyIntegerValueType:
            return "intreg";
        case API_PropertyRealValueType:
            // Real numbers share one value type and differ by measure. A real with the area
            // measure gives "arie"; one with the default measure, as "numar" creates it, falls to
            // "numar".
            switch (d.measureType) {
                case API_PropertyLengthMeasureType:
                    return "lungime";
                case API_PropertyAreaMeasureType:
                    return "arie";
                case API_PropertyVolumeMeasureType:
                    return "volum";
                case API_PropertyAngleMeasureType:
                    return "unghi";
                default:
                    return "numar";
            }
        case API_PropertyStringValueType:
            return "text";
        case API_PropertyBooleanValueType:
            return "da_nu";
        default:
            return "alt";
    }
}

// A failed call gives an empty array, so callers see a group without definitions.
GS::Array<API_PropertyDefinition> Definitiile(const API_PropertyGroup& g) {
    GS::Array<API_PropertyDefinition> d;
    if (ACAPI_Property_GetPropertyDefinitions(g.guid, d) != NoError) d.Clear();
    return d;
}

// The separator keeps pairs apart: group "ab" with name "c" and group "a" with name "bc" would
// both be "abc" without it.
std::string CheieDefinitie(const std::string& grup, const std::string& nume) { return grup + '\x1F' + nume; }

// Lookups and deletions share this wording and the one below, so both name the same thing with the
// same text.
std::string SubiectGrup(const std::string& nume) { return "grupul de proprietăți " + Ghilimele(nume); }
std::string SubiectDefinitie(const std::string& nume, const std::string& grup) {
    return "proprietatea " + Ghilimele(nume) + " din " + Ghilimele(grup);
}

// An element that holds a value of its own for one of the definitions.
bool AreValoare(const API_Elem_Head& cap, void* context) {
    const auto& definitii = *static_cast<const GS::Array<API_PropertyDefinition>*>(context);
    GS::Array<API_Property> valori;
    // An element whose values cannot be read counts as holding none.
    if (ACAPI_Element_GetPropertyValues(cap.guid, definitii, valori) != NoError) return false;
    for (const auto& v : valori)
        if (!v.isDefault) return true;
    return false;
}

// The definitions deleted, with the values the elements hold of them: deleted in the effect,
// project-wide, and the elements that lose a value noted with their stories.
void Sterse(const std::string& unde, GS::Array<API_PropertyDefinition> definitii) {
    // Marked before the early return, so deleting a group with no definitions is still
    // project-wide. The walk over the elements runs only when the effect is active and there is
    // something to look for.
    efect::Global();
    if (!efect::Activ() || definitii.IsEmpty()) return;
    // AreValoare casts this pointer back to an array of definitions, so the two types must stay in
    // step.
    const Gasite cuValori = InToateBazele(AreValoare, &definitii);
    CuElementele(unde, cuValori);
}

// A real number, with its measure.
std::string Real(const rapidjson::Value& operatie, API_PropertyDefinition* d, API_PropertyMeasureType masura) {
    d->valueType = API_PropertyRealValueType;
    d->measureType = masura;
    d->defaultValue.type = API_PropertyRealValueType;
    double x = 0;
    // A missing or unusable `implicit` gives 0 and no refusal; this function always returns an
    // empty string.
    d->defaultValue.doubleValue = NumarFinit(operatie, "implicit", &x) ? x : 0;
    return {};
}

// Makes a single-choice list from `valori`, which must be a non-empty array of strings. The count
// is added to `descriere` only after all the values have passed.
std::string Lista(const rapidjson::Value& operatie, API_PropertyDefinition* d, std::string* descriere) {
    const rapidjson::Value* valori = Membru(operatie, "valori");
    if (valori == nullptr || !valori->IsArray() || valori->Empty())
        return "o proprietate cu tip_valoare `lista` cere `valori`: [\"...\", ...]";
    d->collectionType = API_PropertySingleChoiceEnumerationCollectionType;
    d->valueType = API_PropertyStringValueType;
    std::string implicit = TextIntreg(operatie, "implicit");
    bool ales = false;
    for (const auto& v : valori->GetArray()) {
        if (!v.IsString()) return "`valori` sunt texte";
        API_SingleEnumerationVariant alegere;
        alegere.keyVariant.type = API_PropertyGuidValueType;
        // Each choice gets a fresh GUID as its key, and the text is only what is displayed.
        // Prepare and apply each generate their own keys; those that reach Archicad are the ones
        // from apply.
        alegere.keyVariant.guidValue = GS::Guid::Generate().ToAPIGuid();
        alegere.displayVariant.type = API_PropertyStringValueType;
        const std::string text(v.GetString(), v.GetStringLength());
        alegere.displayVariant.uniStringValue = Uni(text);
        // The default is stored as the key of a choice, not as its text. With values "A", "B" and
        // `implicit` "B", the key of "B" is taken; with no `implicit`, the key of "A". `ales`
        // keeps the first match when a text is repeated.
        if (!ales && (implicit.empty() || implicit == text)) {
            d->defaultValue = alegere.keyVariant;
            ales = true;
        }
        d->possibleEnumValues.Push(alegere);
    }
    *descriere += ", valori: " + std::to_string(d->possibleEnumValues.GetSize());
    return {};
}

// The classes of every system, each system depth first.
GS::Array<API_Guid> Disponibilitate() {
    GS::Array<API_Guid> guiduri;
    GS::Array<API_ClassificationSystem> sisteme;
    // With no systems readable the list is empty; below, a system whose roots cannot be read is
    // skipped and the others still count.
    if (ACAPI_Classification_GetClassificationSystems(sisteme) != NoError) return guiduri;
    for (const auto& s : sisteme) {
        GS::Array<API_ClassificationItem> radacini;
        if (ACAPI_Classification_GetClassificationSystemRootItems(s.guid, radacini) == NoError)
            ToateClasele(radacini, &guiduri, 1);
    }
    return guiduri;
}

// Refuses a missing group or one of Archicad's own, then notes the losses: the group, each
// definition in it, and the elements holding values of them. The deletion itself happens in
// Aplica.
std::string StergeGrup(const std::string& nume, Op* op) {
    API_PropertyGroup g{};
    if (!Grupul(nume, &g)) return "nu există grupul " + Ghilimele(nume);
    if (!Propriu(g)) return "grupul " + Ghilimele(nume) + " e al lui Archicad: nu se șterge";
    const GS::Array<API_PropertyDefinition> definitii = Definitiile(g);
    efect::Sterge(SubiectGrup(Utf8(g.name)));
    // The definitions go with the group in the single call Aplica makes, so each is noted as
    // deleted here.
    for (const auto& d : definitii) efect::Sterge(SubiectDefinitie(Utf8(d.name), Utf8(g.name)));
    Sterse("cu valori din " + SubiectGrup(Utf8(g.name)), definitii);
    op->distructiv = true;
    op->propunere = "ȘTERGE grupul de proprietăți " + Ghilimele(nume) + " cu cele " + std::to_string(Definitiile(g).GetSize()) +
                    " definiții ale lui (și valorile lor de pe elemente)";
    return {};
}

std::string PropuneDefinitia(const rapidjson::Value& operatie, Op* op, const std::string& nume, const std::string& grup) {
    // The same definition twice in one request would fail at apply, after the first was made.
    if (lot::Are(lot::DefinitiiProprietati, CheieDefinitie(grup, nume)))
        return "proprietatea " + Ghilimele(nume) + " există deja în " + Ghilimele(grup);
    API_PropertyDefinition d;
    std::string tipul;
    // The definition built here is thrown away; only its refusal and the type text for the
    // proposal are used.
    if (std::string refuz = Construieste(operatie, &d, &tipul); !refuz.empty()) return refuz;
    // Noted only once the definition has passed, so a refused one does not block a later operation
    // with the same name.
    lot::Noteaza(lot::DefinitiiProprietati, CheieDefinitie(grup, nume));
    op->propunere = "Proprietate nouă " + Ghilimele(nume) + " în " + Ghilimele(grup) + tipul + ", disponibilă pe toate clasele";
    return {};
}

}  // namespace

// Copies Archicad's array into a vector; a failed call gives an empty one, which Grupul then
// reports as a missing group.
std::vector<API_PropertyGroup> Grupuri() {
    GS::Array<API_PropertyGroup> g;
    std::vector<API_PropertyGroup> r;
    if (ACAPI_Property_GetPropertyGroups(g) != NoError) return r;
    for (const auto& x : g) r.push_back(x);
    return r;
}

// Finds a group by name, ignoring letter case, and takes the first match. `out` is written only
// when true is returned. Either outcome goes to efect::Citit, a found group with its stored name
// and GUID, a missing one with the name as asked.
bool Grupul(const std::string& nume, API_PropertyGroup* out) {
    GS::UniString cautat = Mici(Uni(nume));
    for (const auto& g : Grupuri())
        if (Mici(g.name) == cautat) {
            *out = g;
            efect::Citit(SubiectGrup(Utf8(g.name)), raspuns::GuidText(g.guid), false);
            return true;
        }
    efect::Citit(SubiectGrup(nume), "lipsă");
    return false;
}

// Works as Grupul does, but inside one group: case is ignored, the first match wins, and `d` stays
// untouched when nothing is found.
bool Definitia(const API_PropertyGroup& grup, const std::string& nume, API_PropertyDefinition* out) {
    GS::UniString cautat = Mici(Uni(nume));
    for (const auto& d : Definitiile(grup))
        if (Mici(d.name) == cautat) {
            *out = d;
            efect::Citit(SubiectDefinitie(Utf8(d.name), Utf8(grup.name)), raspuns::GuidText(d.guid), false);
            return true;
        }
    efect::Citit(SubiectDefinitie(nume, Utf8(grup.name)), "lipsă");
    return false;
}

// Resets the definition, fills the common fields, then sets the value type and default by
// `tip_valoare`. It leaves the group and the availability unset, because prepare has no use for
// them; Aplica fills both before creating. A non-empty result is the refusal.
std::string Construieste(const rapidjson::Value& operatie, API_PropertyDefinition* d, std::string* descriere) {
    std::string tip = TextIntreg(operatie, "tip_valoare");
    *d = API_PropertyDefinition{};
    // The null GUID marks a definition that does not exist yet.
    d->guid = APINULLGuid;
    d->name = Uni(TextIntreg(operatie, "nume"));
    d->description = Uni(TextIntreg(operatie, "descriere"));
    d->collectionType = API_PropertySingleCollectionType;
    d->measureType = API_PropertyDefaultMeasureType;
    d->canValueBeEditable = true;
    std::string refuz;
    if (tip == "text") {
        d->valueType = API_PropertyStringValueType;
        d->defaultValue.type = API_PropertyStringValueType;
        d->defaultValue.uniStringValue = Uni(TextIntreg(operatie, "implicit"));
    } else if (tip == "numar") {
        refuz = Real(operatie, d, API_PropertyDefaultMeasureType);
    } else if (tip == "lungime") {
        refuz = Real(operatie, d, API_PropertyLengthMeasureType);
    } else if (tip == "arie") {
        refuz = Real(operatie, d, API_PropertyAreaMeasureType);
    } else if (tip == "volum") {
        refuz = Real(operatie, d, API_PropertyVolumeMeasureType);
    } else if (tip == "unghi") {
        refuz = Real(operatie, d, API_PropertyAngleMeasureType);
    } else if (tip == "intreg") {
        d->valueType = API_PropertyIntegerValueType;
        d->defaultValue.type = API_PropertyIntegerValueType;
        int n = 0;
        // As with the real numbers, an absent or unusable `implicit` falls back to a neutral
        // value, 0 here and false for `da_nu`.
        d->defaultValue.intValue = Intreg32(operatie, "implicit", &n) ? n : 0;
    } else if (tip == "da_nu") {
        d->valueType = API_PropertyBooleanValueType;
        d->defaultValue.type = API_PropertyBooleanValueType;
        bool b = false;
        d->defaultValue.boolValue = Bool(operatie, "implicit", &b) ? b : false;
    } else if (tip == "lista") {
        refuz = Lista(operatie, d, descriere);
    } else {
        return "`tip_valoare` e text, numar, intreg, da_nu, lungime, arie, volum, unghi sau lista";
    }
    // The type is appended last, after what Lista added: three choices give ", valori: 3, tip
    // lista".
    if (!refuz.empty()) return refuz;
    *descriere += ", tip " + tip;
    return {};
}

// Adds each class before its children, so a parent always precedes its own subtree. A class whose
// children cannot be read is still added itself.
void ToateClasele(const GS::Array<API_ClassificationItem>& clase, GS::Array<API_Guid>* guiduri, int nivel) {
    for (const auto& c : clase) {
        guiduri->Push(c.guid);
        // Callers start at level 1, so classes of level 13 are added but their children are not
        // asked for. This also bounds the recursion.
        if (nivel >= kNiveluri) continue;
        GS::Array<API_ClassificationItem> copii;
        if (ACAPI_Classification_GetClassificationItemChildren(c.guid, copii) == NoError) ToateClasele(copii, guiduri, nivel + 1);
    }
}

// Archicad's own groups appear with `propriu` false and no `definitii` key. `descriere` and
// `valori` are left out when empty.
void Citeste(Scriitor& w) {
    w.StartObject();
    w.Key("grupuri");
    w.StartArray();
    for (const auto& g : Grupuri()) {
        w.StartObject();
        Cheie(w, "nume", Utf8(g.name));
        Cheie(w, "propriu", Propriu(g));
        if (Propriu(g)) {
            w.Key("definitii");
            w.StartArray();
            for (const auto& d : Definitiile(g)) {
                w.StartObject();
                Cheie(w, "nume", Utf8(d.name));
                Cheie(w, "tip", TipCitit(d));
                if (!d.description.IsEmpty()) Cheie(w, "descriere", Utf8(d.description));
                if (!d.possibleEnumValues.IsEmpty()) {
                    w.Key("valori");
                    w.StartArray();
                    for (const auto& v : d.possibleEnumValues) raspuns::Sir(w, Utf8(v.displayVariant.uniStringValue));
                    w.EndArray();
                }
                w.EndObject();
            }
            w.EndArray();
        }
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

// Group actions are settled first, since they need only `nume`; the others must also name a custom
// group. An unknown action is refused last, so a bad `grup` is reported before it.
std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    std::string nume = TextIntreg(operatie, "nume");
    if (nume.empty()) return "la proprietati dai `nume`";
    const std::string& a = op->actiune;
    API_PropertyGroup g{};
    if (a == "sterge_grup") return StergeGrup(nume, op);
    if (a == "creeaza_grup") {
        // The name must be new both in the project and among the groups proposed earlier in this
        // request.
        if (Grupul(nume, &g) || lot::Are(lot::GrupuriProprietati, nume)) return "grupul " + Ghilimele(nume) + " există deja";
        lot::Noteaza(lot::GrupuriProprietati, nume);
        op->propunere = "Grup de proprietăți nou " + Ghilimele(nume);
        return {};
    }
    std::string grup = TextIntreg(operatie, "grup");
    // A group proposed earlier in the request is not in Archicad yet, so Grupul alone would miss
    // it.
    bool inLot = lot::Are(lot::GrupuriProprietati, grup);
    bool gasit = !grup.empty() && Grupul(grup, &g);
    if (grup.empty() || (!gasit && !inLot))
        return "dai `grup` = un grup propriu existent (sau creat mai devreme în aceeași cerere)";
    if (gasit && !Propriu(g) && !inLot)
        return "grupul " + Ghilimele(grup) + " e al lui Archicad: pune definiția într-un grup propriu";
    API_PropertyDefinition d;
    // Short-circuits for a group known only from the request: `g` is then still zeroed and there
    // is nothing to search. `d` is filled only when this is true.
    bool exista = gasit && Propriu(g) && Definitia(g, nume, &d);
    if (a == "creeaza") {
        if (exista) return "proprietatea " + Ghilimele(nume) + " există deja în " + Ghilimele(grup);
        return PropuneDefinitia(operatie, op, nume, grup);
    }
    if (a == "sterge") {
        if (!exista) return "nu există proprietatea " + Ghilimele(nume) + " în " + Ghilimele(grup);
        // Uses the stored names, which may differ in letter case from the request's.
        const std::string subiect = SubiectDefinitie(Utf8(d.name), Utf8(g.name));
        efect::Sterge(subiect);
        GS::Array<API_PropertyDefinition> una;
        una.Push(d);
        Sterse("cu valori ale proprietății " + Ghilimele(Utf8(d.name)) + " din " + Ghilimele(Utf8(g.name)), una);
        op->distructiv = true;
        op->propunere = "ȘTERGE proprietatea " + Ghilimele(nume) + " din " + Ghilimele(grup) + " (și valorile ei de pe elemente)";
        return {};
    }
    return "la proprietati, `actiune` e creeaza_grup, creeaza, sterge sau sterge_grup";
}

// Resolves names afresh because the project may have changed since the proposal, and because a
// group created by an earlier operation now has a GUID to find.
std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    std::string nume = TextIntreg(operatie, "nume");
    const std::string& a = op->actiune;
    API_PropertyGroup g{};
    GSErrCode err = NoError;
    if (a == "sterge_grup") {
        if (!Grupul(nume, &g)) return "grupul nu mai există";
        err = ACAPI_Property_DeletePropertyGroup(g.guid);
    } else if (a == "creeaza_grup") {
        g.groupType = API_PropertyCustomGroupType;
        g.guid = APINULLGuid;
        g.name = Uni(nume);
        g.description = Uni(TextIntreg(operatie, "descriere"));
        err = ACAPI_Property_CreatePropertyGroup(g);
    } else {
        if (!Grupul(TextIntreg(operatie, "grup"), &g)) return "grupul nu există";
        API_PropertyDefinition d;
        if (a == "creeaza") {
            std::string tipul;
            if (std::string refuz = Construieste(operatie, &d, &tipul); !refuz.empty()) return refuz;
            // Construieste leaves these two fields empty. The classes are gathered now, so the new
            // definition covers the classification systems as they stand at creation.
            d.groupGuid = g.guid;
            d.availability = Disponibilitate();
            err = ACAPI_Property_CreatePropertyDefinition(d);
        } else {
            // Pregateste has refused every other action, so this branch is `sterge`.
            if (!Definitia(g, nume, &d)) return "proprietatea nu mai există";
            err = ACAPI_Property_DeletePropertyDefinition(d.guid);
        }
    }
    return err == NoError ? std::string() : Refuzat(err);
}

}  // namespace setari::proprietati
