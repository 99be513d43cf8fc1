/*
 * Reads the renovation filters, switches the active one, and sets the renovation status of chosen
 * elements. Pregateste validates the request and, for a status change, stores the resolved
 * elements in the Op; Aplica works from that stored list, so it must receive the same Op. A
 * filter, by contrast, is looked up by name in both phases, and one gone in between gives a
 * refusal.
 */
#include "Setari/Renovare.hpp"

#include <set>

#include "Efect.hpp"
#include "Navigator/SetariSalvate.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Selectie.hpp"
#include "Setari/Cadru/Comun.hpp"

namespace setari::renovare {

using navigator::FiltrulDupaNume;
using navigator::NumeFiltru;
using navigator::NumeleFiltrelor;
using raspuns::Bool;
using raspuns::Cheie;
using raspuns::Ghilimele;

namespace {

// The refusal in Pregateste spells this number out, so the two must change together.
constexpr std::size_t kMaximElemente = 2000;

// Joins names with commas and puts none before the first: "a" and "b" give "a, b".
std::string Alaturate(const std::vector<std::string>& nume) {
    std::string r;
    for (const auto& n : nume) r += (r.empty() ? "" : ", ") + n;
    return r;
}

// The targets: those the proposal counted, when it took them; else the request's.
std::vector<API_Guid> Tintele(const rapidjson::Value& o, const Op* op) { return op->areElemente ? op->elemente : Elementele(o); }

std::string AplicaStatut(const rapidjson::Value& o, Op* op) {
    API_RenovationStatusType statut = API_UndefinedStatus;
    // Pregateste has already refused any word Statut does not know, so the lookup here only
    // converts it.
    Statut(raspuns::TextIntreg(o, "statut"), &statut);
    std::vector<API_Guid> tinte = Tintele(o, op);
    std::size_t schimbate = 0;
    GSErrCode ultimul = NoError;
    for (const API_Guid& g : tinte) {
        API_Element e{};
        e.header.guid = g;
        GSErrCode err = ACAPI_Element_Get(&e);
        if (err == NoError) {
            API_Element masca{};
            e.header.renovationStatus = statut;
            // The mask limits the change to the renovation status; without this bit the new value
            // would not be applied.
            ACAPI_SetMaskField(masca.header.renovationStatus);
            err = ACAPI_Element_Change(&e, &masca, nullptr, 0, true);
        }
        // One failure does not stop the rest. With 5 targets and 2 failures the note says 3 of 5
        // changed and gives the last error code; only when none changed is it a refusal.
        if (err == NoError)
            ++schimbate;
        else
            ultimul = err;
    }
    if (schimbate == 0) return "niciun element nu s-a schimbat (cod " + std::to_string(ultimul) + ")";
    if (schimbate < tinte.size())
        op->nota = std::to_string(schimbate) + " din " + std::to_string(tinte.size()) + " elemente schimbate (celelalte: cod " +
                   std::to_string(ultimul) + ")";
    return "";
}

}  // namespace

// Matches the exact lowercase word and leaves `out` untouched when it returns false.
bool Statut(const std::string& cuvant, API_RenovationStatusType* out) {
    if (cuvant == "existent")
        *out = API_ExistingStatus;
    else if (cuvant == "nou")
        *out = API_NewStatus;
    else if (cuvant == "demolat")
        *out = API_DemolishedStatus;
    else
        return false;
    return true;
}

// Repeats are kept: two selected elements, one of them also listed, give three entries, and all
// three count towards the limit. Entries of `guiduri` that are not strings are skipped.
std::vector<API_Guid> Elementele(const rapidjson::Value& o) {
    std::vector<API_Guid> r;
    if (bool sel = false; Bool(o, "selectia", &sel) && sel) r = selectie::Elementele();
    const rapidjson::Value* g = raspuns::Membru(o, "guiduri");
    if (g != nullptr && g->IsArray())
        for (const auto& v : g->GetArray())
            if (v.IsString()) r.push_back(raspuns::GuidDinText(std::string(v.GetString(), v.GetStringLength())));
    return r;
}

void Citeste(Scriitor& w) {
    API_Guid activ{};
    ACAPI_Renovation_GetActualRenovationFilter(&activ);
    w.StartObject();
    Cheie(w, "filtrul_activ", NumeFiltru(activ));
    w.Key("filtre");
    w.StartArray();
    for (const auto& n : NumeleFiltrelor()) raspuns::Sir(w, n);
    w.EndArray();
    w.EndObject();
}

std::string Pregateste(const rapidjson::Value& o, Op* op) {
    if (op->actiune == "activeaza_filtrul") {
        std::string filtru = raspuns::TextIntreg(o, "filtru");
        API_Guid g{};
        if (!FiltrulDupaNume(filtru, &g))
            return "nu există filtrul de renovare " + Ghilimele(filtru) + "; merg: " + Alaturate(NumeleFiltrelor());
        op->propunere = "Filtrul de renovare activ → " + Ghilimele(filtru);
        return "";
    }
    if (op->actiune != "statut") return "la renovare, `actiune` e activeaza_filtrul sau statut";
    std::string statut = raspuns::TextIntreg(o, "statut");
    API_RenovationStatusType s{};
    if (!Statut(statut, &s)) return "`statut` e existent, nou sau demolat";
    std::vector<API_Guid> tinte = Elementele(o);
    if (tinte.empty()) return "dai `guiduri` sau `selectia`: true (și omul are ceva selectat)";
    if (tinte.size() > kMaximElemente) return "cel mult 2000 de elemente o dată";
    // Apply changes the elements counted here, whatever the selection is by then.
    op->areElemente = true;
    // `tinte` has been moved from after this, so the counts below come from op->elemente.
    op->elemente = std::move(tinte);
    for (const API_Guid& g : op->elemente) {
        API_Elem_Head cap{};
        cap.guid = g;
        const bool are = ACAPI_Element_GetHeader(&cap) == NoError;
        // An element whose header cannot be read is still noted, with a null header and no story,
        // and stays in the count.
        efect::Element(g, are ? &cap : nullptr);
        if (are) efect::PeEtaj(cap.floorInd);
    }
    efect::Elemente(static_cast<Int32>(op->elemente.size()));
    op->propunere = "Statutul de renovare → " + statut + " pe " + std::to_string(op->elemente.size()) + " elemente";
    return "";
}

std::string Aplica(const rapidjson::Value& o, Op* op) {
    if (op->actiune != "activeaza_filtrul") return AplicaStatut(o, op);
    API_Guid g{};
    if (!FiltrulDupaNume(raspuns::TextIntreg(o, "filtru"), &g)) return "filtrul nu mai există";
    GSErrCode err = ACAPI_Renovation_SetActualRenovationFilter(g);
    return raspuns::Refuzat(err);
}

}  // namespace setari::renovare
