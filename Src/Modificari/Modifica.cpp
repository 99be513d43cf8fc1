#include "Modificari/Modifica.hpp"

#include <algorithm>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>

#include "Acord.hpp"
#include "Efect.hpp"
#include "Etaje.hpp"
#include "Intrebare.hpp"
#include "Jurnal.hpp"
#include "Lot.hpp"
#include "Marcaje.hpp"
#include "Modificari/Aplicare.hpp"
#include "Modificari/Clic.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/StratSiRenovare.hpp"
#include "Modificari/Tabel.hpp"
#include "Plan/Plan.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modificari {

namespace {

constexpr std::size_t kMaxOperatii = 200;

// Members the add-on once wrote into a stored chat proposal. What the user was shown is now kept
// beside the stored request, never in it; these are still taken out of a request from the service,
// so that no reader old or new ever takes them from there.
constexpr const char* kInterne[] = {"_gasit", "etaj_vazut", "_amprenta"};

// Every copy of a member (RapidJSON keeps repeated names; RemoveMember takes only the first).
void FaraMembru(rapidjson::Value& v, const char* nume) {
    while (v.IsObject() && v.RemoveMember(nume)) {
    }
}

// The internal members taken out of a request from the service, at every depth.
void FaraInterne(rapidjson::Value& v) {
    if (v.IsArray())
        for (auto& e : v.GetArray()) FaraInterne(e);
    if (!v.IsObject()) return;
    for (const char* nume : kInterne) FaraMembru(v, nume);
    for (auto& m : v.GetObject()) FaraInterne(m.value);
}

rapidjson::Value Sir(const std::string& t, rapidjson::Document::AllocatorType& a) {
    return rapidjson::Value(t.c_str(), static_cast<rapidjson::SizeType>(t.size()), a);
}

struct Cerere {
    rapidjson::Document doc;  // the request, or the payload of the approved proposal
    std::string propunere;
    std::string insotire;  // what the approved proposal kept beside its request
    bool chat = false;
    std::string plan;
    std::string motiv;
    std::string cerereaOmului;
};

Cerere CitesteCererea(const std::string& parametri) {
    Cerere c;
    rapidjson::Document p;
    p.Parse(parametri.c_str(), parametri.size());
    if (p.HasParseError() || !p.IsObject()) throw raspuns::Eroare("parametri invalizi");
    c.propunere = raspuns::TextIntreg(p, "propunere");
    c.chat = raspuns::TextIntreg(p, "acord") == "chat";
    if (!c.propunere.empty()) {
        std::string continut;
        if (!acord::Ia(c.propunere, "modifica", &continut, &c.insotire)) throw raspuns::Eroare(acord::NuMaiE(c.propunere));
        c.doc.Parse(continut.c_str(), continut.size());
    } else {
        c.plan = raspuns::TextIntreg(p, "plan");
        c.motiv = raspuns::TextIntreg(p, "motiv");
        c.cerereaOmului = raspuns::TextIntreg(p, "cererea_omului");
        c.doc.Swap(p);
        // What a stored proposal records is the add-on's own note, never the service's.
        if (c.doc.IsObject() && c.doc.HasMember("operatii")) FaraInterne(c.doc["operatii"]);
    }
    if (c.doc.HasParseError() || !c.doc.IsObject() || !c.doc.HasMember("operatii") || !c.doc["operatii"].IsArray())
        throw raspuns::Eroare("parametri invalizi: lipseste lista `operatii`");
    const auto& ops = c.doc["operatii"];
    if (ops.Empty()) throw raspuns::Eroare("nicio operatie");
    if (ops.Size() > kMaxOperatii) throw raspuns::Eroare("cel mult " + std::to_string(kMaxOperatii) + " operatii o data");
    return c;
}

// What a stored chat proposal keeps beside its request, one per operation: the sentence the user
// read and the effect it was shown with.
struct Urma {
    std::string descriere;
    efect::Efect efect;
};

// The pipeline's own account of an operation, where its step said nothing: the deletion of its row
// or domain, the elements and stories of its record; then every story it acts on, by name and level.
void Completeaza(Operatie& rec) {
    efect::Efect& e = rec.efect;
    if (Are(rec, &Tip::stergere) || rec.setare.distructiv) e.distructiv = true;
    if (Are(rec, &Tip::global)) e.global = true;
    // A settings change names no story of its own unless its domain says where it acts.
    if (rec.rand != nullptr && rec.rand->cheiProprii && !e.areEtaje && !rec.setare.areElemente) e.global = true;
    if (!e.areElemente) e.elemente = Elemente(rec);
    if (!e.areEtaje && !e.global) e.etaje = EtajeleAtinse(rec);
    for (Int16 etaj : e.etaje)
        if (std::find(e.mutate.begin(), e.mutate.end(), etaj) == e.mutate.end()) etaje::Noteaza(etaj);
}

// One entry prepared into `rec` while its effect is recorded; `context`: a stored proposal's.
std::string PregatesteUna(const rapidjson::Value& op, const std::vector<efect::Fapt>* context, Operatie* rec) {
    efect::Inregistrare inregistrare(rec->efect, context);
    std::string motiv = PregatesteTip(op, rec);
    if (motiv.empty()) motiv = CheiComune(op, rec);
    if (motiv.empty()) Completeaza(*rec);
    return motiv;
}

bool DeEtaj(const std::string& despre) { return despre.rfind("etajul ", 0) == 0 || despre.rfind("cota etajului ", 0) == 0; }

// An entry prepared against the model as the earlier entries of the request leave it: what an
// earlier one deletes, renames or moves is refused to a later one that reads it; a story renamed,
// moved or renumbered is followed when applying (efect::EtajAcum), a deleted one is refused too.
std::string DupaCeleDinainte(const std::vector<Operatie>& inainte, const Operatie& rec) {
    for (std::size_t j = 0; j < inainte.size(); ++j)
        for (const efect::Fapt& s : inainte[j].efect.schimbate) {
            if (DeEtaj(s.despre) && s.valoare != "șters") continue;
            for (const efect::Fapt& f : rec.efect.citite)
                if (f.despre == s.despre) return s.despre + " e " + s.valoare + " de operatia " + std::to_string(j + 1);
        }
    return {};
}

std::vector<Operatie> Pregateste(const rapidjson::Value& ops, const std::vector<Urma>* reluare) {
    lot::Incepe();
    std::vector<Operatie> lista;
    for (rapidjson::SizeType i = 0; i < ops.Size(); ++i) {
        Operatie rec;
        std::string motiv = PregatesteUna(ops[i], reluare != nullptr ? &(*reluare)[i].efect.context : nullptr, &rec);
        if (motiv.empty()) motiv = DupaCeleDinainte(lista, rec);
        if (!motiv.empty())
            throw raspuns::Eroare("operatia " + std::to_string(i + 1) + ": " + motiv + "; nu s-a modificat nimic");
        lista.push_back(std::move(rec));
    }
    return lista;
}

std::string Insotire(const std::vector<Operatie>& lista) {
    rapidjson::Document d;
    d.SetArray();
    auto& a = d.GetAllocator();
    for (const Operatie& rec : lista) {
        rapidjson::Value o(rapidjson::kObjectType);
        o.AddMember("descriere", Sir(rec.descriere, a), a);
        rapidjson::Value e;
        efect::Scrie(e, rec.efect, a);
        o.AddMember("efect", e, a);
        d.PushBack(o, a);
    }
    return raspuns::Compact(d);
}

std::vector<Urma> Urmele(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    std::vector<Urma> r;
    if (d.HasParseError() || !d.IsArray()) return r;
    for (const auto& o : d.GetArray()) {
        Urma u;
        auto e = o.IsObject() ? o.FindMember("efect") : o.MemberEnd();
        if (!o.IsObject() || e == o.MemberEnd() || !efect::Citeste(e->value, &u.efect)) return {};
        u.descriere = raspuns::TextIntreg(o, "descriere");
        r.push_back(std::move(u));
    }
    return r;
}

// The request of an approved proposal prepared again where the user stood when it was proposed;
// any difference from what the user was shown refuses it whole.
std::vector<Operatie> PregatesteCaLaPropunere(const Cerere& c) {
    const rapidjson::Value& ops = c.doc["operatii"];
    const std::vector<Urma> urme = Urmele(c.insotire);
    if (urme.size() != ops.Size()) throw raspuns::Eroare(acord::NuMaiE(c.propunere));
    std::vector<Operatie> lista = Pregateste(ops, &urme);
    for (std::size_t i = 0; i < lista.size(); ++i) {
        std::string d = efect::Diferenta(urme[i].efect, lista[i].efect);
        if (d.empty() && lista[i].descriere != urme[i].descriere)
            d = "de la propunere, schimbarea ar fi „" + lista[i].descriere + "”, nu „" + urme[i].descriere + "”";
        if (!d.empty())
            throw raspuns::Eroare("operatia " + std::to_string(i + 1) + ": " + d + "; propune din nou; nu s-a modificat nimic");
    }
    return lista;
}

// A stored proposal is the request as it came, and the user's words.
std::string Continut(const Cerere& c) {
    rapidjson::Document d;
    d.SetObject();
    auto& a = d.GetAllocator();
    rapidjson::Value ops;
    ops.CopyFrom(c.doc["operatii"], a);
    d.AddMember("operatii", ops, a);
    d.AddMember("cererea_omului", Sir(c.cerereaOmului, a), a);
    return raspuns::Compact(d);
}

int Evidentiaza(const std::string& id, const std::vector<Operatie>& lista) {
    std::string elemente;
    int n = 0;
    for (const auto& op : lista) {
        const API_Guid& g = op.guid != APINULLGuid ? op.guid : op.perete;
        if (g == APINULLGuid) continue;
        elemente += std::string(n++ ? "," : "") + "\"" + raspuns::GuidText(g) + "\"";
    }
    if (n == 0) return 0;
    std::string cerere =
        R"({"culoare":"galben_fosforescent","motiv":"propunere Velto: se schimba doar dupa \"da\" in chat","elemente":[)" +
        elemente + "]}";
    try {
        jurnal::Scrie("propunere " + id + ": " + marcaje::Arata(cerere));
    } catch (const std::exception& e) {
        jurnal::Scrie("propunere " + id + ": evidentierea n-a mers: " + e.what());
        return 0;
    }
    return n;
}

std::string Propune(const Cerere& c, const std::vector<Operatie>& lista, const std::string& motivPlan) {
    std::string id = acord::Tine("modifica", Continut(c), Insotire(lista));
    int evidentiate = Evidentiaza(id, lista);
    rapidjson::StringBuffer b;
    raspuns::Scriitor w(b);
    w.StartObject();
    w.Key("modificat");
    w.Bool(false);
    w.Key("propunere");
    raspuns::Sir(w, id);
    w.Key("valabila_minute");
    w.Int(10);
    w.Key("evidentiate");
    w.Int(evidentiate);
    if (!motivPlan.empty()) {
        w.Key("in_afara_planului");
        raspuns::Sir(w, motivPlan);
    }
    w.Key("schimbari");
    w.StartArray();
    for (const auto& op : lista) {
        w.StartObject();
        w.Key("tip");
        raspuns::Sir(w, op.tip);
        w.Key("descriere");
        raspuns::Sir(w, op.descriere);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(b.GetString(), b.GetSize());
}

// One line of the dialog: the sentence on one line, and what the host deletes along with it.
std::string Linie(const Operatie& rec) {
    std::string l = "  " + raspuns::PeUnRand(rec.descriere);
    std::string cuEl;
    for (const std::string& c : rec.efect.cuEl) cuEl += (cuEl.empty() ? "" : ", ") + c;
    if (!cuEl.empty()) l += " (și " + raspuns::PeUnRand(cuEl) + ")";
    return l + "\n";
}

// A deletion is never folded away: its line is shown whatever its place; the others fold after 15.
std::string Liniile(const std::vector<Operatie>& lista) {
    std::string t;
    std::size_t aratate = 0, stranse = 0;
    for (const Operatie& rec : lista) {
        if (rec.efect.distructiv || aratate < 15) {
            t += Linie(rec);
            if (!rec.efect.distructiv) ++aratate;
        } else {
            ++stranse;
        }
    }
    if (stranse > 0) t += "  ... și încă " + std::to_string(stranse) + "\n";
    return t;
}

// The footer says which lines Undo does not take back, when some are.
std::string Subsol(const std::vector<Operatie>& lista) {
    std::string fara;
    for (std::size_t i = 0; i < lista.size(); ++i)
        if (lista[i].efect.faraUndo) fara += (fara.empty() ? "" : ", ") + std::to_string(i + 1);
    if (fara.empty()) return "Toate se anulează dintr-o dată cu Undo. Proiectul nu se salvează singur.";
    const bool una = fara.find(',') == std::string::npos;
    return std::string(una ? "Schimbarea " : "Schimbările ") + fara + " nu se anulează cu Undo; " +
           (lista.size() > 1 ? "celelalte se anulează dintr-o dată cu Undo. " : "") + "Proiectul nu se salvează singur.";
}

intrebare::Alegere IntreabaOmul(const Cerere& c, const std::vector<Operatie>& lista, const std::string& motivPlan) {
    std::string mic;
    if (!c.plan.empty()) mic += "Asta iese din planul aprobat (" + motivPlan + "), de aceea te întreb.\n\n";
    mic += "AI-ul cere să modifice " + std::to_string(lista.size()) + (lista.size() == 1 ? " lucru" : " lucruri") + " în model";
    if (!c.motiv.empty()) mic += " (" + raspuns::PeUnRand(platforma::Primii(c.motiv, 200)) + ")";
    mic += ":\n" + Liniile(lista) + "\n" + Subsol(lista);
    return intrebare::Alege("Modific modelul?", mic, "Modifică");
}

// The user said no; or Archicad closed the question as it quit (`inchisa`), which is no one's refusal.
std::string Refuzat(const Cerere& c, const std::string& motivPlan, bool inchisa) {
    rapidjson::StringBuffer b;
    raspuns::Scriitor w(b);
    w.StartObject();
    w.Key("modificat");
    w.Bool(false);
    w.Key("motiv");
    w.String(inchisa ? intrebare::FaraRaspuns : "omul a refuzat in Archicad");
    if (!c.plan.empty()) {
        w.Key("in_afara_planului");
        raspuns::Sir(w, motivPlan);
    }
    w.EndObject();
    return std::string(b.GetString(), b.GetSize());
}

// The plan weighs each operation by its effect and its kind's row: where it acts, how much,
// whether it deletes, whether it is bound to no story, and how the user reads its kind.
bool InPlan(const Cerere& c, const std::vector<Operatie>& lista, std::string* motiv) {
    if (c.plan.empty()) return false;
    std::vector<plan::Schimbare> schimbari;
    for (const auto& op : lista) {
        const plan::Fel fel = FelPentruPlan(op.tip).value_or(plan::Fel{op.tip, false});
        schimbari.push_back(
            {op.tip, op.efect.etaje, op.efect.elemente, op.efect.distructiv || fel.stergere, op.efect.global, fel.fraza});
    }
    return plan::Acopera(c.plan, schimbari, motiv);
}

}  // namespace

std::string Modifica(const std::string& parametri) {
    Cerere c = CitesteCererea(parametri);
    std::vector<Operatie> lista = c.propunere.empty() ? Pregateste(c.doc["operatii"], nullptr) : PregatesteCaLaPropunere(c);
    std::string motivPlan;
    bool acoperit = InPlan(c, lista, &motivPlan);
    std::string n = std::to_string(lista.size());
    if (!c.propunere.empty()) {
        jurnal::Scrie("modifica: propunerea " + c.propunere + " aprobata in chat (" + n + " operatii)");
        intrebare::AiulAsteapta();  // claims the request: applied only when its answer will say so
        clic::Alege(lista);
        return AplicaCererea(lista, Acord::Chat, c.plan, acoperit, motivPlan);
    }
    if (acoperit) {
        jurnal::Scrie("modifica: in planul " + c.plan + ", fara dialog (" + n + " operatii)");
        intrebare::AiulAsteapta();
        clic::Alege(lista);
        return AplicaCererea(lista, Acord::Plan, c.plan, acoperit, motivPlan);
    }
    if (c.chat) return Propune(c, lista, motivPlan);
    if (const intrebare::Alegere a = IntreabaOmul(c, lista, motivPlan); a != intrebare::Alegere::Da) {
        const bool inchisa = a == intrebare::Alegere::Inchisa;
        jurnal::Scrie(inchisa ? "modifica: intrebarea s-a inchis fara raspuns" : "modifica: refuzat de om");
        return Refuzat(c, motivPlan, inchisa);
    }
    clic::Alege(lista);
    return AplicaCererea(lista, Acord::Dialog, c.plan, acoperit, motivPlan);
}

std::optional<plan::Fel> FelPentruPlan(const std::string& tip) {
    if (!Cunoscut(tip)) return std::nullopt;
    return plan::Fel{Fraza(tip), Are(tip, &Tip::stergere)};
}

bool AcoperaInPlan(const std::string& id, const std::vector<std::string>& tipuri, const std::vector<Int16>& etaje,
                   std::string* motiv) {
    std::vector<plan::Schimbare> schimbari;
    for (const std::string& tip : tipuri) {
        const plan::Fel fel = FelPentruPlan(tip).value_or(plan::Fel{tip, false});
        schimbari.push_back({tip, etaje, 1, fel.stergere, false, fel.fraza});
    }
    return plan::Acopera(id, schimbari, motiv);
}

}  // namespace modificari
