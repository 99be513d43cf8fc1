#include "Legatura/Legatura.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <typeinfo>

#include <rapidjson/document.h>

#include "Cheie.hpp"
#include "Http.hpp"
#include "Intrare.hpp"
#include "Jurnal.hpp"
#include "Legatura/Corpuri.hpp"
#include "Legatura/Dispecer.hpp"
#include "Legatura/Incarcari.hpp"
#include "Legatura/Intern.hpp"
#include "Legatura/Pauza.hpp"
#include "Legatura/Predare.hpp"
#include "Legatura/Proiect.hpp"
#include "Legatura/Recente.hpp"
#include "Legatura/Stare.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace legatura {

std::atomic<bool> laRevedereLaIesire{false};

namespace {

constexpr const char* kNumeServiciu = "Velto-ai";
constexpr const char* kIdClient = "VELTO-Archicad-AddOn";

// The connection thread and what stopping it needs: the thread is the main thread's alone, the
// rest is under `lacat`.
std::thread fir;
// The command table, given once at load; read by both threads.
std::atomic<const Dispecer*> dispecer{nullptr};
std::atomic<DupaSalut> dupaSalut{nullptr};

// A command's handler, run here; a name the table lacks (or no table) is refused as unknown.
std::string Executa(const std::string& nume, const std::string& parametri) {
    const Dispecer* d = dispecer.load();
    if (d == nullptr) throw raspuns::Eroare("comanda necunoscuta: " + intrare::Ecou(nume));
    return d->executa(nume, parametri);
}

// The row of `fel`; none for a name the table lacks.
std::optional<Pasi> Randul(const std::string& fel) {
    const Dispecer* d = dispecer.load();
    Pasi p;
    if (d == nullptr || !d->gaseste(fel, &p)) return std::nullopt;
    return p;
}
std::string motivLaRevedere;

// The loop's clients. The polls and the answers each keep their connection, the two requests every
// command costs; the transport's one silent re-send on a kept connection the service closed is
// harmless for both (a poll asks again, an answer is taken by its command's id). Every other request
// (the hello, the project notice, reports, files) goes over a connection of its own, sent once.
struct Clienti {
    http::Client restul;
    http::Client asteptari;
    http::Client raspunsuri;

    Clienti() {
        asteptari.PastreazaConexiunea(true);
        raspunsuri.PastreazaConexiunea(true);
    }
    bool Configureaza(const std::wstring& adresa, const std::wstring& id) {
        return restul.Configureaza(adresa, id) && asteptari.Configureaza(adresa, id) && raspunsuri.Configureaza(adresa, id);
    }
    void Anuleaza() {
        for (http::Client* c : {&restul, &asteptari, &raspunsuri}) c->Anuleaza();
    }
};
// Published while the loop runs, under `lacat`, for a stop to cancel.
Clienti* clientii = nullptr;

void CitesteVersiuneaSiProiectul() {
    try {
        std::string info = Executa("_info", "{}");
        {
            std::lock_guard<std::mutex> g(lacat);
            versiuneArchicad = CampText(info, "versiune_archicad");
        }
        CitesteProiectul();
    } catch (const std::exception& e) {
        jurnal::Eroare("porneste._info", typeid(e).name(), e.what(), "");
    } catch (...) {
        jurnal::Eroare("porneste._info", "exceptie necunoscuta", "datele pentru salut", "");
    }
}

}  // namespace

// ---- start and stop ----

void Porneste() {
    if (fir.joinable()) return;
    std::string citita = cheie::Citeste();
    if (citita.empty()) {
        SeteazaStare("neconectat: lipseste cheia (meniul VELTO > Conectare)");
        return;
    }
    std::wstring adresa = AdresaServerului();
    std::string k = CheiaDeTrimis(adresa, citita);
    if (k.empty()) {
        SeteazaStare("neconectat: adresa " + platforma::Ingust(adresa) +
                     " nu e criptata (http); cheia din Keychain se trimite doar prin https");
        return;
    }
    opreste = false;
    laRevedereLaIesire = false;
    CitesteVersiuneaSiProiectul();
    SeteazaStare("se conecteaza...");
    fir = std::thread(Bucla, k);
}

void Opreste(bool laRevedere, const std::string& motiv) {
    if (!fir.joinable()) return;
    {
        std::lock_guard<std::mutex> g(lacat);
        motivLaRevedere = motiv;
    }
    laRevedereLaIesire = laRevedere;
    opreste = true;
    {
        std::lock_guard<std::mutex> g(lacat);
        if (clientii != nullptr) clientii->Anuleaza();
    }
    semnal.notify_all();
    fir.join();
    SeteazaStare(motiv == "dezactivat" ? "DEZACTIVAT din meniul VELTO: AI-ul nu vede si nu schimba acest Archicad"
                                       : "deconectat");
}

bool Doarme(int secunde) { return AsteaptaSecunde(secunde); }

// ---- the loop ----

namespace {

// What one pass of the loop decided.
enum class Pas { Continua, Termina };

struct Drum {
    http::Client& client;
    http::Client& asteptari;
    http::Client& raspunsuri;
    const std::string& cheie;
    std::string adresa;
    std::string sesiune;
    std::string cheieProiect;
    Pauza pauza;
    // A poll succeeded since the last hello; until then the back-off keeps growing.
    bool asteptareReusita = false;
    Recente recente;

    http::Raspuns Cere(const wchar_t* metoda, const std::wstring& cale, const std::string& corp, unsigned long ms,
                       http::Client* prin = nullptr) {
        return (prin != nullptr ? *prin : client)
            .Cere(metoda, cale, corp, cheie, std::max(50ul, static_cast<unsigned long>(ms * ScaraHttp())));
    }

    static std::string Cauza(const http::Raspuns& r) {
        return r.status != 0 ? "HTTP " + std::to_string(r.status) : "retea, cod " + std::to_string(r.eroare);
    }

    // The loop's session, published as it changes: the badge and the palette's page show it.
    void Sesiunea(std::string id) {
        sesiune = std::move(id);
        std::lock_guard<std::mutex> g(lacat);
        sesiuneActiva = sesiune;
    }

    // A failed hello, poll or project notice: the session is let go, the status says why (`stareText`,
    // or the wait that the service asked for with a 429), and the next try comes after the back-off,
    // which a "Retry-After" lengthens.
    void Esec(const http::Raspuns& r, const std::string& stareText) {
        Sesiunea({});
        std::optional<double> ceruta;
        if (!r.reiaDupa.empty()) ceruta = SecundeCerute(r.reiaDupa, std::time(nullptr));
        const double secunde = pauza.Urmatoarea(ceruta);
        if (r.status == 429)
            SeteazaStare(std::string(kNumeServiciu) + " a cerut o pauza (HTTP 429, prea multe cereri); reincerc peste " +
                         std::to_string(static_cast<long>(std::ceil(secunde))) + " s");
        else
            SeteazaStare(stareText);
        AsteaptaSecunde(secunde);
    }

    // The key was refused: no session, and a long pause that does not count as a back-off step.
    void Refuz(const std::string& stareText, double secunde) {
        Sesiunea({});
        SeteazaStare(stareText);
        AsteaptaSecunde(secunde);
    }

    Pas Salut() {
        http::Raspuns r = Cere(L"POST", L"/archicad/salut", CorpSalut(&cheieProiect), 30000);
        if (r.anulat || opreste) return Pas::Termina;
        std::string id = r.status == 200 ? CampText(r.corp, "sesiune") : std::string();
        // The session goes into every poll's address and answer: an id past its bound is no session.
        if (id.size() > SesiuneMaxima) {
            Esec(r, std::string(kNumeServiciu) + " a dat o sesiune prea lunga (" + std::to_string(id.size()) +
                        " octeti, cel mult " + std::to_string(SesiuneMaxima) + "); reincerc");
            return Pas::Continua;
        }
        if (!id.empty()) {
            {
                std::lock_guard<std::mutex> g(lacat);
                sesiuneComuna = id;
            }
            Sesiunea(id);
            Stie(cheieProiect);
            DosarDinRaspuns(r.corp);
            SeteazaStare(CuProba() ? "conectat la " + adresa + " (proba)" : std::string("conectat la ") + kNumeServiciu);
            Actualizarea(r.corp);
            Sesiunea(sesiune);  // the update may have said hello again
            // The back-off is reset by a poll that succeeds, not here: a session that cannot be
            // used would otherwise make a hello every 2 s.
            asteptareReusita = false;
        } else if (r.status == 401 || r.status == 403) {
            Refuz("cheia a fost refuzata: " + MotivRefuz(r), 300);
        } else if (r.status == 409) {
            Refuz(MotivRefuz(r), 60);
        } else {
            Esec(r, std::string("fara legatura cu ") + kNumeServiciu + " (" + Cauza(r) + "); reincerc");
        }
        return Pas::Continua;
    }

    void Actualizarea(const std::string& corp) {
        if (DupaSalut pas = dupaSalut.load(); pas != nullptr) pas(client, cheie, &sesiune, corp);
    }

    // The service knows the project of `proiect` from now on.
    void Stie(const std::string& proiect) {
        cheieProiect = proiect;
        ServiciulStie(proiect);
    }

    // The project open now is not the one the service knows.
    bool ProiectNou() const { return CheiaProiectului() != cheieProiect; }

    // The project notice of the project open now; on 200 the service knows it.
    http::Raspuns Anunta() {
        std::string cheieNoua;
        std::string corp;
        {
            std::lock_guard<std::mutex> g(lacat);
            proiectSchimbat = false;
            cheieNoua = proiectCurent + "|" + amprentaCurenta;
            corp = raspuns::Obiect([&](raspuns::Scriitor& w) {
                raspuns::Cheie(w, "sesiune", sesiune);
                raspuns::Cheie(w, "proiect", proiectCurent);
                raspuns::Cheie(w, "amprenta", amprentaCurenta);
                raspuns::Cheie(w, "dosar_proiect", dosarProjectInfo);
            });
        }
        http::Raspuns r = Cere(L"POST", L"/archicad/actualizeaza", corp, 15000);
        if (r.status == 200) {
            DosarDinRaspuns(r.corp);
            Stie(cheieNoua);
        }
        return r;
    }

    void AnuntEsuat(const http::Raspuns& r) { Esec(r, "legatura intrerupta (" + Cauza(r) + "); reincerc"); }

    // Tells the service about a project changed since the last pass. A notice that the service did
    // not take is not lost: the session is let go, and the next hello (after the back-off) carries the
    // project, before any further command is taken. Nothing to say (or said): no step.
    std::optional<Pas> AnuntaProiectul() {
        if (!ProiectNou()) return std::nullopt;
        http::Raspuns r = Anunta();
        if (r.anulat || opreste) return Pas::Termina;
        if (r.status != 200) {
            AnuntEsuat(r);
            return Pas::Continua;
        }
        return std::nullopt;
    }

    // A command handed out while the project changed: the notice goes first. A command sent while the
    // service knew no project then runs (true); one meant for the project the service knew is refused,
    // so that the assistant asks again knowing the project. A refused command ran nowhere, so it is
    // not remembered; a notice the service did not take lets the session go after the refusal.
    // A command the main thread refused itself on finding another project (`refuz`) is answered
    // that refusal, after the notice, whatever project the service knew.
    bool AnuntaInainte(const ComandaPrimita& c, std::string refuz = {}) {
        const bool stiaUnProiect = cheieProiect != FaraProiect;
        const bool refuzata = !refuz.empty();
        if (!refuzata) refuz = ProiectulNeanuntat();
        if (refuz.empty()) refuz = std::string(ProiectAltul) + " cat astepta comanda; comanda nu a rulat: trimite-o din nou";
        http::Raspuns r = Anunta();
        if (r.anulat || opreste) return false;
        if (r.status == 200 && !stiaUnProiect && !refuzata) return true;
        std::string trimis = Posteaza(CorpRaspuns(c.id, false, "", refuz));
        jurnal::Scrie("comanda " + intrare::Ecou(c.fel) + ": refuzata, proiectul s-a schimbat; " + trimis);
        if (r.status != 200) AnuntEsuat(r);
        return false;
    }

    void TrimiteRapoartele() {
        jurnal::Raport raport;
        while (!opreste && jurnal::IaDeTrimis(&raport)) {
            std::string versiune = Copie(versiuneArchicad);
            std::string corp = raspuns::Obiect([&](raspuns::Scriitor& w) {
                raspuns::Cheie(w, "program", "archicad");
                raspuns::Cheie(w, "tip", raport.tip);
                raspuns::Cheie(w, "mesaj", raport.mesaj);
                raspuns::Cheie(w, "detalii", raport.detalii);
                raspuns::Cheie(w, "loc", raport.loc);
                raspuns::Cheie(w, "versiune", VersiuneAddOn);
                raspuns::Cheie(w, "versiune_program", versiune);
            });
            http::Raspuns r = Cere(L"POST", L"/archicad/eroare", corp, 15000);
            if (r.status != 200) jurnal::Scrie("eroare netrimisa (" + std::to_string(r.status) + "): " + raport.loc);
        }
    }

    std::string CorpRaspuns(const std::string& id, bool ok, const std::string& rezultat, const std::string& eroare) const {
        return raspuns::Obiect([&](raspuns::Scriitor& w) {
            raspuns::Cheie(w, "sesiune", sesiune);
            // An id that is no UTF-8 was refused; the answer is UTF-8 whatever came.
            raspuns::Cheie(w, "comanda", intrare::Utf8Curat(id));
            if (ok) {
                // The handler's JSON as it is; a text it echoed may hold invalid UTF-8.
                std::string curat = intrare::Utf8Curat(rezultat);
                w.Key("rezultat");
                w.RawValue(curat.data(), curat.size(), rapidjson::kObjectType);
            } else {
                raspuns::Cheie(w, "eroare", intrare::Utf8Curat(eroare));
            }
        });
    }

    // Posts an answer and says in the log whether the service confirmed it. An answer that got no
    // status may or may not have arrived; the loop never sends it again (the transport may, once, on a
    // kept connection the service closed: the service takes an answer by its command's id).
    std::string Posteaza(const std::string& corp) {
        http::Raspuns r = Cere(L"POST", L"/archicad/raspuns", corp, 30000, &raspunsuri);
        return r.status != 0 ? "trimis HTTP " + std::to_string(r.status) : "neconfirmat (" + Cauza(r) + ")";
    }

    void Raspunde(ComandaPrimita& c) {
        const std::string& id = c.id;
        const std::string& fel = c.fel;
        std::uint64_t t0 = platforma::Ms();
        std::string rezultat;
        std::string eroare;
        bool faraRezultat = false;
        std::int64_t luata = 0;
        bool ok = ExecutaComanda(fel, std::move(c.parametri), Transfer{&client, cheie, sesiune, id}, &rezultat, &eroare,
                                 &faraRezultat, &luata);
        // The main thread found another project open when it took the command, or once the user had
        // answered its question: nothing ran, and the service hears of the project before the refusal.
        if (!ok && eroare.rfind(ProiectAltul, 0) == 0) {
            AnuntaInainte(c, eroare);
            return;
        }
        // A command that got no outcome did not run, and the same id sent again runs; unless the main
        // thread had taken it: it runs on, and the same id is answered with its outcome.
        if (!faraRezultat)
            recente.Tine(id, ok, ok ? rezultat : eroare);
        else if (luata != 0)
            recente.InCurs(id, luata, AreUnPasDupa(fel) ? fel : std::string());
        Jurnalizeaza(fel, ok, eroare, t0, rezultat.size(), Posteaza(CorpRaspuns(id, ok, rezultat, eroare)));
    }

    static void Jurnalizeaza(const std::string& fel, bool ok, const std::string& eroare, std::uint64_t t0, std::size_t octeti,
                             const std::string& trimis) {
        jurnal::Scrie("comanda " + intrare::Ecou(fel) + ": " + (ok ? std::string("ok") : "eroare: " + eroare) + ", " +
                      std::to_string(platforma::Ms() - t0) + " ms, " + std::to_string(octeti) + " octeti, " + trimis);
    }

    // A command that the main thread took and still ran when the connection gave up: busy while it
    // runs, then its outcome (kept like any answer). False when it changed nothing and runs now.
    bool Luata(const ComandaPrimita& c, Recente::Raspuns& r) {
        std::uint64_t t0 = platforma::Ms();
        bool ok = false;
        std::string rezultat;
        std::string eroare;
        switch (SoartaCererii(r.luata, &ok, &rezultat, &eroare)) {
            case Soarta::Ruleaza:
                Jurnalizeaza(c.fel, false, kOcupat, t0, 0, Posteaza(CorpRaspuns(c.id, false, "", kOcupat)));
                return true;
            case Soarta::Reia:
                recente.Uita(c.id);
                return false;
            case Soarta::Spune:
                // Told why once; the same command sent after that runs again.
                recente.Uita(c.id);
                Jurnalizeaza(c.fel, false, eroare, t0, 0, Posteaza(CorpRaspuns(c.id, false, "", eroare)));
                return true;
            case Soarta::Necunoscuta:
                r.luata = 0;
                r.fel.clear();
                return Repetata(c);
            case Soarta::Gata:
                break;
        }
        std::string principal = ok ? std::move(rezultat) : std::string();
        ok = ok && DupaPrincipal(r.fel, Transfer{&client, cheie, sesiune, c.id}, principal, &rezultat, &eroare);
        recente.Tine(c.id, ok, ok ? rezultat : eroare);
        Jurnalizeaza(c.fel, ok, eroare, t0, rezultat.size(), Posteaza(CorpRaspuns(c.id, ok, rezultat, eroare)));
        return true;
    }

    // A command already answered: the same answer again (in the current session), nothing run.
    bool Repetata(const ComandaPrimita& c) {
        Recente::Raspuns* r = recente.Gaseste(c.id);
        if (r == nullptr) return false;
        if (r->luata != 0) return Luata(c, *r);
        std::string trimis =
            Posteaza(r->pastrat ? CorpRaspuns(c.id, r->ok, r->ok ? r->text : "", r->ok ? "" : r->text)
                                : CorpRaspuns(c.id, false, "",
                                              "comanda " + intrare::Ecou(c.id) + " a rulat deja; raspunsul ei nu mai e pastrat"));
        jurnal::Scrie("comanda " + intrare::Ecou(c.fel) + ": repetata (id " + intrare::Ecou(c.id) +
                      "), nu ruleaza din nou; raspunsul retrimis, " + trimis);
        return true;
    }

    // Takes the poll's body: what the command needs is kept, the body goes before it runs.
    void Comanda(std::string corp) {
        ComandaPrimita c = CitesteComanda(std::move(corp));
        if (!c.jurnal.empty()) jurnal::Scrie(c.jurnal);
        if (!c.comanda) return;
        if (!c.refuz.empty()) {
            // Nothing ran, so it is not remembered: the whole command may still come.
            Posteaza(CorpRaspuns(c.id, false, "", c.refuz));
            return;
        }
        if (Repetata(c)) return;
        if (!ProiectNou() || AnuntaInainte(c)) Raspunde(c);
    }

    Pas Asteapta() {
        http::Raspuns r = Cere(L"GET", L"/archicad/asteapta?sesiune=" + CodUrl(sesiune), "", 40000, &asteptari);
        if (r.anulat || opreste) return Pas::Termina;
        if (r.status == 200 || r.status == 204) {
            pauza.Reseteaza();
            asteptareReusita = true;
        }
        if (r.status == 404) {
            Sesiunea({});
            if (!asteptareReusita) {
                // A session that never served a poll: the status says so (the hello said "conectat"), and back off.
                SeteazaStare("legatura intrerupta (" + Cauza(r) + ", sesiunea nu e recunoscuta); reincerc");
                AsteaptaSecunde(pauza.Urmatoarea());
            }
        } else if (r.status == 204) {
        } else if (r.status == 200) {
            Comanda(std::move(r.corp));
        } else if (r.status == 401 || r.status == 403) {
            Refuz("cheia a fost refuzata: " + MotivRefuz(r), 300);
        } else {
            // A 409 says in the service's own words why it will not serve this Archicad; any other
            // status is told by its number alone.
            const std::string mesaj = r.status == 409 ? CampText(r.corp, "mesaj") : std::string();
            Esec(r, "legatura intrerupta (" + Cauza(r) + (mesaj.empty() ? "" : ": " + raspuns::PeUnRand(intrare::Ecou(mesaj))) +
                        "); reincerc");
        }
        return Pas::Continua;
    }

    Pas Trecere() {
        if (sesiune.empty()) return Salut();
        if (std::optional<Pas> p = AnuntaProiectul()) return *p;
        TrimiteRapoartele();
        return Asteapta();
    }

    void LaRevedere() {
        if (!laRevedereLaIesire || sesiune.empty()) return;
        client.Reactiveaza();
        std::string motiv = Copie(motivLaRevedere);
        std::string corp = raspuns::Obiect([&](raspuns::Scriitor& w) {
            raspuns::Cheie(w, "sesiune", sesiune);
            if (!motiv.empty()) raspuns::Cheie(w, "motiv", motiv);
        });
        Cere(L"POST", L"/archicad/la-revedere", corp, 3000);
    }
};

}  // namespace

void Bucla(std::string cheie) {
    Clienti clienti;
    {
        std::lock_guard<std::mutex> g(lacat);
        clientii = &clienti;
        // A stop that came before the clients were published must still cancel them.
        if (opreste) clienti.Anuleaza();
    }
    std::wstring adresa = AdresaServerului();
    ServiciulStie({});
    jurnal::Scrie("porneste legatura spre " + platforma::Ingust(adresa) + ", add-on " + VersiuneAddOn);
    if (clienti.Configureaza(adresa, platforma::Lat(kIdClient))) {
        Drum b{clienti.restul, clienti.asteptari, clienti.raspunsuri, cheie, platforma::Ingust(adresa), {}, {}, {}, false, {}};
        while (!opreste && b.Trecere() == Pas::Continua) {
        }
        b.LaRevedere();
    } else {
        SeteazaStare("adresa serverului e gresita: " + platforma::Ingust(adresa));
    }
    std::lock_guard<std::mutex> g(lacat);
    clientii = nullptr;
    sesiuneActiva.clear();
    proiectStiut.clear();
}

// ---- running a command ----

namespace {

// An error text quotes what it was given at most this long (a refusal may echo a parameter).
constexpr std::size_t kEroareMaxima = 4000;

// Runs a command's work; a failure becomes the command's error, and one that is no refusal is
// reported as well.
template <class Lucru>
bool Prinde(const std::string& nume, std::string* eroare, Lucru&& lucru) {
    try {
        return lucru();
    } catch (const raspuns::Eroare& e) {
        *eroare = intrare::Ecou(e.what(), kEroareMaxima);
    } catch (const std::exception& e) {
        *eroare = intrare::Ecou(e.what(), kEroareMaxima);
        jurnal::Eroare("comanda." + intrare::Ecou(nume), typeid(e).name(), *eroare, "");
    } catch (...) {
        *eroare = "eroare neasteptata in add-on";
        jurnal::Eroare("comanda." + intrare::Ecou(nume), "exceptie necunoscuta", *eroare, "");
    }
    return false;
}

// Runs the command's handler here.
bool Ruleaza(const std::string& nume, const std::string& parametri, std::string* rezultat, std::string* eroare) {
    return Prinde(nume, eroare, [&] {
        *rezultat = Executa(nume, parametri);
        return true;
    });
}

}  // namespace

void ExecutaCerereaInAsteptare() {
    std::int64_t id = 0;
    std::string nume;
    std::string parametri;
    if (!IaCererea(&id, &nume, &parametri)) return;
    std::string rezultat;
    // A command of the service that finds another project open than the one the service knows does
    // not run; the add-on's own steps (their names begin with "_") run whatever is open.
    std::string eroare = nume.rfind('_', 0) == 0 ? std::string() : ProiectulNeanuntat();
    bool ok = eroare.empty() && Ruleaza(nume, parametri, &rezultat, &eroare);
    IncheieCererea(id, ok, rezultat, eroare);
}

void FolosesteDispecerul(const Dispecer* d) { dispecer.store(d); }

void FolosesteDupaSalut(DupaSalut pas) { dupaSalut.store(pas); }

int TermenPentru(const std::string& fel) {
    const std::optional<Pasi> p = Randul(fel);
    return p ? p->termen : TermenImplicit;
}

namespace {

// A step of the connection.
bool Pasul(PasComanda pas, const std::string& fel, const Transfer& t, const std::string& intrare, std::string* iesire,
           std::string* eroare) {
    return Prinde(fel, eroare, [&] { return pas(t, intrare, iesire, eroare); });
}

}  // namespace

bool AreUnPasDupa(const std::string& fel) {
    const std::optional<Pasi> p = Randul(fel);
    return p && p->dupa != nullptr;
}

bool DupaPrincipal(const std::string& fel, const Transfer& t, const std::string& raspuns, std::string* rezultat,
                   std::string* eroare) {
    const std::optional<Pasi> p = Randul(fel);
    if (!p || p->dupa == nullptr) {
        *rezultat = raspuns;
        return true;
    }
    return Pasul(p->dupa, fel, t, raspuns, rezultat, eroare);
}

bool ExecutaComanda(const std::string& fel, std::string parametri, const Transfer& t, std::string* rezultat, std::string* eroare,
                    bool* faraRezultat, std::int64_t* luata) {
    if (luata != nullptr) *luata = 0;
    if (faraRezultat != nullptr) *faraRezultat = false;
    const std::optional<Pasi> p = Randul(fel);
    const int termen = p ? p->termen : TermenImplicit;
    // The parameters as the service sent them, or as the step before made them: moved on, never copied.
    if (p && p->inainte != nullptr) {
        std::string noi;
        if (!Pasul(p->inainte, fel, t, parametri, &noi, eroare)) return false;
        if (p->peFirulLegaturii) {
            *rezultat = std::move(noi);
            return true;
        }
        parametri = std::move(noi);
    }
    if (!p || p->dupa == nullptr)
        return PeFirulPrincipal(fel, std::move(parametri), termen, rezultat, eroare, faraRezultat, luata);
    std::string raspuns;
    if (!PeFirulPrincipal(fel, std::move(parametri), termen, &raspuns, eroare, faraRezultat, luata)) return false;
    return Pasul(p->dupa, fel, t, raspuns, rezultat, eroare);
}

}  // namespace legatura
