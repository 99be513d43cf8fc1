/*
 * Answers one "parcela" request from parameters to JSON text. Cauta reads the request, takes or
 * rebuilds the global index, filters the matching labels by UAT, gives them outlines, orders them,
 * marks the parcels and writes the answer. A single Stare passes through these steps and gathers
 * hits, warnings, timings and the reason when nothing is marked. Its hits point into idx, so the
 * index must not be rebuilt once the search step has finished.
 */
#include "Parcele/Comanda.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "Baze/Baze.hpp"
#include "Jurnal.hpp"
#include "Marcaje.hpp"
#include "Parcele/Cautare.hpp"
#include "Parcele/Nume.hpp"
#include "Proiect/Proiect.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace parcele {

namespace {

using Ceas = std::chrono::steady_clock;

constexpr std::size_t kMaxImplicit = 20;
constexpr std::size_t kMaxMaxim = 500;
// Limits both the marks and the zoom box, while the answer itself may list up to kMaxMaxim
// parcels.
constexpr std::size_t kMaxMarcate = 20;
constexpr std::size_t kMaxUatDisponibile = 100;

Int64 Ms(Ceas::time_point de) { return std::chrono::duration_cast<std::chrono::milliseconds>(Ceas::now() - de).count(); }

struct Cerere {
    std::string citit;  // "numar" as received, for the refusal
    std::string numar;
    // What NormNumar split off the number; it is not searched, and Cauta reports it as a warning.
    std::string rest;
    std::string uat;  // normalised; empty: all
    bool arata = true;
    std::string culoare = "galben";
    std::size_t max = kMaxImplicit;
    bool reconstruieste = false;
};

// A number within the 64-bit range is cut to its integer; one past it (1e300) keeps its shortest
// decimal form, never an undefined conversion.
std::string NumarCaText(double d) {
    // Both bounds are excluded, so the cast below is defined; 12.7 becomes "12".
    constexpr double kLimita = 9223372036854775808.0;  // 2^63
    if (std::isfinite(d) && d > -kLimita && d < kLimita) return std::to_string(static_cast<Int64>(d));
    char buf[40];
    auto [capat, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, capat) : std::string();
}

// Takes the number as JSON text or as a JSON number. Integers are tried before doubles so that
// long ones keep all their digits. A missing member or another type gives an empty text, which
// Citeste then refuses.
std::string NumarulCitit(const rapidjson::Value& d) {
    const rapidjson::Value* v = raspuns::Membru(d, "numar");
    if (v == nullptr) return {};
    if (v->IsString()) return std::string(v->GetString(), v->GetStringLength());
    if (v->IsInt64()) return std::to_string(v->GetInt64());
    if (v->IsNumber()) return NumarCaText(v->GetDouble());
    return {};
}

Cerere Citeste(const std::string& parametri) {
    const rapidjson::Document d = raspuns::Parametri(parametri, "parametri invalizi pentru `parcela`");
    Cerere c;
    c.citit = NumarulCitit(d);
    c.numar = NormNumar(c.citit, &c.rest);
    // Tested after normalising, so input made up of nothing but prefixes is refused too, and the
    // message quotes it as received.
    if (c.numar.empty())
        throw raspuns::Eroare(
            "lipseste numarul cadastral / topografic (`numar`), sau dupa scoaterea prefixelor (nr., cad., IE, CF...) nu mai "
            "ramine nimic: \"" +
            c.citit + "\"");
    c.uat = NormUat(raspuns::TextIntreg(d, "uat"));
    c.arata = raspuns::Logic(d, "arata", true);
    const std::string culoare = raspuns::TextIntreg(d, "culoare");
    // Another colour is not an error; the default stays.
    if (culoare == "verde" || culoare == "rosu") c.culoare = culoare;
    // Clamped to 1..500, so 0 gives 1 and 900 gives 500; a value that is not an integer leaves the
    // default of 20.
    if (const rapidjson::Value* m = raspuns::Membru(d, "max"); m != nullptr && m->IsInt())
        c.max = static_cast<std::size_t>(std::clamp(m->GetInt(), 1, static_cast<int>(kMaxMaxim)));
    c.reconstruieste = raspuns::Logic(d, "reconstruieste", false);
    return c;
}

// What the floor plan holds now: the signature the index is checked against, and the lists.
struct Plan {
    Semn semn;
    GS::Array<API_Guid> texte, polilinii;
    Int64 verificareMs = 0;
};

// The project part of the signature: its path, a fixed text while it is unsaved, or empty when the
// project information cannot be read.
std::string ProiectulCaText() {
    proiect::InfoProiect p;
    if (p.cod != NoError) return {};
    if (p.info.untitled) return "(nesalvat)";
    return p.info.projectPath != nullptr ? raspuns::Utf8(*p.info.projectPath) : std::string();
}

// Reads the element lists together with the signature, so the counts in the signature belong to
// the very lists Construieste receives. A list that cannot be read counts as empty.
Plan CitestePlanul() {
    Plan p;
    const auto t0 = Ceas::now();
    p.semn.proiect = ProiectulCaText();
    if (ACAPI_Element_GetElemList(ElemType(API_TextID), &p.texte) != NoError) p.texte.Clear();
    if (ACAPI_Element_GetElemList(ElemType(API_PolyLineID), &p.polilinii) != NoError) p.polilinii.Clear();
    p.semn.texte = static_cast<Int32>(p.texte.GetSize());
    p.semn.polilinii = static_cast<Int32>(p.polilinii.GetSize());
    p.verificareMs = Ms(t0);
    return p;
}

// Why the index must be built again; empty when it can be taken as it is.
std::string DeCeRefac(const Semn& s, bool cerut) {
    // Comes first because the signature in idx means nothing before the first build.
    if (!idx.construit) return "primul apel";
    if (cerut) return "cerut (reconstruieste)";
    if (s.proiect != idx.semn.proiect) return "alt proiect";
    // Counts do not show a label edited in place; for the labels that match the number, Gaseste
    // catches that by reading them again from the model.
    if (s.texte != idx.semn.texte || s.polilinii != idx.semn.polilinii)
        return "texte " + std::to_string(idx.semn.texte) + " -> " + std::to_string(s.texte) + ", polilinii " +
               std::to_string(idx.semn.polilinii) + " -> " + std::to_string(s.polilinii);
    return {};
}

std::string Uneste(const std::vector<std::string>& parti) {
    std::string r;
    for (const std::string& p : parti) r += (r.empty() ? "" : ", ") + p;
    return r;
}

// Everything the answer reports, gathered step by step.
struct Stare {
    Cerere cerere;
    // Gaseste fills potriviri and FiltreazaUat thins it out; Atribuie then splits it into gasite,
    // with an outline, and faraParcela, without one.
    std::vector<Gasit> potriviri, gasite, faraParcela;
    std::vector<std::string> atentie;
    std::map<std::string, std::string> uaturi;  // the drawing's named UATs: normalised name -> name
    // Three states: unset when no UAT filter was applied, otherwise whether the requested one was
    // found.
    std::optional<bool> uatGasit;
    std::optional<std::string> ales;  // the UAT chosen for the request
    bool filtrat = false;
    // FiltreazaUat replaces this when the number turns up only under other UATs.
    std::string motivGol = "nicio eticheta cu acest numar";
    bool evidentiat = false;
    std::string motiv;
    bool dinCache = false;
    Int64 verificareMs = 0, cautareMs = 0;
};

// Finds the labels in an index that is as fresh as needed. The index is rebuilt up front when the
// signature differs or the request asks for it, and once more at most when a matching label no
// longer agrees with the model.
void CautaInIndex(Stare& s) {
    baze::PePlan plan;
    Plan p = CitestePlanul();
    s.verificareMs = p.verificareMs;
    const std::string motiv = DeCeRefac(p.semn, s.cerere.reconstruieste);
    s.dinCache = motiv.empty();
    if (!motiv.empty()) {
        if (idx.construit) jurnal::Scrie("parcela: refac indexul (" + motiv + ")");
        Construieste(p.semn, p.texte, p.polilinii);
    }
    const auto t0 = Ceas::now();
    // Gaseste stands first in the condition because it must run in either case. An index built a
    // moment ago is not built again, which keeps this to one retry.
    if (Gaseste(idx, s.cerere.numar, &s.potriviri) && s.dinCache) {
        jurnal::Scrie("parcela: refac indexul (o eticheta s-a schimbat de la construirea lui)");
        Construieste(p.semn, p.texte, p.polilinii);
        // These hits point into the index that was just replaced, so they must go before the
        // second search.
        s.potriviri.clear();
        Gaseste(idx, s.cerere.numar, &s.potriviri);
        s.dinCache = false;
    }
    // Adds up, since DaContururi puts its own time on top; a rebuild after a changed label is
    // included here.
    s.cautareMs += Ms(t0);
}

std::string NumeUat(const Gasit& g) { return g.uat != nullptr ? g.uat->nume : std::string(); }
std::string NormUatulLui(const Gasit& g) { return g.uat != nullptr ? g.uat->numeNorm : std::string(); }

// Picks the drawing's UAT for the request: first the equal normalised name, then a name that
// contains the request or is contained in it, provided there is just one. With keys ALFA and ALFA
// NOU, "ALFA" takes the first as an equal name, "NOU" takes the second, and "ALF" fits both, so
// nothing is chosen and a warning lists them. The request must not be empty, as an empty text is
// contained in every key.
std::optional<std::string> AlegeUat(Stare& s) {
    const std::string& cerut = s.cerere.uat;
    if (s.uaturi.count(cerut) != 0) return cerut;
    std::vector<std::string> chei, nume;
    for (const auto& [cheie, n] : s.uaturi)
        if (cheie.find(cerut) != std::string::npos || cerut.find(cheie) != std::string::npos) {
            chei.push_back(cheie);
            nume.push_back(n);
        }
    if (chei.size() == 1) return chei[0];
    if (chei.size() > 1)
        s.atentie.push_back("UAT-ul cerut se potriveste cu mai multe din desen (" + Uneste(nume) + "); spune-l intreg");
    return std::nullopt;
}

// Keeps the labels that lie in the requested UAT. If none was chosen, no label passes and
// potriviri ends up empty.
void FiltreazaUat(Stare& s) {
    if (s.cerere.uat.empty()) return;
    for (const Uat& u : idx.uaturi)
        if (!u.nume.empty()) s.uaturi.emplace(NormUat(u.nume), u.nume);
    // With no named outline there is nothing to filter by, so the labels stay and filtrat remains
    // false.
    if (s.uaturi.empty()) {
        s.atentie.push_back("desenul nu are contururi de UAT cu nume; am ignorat UAT-ul cerut");
        return;
    }
    s.filtrat = true;
    s.ales = AlegeUat(s);
    s.uatGasit = s.ales.has_value();
    std::vector<Gasit> pastrate;
    std::set<std::string> altele;
    for (const Gasit& g : s.potriviri) {
        if (s.ales && g.uat != nullptr && NormUat(g.uat->nume) == *s.ales)
            pastrate.push_back(g);
        else
            altele.insert(g.uat != nullptr ? g.uat->nume : "(in afara UAT-urilor)");
    }
    // Other UATs are mentioned only when nothing was kept; otherwise the request is already
    // answered.
    if (pastrate.empty() && !altele.empty()) {
        s.atentie.push_back("numarul exista in alte UAT-uri: " + Uneste({altele.begin(), altele.end()}));
        s.motivGol = "numarul nu exista in UAT-ul cerut (vezi `atentie`)";
    }
    s.potriviri = std::move(pastrate);
}

void DaContururi(Stare& s) {
    baze::PePlan plan;
    const auto t0 = Ceas::now();
    Atribuie(idx, s.potriviri, &s.gasite, &s.faraParcela);
    s.cautareMs += Ms(t0);
}

// A hit outside the UATs counts as the empty name, so one hit inside a UAT and one outside are
// already different places.
bool InUatDiferite(const std::vector<Gasit>& gasite) {
    std::set<std::string> nume;
    for (const Gasit& g : gasite) nume.insert(NormUatulLui(g));
    return nume.size() > 1;
}

// Marks the first parcels found and zooms to them with a margin of 15 % (at least 0.15 m).
void MarcheazaSiZoom(Stare& s) {
    const std::size_t n = std::min(s.gasite.size(), kMaxMarcate);
    API_Box cutie{};
    std::vector<std::string> guiduri;
    for (std::size_t i = 0; i < n; ++i) {
        const Poligon& p = *s.gasite[i].poligon;
        // Starts from the first outline; a box of zeros would stretch the zoom to the drawing's
        // origin.
        if (i == 0) cutie = {p.minim.x, p.minim.y, p.maxim.x, p.maxim.y};
        cutie = {std::min(cutie.xMin, p.minim.x), std::min(cutie.yMin, p.minim.y), std::max(cutie.xMax, p.maxim.x),
                 std::max(cutie.yMax, p.maxim.y)};
        guiduri.push_back(raspuns::GuidText(s.gasite[i].contur->guid));
    }
    // The previous search's marks go before the new ones are made. The list is emptied at once, so
    // if marking fails below no old GUIDs are kept.
    marcaje::Scoate(idx.ultimulMarcaj);
    idx.ultimulMarcaj.clear();
    const std::string cerere = raspuns::Obiect([&](raspuns::Scriitor& w) {
        raspuns::Cheie(w, "culoare", s.cerere.culoare);
        raspuns::Cheie(w, "motiv", "parcela " + s.cerere.numar);
        w.Key("elemente");
        w.StartArray();
        for (const std::string& g : guiduri) raspuns::Sir(w, g);
        w.EndArray();
    });
    try {
        marcaje::Arata(cerere);
    } catch (const raspuns::Eroare& e) {
        s.motiv = e.what();
        return;
    }
    // A box 40 m wide and 0.5 m high gets margins of 6 m and 0.15 m, so the zoom covers 52 m by
    // 0.8 m.
    const double mx = std::max(1.0, cutie.xMax - cutie.xMin) * 0.15;
    const double my = std::max(1.0, cutie.yMax - cutie.yMin) * 0.15;
    const API_Box zoom{cutie.xMin - mx, cutie.yMin - my, cutie.xMax + mx, cutie.yMax + my};
    // By now the marks are in place, so a failed zoom is logged and the parcels still count as
    // highlighted.
    if (GSErrCode err = ACAPI_View_Zoom(&zoom, nullptr, nullptr); err != NoError)
        jurnal::Scrie("parcela: zoom pe cutie, cod " + std::to_string(err));
    // Remembered so that the next search can take these marks away; Construieste carries the list
    // over a rebuild.
    idx.ultimulMarcaj = std::move(guiduri);
    s.evidentiat = true;
}

// Decides whether to mark, and leaves a reason in motiv whenever it does not. The order of the
// tests sets which reason is given: an unknown UAT also leaves no hits, so it has to be tested
// before the empty list.
void Evidentiaza(Stare& s) {
    if (!s.cerere.arata)
        s.motiv = "arata:false";
    else if (s.filtrat && !s.ales)
        s.motiv = "UAT-ul cerut nu exista in desen";
    else if (s.gasite.empty())
        s.motiv = s.faraParcela.empty() ? s.motivGol : "eticheta exista, dar nu sta in niciun contur inchis";
    else if (!s.filtrat && InUatDiferite(s.gasite))
        s.motiv = "mai multe parcele cu acest numar in UAT-uri diferite; spune UAT-ul";
    else
        MarcheazaSiZoom(s);
}

void Pereche(raspuns::Scriitor& w, const char* cheie, double a, double b) {
    w.Key(cheie);
    w.StartArray();
    raspuns::Real(w, a, 3);
    raspuns::Real(w, b, 3);
    w.EndArray();
}

void UatSauNull(raspuns::Scriitor& w, const Gasit& g) {
    const std::string nume = NumeUat(g);
    // Null means the label lies in no named UAT; the local keeps the name alive during the call.
    SirSauNull(w, "uat", g.uat != nullptr ? &nume : nullptr);
}

// Writes one parcel found. The outline and polygon must be set, which holds for the hits in gasite
// but not for those in faraParcela.
void ScrieParcela(raspuns::Scriitor& w, const Gasit& g) {
    const Contur& c = *g.contur;
    const Poligon& p = *g.poligon;
    auto strat = idx.numeStraturi.find(c.strat);
    w.StartObject();
    Sir(w, "id", raspuns::GuidText(c.guid));
    // A layer without a name in the index is written as empty text.
    Sir(w, "strat", strat != idx.numeStraturi.end() ? strat->second : std::string());
    w.Key("etaj");
    w.Int(c.etaj);
    UatSauNull(w, g);
    Sir(w, "potrivire", g.exact ? "exacta" : "token");
    Eticheta(w, *g.eticheta);
    raspuns::Numar(w, "arie", p.arie, 2);
    raspuns::Numar(w, "perimetru", p.perimetru, 2);
    w.Key("varfuri");
    w.Uint64(p.varfuri);
    w.Key("bbox");
    w.StartArray();
    for (double v : {p.minim.x, p.minim.y, p.maxim.x, p.maxim.y}) raspuns::Real(w, v, 3);
    w.EndArray();
    // The middle of the bounding box, not the centroid: for an L-shaped parcel it can fall outside
    // the outline.
    Pereche(w, "centru", (p.minim.x + p.maxim.x) / 2, (p.minim.y + p.maxim.y) / 2);
    w.EndObject();
}

void ScrieIndexul(raspuns::Scriitor& w, const Stare& s, Ceas::time_point inceput) {
    const auto cuNume = std::count_if(idx.uaturi.begin(), idx.uaturi.end(), [](const Uat& u) { return !u.nume.empty(); });
    w.Key("index");
    w.StartObject();
    w.Key("texte");
    w.Uint64(idx.etichete.size());
    w.Key("contururi");
    // UAT outlines are stored apart from the others, so both lists are added up.
    w.Uint64(idx.contururi.size() + idx.uaturi.size());
    w.Key("uat_uri");
    w.Int64(cuNume);
    w.Key("cladiri_sarite");
    w.Uint(idx.cladiriSarite);
    w.Key("construit_ms");
    // The duration of the last build, even when this answer came from the cached index.
    w.Int64(idx.durata);
    w.Key("din_cache");
    w.Bool(s.dinCache);
    w.Key("verificare_ms");
    w.Int64(s.verificareMs);
    w.Key("cautare_ms");
    w.Int64(s.cautareMs);
    w.Key("total_ms");
    // Taken while the answer is being written, so it can be slightly below the total in the log.
    w.Int64(Ms(inceput));
    w.EndObject();
}

std::string Raspunsul(const Stare& s, Ceas::time_point inceput) {
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        Sir(w, "numar", s.cerere.numar);
        SirSauNull(w, "uat_cerut", s.cerere.uat.empty() ? nullptr : &s.cerere.uat);
        w.Key("uat_gasit");
        // Null tells that no UAT filter was applied, which differs from false, a requested UAT
        // that was not found.
        s.uatGasit ? w.Bool(*s.uatGasit) : w.Null();
        w.Key("gasite");
        w.StartArray();
        for (const Gasit& g : s.gasite) ScrieParcela(w, g);
        w.EndArray();
        w.Key("fara_parcela");
        w.StartArray();
        for (const Gasit& g : s.faraParcela) {
            w.StartObject();
            Eticheta(w, *g.eticheta);
            UatSauNull(w, g);
            w.EndObject();
        }
        w.EndArray();
        // An unset optional does not equal false, so the list of names appears only after a filter
        // that found no UAT.
        if (s.uatGasit == false) {
            w.Key("uat_disponibile");
            w.StartArray();
            // The set puts the names in order, so the cut at kMaxUatDisponibile keeps the first
            // ones alphabetically.
            std::set<std::string> nume;
            for (const auto& [cheie, n] : s.uaturi) nume.insert(n);
            std::size_t scrise = 0;
            for (auto it = nume.begin(); it != nume.end() && scrise < kMaxUatDisponibile; ++it, ++scrise) raspuns::Sir(w, *it);
            w.EndArray();
        }
        w.Key("evidentiat");
        w.Bool(s.evidentiat);
        if (!s.evidentiat) Sir(w, "motiv", s.motiv);
        w.Key("atentie");
        w.StartArray();
        for (const std::string& a : s.atentie) raspuns::Sir(w, a);
        w.EndArray();
        ScrieIndexul(w, s, inceput);
    });
}

}  // namespace

void Sir(raspuns::Scriitor& w, const char* cheie, const std::string& text) { raspuns::Cheie(w, cheie, text); }

void SirSauNull(raspuns::Scriitor& w, const char* cheie, const std::string* text) {
    if (text != nullptr) {
        Sir(w, cheie, *text);
        return;
    }
    w.Key(cheie);
    w.Null();
}

void Eticheta(raspuns::Scriitor& w, const Text& t) {
    w.Key("eticheta");
    w.StartObject();
    Sir(w, "id", raspuns::GuidText(t.guid));
    // Cuts the text out of the pool in idx, so the label must belong to the index as it stands
    // now.
    Sir(w, "text", std::string(idx.TextulEtichetei(t)));
    raspuns::Numar(w, "x", t.ancora.x, 3);
    raspuns::Numar(w, "y", t.ancora.y, 3);
    w.Key("etaj");
    w.Int(t.etaj);
    w.EndObject();
}

std::string Cauta(const std::string& parametri) {
    const auto inceput = Ceas::now();
    Stare s;
    s.cerere = Citeste(parametri);
    if (!s.cerere.rest.empty())
        s.atentie.push_back("am cautat doar primul cuvant, \"" + s.cerere.numar + "\"; restul (\"" + s.cerere.rest +
                            "\") nu face parte din numar");
    // The order matters from here on. The UAT filter goes first so that outlines are read just for
    // the labels kept, and ordering goes before marking so that the marks fall on the best hits,
    // one per outline.
    CautaInIndex(s);
    FiltreazaUat(s);
    DaContururi(s);
    Ordoneaza(s.gasite, s.cerere.max, &s.atentie);
    Evidentiaza(s);
    std::string r = Raspunsul(s, inceput);
    // The count is taken after the cut to max.
    jurnal::Scrie("parcela " + s.cerere.numar + (s.cerere.uat.empty() ? "" : " / " + s.cerere.uat) + ": " +
                  std::to_string(s.gasite.size()) + " gasite, " + std::to_string(s.faraParcela.size()) + " fara parcela, " +
                  (s.evidentiat ? "evidentiat" : "neevidentiat") + (s.dinCache ? ", din cache, " : ", index nou, ") +
                  std::to_string(Ms(inceput)) + " ms");
    return r;
}

}  // namespace parcele
