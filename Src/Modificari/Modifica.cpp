#include "Modificari/Modifica.hpp"

#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>

#include "Acord.hpp"
#include "Actiuni.hpp"
#include "Comenzi/Eroare.hpp"
#include "Jurnal.hpp"
#include "Marcaje.hpp"
#include "Modificari/Aplicare.hpp"
#include "Modificari/Clic.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/StratSiRenovare.hpp"
#include "Modificari/Tabel.hpp"
#include "Plan.hpp"
#include "Platforma.hpp"
#include "Raspuns.hpp"
#include "Setari/Comun.hpp"

namespace modificari {

namespace {

constexpr std::size_t kMaxOperatii = 200;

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
    if (p.HasParseError() || !p.IsObject()) throw comenzi::Eroare("parametri invalizi");
    c.propunere = raspuns::TextIntreg(p, "propunere");
    c.chat = raspuns::TextIntreg(p, "acord") == "chat";
    if (!c.propunere.empty()) {
        std::string continut;
        if (!acord::Ia(c.propunere, "modifica", &continut)) throw comenzi::Eroare(acord::NuMaiE(c.propunere));
        c.doc.Parse(continut.c_str(), continut.size());
    } else {
        c.plan = raspuns::TextIntreg(p, "plan");
        c.motiv = raspuns::TextIntreg(p, "motiv");
        c.cerereaOmului = raspuns::TextIntreg(p, "cererea_omului");
        c.doc.Swap(p);
        // What a read's id named is the add-on's own note in a stored proposal, never the service's.
        if (c.doc.IsObject() && c.doc.HasMember("operatii") && c.doc["operatii"].IsArray())
            for (auto& op : c.doc["operatii"].GetArray())
                if (op.IsObject()) op.RemoveMember("_gasit");
    }
    if (c.doc.HasParseError() || !c.doc.IsObject() || !c.doc.HasMember("operatii") || !c.doc["operatii"].IsArray())
        throw comenzi::Eroare("parametri invalizi: lipseste lista `operatii`");
    const auto& ops = c.doc["operatii"];
    if (ops.Empty()) throw comenzi::Eroare("nicio operatie");
    if (ops.Size() > kMaxOperatii) throw comenzi::Eroare("cel mult " + std::to_string(kMaxOperatii) + " operatii o data");
    return c;
}

std::vector<Operatie> Pregateste(const rapidjson::Value& ops) {
    setari::IncepeLot();
    std::vector<Operatie> lista;
    for (rapidjson::SizeType i = 0; i < ops.Size(); ++i) {
        Operatie rec;
        std::string motiv = PregatesteTip(ops[i], &rec);
        if (motiv.empty() && ops[i].IsObject() && (ops[i].HasMember("strat") || ops[i].HasMember("renovare")))
            motiv = CheiComune(ops[i], &rec);
        if (!motiv.empty())
            throw comenzi::Eroare("operatia " + std::to_string(i + 1) + ": " + motiv + "; nu s-a modificat nimic");
        lista.push_back(std::move(rec));
    }
    return lista;
}

// An approved proposal is applied as the user saw it: an operation that took the active story
// keeps that story when the "da" comes later.
std::string Continut(const Cerere& c, const std::vector<Operatie>& lista) {
    rapidjson::Document d;
    d.SetObject();
    auto& a = d.GetAllocator();
    rapidjson::Value ops;
    ops.CopyFrom(c.doc["operatii"], a);
    for (rapidjson::SizeType i = 0; i < ops.Size(); ++i)
        if (ops[i].IsObject() && !ops[i].HasMember("etaj") && Are(lista[i].tip, &Tip::tineEtajul))
            ops[i].AddMember("etaj", rapidjson::Value(static_cast<int>(lista[i].etaj)), a);
    // A story change or deletion keeps the story the user saw, by its name and level.
    for (rapidjson::SizeType i = 0; i < ops.Size(); ++i) {
        const setari::Op& s = lista[i].setare;
        if (!ops[i].IsObject() || !s.areEtajVazut || ops[i].HasMember("etaj_vazut")) continue;
        rapidjson::Value vazut(rapidjson::kObjectType);
        vazut.AddMember("nume", rapidjson::Value(s.etajVazutNume.c_str(), static_cast<rapidjson::SizeType>(s.etajVazutNume.size()), a), a);
        vazut.AddMember("cota", s.etajVazutCota, a);
        ops[i].AddMember("etaj_vazut", vazut, a);
    }
    // Elements taken from the selection are kept by their GUIDs: the selection may change before "da".
    for (rapidjson::SizeType i = 0; i < ops.Size(); ++i) {
        const setari::Op& s = lista[i].setare;
        if (!ops[i].IsObject() || !s.areElemente) continue;
        ops[i].RemoveMember("selectia");
        ops[i].RemoveMember("guiduri");
        rapidjson::Value guiduri(rapidjson::kArrayType);
        for (const API_Guid& g : s.elemente) {
            std::string t = raspuns::Utf8(GS::Guid(g).ToUniString());
            guiduri.PushBack(rapidjson::Value(t.c_str(), static_cast<rapidjson::SizeType>(t.size()), a), a);
        }
        ops[i].AddMember("guiduri", guiduri, a);
    }
    // A settings change that named a folder or file by a read's id keeps the one the user was shown.
    for (rapidjson::SizeType i = 0; i < ops.Size(); ++i) {
        const setari::Op::Gasit& g = lista[i].setare.gasit;
        if (!ops[i].IsObject() || g.cale.empty()) continue;
        rapidjson::Value gasit(rapidjson::kObjectType);
        gasit.AddMember("cale", rapidjson::Value(g.cale.c_str(), static_cast<rapidjson::SizeType>(g.cale.size()), a), a);
        gasit.AddMember("nume", rapidjson::Value(g.nume.c_str(), static_cast<rapidjson::SizeType>(g.nume.size()), a), a);
        gasit.AddMember("unde", rapidjson::Value(g.unde.c_str(), static_cast<rapidjson::SizeType>(g.unde.size()), a), a);
        ops[i].RemoveMember("_gasit");
        ops[i].AddMember("_gasit", gasit, a);
    }
    d.AddMember("operatii", ops, a);
    d.AddMember("cererea_omului",
                rapidjson::Value(c.cerereaOmului.c_str(), static_cast<rapidjson::SizeType>(c.cerereaOmului.size()), a), a);
    return Compact(d);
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

bool InPlan(const Cerere& c, const std::vector<Operatie>& lista, std::string* motiv) {
    if (c.plan.empty()) return false;
    std::vector<std::string> tipuri;
    std::vector<Int16> etaje;
    // A settings change that deletes counts as a deletion.
    for (const auto& op : lista) {
        tipuri.push_back(op.setare.distructiv ? TipulStergerii() : op.tip);
        etaje.push_back(op.etaj);
    }
    return plan::Acopera(c.plan, tipuri, etaje, motiv);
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
