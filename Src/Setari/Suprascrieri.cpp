/*
 * Reads and changes the graphic override rules and their combinations. Prepare checks names
 * against the project and against what earlier operations of the same request will make, kept in
 * `lot`, then words the proposal; apply looks everything up again in the project alone, because by
 * then those earlier operations should have run. The lookups by name ignore case and also note
 * what they found, or missed, into the effect being recorded, so calling them is more than a plain
 * read. Actions on combinations and on rules take separate paths, chosen by `EsteCombinatie`.
 */
#include "Setari/Suprascrieri.hpp"
#include "Efect.hpp"
#include "Lot.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace setari::suprascrieri {

using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::Mici;
using raspuns::Refuzat;

namespace {

using raspuns::Membru;
using raspuns::TextIntreg;
using raspuns::Uni;
using raspuns::Utf8;

// What a lookup by name found, noted into the effect being recorded: `subiect` + the name as the
// project spells it, by its GUID; or the name asked, as missing.
void Noteaza(const char* subiect, const std::string& cerut, const GS::UniString* gasit, const API_Guid& guid) {
    // A null `gasit` means nothing was found, and the name is then noted as the request spelled
    // it.
    if (gasit == nullptr)
        efect::Citit(subiect + Ghilimele(cerut), "lipsă");
    else
        efect::Citit(subiect + Ghilimele(Utf8(*gasit)), raspuns::GuidText(guid), false);
}

// These prefixes name the subject both when a lookup is noted and when a change or deletion is, so
// the two texts match for the same object. Changing the wording in just one place would split
// them.
constexpr const char* kRegula = "regula de suprascriere ";
constexpr const char* kCombinatia = "combinația de suprascrieri ";

constexpr UInt32 kNumeCombinatie = 255;  // UTF-16 units of the combination's name in a view's record
constexpr const char* kInCombinatie = "într-un nume de combinație de suprascrieri";

// Whatever is not listed here is handled as a rule action, so a new combination action must be
// added here too.
bool EsteCombinatie(const std::string& a) {
    return a == "creeaza_combinatie" || a == "modifica_combinatie" || a == "sterge_combinatie";
}

// A list that cannot be read gives an empty result, and a group that cannot be read is left out.
// The GUID is put into the record first because it tells the host which group to fetch.
std::vector<API_OverrideRuleGroup> Grupurile() {
    std::vector<API_OverrideRuleGroup> r;
    GS::Array<API_Guid> lista;
    if (ACAPI_GraphicalOverride_GetOverrideRuleGroupList(&lista) != NoError) return r;
    for (const auto& g : lista) {
        API_OverrideRuleGroup grup{};
        grup.guid = g;
        if (ACAPI_GraphicalOverride_GetOverrideRuleGroup(&grup, nullptr) == NoError) r.push_back(grup);
    }
    return r;
}

// The group `nume` names, ignoring case; with no name, the first group.
bool Grupul(const std::string& nume, API_OverrideRuleGroup* out) {
    // With an empty name the first group is taken and nothing is noted; false then means there are
    // no groups that can be read.
    GS::UniString cautat = Mici(Uni(nume));
    for (const auto& g : Grupurile())
        if (nume.empty() || Mici(g.name) == cautat) {
            *out = g;
            if (!nume.empty()) Noteaza("grupul de reguli ", nume, &g.name, g.guid);
            return true;
        }
    if (!nume.empty()) Noteaza("grupul de reguli ", nume, nullptr, APINULLGuid);
    return false;
}

std::string PregatesteCombinatia(const rapidjson::Value& operatie, Op* op, const std::string& nume) {
    const std::string& a = op->actiune;
    API_OverrideCombination c{};
    // The project is asked first. `c` is filled only on a match there, so a combination that is
    // just pending in `lot` leaves its GUID null.
    bool exista = Combinatia(nume, &c) || lot::Are(lot::CombinatiiSuprascriere, nume);
    if (a == "creeaza_combinatie" && exista) return "combinația " + Ghilimele(nume) + " există deja";
    if (a != "creeaza_combinatie" && !exista) return "nu există combinația " + Ghilimele(nume);
    // The null GUID tells the two cases apart: the project's spelling when it is there, otherwise
    // the name as asked.
    const std::string numeAici = c.guid != APINULLGuid ? Utf8(c.name) : nume;
    if (a == "sterge_combinatie") {
        efect::Sterge(kCombinatia + Ghilimele(numeAici));
        op->distructiv = true;
        op->propunere = "ȘTERGE combinația de suprascrieri " + Ghilimele(nume) + " (regulile rămân)";
        return {};
    }
    std::string reguli;
    // A new combination must say its rules, while a change may leave `reguli` out. The GUIDs
    // gathered here are dropped, since apply collects them again; only the names go into the
    // sentence.
    if (a == "creeaza_combinatie" || Membru(operatie, "reguli") != nullptr) {
        GS::Array<API_Guid> guiduri;
        if (std::string refuz = RegulileCerute(operatie, &guiduri, &reguli); !refuz.empty()) return refuz;
    }
    // Comes after the refusals, so a refused combination is not seen as pending by later
    // operations.
    if (a == "creeaza_combinatie") lot::Noteaza(lot::CombinatiiSuprascriere, nume);
    std::string nou = TextIntreg(operatie, "nume_nou");
    if (a != "creeaza_combinatie" && !nou.empty()) efect::Schimba(kCombinatia + Ghilimele(numeAici), "redenumit");
    op->propunere = (a == "creeaza_combinatie" ? "Combinație de suprascrieri nouă " : "Combinația de suprascrieri ") +
                    Ghilimele(nume) + (nou.empty() ? "" : " → " + Ghilimele(nou)) + (reguli.empty() ? "" : ": " + reguli);
    return {};
}

std::string PregatesteRegula(const rapidjson::Value& operatie, Op* op, const std::string& nume) {
    const std::string& a = op->actiune;
    API_OverrideRule r{};
    // Handled first because here `nume` must be free, while the actions below need it to exist.
    if (a == "copiaza_regula") {
        std::string din = TextIntreg(operatie, "din");
        // Only rules already in the project can be copied; one still pending in `lot` is refused
        // as a source.
        if (!Regula(din, &r)) return "copia cere `din` = numele unei reguli existente";
        // Reuses `r` just to test for existence; the source it held is not needed any more at this
        // step.
        if (Regula(nume, &r) || lot::Are(lot::ReguliSuprascriere, nume)) return "regula " + Ghilimele(nume) + " există deja";
        // A group that names none would put the copy somewhere the user did not agree to.
        std::string grup = TextIntreg(operatie, "grup");
        API_OverrideRuleGroup g{};
        if (!grup.empty() && !Grupul(grup, &g)) return "nu există grupul de reguli " + Ghilimele(grup);
        lot::Noteaza(lot::ReguliSuprascriere, nume);
        op->propunere = "Regulă de suprascriere nouă " + Ghilimele(nume) + ", copie a lui " + Ghilimele(din) +
                        " (stilul și criteriul se ajustează în Archicad)";
        return {};
    }
    // A rule made by an earlier copy in the same request is accepted, although the project does
    // not have it yet. `r` then keeps its null GUID and the name asked is used below.
    if (!Regula(nume, &r) && !lot::Are(lot::ReguliSuprascriere, nume)) return "nu există regula " + Ghilimele(nume);
    const std::string numeAici = r.guid != APINULLGuid ? Utf8(r.name) : nume;
    if (a == "modifica_regula") {
        std::string nou = TextIntreg(operatie, "nume_nou");
        if (nou.empty()) return "la modificarea regulii dai `nume_nou` (stilul și criteriul: în Archicad)";
        efect::Schimba(kRegula + Ghilimele(numeAici), "redenumit");
        op->propunere = "Regula de suprascriere " + Ghilimele(nume) + " → " + Ghilimele(nou);
        return {};
    }
    if (a == "sterge_regula") {
        efect::Sterge(kRegula + Ghilimele(numeAici));
        op->distructiv = true;
        op->propunere = "ȘTERGE regula de suprascriere " + Ghilimele(nume) + " (iese din toate combinațiile)";
        return {};
    }
    return "la suprascrieri, `actiune` e creeaza_combinatie, modifica_combinatie, sterge_combinatie, copiaza_regula, "
           "modifica_regula sau sterge_regula";
}

// At apply every listed rule must be in the project by now: one that is not is named, and
// nothing changes.
std::string ReguliLaAplicare(const rapidjson::Value& operatie, GS::Array<API_Guid>* guiduri) {
    // Unlike `RegulileCerute`, a pending rule is not enough here, since a GUID is needed for each
    // entry. On a refusal `guiduri` may be partly filled, and the caller returns without using it.
    const rapidjson::Value* lista = Membru(operatie, "reguli");
    if (lista == nullptr || !lista->IsArray()) return "dai `reguli`: [\"numele regulii\", ...], în ordine";
    for (const auto& v : lista->GetArray()) {
        std::string nume = v.IsString() ? std::string(v.GetString(), v.GetStringLength()) : "?";
        API_OverrideRule r{};
        if (!v.IsString() || !Regula(nume, &r)) return "regula " + Ghilimele(nume) + " nu mai există";
        guiduri->Push(r.guid);
    }
    return {};
}

std::string AplicaCombinatia(const rapidjson::Value& operatie, const std::string& a, const std::string& nume) {
    API_OverrideCombination c{};
    bool gasita = Combinatia(nume, &c);
    GS::Array<API_Guid> guiduri;
    bool cuReguli = Membru(operatie, "reguli") != nullptr;
    // A deletion needs no rules, so a list sent along with it is not checked and cannot block it.
    if (cuReguli && a != "sterge_combinatie")
        if (std::string refuz = ReguliLaAplicare(operatie, &guiduri); !refuz.empty()) return refuz;
    GSErrCode err = NoError;
    if (a == "creeaza_combinatie") {
        // Uses a record of its own instead of `c`, so nothing from a found combination can slip
        // into the new one.
        API_OverrideCombination nou{};
        nou.name = Uni(nume);
        err = ACAPI_GraphicalOverride_CreateOverrideCombination(&nou, guiduri);
    } else if (!gasita) {
        return "combinația nu mai există";
    } else if (a == "sterge_combinatie") {
        err = ACAPI_GraphicalOverride_DeleteOverrideCombination(c.guid);
    } else {
        std::string nou = TextIntreg(operatie, "nume_nou");
        // `c` is the record as found, so without a new name the present one is written back.
        if (!nou.empty()) c.name = Uni(nou);
        // The list is passed only when the request has `reguli`. An empty array is still a list,
        // unlike a missing key.
        err = ACAPI_GraphicalOverride_ChangeOverrideCombination(c, cuReguli ? &guiduri : nullptr);
    }
    return err == NoError ? std::string() : Refuzat(err);
}

std::string CopiazaRegula(const rapidjson::Value& operatie, const std::string& nume) {
    API_OverrideRule sursa{};
    if (!Regula(TextIntreg(operatie, "din"), &sursa)) return "regula-sursă nu mai există";
    std::string grup = TextIntreg(operatie, "grup");
    API_OverrideRuleGroup g{};
    // `Grupul` is called first even for an empty name, because that call fills `g` with the first
    // group. Only a group that was named and is not found is a refusal; with no groups at all,
    // `g.guid` stays null.
    if (!Grupul(grup, &g) && !grup.empty()) return "grupul de reguli nu mai există";
    API_OverrideRule copie = sursa;
    // The copy takes the source's whole record, so its identity has to be cleared before it is
    // created as a new rule.
    copie.guid = APINULLGuid;
    copie.name = Uni(nume);
    GSErrCode err = ACAPI_GraphicalOverride_CreateOverrideRule(&copie, g.guid);
    API_OverrideRule facuta{};
    // An error counts as a failure only if the rule is not there afterwards. This relies on
    // prepare having refused a name already in use; otherwise an older rule would pass for the new
    // copy.
    if (err != NoError && !Regula(nume, &facuta)) return Refuzat(err);
    return {};
}

}  // namespace

// Returns the rules in the host's order. A failed list looks the same as a project without rules,
// and a single unreadable rule is skipped.
std::vector<API_OverrideRule> Regulile() {
    std::vector<API_OverrideRule> r;
    GS::Array<API_Guid> lista;
    if (ACAPI_GraphicalOverride_GetOverrideRuleList(&lista) != NoError) return r;
    for (const auto& g : lista) {
        API_OverrideRule regula{};
        regula.guid = g;
        if (ACAPI_GraphicalOverride_GetOverrideRuleById(&regula) == NoError) r.push_back(regula);
    }
    return r;
}

// Leaves `*out` untouched when nothing matches, which callers use to tell by the GUID whether the
// rule was found. Each call reads all the rules again, so it sees changes made by earlier
// operations.
bool Regula(const std::string& nume, API_OverrideRule* out) {
    GS::UniString cautat = Mici(Uni(nume));
    for (const auto& r : Regulile())
        if (Mici(r.name) == cautat) {
            *out = r;
            Noteaza(kRegula, nume, &r.name, r.guid);
            return true;
        }
    Noteaza(kRegula, nume, nullptr, APINULLGuid);
    return false;
}

bool Combinatia(const std::string& nume, API_OverrideCombination* out) {
    GS::Array<API_Guid> lista;
    // Returns without noting anything: a list that could not be read does not prove the
    // combination is missing.
    if (ACAPI_GraphicalOverride_GetOverrideCombinationList(&lista) != NoError) return false;
    GS::UniString cautat = Mici(Uni(nume));
    for (const auto& g : lista) {
        API_OverrideCombination c{};
        c.guid = g;
        // One unreadable combination is passed over, so the search can still reach the others.
        if (ACAPI_GraphicalOverride_GetOverrideCombination(&c, nullptr) != NoError) continue;
        if (Mici(c.name) == cautat) {
            *out = c;
            Noteaza(kCombinatia, nume, &c.name, c.guid);
            return true;
        }
    }
    Noteaza(kCombinatia, nume, nullptr, APINULLGuid);
    return false;
}

// Accepts rules from the project and pending ones, but only the former have a GUID. For rule A in
// the project and B pending, `nume` gets "A, B" while `guiduri` holds just A's, so the two must
// not be paired by position.
std::string RegulileCerute(const rapidjson::Value& operatie, GS::Array<API_Guid>* guiduri, std::string* nume) {
    const rapidjson::Value* lista = Membru(operatie, "reguli");
    if (lista == nullptr || !lista->IsArray()) return "dai `reguli`: [\"numele regulii\", ...], în ordine";
    for (const auto& v : lista->GetArray()) {
        if (!v.IsString()) return "nu există regula " + Ghilimele("?");
        std::string n(v.GetString(), v.GetStringLength());
        API_OverrideRule r{};
        if (Regula(n, &r))
            guiduri->Push(r.guid);
        else if (!lot::Are(lot::ReguliSuprascriere, n))
            return "nu există regula " + Ghilimele(n);
        *nume += (nume->empty() ? "" : ", ") + n;
    }
    return {};
}

void Citeste(Scriitor& w) {
    w.StartObject();
    Cheie(w, "disponibil", true);
    // Read once and used twice: to turn the GUIDs of each combination into names, and for the list
    // of all rules further down.
    std::vector<API_OverrideRule> reguli = Regulile();
    w.Key("combinatii");
    w.StartArray();
    GS::Array<API_Guid> lista;
    if (ACAPI_GraphicalOverride_GetOverrideCombinationList(&lista) == NoError)
        for (const auto& g : lista) {
            API_OverrideCombination c{};
            c.guid = g;
            GS::Array<API_Guid> aleEi;
            // Skipped before its object is opened, so the JSON stays balanced.
            if (ACAPI_GraphicalOverride_GetOverrideCombination(&c, &aleEi) != NoError) continue;
            w.StartObject();
            Cheie(w, "nume", Utf8(c.name));
            w.Key("reguli");
            w.StartArray();
            for (const auto& rg : aleEi) {
                auto it = std::find_if(reguli.begin(), reguli.end(), [&](const API_OverrideRule& r) { return r.guid == rg; });
                // A GUID with no known rule becomes "?", which keeps the number and order of the
                // rules visible.
                raspuns::Sir(w, it == reguli.end() ? std::string("?") : Utf8(it->name));
            }
            w.EndArray();
            w.EndObject();
        }
    w.EndArray();
    w.Key("reguli");
    w.StartArray();
    for (const auto& r : reguli) raspuns::Sir(w, Utf8(r.name));
    w.EndArray();
    w.Key("grupuri_de_reguli");
    w.StartArray();
    for (const auto& g : Grupurile()) raspuns::Sir(w, Utf8(g.name));
    w.EndArray();
    w.EndObject();
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    std::string nume = TextIntreg(operatie, "nume");
    if (nume.empty()) return "la suprascrieri dai `nume`";
    // A view keeps the name of its combination in 255 UTF-16 units: a longer one would not come back whole.
    if (op->actiune == "creeaza_combinatie")
        if (std::string r = PreaLung(operatie, "nume", kNumeCombinatie, kInCombinatie); !r.empty()) return r;
    // Checked for every combination action, because the new name ends up under the same limit as
    // the first one.
    if (EsteCombinatie(op->actiune))
        if (std::string r = PreaLung(operatie, "nume_nou", kNumeCombinatie, kInCombinatie); !r.empty()) return r;
    return EsteCombinatie(op->actiune) ? PregatesteCombinatia(operatie, op, nume) : PregatesteRegula(operatie, op, nume);
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    std::string nume = TextIntreg(operatie, "nume");
    // The action comes from the record filled at prepare, not from the request, so `op` must be
    // the same one prepare received.
    const std::string& a = op->actiune;
    if (EsteCombinatie(a)) return AplicaCombinatia(operatie, a, nume);
    if (a == "copiaza_regula") return CopiazaRegula(operatie, nume);
    API_OverrideRule r{};
    if (!Regula(nume, &r)) return "regula nu mai există";
    if (a == "sterge_regula") {
        GSErrCode err = ACAPI_GraphicalOverride_DeleteOverrideRule(r.guid);
        return err == NoError ? std::string() : Refuzat(err);
    }
    // What is left here is the rename, as prepare refuses any unknown action. `r` is the full
    // record just read, so only the name differs when it is written back.
    r.name = Uni(TextIntreg(operatie, "nume_nou"));
    GSErrCode err = ACAPI_GraphicalOverride_ChangeOverrideRule(r);
    return err == NoError ? std::string() : Refuzat(err);
}

}  // namespace setari::suprascrieri
