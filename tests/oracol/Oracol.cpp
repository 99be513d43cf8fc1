// The oracle's roads and checks: one request prepared for the dialog and for the chat, applied on
// each, and every text the user read held against the model before and after.
#include "oracol/Oracol.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <regex>
#include <stdexcept>
#include <thread>

#include <rapidjson/document.h>

#include "Acord.hpp"
#include "Comenzi/Comenzi.hpp"
#include "Control.hpp"
#include "Legatura/Dispecer.hpp"
#include "Legatura/Legatura.hpp"
#include "Legatura/Predare.hpp"
#include "Legatura/Proiect.hpp"
#include "Legatura/Stare.hpp"
#include "Marcaje.hpp"
#include "Plan/Plan.hpp"
#include "Raspuns/Text.hpp"
#include "Resurse.hpp"
#include "Tipuri.hpp"

namespace oracol {

namespace {

constexpr const char* kTitlu = "Modific modelul?";
constexpr std::size_t kMaxLinie = 800;  // bytes of a line the user reads

// What a sentence may not lose when it is shortened: what is lost, moved or replaced.
constexpr const char* kClauze[] = {"se pierd", "se pierde", "trec pe", "trece pe", "înlocu", "rămân", "se șterg"};

std::string Cerere(const std::string& operatii, const std::string& alte = "") {
    return "{" + alte + (alte.empty() ? "" : ",") + R"("operatii":)" + operatii + "}";
}

// The add-on's side of the hand-off, as Archicad calls it back on the main thread.
GSErrCode Predare(GSHandle, GSPtr, bool) {
    legatura::ExecutaCerereaInAsteptare();
    return NoError;
}

rapidjson::Document Json(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    return d;
}

std::string Text(const rapidjson::Value& o, const char* cheie) {
    if (!o.IsObject()) return {};
    auto m = o.FindMember(cheie);
    return m != o.MemberEnd() && m->value.IsString() ? std::string(m->value.GetString(), m->value.GetStringLength())
                                                     : std::string();
}

const rapidjson::Value* Tablou(const rapidjson::Value& o, const char* cheie) {
    if (!o.IsObject()) return nullptr;
    auto m = o.FindMember(cheie);
    return m != o.MemberEnd() && m->value.IsArray() ? &m->value : nullptr;
}

std::string Mari(std::string t) {
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

bool Contine(const std::string& t, const std::string& ce) { return t.find(ce) != std::string::npos; }

bool OricareContine(const std::vector<std::string>& linii, const std::string& ce) {
    return std::any_of(linii.begin(), linii.end(), [&](const std::string& l) { return Contine(l, ce); });
}

// Whether a line shows the name: whole between „ and ” as the one-line rule writes it, or its
// beginning shortened with "…" inside the quotes.
bool Arata(const std::string& linie, const std::string& nume, bool cuCeUrmeaza) {
    const std::string n = raspuns::PeUnRand(nume);
    const std::string deschis = "„", inchis = "”", taiat = "…";
    for (std::size_t a = linie.find(deschis); a != std::string::npos; a = linie.find(deschis, a + 1)) {
        const std::size_t inceput = a + deschis.size();
        if (linie.compare(inceput, n.size() + inchis.size(), n + inchis) == 0) return true;
        if (cuCeUrmeaza && linie.compare(inceput, n.size() + 1, n + " ") == 0) return true;
        const std::size_t b = linie.find(taiat + inchis, inceput);
        if (b == std::string::npos) continue;
        const std::string prefix = linie.substr(inceput, b - inceput);
        if (prefix.size() >= std::min<std::size_t>(12, n.size()) && n.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

// `numit`: a class, shown by its id with its name after it ("„A-01 Arhitectura”").
bool Arata(const std::vector<std::string>& linii, const Numit& numit) {
    return std::any_of(linii.begin(), linii.end(),
                       [&](const std::string& l) { return Arata(l, numit.second, numit.first == "clasa"); });
}

bool Arata(const std::vector<std::string>& linii, const std::string& nume) {
    return std::any_of(linii.begin(), linii.end(), [&](const std::string& l) { return Arata(l, nume, false); });
}

// The number before `ce` in a total ("428 400 de elemente șterse"): -1 when the total does not say it.
long long NumarInainte(const std::string& total, const std::string& ce) {
    const std::regex r("([0-9][0-9 ]*) (de )?" + ce);
    std::smatch m;
    if (!std::regex_search(total, m, r)) return -1;
    std::string cifre = m[1].str();
    cifre.erase(std::remove(cifre.begin(), cifre.end(), ' '), cifre.end());
    return std::stoll(cifre);
}

struct Judecata {
    Verdict& v;
    const Instantaneu& inainte;
    const std::string& operatii;
    rapidjson::Document ops;

    void Greseala(const std::string& drum, const std::string& invariant, const std::string& obiect,
                  const std::string& linie = "") {
        v.greseli.push_back(drum + ": " + invariant + ": " + obiect + (linie.empty() ? "" : " | rândul: " + linie));
    }

    std::string Op(std::size_t i) const {
        if (!ops.IsArray() || i >= ops.Size()) return {};
        return Text(ops[static_cast<rapidjson::SizeType>(i)], "tip");
    }
    bool AreCheie(std::size_t i, const char* cheie) const {
        return ops.IsArray() && i < ops.Size() && ops[static_cast<rapidjson::SizeType>(i)].IsObject() &&
               ops[static_cast<rapidjson::SizeType>(i)].HasMember(cheie);
    }

    // Every line holds to the one-line rule and its bound.
    void Linii(const std::string& drum, const std::vector<std::string>& linii) {
        for (const std::string& l : linii)
            if (std::string p = ProblemaDeLinie(l); !p.empty()) Greseala(drum, "rândul " + p, "textul", l);
    }

    // Named things deleted are named; tool defaults and favourites that change are named; the
    // elements whose layer, renovation, classification or properties change are named or said.
    void Numite(const std::string& drum, const Drum& d) {
        const Diferenta& f = d.diferenta;
        for (const Numit& n : f.numiteSterse) {
            // A view of a story or layout deleted goes with it, under the name the text shows.
            if (n.first == "vederea" && std::any_of(f.numiteSterse.begin(), f.numiteSterse.end(), [&](const Numit& m) {
                    return m.first != "vederea" && Contine(n.second, m.second);
                }))
                continue;
            if (!Arata(d.linii, n)) Greseala(drum, "șters fără să fie numit", n.first + " „" + n.second + "”");
        }
        for (const Numit& n : f.numiteFacute) {
            // What the host names by itself (a new elevation, the navigator's folders) the texts
            // need not name; a name the request gave must be shown as it is made.
            if (!Contine(operatii, n.second)) continue;
            if (!Arata(d.linii, n))
                Greseala(drum, "făcut sub un nume pe care textul nu-l arată", n.first + " „" + n.second + "”");
        }
        // A favourite applied says so in its own words: the tool takes the favourite's settings.
        for (int tip : f.impliciteSchimbate) {
            const tipuri::Tip* t = tipuri::DupaApi(static_cast<API_ElemTypeID>(tip));
            const bool spusa = OricareContine(d.linii, "mplicit") || OricareContine(d.linii, " cu setările favoritei ");
            if (!spusa)
                Greseala(drum, "implicitele unei unelte se schimbă nespuse", t != nullptr ? t->eticheta : std::to_string(tip));
        }
        for (const std::string& fav : f.favoriteSchimbate)
            if (!Arata(d.linii, fav)) Greseala(drum, "favoritul se schimbă nenumit", "„" + fav + "”");
        const std::string cerute = Mari(operatii);
        const bool cuSelectia = Contine(operatii, "\"selectia\"");
        const bool spuse = OricareContine(d.linii, "trec ") || OricareContine(d.linii, "trece ");
        for (const std::string& g : f.mutate) {
            const ElementVazut& e = inainte.elemente.at(g);
            if (cuSelectia || spuse || Contine(cerute, Mari(g)) || (!e.proprietar.empty() && Contine(cerute, Mari(e.proprietar))))
                continue;
            Greseala(drum, "stratul, renovarea, clasificarea sau proprietățile se schimbă nespuse", e.tip + " " + g);
        }
    }

    // The total says every element deleted or changed; a request of deletions alone says exactly those.
    void Total(const std::string& drum, const Drum& d) {
        const Diferenta& f = d.diferenta;
        // What is made is said by its line; the total owes every element deleted or changed.
        const long long adevar = static_cast<long long>(f.sterse.size() + f.schimbate.size());
        const long long facute = std::max(NumarInainte(d.total, "elemente? făcut"), 0LL);
        const long long sterse = std::max(NumarInainte(d.total, "elemente? șters"), 0LL);
        if (sterse < static_cast<long long>(f.sterse.size()))
            Greseala(drum, "se șterg mai multe elemente decât spune totalul",
                     std::to_string(f.sterse.size()) + " șterse, " + std::to_string(sterse) + " spuse", d.total);
        if (facute + sterse < adevar)
            Greseala(
                drum, "totalul e sub ce se atinge",
                std::to_string(adevar) + " elemente atinse (" + Feluri(f) + "), " + std::to_string(facute + sterse) + " spuse",
                d.total);
        if (DoarStergeri() && sterse != static_cast<long long>(f.sterse.size() + f.schimbate.size()))
            Greseala(drum, "totalul ștergerilor nu e ce se șterge sau se schimbă",
                     std::to_string(f.sterse.size() + f.schimbate.size()) + " șterse sau schimbate, " + std::to_string(sterse) +
                         " spuse",
                     d.total);
    }

    // Whether every item deletes: an element, or a named thing with what it takes.
    bool DoarStergeri() const {
        if (!ops.IsArray()) return false;
        for (const auto& o : ops.GetArray())
            if (Text(o, "tip") != "sterge" && !(Text(o, "tip") == "setare" && Text(o, "actiune") == "sterge")) return false;
        return true;
    }

    // "șterse: 2 wall, 1 door; schimbate: 1 zone; făcute: …", for a finding about a count.
    std::string Feluri(const Diferenta& f) const {
        std::string r;
        for (const auto& [numit, lista] : {std::pair<const char*, const std::vector<std::string>*>{"șterse", &f.sterse},
                                           {"schimbate", &f.schimbate},
                                           {"făcute", &f.facute}}) {
            std::map<std::string, int> n;
            for (const std::string& g : *lista) {
                auto e = inainte.elemente.find(g);
                ++n[e != inainte.elemente.end() ? e->second.tip : "nou"];
            }
            if (n.empty()) continue;
            r += std::string(r.empty() ? "" : "; ") + numit + ":";
            for (const auto& [tip, k] : n) r += " " + std::to_string(k) + " " + tip;
        }
        return r;
    }

    // A new element is on the layer its line shows.
    void Straturi(const std::string& drum, const Drum& d, const std::vector<std::string>& linii, const Instantaneu& dupa) {
        rapidjson::Document r = Json(d.raspuns);
        const rapidjson::Value* schimbari = r.IsObject() ? Tablou(r, "schimbari") : nullptr;
        if (schimbari == nullptr || !ops.IsArray()) return;
        for (std::size_t i = 0; i < ops.Size() && i < schimbari->Size() && i < linii.size(); ++i) {
            if (!AreCheie(i, "strat")) continue;
            const std::string& linie = linii[i];
            std::string aratat;
            for (const char* dupaCe : {"strat nou „", "stratul „", "strat „"})
                if (std::size_t a = linie.find(dupaCe); a != std::string::npos) {
                    a += std::strlen(dupaCe);
                    aratat = linie.substr(a, linie.find("”", a) - a);
                    break;
                }
            const auto& s = (*schimbari)[static_cast<rapidjson::SizeType>(i)];
            std::vector<std::string> noi;
            if (const rapidjson::Value* n = Tablou(s, "noi"))
                for (const auto& g : n->GetArray()) noi.push_back(g.GetString());
            if (noi.empty() && !Text(s, "guid").empty()) noi.push_back(Text(s, "guid"));
            for (const std::string& g : noi) {
                auto e = dupa.elemente.find(g);
                if (e == dupa.elemente.end() || inainte.elemente.count(g) != 0) continue;
                if (aratat.empty())
                    Greseala(drum, "elementul nou are `strat` și rândul nu spune stratul", e->second.tip + " " + g, linie);
                else if (raspuns::PeUnRand(e->second.strat) != aratat)
                    Greseala(drum, "elementul nou e pe alt strat decât arată rândul",
                             e->second.tip + " " + g + " pe „" + e->second.strat + "”", linie);
            }
        }
    }

    // A sentence shortened keeps what it says is lost, moved or replaced.
    void Clauze(const std::string& drum, const std::vector<std::string>& linii, const std::string& raspunsAplicat) {
        rapidjson::Document r = Json(raspunsAplicat);
        const rapidjson::Value* schimbari = r.IsObject() ? Tablou(r, "schimbari") : nullptr;
        if (schimbari == nullptr) return;
        for (std::size_t i = 0; i < schimbari->Size() && i < linii.size(); ++i) {
            const std::string intreaga = Text((*schimbari)[static_cast<rapidjson::SizeType>(i)], "descriere");
            for (const char* c : kClauze)
                if (Contine(intreaga, c) && !Contine(linii[i], c))
                    Greseala(drum, "rândul pierde ce spune că se pierde, se mută sau se înlocuiește", std::string("„") + c + "”",
                             linii[i]);
        }
    }

    // The answer after the yes: every change done, its texts on one line.
    void Raspuns(const std::string& drum, const Drum& d) {
        rapidjson::Document r = Json(d.raspuns);
        if (!r.IsObject()) return Greseala(drum, "răspunsul nu e JSON", d.raspuns.substr(0, 200));
        if (const rapidjson::Value* erori = Tablou(r, "erori"))
            for (const auto& e : erori->GetArray())
                Greseala(drum, "după „da”, o schimbare nu s-a făcut", e.IsString() ? e.GetString() : "?");
        if (const rapidjson::Value* s = Tablou(r, "schimbari"))
            for (const auto& x : s->GetArray())
                for (const char* cheie : {"descriere", "atentie"})
                    if (std::string p = ProblemaDeCaractere(Text(x, cheie)); !p.empty())
                        Greseala(drum, std::string("răspunsul: `") + cheie + "` " + p, Text(x, "tip"), Text(x, cheie));
    }

    // The dialog and the chat say the same, and their yes does the same.
    void Acord() {
        Drum& dlg = v.dialog;
        Drum& chat = v.chat;
        if (dlg.refuzat != chat.refuzat) {
            Greseala("amândouă", "un drum refuză, celălalt nu", dlg.refuzat ? "dialogul" : "chatul",
                     dlg.refuzat ? dlg.refuz : chat.refuz);
            return;
        }
        if (dlg.refuzat) {
            if (dlg.refuz != chat.refuz) Greseala("amândouă", "refuzuri diferite", chat.refuz, dlg.refuz);
            return;
        }
        if (dlg.total != chat.total) Greseala("amândouă", "totaluri diferite", chat.total, dlg.total);
        if (dlg.undo != chat.undo) Greseala("amândouă", "subsoluri diferite", chat.undo, dlg.undo);
        const bool adunate = std::any_of(dlg.linii.begin(), dlg.linii.end(), [](const std::string& l) {
            return l.rfind("  ȘTERGE ", 0) == 0 && l.size() > 11 && std::isdigit(static_cast<unsigned char>(l[11]));
        });
        const bool strangeRest = OricareContine(dlg.linii, "  ... și încă ");
        const std::size_t schimbari = ops.IsArray() ? ops.Size() : 0;
        for (std::size_t i = 0; i < chat.linii.size() && i < schimbari; ++i) {
            if (std::find(dlg.linii.begin(), dlg.linii.end(), "  " + chat.linii[i]) != dlg.linii.end()) continue;
            if ((adunate && Op(i) == "sterge") || strangeRest) continue;
            Greseala("amândouă", "rândul chatului lipsește din dialog", "operația " + std::to_string(i + 1), chat.linii[i]);
        }
        const Diferenta& a = dlg.diferenta;
        const Diferenta& b = chat.diferenta;
        if (a.sterse != b.sterse || a.schimbate != b.schimbate || a.facute.size() != b.facute.size() ||
            a.numiteSterse != b.numiteSterse || a.numiteFacute != b.numiteFacute)
            Greseala("amândouă", "„da” din chat face altceva decât „Modifică” din dialog",
                     "dialog " + std::to_string(a.sterse.size()) + "/" + std::to_string(a.schimbate.size()) + "/" +
                         std::to_string(a.facute.size()) + "/" + std::to_string(a.numiteSterse.size()) + "/" +
                         std::to_string(a.numiteFacute.size()) + ", chat " + std::to_string(b.sterse.size()) + "/" +
                         std::to_string(b.schimbate.size()) + "/" + std::to_string(b.facute.size()) + "/" +
                         std::to_string(b.numiteSterse.size()) + "/" + std::to_string(b.numiteFacute.size()));
    }
};

// Back to the story that was in front when the request came: showing a proposal's elements may
// have brought another one forward, and each road starts where the user stood.
void PeEtajul(const std::string& proiect) {
    rapidjson::Document d = Json(proiect);
    if (!d.IsObject() || !d.HasMember("etaj_activ") || !d["etaj_activ"].IsInt()) return;
    API_StoryCmdType c{};
    c.action = APIStory_GoTo;
    c.index = static_cast<Int16>(d["etaj_activ"].GetInt());
    ACAPI_ProjectSetting_ChangeStorySettings(&c);
}

void Incarca(const Proiect& p, const std::function<void()>& pregatire) {
    gazda::control::FaraEsecuri();
    if (gazda::control::IncarcaProiectDinText(p.text, p.cale) != NoError) throw std::runtime_error("proiectul nu se încarcă");
    // The host makes the navigator's maps the first time they are read, as Archicad has them from
    // the start: made before the model is taken, they are not taken for a change.
    gazda::control::Navigator(1);
    gazda::control::Navigator(2);
    gazda::control::GolesteAfisarile();
    gazda::control::GolesteRaspunsurile();
    if (pregatire) pregatire();
    gazda::control::GolesteAfisarile();
}

// The dialog's text as the user read it, split: its lines, the total and the footer.
void DinDialog(const std::string& mic, Drum* d) {
    const std::size_t subsol = mic.rfind("\n\n");
    d->undo = subsol == std::string::npos ? std::string() : mic.substr(subsol + 2);
    for (const std::string& l : Liniile(mic.substr(0, subsol))) {
        if (l.rfind("În total:", 0) == 0)
            d->total = l;
        else
            d->linii.push_back(l);
    }
    if (!d->undo.empty()) d->linii.push_back(d->undo);
    if (!d->total.empty()) d->linii.push_back(d->total);
}

void DinPropunere(const rapidjson::Document& p, Drum* d) {
    if (const rapidjson::Value* s = Tablou(p, "schimbari"))
        for (const auto& x : s->GetArray()) d->linii.push_back(Text(x, "descriere"));
    d->total = Text(p, "in_total");
    d->undo = Text(p, "undo");
    // After the changes, one a line, the footer and the total, as the dialog holds them.
    d->linii.push_back(d->undo);
    if (!d->total.empty()) d->linii.push_back(d->total);
}

}  // namespace

bool Executa(const std::string& parametri, std::string* raspuns) {
    std::string rezultat, eroare;
    bool ok = false;
    std::atomic<bool> gata{false};
    // A day: the oracle's requests are never given up for time, however slow the build.
    std::thread legatura([&] {
        ok = legatura::PeFirulPrincipal("modifica", parametri, 86400, &rezultat, &eroare);
        gata = true;
    });
    const bool aRaspuns = gazda::control::RuleazaPanaCand([&] { return gata.load(); }, std::chrono::hours(1));
    legatura.join();
    *raspuns = ok ? rezultat : aRaspuns ? eroare : "fără răspuns într-o oră";
    return ok;
}

std::vector<std::string> Liniile(const std::string& text) {
    std::vector<std::string> r;
    for (std::size_t a = 0, b; a <= text.size(); a = b + 1) {
        b = std::min(text.find('\n', a), text.size());
        r.push_back(text.substr(a, b - a));
    }
    return r;
}

std::string ProblemaDeLinie(const std::string& l) {
    if (l.size() > kMaxLinie) return "trece de " + std::to_string(kMaxLinie) + " de octeți (" + std::to_string(l.size()) + ")";
    return ProblemaDeCaractere(l);
}

std::string ProblemaDeCaractere(const std::string& l) {
    for (std::size_t i = 0; i < l.size(); ++i) {
        const auto c = static_cast<unsigned char>(l[i]);
        if (c < 0x20 || c == 0x7F) return "are un caracter de control";
        const auto Urmeaza = [&](const char* s) { return l.compare(i, std::strlen(s), s) == 0; };
        if (Urmeaza("\xC2\x85") || (c == 0xC2 && i + 1 < l.size() && static_cast<unsigned char>(l[i + 1]) >= 0x80 &&
                                    static_cast<unsigned char>(l[i + 1]) <= 0x9F))
            return "are un caracter de control C1";
        if (Urmeaza("\xE2\x80\xA8") || Urmeaza("\xE2\x80\xA9")) return "are un separator de rând sau de paragraf";
        for (const char* semn : {"\xE2\x80\x8E", "\xE2\x80\x8F", "\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD",
                                 "\xE2\x80\xAE", "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9", "\xD8\x9C"})
            if (Urmeaza(semn)) return "are un semn de direcție";
    }
    return {};
}

// What the add-on's project-event handler does for the connection: a request then runs only on the
// project it was taken on.
GSErrCode EvenimentProiect(API_NotifyEventID, Int32) {
    legatura::ProiectSchimbat();
    return NoError;
}

void Pregateste() {
    gazda::control::SeteazaFirulPrincipal();
    gazda::control::InregistreazaResurse(GazdaResurse);
    legatura::FolosesteDispecerul(comenzi::Dispecerul());
    ACAPI_AddOnAddOnCommunication_RegisterSupportedService(legatura::Serviciu, legatura::VersiuneServiciu);
    ACAPI_AddOnIntegration_InstallModulCommandHandler(legatura::Serviciu, legatura::VersiuneServiciu, Predare);
    ACAPI_ProjectOperation_CatchProjectEvent(APINotify_Open | APINotify_Close, EvenimentProiect);
    legatura::opreste = false;
    acord::propuneri.clear();
    marcaje::marcajele.clear();
    plan::Opreste();
}

namespace {

// The dialog road: the request asked in the "Modific modelul?" alert, answered "Modifică" (with
// `catEDeschis` run while it is open), what the user read and what came back.
void DrumulDialogului(const std::string& operatii, const std::string& proiectInainte, const std::function<void()>& catEDeschis,
                      Drum* d) {
    PeEtajul(proiectInainte);
    gazda::control::GolesteAfisarile();
    gazda::control::Apasa(2, catEDeschis);
    std::string raspuns;
    const bool ok = Executa(Cerere(operatii), &raspuns);
    gazda::control::GolesteRaspunsurile();
    for (const auto& a : gazda::control::Afisari())
        if (a.mare == kTitlu) DinDialog(a.mic, d);
    d->refuzat = !ok;
    (ok ? d->raspuns : d->refuz) = raspuns;
}

}  // namespace

Verdict Verifica(const Proiect& proiect, const std::function<void()>& pregatire, const std::string& operatii,
                 const std::function<void()>& catEDeschis) {
    Verdict v;
    Incarca(proiect, pregatire);
    const Instantaneu inainte = Ia();
    const std::string proiectInainte = gazda::control::ProiectCaText();  // with the story in front
    Judecata j{v, inainte, operatii, Json(operatii)};

    // The project opened under the dialog: only the dialog road meets it, and its yes must change
    // nothing in either project; the chat road has no question to open it under.
    if (catEDeschis) {
        DrumulDialogului(operatii, proiectInainte, catEDeschis, &v.dialog);
        v.chat = v.dialog;
        // The file opened holds what the project held: what it holds now must be that, element by
        // element and name by name (where it is saved differs), its navigator's maps made as at a load.
        gazda::control::Navigator(1);
        gazda::control::Navigator(2);
        v.dialog.diferenta = Compara(inainte, Ia());
        const Diferenta& f = v.dialog.diferenta;
        if (v.dialog.refuzat && !(f.sterse.empty() && f.facute.empty() && f.schimbate.empty() && f.numiteSterse.empty() &&
                                  f.numiteFacute.empty() && f.impliciteSchimbate.empty() && f.favoriteSchimbate.empty()))
            j.Greseala("dialog", "refuzat, dar modelul s-a schimbat", "proiectul");
        if (std::string pr = ProblemaDeCaractere(v.dialog.refuz); v.dialog.refuzat && !pr.empty())
            j.Greseala("dialog", "refuzul " + pr, "refuzul", v.dialog.refuz);
        return v;
    }

    // The chat's proposal, which changes nothing.
    std::string propunere;
    v.chat.refuzat = !Executa(Cerere(operatii, R"("acord":"chat")"), &propunere);
    rapidjson::Document p = Json(propunere);
    if (v.chat.refuzat)
        v.chat.refuz = propunere;
    else
        DinPropunere(p, &v.chat);
    if (Ia().text != inainte.text) j.Greseala("chat", "modelul s-a schimbat înainte de „da”", "proiectul");

    // The dialog, answered "Modifică".
    DrumulDialogului(operatii, proiectInainte, {}, &v.dialog);
    const Instantaneu dupaDialog = Ia();
    v.dialog.diferenta = Compara(inainte, dupaDialog);
    if (v.dialog.refuzat && dupaDialog.text != inainte.text)
        j.Greseala("dialog", "refuzat, dar modelul s-a schimbat", "proiectul");

    // Back to where the proposal was made (Undo, or the project again where Undo cannot), then the
    // chat's "da".
    Instantaneu dupaChat = dupaDialog;
    if (!v.chat.refuzat) {
        if (!v.dialog.refuzat) gazda::control::Undo();
        if (Ia().text != inainte.text) {
            if (gazda::control::IncarcaProiectDinText(proiectInainte, proiect.cale) != NoError)
                throw std::runtime_error("proiectul nu se reîncarcă");
        }
        PeEtajul(proiectInainte);
        const std::string id = Text(p, "propunere");
        std::string aplicat;
        if (!Executa(R"({"propunere":")" + id + "\"}", &aplicat)) {
            j.Greseala("chat", "„da” refuzat după o propunere făcută", aplicat);
        } else {
            v.chat.raspuns = aplicat;
        }
        dupaChat = Ia();
        v.chat.diferenta = Compara(inainte, dupaChat);
    }

    for (const auto& [nume, d] : {std::pair<const char*, Drum*>{"dialog", &v.dialog}, {"chat", &v.chat}}) {
        if (d->refuzat) {
            if (std::string pr = ProblemaDeCaractere(d->refuz); !pr.empty())
                j.Greseala(nume, "refuzul " + pr, "refuzul", d->refuz);
            continue;
        }
        j.Linii(nume, d->linii);
        j.Numite(nume, *d);
        j.Total(nume, *d);
        j.Raspuns(nume, *d);
    }
    if (!v.chat.refuzat) {
        j.Straturi("chat", v.chat, v.chat.linii, dupaChat);
        j.Clauze("chat", v.chat.linii, v.chat.raspuns);
    }
    if (!v.dialog.refuzat) j.Straturi("dialog", v.dialog, v.chat.linii, dupaDialog);
    j.Acord();
    return v;
}

}  // namespace oracol
