#include "Modificari/Aplicare.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include <rapidjson/stringbuffer.h>

#include "Acord.hpp"
#include "Efect.hpp"
#include "Etaje.hpp"
#include "EtajeCererii.hpp"
#include "Jurnal.hpp"
#include "Marcaje.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modelare/Cadru/Paza.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/StratSiRenovare.hpp"
#include "Modificari/Tabel.hpp"
#include "Plan/Plan.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modificari {

Int32 Elemente(const Operatie& op) {
    if (EModelare(op)) return std::max(op.modelare.numar, 1);
    if (op.setare.areElemente) return std::max(static_cast<Int32>(op.setare.elemente.size()), 1);
    return 1;
}

std::vector<Int16> EtajeleAtinse(const Operatie& op) {
    if (EModelare(op) && !op.modelare.etaje.empty()) return op.modelare.etaje;
    if (!op.setare.areElemente || op.setare.elemente.empty()) return {op.etaj};
    std::set<Int16> etaje;
    for (const API_Guid& g : op.setare.elemente) {
        API_Elem_Head cap{};
        cap.guid = g;
        if (ACAPI_Element_GetHeader(&cap) == NoError) etaje.insert(cap.floorInd);
    }
    if (etaje.empty()) return {op.etaj};
    return {etaje.begin(), etaje.end()};
}

namespace {

bool InAfaraPasului(const Operatie& rec) { return rec.setare.inAfaraPasului || rec.modelare.inAfaraPasului; }

std::string Linie(std::size_t k, const std::string& text) { return "operatia " + std::to_string(k + 1) + ": " + text; }

// A wall or slab whose tool builds it from a composite keeps the composite's thickness.
void VerificaGrosimea(Operatie& rec) {
    if (!Are(rec, &Tip::verificaGrosimea) || rec.grosime <= 0 || rec.guid == APINULLGuid) return;
    API_Element e{};
    e.header.guid = rec.guid;
    if (ACAPI_Element_Get(&e) != NoError) return;
    double g = -1;
    if (e.header.type.typeID == API_WallID)
        g = e.wall.thickness;
    else if (e.header.type.typeID == API_SlabID)
        g = e.slab.thickness;
    if (g < 0 || std::abs(g - rec.grosime) <= 0.001 + 1e-9) return;
    rec.atentie = "grosimea a ieșit " + raspuns::MetriCuPunct(g, 2) + " m, nu " + raspuns::MetriCuPunct(rec.grosime, 2) +
                  " m: unealta folosește o structură compusă (straturi), iar grosimea vine din ea. Spune-i omului; o schimbă din "
                  "setările elementului.";
}

// The record's story followed through the request's own story changes, as its readers follow it.
std::string PeEtajulLui(Operatie& rec) {
    const std::optional<Int16> acum = efect::EtajAcum(rec.etaj);
    if (!acum) return "etajul " + std::to_string(rec.etaj) + " nu mai există: l-a șters o operație de dinainte";
    if (rec.modelare.etaj == rec.etaj) rec.modelare.etaj = *acum;
    rec.etaj = *acum;
    return {};
}

// What a modelling operation made, then what it changed in place: the first is the record's element.
std::vector<API_Guid> Atinse(const modelare::Op& op) {
    std::vector<API_Guid> r = op.create;
    r.insert(r.end(), op.schimbate.begin(), op.schimbate.end());
    return r;
}

// What a record made or changed is still in the model: an operation applied after it may have
// deleted it.
bool MaiEInModel(const Operatie& rec) {
    std::vector<API_Guid> facute = Atinse(rec.modelare);
    if (facute.empty() && Are(rec, &Tip::noi) && rec.guid != APINULLGuid) facute.push_back(rec.guid);
    if (facute.empty()) return true;
    for (const API_Guid& g : facute) {
        API_Elem_Head cap{};
        cap.guid = g;
        if (ACAPI_Element_GetHeader(&cap) == NoError) return true;
    }
    return false;
}

// While a request applies, a story index its operations read is the story the user saw before the
// request, followed through the request's own story changes.
class EtajeUrmarite {
public:
    EtajeUrmarite() {
        for (const etaje::Etaj& e : etaje::Etajele())
            vazute_.emplace_back(e.index, etaje_cererii::Identitate{raspuns::Utf8(e.nume), e.cota});
        efect::UrmaresteEtajele([this](Int16 index) -> std::optional<Int16> {
            for (const auto& [i, identitate] : vazute_)
                if (i == index) return etaje_cererii::Gaseste(identitate);
            return index;
        });
    }
    ~EtajeUrmarite() { efect::UrmaresteEtajele(nullptr); }
    EtajeUrmarite(const EtajeUrmarite&) = delete;
    EtajeUrmarite& operator=(const EtajeUrmarite&) = delete;

private:
    std::vector<std::pair<Int16, etaje_cererii::Identitate>> vazute_;
};

struct Rezultate {
    std::vector<Operatie>& lista;
    std::vector<std::string> erori;
    std::vector<bool> facut;
    int facute = 0;

    // One record, where the user stood when it was prepared (its context) and on its story as the
    // request's earlier records left it; the "unseen Stories" watcher that the operation may have
    // armed ends with it.
    void Una(std::size_t k, bool inPas) {
        Operatie& rec = lista[k];
        std::string r = PeEtajulLui(rec);
        if (r.empty()) r = StratulLePrimeste(rec);
        if (r.empty()) {
            efect::Efect aplicat;
            efect::Inregistrare context(aplicat, &rec.efect.context);
            r = Aplica(rec);
        }
        modelare::OpresteEtajeAscunse();
        if (!r.empty()) {
            erori.push_back(Linie(k, r));
            return;
        }
        ++facute;
        facut[k] = true;
        if (inPas) VerificaGrosimea(rec);
        PuneStratSiRenovare(rec);
    }

    // The elements of the records applied, as a work plan counts them.
    Int32 Elemente() const {
        Int32 n = 0;
        for (std::size_t k = 0; k < lista.size(); ++k)
            if (facut[k]) n += lista[k].efect.elemente;
        return n;
    }
};

void ScrieRaspuns(raspuns::Scriitor& w, const Rezultate& a, Acord acord, const std::string& planId, bool inPlan,
                  const std::string& motivPlan) {
    w.StartObject();
    w.Key("modificat");
    w.Bool(a.facute > 0);
    w.Key("facute");
    w.Int(a.facute);
    w.Key("in_plan");
    w.Bool(inPlan);
    w.Key("acord");
    w.String(acord == Acord::Chat ? "chat" : acord == Acord::Plan ? "plan" : "dialog");
    if (!planId.empty() && !inPlan) {
        w.Key("in_afara_planului");
        raspuns::Sir(w, motivPlan);
    }
    w.Key("schimbari");
    w.StartArray();
    for (std::size_t k = 0; k < a.lista.size(); ++k) {
        const Operatie& rec = a.lista[k];
        w.StartObject();
        w.Key("tip");
        raspuns::Sir(w, rec.tip);
        w.Key("descriere");
        raspuns::Sir(w, raspuns::Fraza(rec.descriere));
        w.Key("guid");
        raspuns::Sir(w, raspuns::GuidText(rec.guid));
        w.Key("facut");
        w.Bool(a.facut[k]);
        // Every element of the operation's list: what it made, then what it changed in place (a
        // turn or mirror without a copy, a wall moved); the first is the change's "guid".
        if (const std::vector<API_Guid> noi = Atinse(rec.modelare); !noi.empty()) {
            w.Key("noi");
            w.StartArray();
            for (const auto& g : noi) raspuns::Sir(w, raspuns::GuidText(g));
            w.EndArray();
        }
        if (!rec.atentie.empty()) {
            w.Key("atentie");
            raspuns::Sir(w, raspuns::PeUnRand(rec.atentie));
        }
        w.EndObject();
    }
    w.EndArray();
    w.Key("erori");
    w.StartArray();
    for (const auto& e : a.erori) raspuns::Sir(w, raspuns::PeUnRand(e));
    w.EndArray();
    w.EndObject();
}

void Marcheaza(const Rezultate& a) {
    std::vector<std::string> guiduri;
    for (std::size_t k = 0; k < a.lista.size(); ++k)
        if (a.facut[k] && !Are(a.lista[k], &Tip::stergere) && a.lista[k].guid != APINULLGuid)
            guiduri.push_back(raspuns::GuidText(a.lista[k].guid));
    for (std::size_t k = 0; k < a.lista.size(); ++k) {
        if (!a.facut[k]) continue;
        const std::vector<API_Guid> atinse = Atinse(a.lista[k].modelare);
        for (std::size_t i = 1; i < atinse.size(); ++i) guiduri.push_back(raspuns::GuidText(atinse[i]));
    }
    if (!guiduri.empty()) marcaje::Adauga(guiduri, "verde_fosforescent", "modificat de VELTO");
}

void Anunta(const Rezultate& a) {
    std::string fraza = raspuns::PeUnRand(a.lista.front().descriere);
    if (fraza.size() >= 141) fraza = platforma::Primii(fraza, 140) + "…";
    std::size_t n = a.lista.size();
    if (n >= 2) fraza += " (+" + std::to_string(n - 1) + " altele)";
    if (static_cast<std::size_t>(a.facute) < n) fraza += "; făcute " + std::to_string(a.facute) + " din " + std::to_string(n);
    acord::Anunta(fraza);
}

}  // namespace

std::string AplicaCererea(std::vector<Operatie>& lista, Acord acord, const std::string& planId, bool inPlan,
                          const std::string& motivPlan) {
    // A story the request's own earlier operations changed is still the one its later ones name.
    etaje_cererii::Cererea etajeleCererii;
    EtajeUrmarite urmarite;
    Rezultate a{lista, {}, std::vector<bool>(lista.size(), false), 0};
    bool aRulat = false;
    GS::UniString nume("VELTO: " + std::to_string(lista.size()) + " modificări");
    GSErrCode err = ACAPI_CallUndoableCommand(nume, [&]() -> GSErrCode {
        aRulat = true;
        for (std::size_t k = 0; k < lista.size(); ++k) {
            if (!lista[k].motivSarit.empty())
                a.erori.push_back(Linie(k, lista[k].motivSarit));
            else if (!InAfaraPasului(lista[k]))
                a.Una(k, true);
        }
        return NoError;
    });
    // Archicad may refuse the step itself: the assistant hears why nothing inside it was done.
    if (err != NoError && !aRulat) {
        for (std::size_t k = 0; k < lista.size(); ++k)
            if (!lista[k].motivSarit.empty()) a.erori.push_back(Linie(k, lista[k].motivSarit));
        a.erori.push_back("Archicad a refuzat pasul de modificare cu Undo (" + Cod(err) + "): operațiile din el nu s-au aplicat");
    }
    bool dupaPas = false;
    for (std::size_t k = 0; k < lista.size(); ++k)
        if (InAfaraPasului(lista[k]) && lista[k].motivSarit.empty()) {
            a.Una(k, false);
            dupaPas = true;
        }
    // What the operations after the shared step deleted is not reported as done.
    for (std::size_t k = 0; dupaPas && k < lista.size(); ++k)
        if (a.facut[k] && !MaiEInModel(lista[k])) {
            a.facut[k] = false;
            --a.facute;
            a.erori.push_back(Linie(k, "ce a făcut nu mai e în model: l-a șters o operație de după pasul comun"));
        }
    if (inPlan) plan::Numara(planId, a.Elemente());
    Marcheaza(a);
    jurnal::Scrie("modifica: " + std::to_string(a.facute) + " facute, " + std::to_string(a.erori.size()) + " erori");
    if (acord == Acord::Chat && a.facute > 0) Anunta(a);
    rapidjson::StringBuffer b;
    raspuns::Scriitor w(b);
    ScrieRaspuns(w, a, acord, planId, inPlan, motivPlan);
    return std::string(b.GetString(), b.GetSize());
}

}  // namespace modificari
