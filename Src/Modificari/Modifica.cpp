#include "Modificari/Modifica.hpp"

#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>

#include "Acord.hpp"
#include "Actiuni.hpp"
#include "Etaje.hpp"
#include "Lot.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Jurnal.hpp"
#include "Marcaje.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modificari/Aplicare.hpp"
#include "Modificari/Clic.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/StratSiRenovare.hpp"
#include "Modificari/Tabel.hpp"
#include "Plan.hpp"
#include "Platforma.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Selectie.hpp"

namespace modificari {

namespace {

constexpr std::size_t kMaxOperatii = 200;

// The members only the add-on writes, into a stored chat proposal: what a prepare step took from the
// model as it was when the user was shown the change.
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

// The member written once, in place of every copy the object had.
void Pune(rapidjson::Value& v, const char* nume, rapidjson::Value valoare, rapidjson::Document::AllocatorType& a) {
    FaraMembru(v, nume);
    v.AddMember(rapidjson::StringRef(nume), valoare, a);
}

rapidjson::Value Sir(const std::string& t, rapidjson::Document::AllocatorType& a) {
    return rapidjson::Value(t.c_str(), static_cast<rapidjson::SizeType>(t.size()), a);
}

struct Cerere {
    rapidjson::Document doc;  // the request, or the payload of the approved proposal
    std::string propunere;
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
        if (!acord::Ia(c.propunere, "modifica", &continut)) throw raspuns::Eroare(acord::NuMaiE(c.propunere));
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

std::vector<Operatie> Pregateste(const rapidjson::Value& ops) {
    lot::Incepe();
    std::vector<Operatie> lista;
    for (rapidjson::SizeType i = 0; i < ops.Size(); ++i) {
        Operatie rec;
        std::string motiv = PregatesteTip(ops[i], &rec);
        if (motiv.empty() && ops[i].IsObject() && (ops[i].HasMember("strat") || ops[i].HasMember("renovare")))
            motiv = CheiComune(ops[i], &rec);
        if (!motiv.empty())
            throw raspuns::Eroare("operatia " + std::to_string(i + 1) + ": " + motiv + "; nu s-a modificat nimic");
        lista.push_back(std::move(rec));
    }
    return lista;
}

// The story an operation works on when it names no whole-number "etaj": the active one, as it
// was when the proposal was made.
bool FaraEtajIntreg(const rapidjson::Value& op) {
    const rapidjson::Value* e = raspuns::Membru(op, "etaj");
    return e == nullptr || !e->IsInt();
}

// The GUIDs of "guiduri" as texts (the first copy, the one the readers take).
void GuiduriDate(const rapidjson::Value& op, std::vector<std::string>* guiduri) {
    const rapidjson::Value* g = raspuns::Membru(op, "guiduri");
    if (g == nullptr || !g->IsArray()) return;
    for (const auto& v : g->GetArray())
        if (v.IsString()) guiduri->emplace_back(v.GetString(), v.GetStringLength());
}

rapidjson::Value ListaGuiduri(const std::vector<std::string>& guiduri, rapidjson::Document::AllocatorType& a) {
    rapidjson::Value lista(rapidjson::kArrayType);
    for (const std::string& t : guiduri) lista.PushBack(Sir(t, a), a);
    return lista;
}

std::string Text(const API_Guid& g) { return raspuns::Utf8(GS::Guid(g).ToUniString()); }

// What a prepare step took from the model's current state, written into the stored operation so
// that the "da" prepares the same change again, or refuses it when the fact no longer holds.
void TineCeAVazut(rapidjson::Value& op, const Operatie& rec, Int16 activ, rapidjson::Document::AllocatorType& a) {
    // An operation that took the active story keeps that story.
    if (FaraEtajIntreg(op) && Are(rec.tip, &Tip::tineEtajul)) Pune(op, "etaj", rapidjson::Value(static_cast<int>(activ)), a);
    const setari::Op& s = rec.setare;
    // A story named by its index keeps the story the user saw, by its name and level.
    if (s.areEtajVazut) {
        rapidjson::Value vazut(rapidjson::kObjectType);
        vazut.AddMember("nume", Sir(s.etajVazutNume, a), a);
        vazut.AddMember("cota", s.etajVazutCota, a);
        Pune(op, "etaj_vazut", std::move(vazut), a);
    }
    // Elements taken from the selection are kept by their GUIDs: the selection may change before "da".
    std::vector<std::string> guiduri;
    if (s.areElemente) {
        for (const API_Guid& g : s.elemente) guiduri.push_back(Text(g));
    } else if (bool sel = false; modelare::EOperatie(rec.tip) && raspuns::Bool(op, "selectia", sel) && sel) {
        for (const API_Guid& g : selectie::Elementele()) guiduri.push_back(Text(g));
        GuiduriDate(op, &guiduri);
    }
    if (s.areElemente || !guiduri.empty()) {
        FaraMembru(op, "selectia");
        Pune(op, "guiduri", ListaGuiduri(guiduri, a), a);
    }
    // A settings change that named a folder or file by a read's id keeps the one the user was shown.
    if (const setari::Op::Gasit& g = s.gasit; !g.cale.empty()) {
        rapidjson::Value gasit(rapidjson::kObjectType);
        gasit.AddMember("cale", Sir(g.cale, a), a);
        gasit.AddMember("nume", Sir(g.nume, a), a);
        gasit.AddMember("unde", Sir(g.unde, a), a);
        Pune(op, "_gasit", std::move(gasit), a);
    }
    // A file read at prepare keeps the fingerprint of the bytes the user was shown.
    if (!s.amprenta.empty()) Pune(op, "_amprenta", Sir(s.amprenta, a), a);
}

// An approved proposal is applied as the user saw it.
std::string Continut(const Cerere& c, const std::vector<Operatie>& lista) {
    rapidjson::Document d;
    d.SetObject();
    auto& a = d.GetAllocator();
    rapidjson::Value ops;
    ops.CopyFrom(c.doc["operatii"], a);
    const Int16 activ = etaje::Activ().value_or(0);
    for (rapidjson::SizeType i = 0; i < ops.Size(); ++i)
        if (ops[i].IsObject()) TineCeAVazut(ops[i], lista[i], activ, a);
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
        elemente += std::string(n++ ? "," : "") + "\"" + raspuns::Utf8(GS::Guid(g).ToUniString()) + "\"";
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
    std::string id = acord::Tine("modifica", Continut(c, lista));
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

bool IntreabaOmul(const Cerere& c, const std::vector<Operatie>& lista, const std::string& motivPlan) {
    std::string mic;
    if (!c.plan.empty()) mic += "Asta iese din planul aprobat (" + motivPlan + "), de aceea te întreb.\n\n";
    mic += "AI-ul cere să modifice " + std::to_string(lista.size()) + (lista.size() == 1 ? " lucru" : " lucruri") + " în model";
    if (!c.motiv.empty()) mic += " (" + platforma::Primii(c.motiv, 200) + ")";
    mic += ":\n";
    for (std::size_t i = 0; i < lista.size() && i < 15; ++i) mic += "  " + lista[i].descriere + "\n";
    if (lista.size() > 15) mic += "  ... și încă " + std::to_string(lista.size() - 15) + "\n";
    mic += "\nToate se anulează dintr-o dată cu Undo. Proiectul nu se salvează singur.";
    return actiuni::Intreaba("Modific modelul?", mic, "Modifică");
}

std::string Refuzat(const Cerere& c, const std::string& motivPlan) {
    rapidjson::StringBuffer b;
    raspuns::Scriitor w(b);
    w.StartObject();
    w.Key("modificat");
    w.Bool(false);
    w.Key("motiv");
    w.String("omul a refuzat in Archicad");
    if (!c.plan.empty()) {
        w.Key("in_afara_planului");
        raspuns::Sir(w, motivPlan);
    }
    w.EndObject();
    return std::string(b.GetString(), b.GetSize());
}

// The plan weighs each operation by every story it touches and every element it makes or changes.
bool InPlan(const Cerere& c, const std::vector<Operatie>& lista, std::string* motiv) {
    if (c.plan.empty()) return false;
    std::vector<plan::Schimbare> schimbari;
    for (const auto& op : lista)  // a settings change that deletes counts as a deletion
        schimbari.push_back({op.setare.distructiv ? TipulStergerii() : op.tip, EtajeleAtinse(op), Elemente(op)});
    return plan::Acopera(c.plan, schimbari, motiv);
}

}  // namespace

std::string Modifica(const std::string& parametri) {
    Cerere c = CitesteCererea(parametri);
    std::vector<Operatie> lista = Pregateste(c.doc["operatii"]);
    std::string motivPlan;
    bool acoperit = InPlan(c, lista, &motivPlan);
    std::string n = std::to_string(lista.size());
    if (!c.propunere.empty()) {
        jurnal::Scrie("modifica: propunerea " + c.propunere + " aprobata in chat (" + n + " operatii)");
        actiuni::AiulAsteapta();  // claims the request: applied only when its answer will say so
        clic::Alege(lista);
        return AplicaCererea(lista, Acord::Chat, c.plan, acoperit, motivPlan);
    }
    if (acoperit) {
        jurnal::Scrie("modifica: in planul " + c.plan + ", fara dialog (" + n + " operatii)");
        actiuni::AiulAsteapta();
        clic::Alege(lista);
        return AplicaCererea(lista, Acord::Plan, c.plan, acoperit, motivPlan);
    }
    if (c.chat) return Propune(c, lista, motivPlan);
    if (!IntreabaOmul(c, lista, motivPlan)) {
        jurnal::Scrie("modifica: refuzat de om");
        return Refuzat(c, motivPlan);
    }
    clic::Alege(lista);
    return AplicaCererea(lista, Acord::Dialog, c.plan, acoperit, motivPlan);
}

}  // namespace modificari
