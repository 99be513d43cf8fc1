/*
 * Brings pen sets, line types, fills and zone categories from another project file into the open
 * one. Citeste lists the possible sources and stores them under `lacat`, so that a later request
 * can name one by id. Pregatit is the shared core: it finds the file, loads its attributes and
 * sorts the selected names into those to create and those to replace. Pregateste turns that plan
 * into a proposal and lets the definitions go, while Aplica builds the plan again and writes it.
 * The loaded definitions are memory owned by the caller, which PlanTinut releases on every way
 * out.
 */
#include "Setari/ImportAtribute.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "Atribute/Atribute.hpp"
#include "Efect.hpp"
#include "Fisiere.hpp"
#include "Jurnal.hpp"
#include "Lot.hpp"
#include "Platforma/Platforma.hpp"
#include "Proiect/Proiect.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace setari::import_atribute {

using atribute::Atributele;
using atribute::DupaNumeAfisat;
using atribute::IndexCaNumar;
using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::Mici;
using raspuns::Potriveste;

std::vector<Sursa> surse;
std::mutex lacat;

const Fel Feluri[4] = {
    {"creioane", API_PenTableID},
    {"linii", API_LinetypeID},
    {"hasuri", API_FilltypeID},
    {"categorii_zone", API_ZoneCatID},
};

namespace {

using raspuns::TextIntreg;
using raspuns::Uni;
using raspuns::Utf8;

// The limit holds for the one list that all searches fill, so earlier folders take places from
// later ones: 60 templates would leave no room for the files next to the project.
constexpr std::size_t kMaximSurse = 60;
constexpr const char* kCeNuSeAduce =
    "suprafețele, materialele, compozitele, straturile și combinațiile le aduce omul cu File > Attribute Manager "
    "(API-ul nu dă din sursă materialele și straturile la care trimit)";
constexpr const char* kRefuzSursa =
    "dai `sursa` = id-ul unei surse din secțiunea import_atribute („a1”) sau al unui fișier din velto_archicad_fisiere („f3”)";

bool SursaDupaId(const std::string& id, Op::Gasit* gasit);

// The file the request names, by an "a" id of the last read or an "f" id of the file search.
bool SursaCeruta(const std::string& id, Op::Gasit* gasit) { return DupaId(id, SursaDupaId, gasit); }

// An id starting with "f" goes to the file search and never touches the lock. Any other id is
// looked up in the list of the last read, so "a1" may mean another file after the next read.
bool SursaDupaId(const std::string& id, Op::Gasit* gasit) {
    if (id.rfind('f', 0) == 0) {
        std::wstring cale;
        if (!fisiere::Calea(id, &cale)) return false;
        *gasit = Op::Gasit{platforma::Ingust(cale), platforma::Ingust(platforma::NumeDinCale(cale)), ""};
        return true;
    }
    // The fields are copied out while the lock is held, so *gasit stays valid when a later read
    // replaces the list.
    std::lock_guard<std::mutex> g(lacat);
    for (const Sursa& s : surse)
        if (s.id == id) {
            *gasit = Op::Gasit{platforma::Ingust(s.cale), s.nume, s.unde};
            return true;
        }
    return false;
}

// The kinds the request asks for, in the table's order; false for a name that is none of them.
bool FelurileCerute(const rapidjson::Value& operatie, std::vector<const Fel*>* alese) {
    const rapidjson::Value* t = raspuns::Membru(operatie, "tipuri");
    // A set drops repeats and the request's order: "hasuri", "creioane", "hasuri" comes out as
    // creioane, then hasuri, because the final loop follows Feluri.
    std::set<std::string> cerute;
    if (t != nullptr && t->IsArray() && !t->Empty())
        for (const auto& v : t->GetArray()) {
            // An entry that is not text becomes an empty name, which matches no kind and so
            // refuses the whole request rather than being skipped.
            const std::string nume = v.IsString() ? std::string(v.GetString(), v.GetStringLength()) : std::string();
            if (std::none_of(std::begin(Feluri), std::end(Feluri), [&](const Fel& f) { return nume == f.nume; })) return false;
            cerute.insert(nume);
        }
    // Nothing asked for means all four kinds.
    for (const Fel& f : Feluri)
        if (cerute.empty() || cerute.count(f.nume) != 0) alese->push_back(&f);
    return true;
}

// The source attribute passes the request's name patterns (none given: every name does).
bool Ales(const rapidjson::Value& operatie, const GS::UniString& nume) {
    const rapidjson::Value* tipare = raspuns::Membru(operatie, "nume");
    if (tipare == nullptr || !tipare->IsArray() || tipare->Empty()) return true;
    // One matching pattern is enough. An entry that is not text matches nothing, so a list made
    // only of such entries selects no attribute.
    return std::any_of(tipare->Begin(), tipare->End(), [&](const rapidjson::Value& t) {
        return t.IsString() && Potriveste(Uni(std::string(t.GetString(), t.GetStringLength())), nume);
    });
}

// Names are compared without regard to case, so both the stored key and the searched name have to
// pass through here.
std::string NumeMic(const GS::UniString& nume) { return Utf8(Mici(nume)); }

void Jurnal(API_AttrTypeID tip, const Perechi& lista) {
    // The lines below take the first and last elements, which an empty list does not have.
    if (lista.empty()) return;
    const API_Attribute& primul = lista.front().first;
    jurnal::Scrie("import: sursa tip " + std::to_string(static_cast<int>(tip)) + ": " + std::to_string(lista.size()) +
                  " atribute, primul index " + std::to_string(IndexCaNumar(primul.header.index)) + " " + Utf8(Numele(primul)) +
                  ", ultimul " + std::to_string(IndexCaNumar(lista.back().first.header.index)));
}

// Releases the plan's definitions on every path out of a step.
struct PlanTinut {
    Plan p;
    PlanTinut() = default;
    // A copy would hold the same definition handles and dispose of them a second time.
    PlanTinut(const PlanTinut&) = delete;
    PlanTinut& operator=(const PlanTinut&) = delete;
    ~PlanTinut() { Elibereaza(p); }
};

// A list of the plan as a set, so that each source attribute is looked up in it once.
using Nume = std::set<std::pair<const Fel*, GS::UniString>>;
// Pairs compare by the address of the Fel, so both the lists and the lookups must point into the
// table Feluri, not at copies of its entries.
Nume Indexat(const std::vector<std::pair<const Fel*, GS::UniString>>& lista) { return Nume(lista.begin(), lista.end()); }

// Writes one source attribute into the project: anew, or over `proiect`, the project's one of its
// name, which keeps its index and GUID.
GSErrCode Scrie(GS::Pair<API_Attribute, API_AttributeDefExt>& sursa, const API_Attribute* proiect) {
    // Only the header is changed, and on a copy, so the plan keeps the source's own index and
    // GUID. The definitions are passed straight from the plan, which must not have been released
    // yet.
    API_Attribute copie = sursa.first;
    copie.header.index = proiect != nullptr ? proiect->header.index : API_AttributeIndex{0};
    copie.header.guid = proiect != nullptr ? proiect->header.guid : APINULLGuid;
    return proiect != nullptr ? ACAPI_Attribute_ModifyExt(&copie, &sursa.second)
                              : ACAPI_Attribute_CreateExt(&copie, &sursa.second);
}

}  // namespace

void Fisierele(const std::wstring& dosar, const std::wstring& extensie, const std::string& unde, std::vector<Sursa>& lista,
               int adancime) {
    // Sub-folders are put aside and visited after the walk, so a folder's own files come first in
    // the list and get the lower ids.
    std::vector<std::wstring> subdosare;
    platforma::Parcurge(dosar, [&](const platforma::Intrare& e) {
        const std::wstring cale = platforma::Uneste(dosar, e.nume);
        if (e.esteDosar) {
            // A link to a folder is not followed: a link to "." would list every source twice.
            if (!e.esteLegatura) subdosare.push_back(cale);
        } else if (e.esteLegatura && !platforma::EsteFisier(cale))
            return true;  // its target cannot be read
        else if (platforma::Extensia(e.nume) == extensie && lista.size() < kMaximSurse)
            lista.push_back(Sursa{"", platforma::Ingust(e.nume), unde, cale});
        return true;
    });
    // Depth 0 searches only the given folder; 1 adds its direct sub-folders.
    if (adancime <= 0) return;
    for (const std::wstring& s : subdosare) Fisierele(s, extensie, unde, lista, adancime - 1);
}

void Elibereaza(Plan& plan) {
    // The handles have to go before the map is cleared, since clearing would lose the only
    // pointers to them. A second call finds an empty map and does nothing, so an early release and
    // the one in PlanTinut's destructor can both happen.
    for (auto& [tip, lista] : plan.atribute)
        for (auto& p : lista) ACAPI_DisposeAttrDefsHdlsExt(&p.second);
    plan.atribute.clear();
}

GS::UniString Numele(const API_Attribute& a) {
    if (a.header.uniStringNamePtr != nullptr && !a.header.uniStringNamePtr->IsEmpty()) return *a.header.uniStringNamePtr;
    // The length is bounded by the field's size, in case the name fills it without a closing zero.
    return Uni(std::string(a.header.name, strnlen(a.header.name, sizeof a.header.name)));
}

// The source's bytes as the user was shown them, by their digest.
void NoteazaFisierul(const std::string& cale) {
    if (!efect::Activ()) return;
    const std::string amprenta = platforma::Sha256Fisier(platforma::Lat(cale));
    // A file that gives no digest is still recorded, as "necitit", so the reading leaves a trace
    // either way.
    efect::Citit("fișierul " + Ghilimele(cale), amprenta.empty() ? "necitit" : amprenta, false);
}

std::string Pregatit(const rapidjson::Value& operatie, Plan* plan, std::string* numeAfisat, Op::Gasit* gasit) {
    // A source found at prepare is kept and its id is not resolved again. The file applied is then
    // the one proposed, even if a read in between has renumbered the list.
    if (gasit->cale.empty() && !SursaCeruta(TextIntreg(operatie, "sursa"), gasit)) return kRefuzSursa;
    *numeAfisat = gasit->nume;
    // Tested on each run, as the file can disappear between the proposal and its application.
    if (!platforma::EsteFisier(platforma::Lat(gasit->cale)))
        return "fișierul " + Ghilimele(gasit->nume) + " nu mai e pe calculator; nu s-a adus nimic";
    NoteazaFisierul(gasit->cale);
    std::vector<const Fel*> alese;
    if (!FelurileCerute(operatie, &alese))
        return std::string("se aduc doar creioane, linii, hasuri, categorii_zone; ") + kCeNuSeAduce;
    const bool suprascrie = raspuns::Logic(operatie, "suprascrie", false);

    const IO::Location loc(Uni(gasit->cale));
    // This project's attributes of the kinds, by lower-case name.
    std::map<API_AttrTypeID, std::map<std::string, atribute::Atribut>> existente;
    // All four kinds are loaded even when fewer are asked for, because Leaga needs the names of
    // every kind; the selection comes only in the loop further down.
    for (const Fel& f : Feluri) {
        Perechi lista;
        if (GSErrCode cod = ACAPI_Attribute_GetAttributesFromProject(loc, f.tip, lista); cod != NoError) {
            // This list has not been moved into the plan yet, so releasing the plan alone would
            // leak whatever the failed call put in it.
            for (auto& p : lista) ACAPI_DisposeAttrDefsHdlsExt(&p.second);
            Elibereaza(*plan);
            return "Archicad n-a putut citi atributele din " + Ghilimele(*numeAfisat) + " (cod " + std::to_string(cod) + ")";
        }
        // emplace keeps the first entry when two project names differ only in case.
        for (auto& a : Atributele(f.tip)) existente[f.tip].emplace(NumeMic(a.nume), std::move(a));
        Jurnal(f.tip, lista);
        for (const auto& p : lista) plan->numeSursa[f.tip][IndexCaNumar(p.first.header.index)] = Numele(p.first);
        plan->atribute[f.tip] = std::move(lista);
    }

    for (const Fel* f : alese)
        for (const auto& p : plan->atribute[f->tip]) {
            const GS::UniString nume = Numele(p.first);
            if (!Ales(operatie, nume)) continue;
            // Noted as the lookups by name note what they find: a later operation depends on it.
            const auto aici = existente[f->tip].find(NumeMic(nume));
            if (aici == existente[f->tip].end()) {
                atribute::Noteaza(f->tip, Utf8(nume), nullptr);
                plan->deAdaugat.emplace_back(f, nume);
                continue;
            }
            const std::string numeAici = Utf8(aici->second.nume);
            atribute::Noteaza(f->tip, numeAici, &aici->second.rec);
            // Counted before `suprascrie` is looked at, so the number includes the attributes to
            // be replaced; Pregateste subtracts those later.
            ++plan->cuAcelasiNume;
            if (!suprascrie) continue;
            plan->deInlocuit.emplace_back(f, nume);
            efect::Sterge(atribute::Subiect(f->tip, numeAici), "înlocuit");
        }
    return "";
}

// Indexes differ between projects, so the link goes through the name: the source index gives the
// source's name, and that name gives the project's index. If any step finds nothing the answer is
// false and *out is left alone.
bool Leaga(const Plan& plan, API_AttrTypeID tip, API_AttributeIndex indexSursa, API_AttributeIndex* out) {
    auto t = plan.numeSursa.find(tip);
    if (t == plan.numeSursa.end()) return false;
    auto n = t->second.find(IndexCaNumar(indexSursa));
    if (n == t->second.end()) return false;
    API_Attribute proiect{};
    if (!DupaNumeAfisat(tip, Utf8(n->second), proiect)) return false;
    *out = proiect.header.index;
    return true;
}

void Citeste(Scriitor& w) {
    std::vector<Sursa> lista;
    const std::wstring archicad = platforma::DosarArchicad();
    // Templates are searched two levels down, the project's folder only one, and either search is
    // skipped when its folder is unknown.
    if (!archicad.empty()) Fisierele(platforma::Uneste(archicad, L"Defaults"), L"tpl", "șabloanele Archicad", lista, 2);
    const std::wstring proiect = platforma::Parinte(platforma::Lat(proiect::CaleaProiectului()));
    if (!proiect.empty()) {
        Fisierele(proiect, L"tpl", "lângă proiect", lista, 1);
        Fisierele(proiect, L"pln", "lângă proiect", lista, 1);
    }
    // Numbered only after all searches are done, so the ids run without gaps across folders: the
    // third file found is "a3".
    for (std::size_t i = 0; i < lista.size(); ++i) lista[i].id = "a" + std::to_string(i + 1);
    {
        // The shared list is replaced in one step, and the answer is written from the local one,
        // so the lock is not held while writing.
        std::lock_guard<std::mutex> g(lacat);
        surse = lista;
    }
    w.StartObject();
    w.Key("surse");
    w.StartArray();
    for (const Sursa& s : lista) {
        w.StartObject();
        Cheie(w, "id", s.id);
        Cheie(w, "nume", s.nume);
        Cheie(w, "unde", s.unde);
        w.EndObject();
    }
    w.EndArray();
    Cheie(w, "ce_se_aduce", "creioane, linii, hasuri, categorii_zone");
    Cheie(w, "ce_nu_se_aduce", kCeNuSeAduce);
    Cheie(w, "alte_proiecte", "orice .pln / .pla găsit cu velto_archicad_fisiere (id-ul „f…”) merge ca sursă");
    w.EndObject();
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    if (op->actiune != "importa") return "la import_atribute, `actiune` e importa";
    PlanTinut t;
    std::string nume;
    if (std::string refuz = Pregatit(operatie, &t.p, &nume, &op->gasit); !refuz.empty()) return refuz;
    // From here only names and counts are needed, and these survive the release, so the
    // definitions need not wait for the end of the function.
    Elibereaza(t.p);
    const Plan& plan = t.p;
    // A plan without work is refused here, so no proposal is made that would change nothing.
    if (plan.deAdaugat.empty() && plan.deInlocuit.empty())
        return "n-am ce aduce din " + Ghilimele(nume) + ": tot ce s-a cerut există deja (" + std::to_string(plan.cuAcelasiNume) +
               " cu același nume; `suprascrie`: true le-ar înlocui)";
    // A map sorts by kind name, so the sentence lists the kinds alphabetically, not in the order
    // of Feluri.
    std::map<std::string, int> numarate;
    for (const auto& [fel, n] : plan.deAdaugat) {
        // Noted so that a later operation of the same request can name an attribute which does not
        // exist yet.
        lot::Noteaza(lot::DeAtribut(fel->tip), Utf8(n));
        ++numarate[fel->nume];
    }
    std::string bucati;
    for (const auto& [fel, n] : numarate) bucati += (bucati.empty() ? "" : ", ") + std::to_string(n) + " " + fel;
    efect::Atribute(static_cast<Int32>(plan.deAdaugat.size()));
    op->propunere = "Din " + Ghilimele(nume) + " se aduc: " + (bucati.empty() ? "nimic nou" : bucati);
    if (!plan.deInlocuit.empty()) op->propunere += "; se înlocuiesc " + std::to_string(plan.deInlocuit.size()) + " existente";
    // With 5 names already in use and 2 of them replaced, 3 are reported as untouched.
    const int neatinse = plan.cuAcelasiNume - static_cast<int>(plan.deInlocuit.size());
    if (neatinse > 0) op->propunere += "; rămân neatinse " + std::to_string(neatinse) + " cu același nume";
    return "";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    PlanTinut t;
    std::string nume;
    // The plan is made anew from the file and the project as they are now, so an attribute created
    // since the proposal is no longer in the list to add.
    if (std::string refuz = Pregatit(operatie, &t.p, &nume, &op->gasit); !refuz.empty()) return refuz;
    int facute = 0, refuzate = 0;
    GSErrCode ultimul = NoError;
    const Nume deAdaugat = Indexat(t.p.deAdaugat);
    const Nume deInlocuit = Indexat(t.p.deInlocuit);
    for (const Fel& f : Feluri)
        for (auto& p : t.p.atribute[f.tip]) {
            const std::pair<const Fel*, GS::UniString> cheie(&f, Numele(p.first));
            const GS::UniString& n = cheie.second;
            const bool creeaza = deAdaugat.count(cheie) != 0;
            // In neither list: the attribute was not selected, or it exists already and
            // `suprascrie` is off.
            if (!creeaza && deInlocuit.count(cheie) == 0) continue;
            API_Attribute proiect{};
            // A counterpart gone since the plan was made is passed over, never written at another index.
            if (!creeaza && !DupaNumeAfisat(f.tip, Utf8(n), proiect)) {
                ++refuzate;
                continue;
            }
            const GSErrCode cod = Scrie(p, creeaza ? nullptr : &proiect);
            if (cod == NoError) {
                ++facute;
                continue;
            }
            ++refuzate;
            ultimul = cod;
        }
    // Only a run in which nothing was written counts as a failure. If some attributes were refused
    // and others written, the operation succeeds and the note gives both counts with the last
    // error code.
    if (facute == 0) return "Archicad n-a primit niciun atribut (cod " + std::to_string(ultimul) + ")";
    if (refuzate > 0)
        op->nota =
            std::to_string(facute) + " aduse, " + std::to_string(refuzate) + " refuzate (cod " + std::to_string(ultimul) + ")";
    return "";
}

}  // namespace setari::import_atribute
