#include "Modificari/StratSiRenovare.hpp"

#include "Atribute/Atribute.hpp"
#include "Efect.hpp"
#include "Lot.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/Tabel.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"

namespace modificari {

namespace {

// A layer's hidden and locked states, as the user reads them.
std::string Starea(bool ascuns, bool blocat) {
    if (ascuns && blocat) return "ascuns și blocat";
    if (ascuns || blocat) return ascuns ? "ascuns" : "blocat";
    return "vizibil și deblocat";
}

// New elements go on a layer only while it is shown and unlocked (the host refuses them otherwise).
std::string NuLePrimeste(const std::string& nume, bool ascuns, bool blocat) {
    if (!ascuns && !blocat) return {};
    return "stratul " + raspuns::Ghilimele(nume) + " e " + Starea(ascuns, blocat) + ": elementele noi nu pot merge pe el; " +
           (ascuns && blocat ? "arată-l și deblochează-l"
            : ascuns         ? "arată-l"
                             : "deblochează-l") +
           " întâi (tipul strat)";
}

// The layer the new elements go to, for the sentence, looked up as applying will look it up once
// the request's earlier operations are applied: the project's layer of that name, or the one an
// earlier operation renames to it (noted by its index and its states, so that another one given the
// name, its deletion, or its hiding or locking before a "da" refuses it); one an earlier operation
// makes; or a layer this operation makes, which the sentence says and the effect counts. A layer
// hidden or locked, as the project has it or an earlier operation leaves it, is refused.
std::string Stratul(const std::string& nume, std::string* refuz) {
    // The project's own layer of this name, renamed away by an earlier operation, is not where they go.
    const std::optional<GS::UniString> acum = lot::Acum(lot::Straturi, raspuns::Uni(nume));
    const bool plecat = acum && raspuns::Mici(*acum) != raspuns::Mici(raspuns::Uni(nume));
    std::string numit;
    bool ascuns = false, blocat = false;
    atribute::Atribut gasit;
    if (!plecat && setari::DupaNumeAcum(API_LayerID, nume, gasit)) {
        numit = raspuns::Utf8(gasit.nume);
        ascuns = (gasit.rec.header.flags & APILay_Hidden) != 0;
        blocat = (gasit.rec.header.flags & APILay_Locked) != 0;
        efect::Citit("starea stratului " + raspuns::Ghilimele(numit), Starea(ascuns, blocat));
    } else if (lot::Are(lot::Straturi, nume)) {
        numit = nume;
    } else {
        lot::Noteaza(lot::Straturi, nume);
        lot::ElementePe(nume);
        efect::Atribute(1);
        return "strat nou " + raspuns::Ghilimele(nume);
    }
    lot::ElementePe(numit);
    const lot::StareStrat dat = lot::Stare(numit);
    *refuz = NuLePrimeste(numit, dat.ascuns.value_or(ascuns), dat.blocat.value_or(blocat));
    return "strat " + raspuns::Ghilimele(numit);
}

}  // namespace

std::string CheiComune(const rapidjson::Value& operatie, Operatie* rec) {
    auto strat = operatie.FindMember("strat");
    auto renovare = operatie.FindMember("renovare");
    bool areStrat = strat != operatie.MemberEnd();
    bool areRenovare = renovare != operatie.MemberEnd();
    if (!areStrat && !areRenovare) return {};
    // A settings change takes them only where its domain reads them: "implicite" reads "strat".
    if (Are(*rec, &Tip::cheiProprii)) {
        if (areRenovare || (areStrat && rec->setare.sectiune != "implicite"))
            return "`strat` și `renovare` nu se dau la setarea " + raspuns::Ghilimele(rec->setare.sectiune);
        return {};
    }
    // Only on the elements the change makes, never on one it changes in place.
    if (!Are(*rec, &Tip::noi) || (!rec->modelare.noi && EModelare(*rec)))
        return "`strat` și `renovare` merg doar pe elementele noi (perete, pereti, usa, fereastra, incapere, placa...)";
    std::string sufix;
    if (areStrat) {
        const auto& v = strat->value;
        if (!v.IsString() || v.GetStringLength() == 0 || v.GetStringLength() > 120)
            return "`strat` e numele stratului (cel mult 120 de caractere)";
        std::string nume(v.GetString(), v.GetStringLength());
        if (std::string r = raspuns::NumeNou(nume, "`strat`"); !r.empty()) return r;
        rec->strat = nume;
        std::string refuz;
        sufix = Stratul(nume, &refuz);
        if (!refuz.empty()) return refuz;
    }
    if (areRenovare) {
        std::string r =
            renovare->value.IsString() ? std::string(renovare->value.GetString(), renovare->value.GetStringLength()) : "";
        if (r == "existent")
            rec->renovare = API_ExistingStatus;
        else if (r == "nou")
            rec->renovare = API_NewStatus;
        else if (r == "demolat")
            rec->renovare = API_DemolishedStatus;
        else
            return "`renovare` e existent, nou sau demolat";
        rec->areRenovare = true;
        sufix += (sufix.empty() ? "" : ", ") + r;
    }
    rec->descriere += " (" + sufix + ")";
    return {};
}

std::string StratulLePrimeste(const Operatie& rec) {
    if (rec.strat.empty()) return {};
    atribute::Atribut gasit;
    if (!atribute::DupaNumeAfisat(API_LayerID, rec.strat, gasit)) return {};
    std::string r = NuLePrimeste(raspuns::Utf8(gasit.nume), (gasit.rec.header.flags & APILay_Hidden) != 0,
                                 (gasit.rec.header.flags & APILay_Locked) != 0);
    return r.empty() ? r : r + "; n-am făcut nimic din operația asta";
}

void PuneStratSiRenovare(Operatie& rec) {
    if (rec.strat.empty() && !rec.areRenovare) return;
    std::vector<API_Guid> elemente = rec.modelare.create;
    if (elemente.empty() && rec.guid != APINULLGuid) elemente.push_back(rec.guid);
    if (elemente.empty()) return;
    bool areStrat = false;
    API_AttributeIndex strat{0};
    if (!rec.strat.empty()) {
        API_Attribute gasit{};
        if (atribute::DupaNumeAfisat(API_LayerID, rec.strat, gasit)) {
            strat = gasit.header.index;
            areStrat = true;
        } else if (atribute::CreeazaStrat(GS::UniString(rec.strat), 1, 0, &strat) == NoError) {
            areStrat = true;
        } else {
            raspuns::AdaugaTot(&rec.atentie,
                               "stratul „" + rec.strat + "” nu s-a putut face: elementele au rămas pe stratul uneltei");
        }
    }
    int esecuri = 0;
    GSErrCode ultimul = NoError;
    for (const API_Guid& g : elemente) {
        API_Element e{};
        e.header.guid = g;
        GSErrCode err = ACAPI_Element_Get(&e);
        if (err == NoError) {
            API_Element masca{};
            if (areStrat) {
                e.header.layer = strat;
                ACAPI_SetMaskField(masca.header.layer);
            }
            if (rec.areRenovare) {
                e.header.renovationStatus = static_cast<API_RenovationStatusType>(rec.renovare);
                ACAPI_SetMaskField(masca.header.renovationStatus);
            }
            if (!areStrat && !rec.areRenovare) continue;
            err = ACAPI_Element_Change(&e, &masca, nullptr, 0, true);
        }
        if (err != NoError) {
            ++esecuri;
            ultimul = err;
        }
    }
    if (esecuri > 0)
        raspuns::AdaugaTot(&rec.atentie, std::to_string(esecuri) + " din " + std::to_string(elemente.size()) +
                                             " elemente noi n-au primit stratul / statutul (cod " + std::to_string(ultimul) +
                                             ")");
}

}  // namespace modificari
