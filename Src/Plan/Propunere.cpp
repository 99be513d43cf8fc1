#include "Plan/Propunere.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "Acord.hpp"
#include "Etaje.hpp"
#include "Intrebare.hpp"
#include "Jurnal.hpp"
#include "Plan/Plan.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace plan {

namespace {

constexpr const char* kFel = "plan";
constexpr std::size_t kPasiAratati = 12;
// The stories of a plan proposed in the chat as the user read them; the add-on's own note in the
// stored proposal, never taken from the service.
constexpr const char* kEtajeVazute = "etaje_vazute";

// A plan request, checked, with its limits applied.
struct Cerere {
    std::string titlu;
    std::string cuvinte;  // the user's own words
    std::vector<std::string> pasi;
    std::set<std::string> tipuri;
    std::vector<std::string> fraze;  // the kinds as the user reads them, in the order of `tipuri`
    std::set<Int16> etaje;           // empty: every story
    Int32 maxim = 50;
    Int32 minute = 30;
};

// A whole number (a JSON integer of 32 bits) held between `minim` and `maxim`; anything else
// counts as absent.
Int32 Intreg(const rapidjson::Value& d, const char* cheie, Int32 implicit, Int32 minim, Int32 maxim) {
    const rapidjson::Value* v = raspuns::Membru(d, cheie);
    if (v == nullptr || !v->IsInt()) return implicit;
    return std::clamp(static_cast<Int32>(v->GetInt()), minim, maxim);
}

std::vector<std::string> Pasii(const rapidjson::Value& d) {
    std::vector<std::string> pasi;
    const rapidjson::Value* v = raspuns::Membru(d, "pasi");
    if (v == nullptr || !v->IsArray()) return pasi;
    for (const rapidjson::Value& p : v->GetArray())
        if (p.IsString() && p.GetStringLength() > 0)
            pasi.push_back(platforma::Primii(std::string(p.GetString(), p.GetStringLength()), 200));
    return pasi;
}

std::set<std::string> Tipurile(const rapidjson::Value& d, Feluri feluri) {
    const rapidjson::Value* v = raspuns::Membru(d, "tipuri");
    if (v == nullptr || !v->IsArray() || v->Empty())
        throw raspuns::Eroare(
            "planul are nevoie de `tipuri`: ce fel de schimbari (perete, usa, fereastra, stalp, scara, placa, "
            "incapere, zona, proprietate, muta, dimensiuni)");
    std::set<std::string> tipuri;
    for (const rapidjson::Value& t : v->GetArray()) {
        if (!t.IsString()) continue;
        const std::string tip(t.GetString(), t.GetStringLength());
        const std::optional<Fel> fel = feluri(tip);
        if (fel.has_value() && fel->stergere)
            throw raspuns::Eroare(
                "stergerea nu intra intr-un plan: cere-o separat, cu `modifica`, si omul confirma fiecare "
                "stergere");
        if (!fel.has_value()) throw raspuns::Eroare("tip necunoscut in plan: " + tip);
        tipuri.insert(tip);
    }
    return tipuri;
}

// Each story is checked against the story settings as they are now.
std::set<Int16> Etajele(const rapidjson::Value& d) {
    std::set<Int16> alese;
    const rapidjson::Value* v = raspuns::Membru(d, "etaje");
    if (v == nullptr || !v->IsArray()) return alese;
    for (const rapidjson::Value& e : v->GetArray()) {
        if (!e.IsInt()) continue;
        const int index = e.GetInt();
        const etaje::Setari s;
        if (s.err != NoError || index < s.info.firstStory || index > s.info.lastStory)
            throw raspuns::Eroare("etajul " + std::to_string(index) + " nu exista in model");
        alese.insert(static_cast<Int16>(index));
    }
    return alese;
}

// The stories the user read in a stored proposal, where they are now; a story no longer there by
// its name and level refuses the approval.
std::set<Int16> Regasite(const rapidjson::Value& d) {
    const rapidjson::Value* v = raspuns::Membru(d, kEtajeVazute);
    if (v == nullptr || !v->IsArray()) return Etajele(d);
    std::set<Int16> alese;
    for (const rapidjson::Value& e : v->GetArray()) {
        if (!e.IsObject() || !e.HasMember("index") || !e["index"].IsInt() || !e.HasMember("cota") || !e["cota"].IsNumber())
            continue;
        const EtajVazut vazut{static_cast<Int16>(e["index"].GetInt()), raspuns::TextIntreg(e, "nume"), e["cota"].GetDouble()};
        const std::optional<Int16> acum = Regaseste(vazut);
        if (!acum && !Vazut(vazut.index)) throw raspuns::Eroare("etajul " + std::to_string(vazut.index) + " nu exista in model");
        if (!acum) {
            const std::string nume = vazut.nume.empty() ? "" : " (" + raspuns::PeUnRand(vazut.nume) + ")";
            throw raspuns::Eroare("etajul " + std::to_string(vazut.index) + nume +
                                  " s-a schimbat de la propunere; propune din nou");
        }
        alese.insert(*acum);
    }
    return alese;
}

// `dinPropunere`: a proposal stored by the add-on, whose stories are kept as the user read them.
Cerere Citeste(const std::string& text, bool dinPropunere, Feluri feluri) {
    rapidjson::Document d = raspuns::Parametri(text);
    Cerere c;
    c.titlu = Text(d, "titlu", 120);
    c.cuvinte = Text(d, "cererea_omului", 300);
    if (c.titlu.empty()) throw raspuns::Eroare("planul are nevoie de `titlu`");
    if (c.cuvinte.empty()) throw raspuns::Eroare("planul are nevoie de `cererea_omului`: ce a cerut omul, cuvant cu cuvant");
    c.pasi = Pasii(d);
    if (c.pasi.empty()) throw raspuns::Eroare("planul are nevoie de `pasi`: ce vei face, pe rand, in cuvinte pentru om");
    c.tipuri = Tipurile(d, feluri);
    for (const std::string& tip : c.tipuri) c.fraze.push_back(feluri(tip)->fraza);
    c.etaje = dinPropunere ? Regasite(d) : Etajele(d);
    c.maxim = Intreg(d, "max_elemente", 50, 1, 200);
    c.minute = Intreg(d, "minute", 30, 1, 120);
    return c;
}

template <class Colectie, class Scrie>
std::string Insirate(const Colectie& c, Scrie scrie) {
    std::string r;
    for (const auto& x : c) r += (r.empty() ? "" : ", ") + scrie(x);
    return r;
}

std::string UndeLucreaza(const std::set<Int16>& alese) {
    if (alese.empty()) return "pe toate etajele";
    return (alese.size() == 1 ? "doar pe etajul " : "doar pe etajele ") + Insirate(alese, NumeEtaj);
}

// What the user reads before approving: in the dialog, or shown by the assistant in the chat.
// The service's texts (title, the user's words, the steps) each stand on their own line.
std::string TextPentruOm(const Cerere& c) {
    std::string t = "AI-ul propune un plan: „" + raspuns::PeUnRand(c.titlu) + "”\nCe ai cerut: „" + raspuns::PeUnRand(c.cuvinte) +
                    "”\n\nPașii:";
    for (std::size_t i = 0; i < c.pasi.size() && i < kPasiAratati; ++i)
        t += "\n  " + std::to_string(i + 1) + ". " + raspuns::PeUnRand(c.pasi[i]);
    if (c.pasi.size() > kPasiAratati) t += "\n  ... și încă " + std::to_string(c.pasi.size() - kPasiAratati);
    t += "\n\nCât timp planul e activ, AI-ul face fără să te mai întrebe:";
    t += "\n  • " + Insirate(c.fraze, [](const std::string& fraza) { return fraza; });
    t += "\n  • " + UndeLucreaza(c.etaje);
    t += "\n  • cel mult " + std::to_string(c.maxim) + " elemente, timp de " + std::to_string(c.minute) + " minute";
    t += "\n\nCe iese din plan te întreabă din nou. Ștergerile cer mereu confirmarea ta. Fiecare pas se anulează cu Undo. "
         "Planul se oprește oricând din meniul VELTO > Oprește planul AI-ului.";
    return t;
}

// "p" + 12 lower-case hexadecimal digits.
std::string IdNou() {
    std::random_device aleator("/dev/urandom");
    return acord::IdAleator('p', 12, aleator);
}

std::string Aprobat(const std::string& id, const Cerere& c) {
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        w.Key("aprobat"), w.Bool(true);
        raspuns::Cheie(w, "plan", id);
        w.Key("minute"), w.Int(c.minute);
        w.Key("max_elemente"), w.Int(c.maxim);
        w.Key("tipuri"), w.StartArray();
        for (const std::string& t : c.tipuri) raspuns::Sir(w, t);
        w.EndArray();
        w.Key("etaje"), w.StartArray();
        for (Int16 e : c.etaje) w.Int(e);
        w.EndArray();
    });
}

// The request as it is stored for the "da", with the stories as the user reads them now.
std::string DePastrat(const std::string& cerere, const Cerere& c) {
    rapidjson::Document d = raspuns::Parametri(cerere);
    while (d.RemoveMember(kEtajeVazute)) {
    }
    auto& a = d.GetAllocator();
    rapidjson::Value vazute(rapidjson::kArrayType);
    for (Int16 e : c.etaje) {
        const std::optional<EtajVazut> v = Vazut(e);
        if (!v) continue;
        rapidjson::Value o(rapidjson::kObjectType);
        o.AddMember("index", static_cast<int>(v->index), a);
        o.AddMember("nume", rapidjson::Value(v->nume.c_str(), static_cast<rapidjson::SizeType>(v->nume.size()), a), a);
        o.AddMember("cota", v->cota, a);
        vazute.PushBack(o, a);
    }
    d.AddMember(rapidjson::StringRef(kEtajeVazute), vazute, a);
    return raspuns::Compact(d);
}

std::string PastratPentruChat(const std::string& id, const std::string& text) {
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        w.Key("aprobat"), w.Bool(false);
        raspuns::Cheie(w, "propunere", id);
        w.Key("valabila_minute"), w.Int(acord::MinuteValabile);
        raspuns::Cheie(w, "text_pentru_om", text);
    });
}

// `aprobatInChat`: a stored proposal the user said "da" to; `inChat`: the assistant asks for the
// user's consent in the chat.
std::string PropuneDin(const std::string& cerere, bool aprobatInChat, bool inChat, Feluri feluri) {
    const Cerere c = Citeste(cerere, aprobatInChat, feluri);
    const std::string text = TextPentruOm(c);
    if (inChat && !aprobatInChat) return PastratPentruChat(acord::Tine(kFel, DePastrat(cerere, c)), text);

    // Approved in the chat, the request is claimed as the "modifica" roads claim theirs: the plan
    // starts only when its answer will say so.
    if (aprobatInChat) intrebare::AiulAsteapta();
    Inlocuieste();
    if (!aprobatInChat && !intrebare::Intreaba("Aprobi planul AI-ului?", text, "Aprobă planul")) {
        jurnal::Scrie("plan: refuzat de om");
        return R"({"aprobat":false,"motiv":"omul a refuzat planul in Archicad"})";
    }
    const std::string id = IdNou();
    Activeaza(id, c.titlu, c.tipuri, c.etaje, c.maxim, ceas() + std::chrono::minutes(c.minute));
    jurnal::Scrie("plan " + id + ": aprobat" + (aprobatInChat ? " in chat" : "") + " (" + std::to_string(c.tipuri.size()) +
                  " tipuri, " + std::to_string(c.maxim) + " elemente, " + std::to_string(c.minute) + " minute)");
    if (aprobatInChat) acord::Anunta("plan aprobat „" + c.titlu + "”, " + std::to_string(c.minute) + " minute");
    return Aprobat(id, c);
}

}  // namespace

std::string Text(const rapidjson::Value& obiect, const char* cheie, std::size_t limita) {
    const std::string text = raspuns::TextIntreg(obiect, cheie);
    return text.size() > limita ? platforma::Primii(text, limita) + "…" : text;
}

std::string Propune(const std::string& parametri, Feluri feluri) {
    rapidjson::Document d = raspuns::Parametri(parametri);
    const std::string id = Text(d, "propunere", 40);
    if (!id.empty()) {
        std::string pastrata;
        if (!acord::Ia(id, kFel, &pastrata)) throw raspuns::Eroare(acord::NuMaiE(id));
        return PropuneDin(pastrata, true, false, feluri);
    }
    return PropuneDin(parametri, false, Text(d, "acord", 10) == "chat", feluri);
}

}  // namespace plan
